#include "ui/names/factorycalibration.h"

// The texts of the names factorycalibration.h declares, in its order and groups.
namespace bms::names::factorycalibration {

const QString window = QStringLiteral("出厂标定窗口");

// The three parts of the BMC number.
const QString bmcNumberPart1Edit = QStringLiteral("编号1至3位编辑框");
const QString bmcNumberPart2Edit = QStringLiteral("编号4至6位编辑框");
const QString bmcNumberPart3Edit = QStringLiteral("编号7至9位编辑框");

// The cumulative values; the energies have an integer and a fraction box each.
const QString workingTimeEdit = QStringLiteral("标定累计工作时间编辑框");
const QString chargeEnergyIntegerEdit = QStringLiteral("标定累计充电电量整数编辑框");
const QString dischargeEnergyIntegerEdit = QStringLiteral("标定累计放电电量整数编辑框");

// The note about the power meter parameters.
const QString noteLabel = QStringLiteral("标签1");

} // namespace bms::names::factorycalibration
