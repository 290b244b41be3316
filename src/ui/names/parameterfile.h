#pragma once

#include <QString>

// The object names of the parameter file window's controls.
namespace bms::names::parameterfile {

inline const QString window = QStringLiteral("参数文件窗口");

inline const QString readAllButton = QStringLiteral("全部读取按钮");
inline const QString cancelButton = QStringLiteral("取消读取按钮");
inline const QString saveButton = QStringLiteral("保存到文件按钮");
inline const QString loadButton = QStringLiteral("从文件载入按钮");
inline const QString writeButton = QStringLiteral("写入勾选项按钮");
inline const QString closeButton = QStringLiteral("关闭参数文件窗口按钮");
inline const QString anyBmcCheck = QStringLiteral("写入到其他BMC选择框");
inline const QString onlyDifferencesCheck = QStringLiteral("只显示不同项选择框");
inline const QString progressBar = QStringLiteral("全部读取进度条");
inline const QString statusLabel = QStringLiteral("参数文件状态标签");
inline const QString table = QStringLiteral("参数比较表格");
inline const QString fileDialog = QStringLiteral("参数文件对话框");
inline const QString settingModeQuestion = QStringLiteral("发送设定模式指令询问框");
inline const QString writeQuestion = QStringLiteral("写入确认询问框");
inline const QString incompleteSaveQuestion = QStringLiteral("保存不完整读取询问框");

// The table's columns.
inline constexpr int tickColumn = 0;
inline constexpr int parameterColumn = 1;
inline constexpr int unitColumn = 2;
inline constexpr int bmcColumn = 3;
inline constexpr int fileColumn = 4;
inline constexpr int resultColumn = 5;

} // namespace bms::names::parameterfile
