#include "ui/names/biccalibration.h"

// The texts of the names biccalibration.h declares, in its order and groups.
namespace bms::names::biccalibration {

const QString window = QStringLiteral("BIC校准窗口");

// Method 1 (REF) and method 2 (a measured cell): the number boxes.
const QString referenceVoltageEdit = QStringLiteral("BIC基准电压设定编辑框");
const QString cellNumberEdit = QStringLiteral("BIC某节单体编号输入编辑框");
const QString cellVoltageEdit = QStringLiteral("BIC某节单体电压输入编辑框");

// The BIC numbers mirrored from the cell panel, and the way to it.
const QString liveBicLabel = QStringLiteral("实时返回的BIC编号标签");
const QString previousBicButton = QStringLiteral("上一个BIC按钮");
const QString plannedBicLabel = QStringLiteral("计划读取的BIC编号标签");
const QString nextBicButton = QStringLiteral("下一个BIC按钮");
const QString cellViewButton = QStringLiteral("切换至BIC单体查看按钮");

// The mirroring timer.
const QString syncTimer = QStringLiteral("与主窗口IC详情状态同步时钟");

} // namespace bms::names::biccalibration
