#pragma once

#include <QString>

// The object names of the charts window's controls.
namespace bms::names::charts {

inline const QString window = QStringLiteral("图表窗口");

inline const QString tabs = QStringLiteral("图表选择夹");
inline const QString trendsPage = QStringLiteral("趋势页");
inline const QString cellsPage = QStringLiteral("单体页");
// The series' check boxes take the series' index (0..7) with arg().
inline const QString seriesCheckPattern = QStringLiteral("趋势%1选择框");
inline const QString spanCombo = QStringLiteral("时间跨度选择框");
inline const QString pauseButton = QStringLiteral("暂停按钮");
inline const QString exportButton = QStringLiteral("导出图片按钮");
// The trend charts take their index (0..5) with arg().
inline const QString trendChartPattern = QStringLiteral("趋势图%1");
inline const QString cellChart = QStringLiteral("单体电压柱状图");
inline const QString sensorChart = QStringLiteral("温度柱状图");

} // namespace bms::names::charts
