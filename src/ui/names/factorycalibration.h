#pragma once

#include <QString>

// The object names of the factory calibration window's controls that code reaches by
// name. The answer labels and the buttons are named by the calibration catalogue.
namespace bms::names::factorycalibration {

inline const QString window = QStringLiteral("出厂标定窗口");

// The three parts of the BMC number.
inline const QString bmcNumberPart1Edit = QStringLiteral("编号1至3位编辑框");
inline const QString bmcNumberPart2Edit = QStringLiteral("编号4至6位编辑框");
inline const QString bmcNumberPart3Edit = QStringLiteral("编号7至9位编辑框");

// The cumulative values; the energies have an integer and a fraction box each.
inline const QString workingTimeEdit = QStringLiteral("标定累计工作时间编辑框");
inline const QString chargeEnergyIntegerEdit = QStringLiteral("标定累计充电电量整数编辑框");
inline const QString dischargeEnergyIntegerEdit = QStringLiteral("标定累计放电电量整数编辑框");

// The note about the power meter parameters.
inline const QString noteLabel = QStringLiteral("标签1");

} // namespace bms::names::factorycalibration
