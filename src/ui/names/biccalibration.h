#pragma once

#include <QString>

// The object names of the BIC calibration window's controls that code reaches by
// name. The BIC number labels and the stepping buttons share their names with the
// main window's cell panel; Controls reaches these as "<window>/<name>".
namespace bms::names::biccalibration {

inline const QString window = QStringLiteral("BIC校准窗口");

// Method 1 (REF) and method 2 (a measured cell): the number boxes.
inline const QString referenceVoltageEdit = QStringLiteral("BIC基准电压设定编辑框");
inline const QString cellNumberEdit = QStringLiteral("BIC某节单体编号输入编辑框");
inline const QString cellVoltageEdit = QStringLiteral("BIC某节单体电压输入编辑框");

// The BIC numbers mirrored from the cell panel, and the way to it.
inline const QString liveBicLabel = QStringLiteral("实时返回的BIC编号标签");
inline const QString previousBicButton = QStringLiteral("上一个BIC按钮");
inline const QString plannedBicLabel = QStringLiteral("计划读取的BIC编号标签");
inline const QString nextBicButton = QStringLiteral("下一个BIC按钮");
inline const QString cellViewButton = QStringLiteral("切换至BIC单体查看按钮");

// The mirroring timer.
inline const QString syncTimer = QStringLiteral("与主窗口IC详情状态同步时钟");

} // namespace bms::names::biccalibration
