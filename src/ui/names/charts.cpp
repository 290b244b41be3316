#include "ui/names/charts.h"

// The texts of the names charts.h declares, in its order and groups.
namespace bms::names::charts {

const QString window = QStringLiteral("图表窗口");

const QString tabs = QStringLiteral("图表选择夹");
const QString trendsPage = QStringLiteral("趋势页");
const QString cellsPage = QStringLiteral("单体页");
// The series' check boxes take the series' index (0..7) with arg().
const QString seriesCheckPattern = QStringLiteral("趋势%1选择框");
const QString spanCombo = QStringLiteral("时间跨度选择框");
const QString pauseButton = QStringLiteral("暂停按钮");
const QString exportButton = QStringLiteral("导出图片按钮");
// The trend charts take their index (0..5) with arg().
const QString trendChartPattern = QStringLiteral("趋势图%1");
const QString cellChart = QStringLiteral("单体电压柱状图");
const QString sensorChart = QStringLiteral("温度柱状图");

} // namespace bms::names::charts
