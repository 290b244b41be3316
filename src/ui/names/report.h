#pragma once

#include <QString>

// The object names of the commissioning report window's controls.
namespace bms::names::report {

inline const QString window = QStringLiteral("调试报告窗口");

inline const QString templateEdit = QStringLiteral("调试模板编辑框");
inline const QString templateButton = QStringLiteral("选择调试模板按钮");
inline const QString technicianEdit = QStringLiteral("调试人员编辑框");
inline const QString siteEdit = QStringLiteral("调试现场编辑框");
inline const QString secondsSpin = QStringLiteral("观察时间选择框");
inline const QString folderEdit = QStringLiteral("报告文件夹编辑框");
inline const QString folderButton = QStringLiteral("选择报告文件夹按钮");
inline const QString recordCheck = QStringLiteral("同时录制通信选择框");
inline const QString makeButton = QStringLiteral("生成调试报告按钮");
inline const QString cancelButton = QStringLiteral("取消调试报告按钮");
inline const QString openButton = QStringLiteral("打开调试报告按钮");
inline const QString closeButton = QStringLiteral("关闭调试报告窗口按钮");
inline const QString progressBar = QStringLiteral("调试报告进度条");
inline const QString statusLabel = QStringLiteral("调试报告状态标签");
inline const QString resultLabel = QStringLiteral("调试报告结果标签");
inline const QString checksTable = QStringLiteral("调试检查项表格");
inline const QString templateDialog = QStringLiteral("调试模板对话框");
inline const QString folderDialog = QStringLiteral("报告文件夹对话框");

// The checks table's columns.
inline constexpr int checkColumn = 0;
inline constexpr int thresholdColumn = 1;
inline constexpr int measuredColumn = 2;
inline constexpr int resultColumn = 3;

} // namespace bms::names::report
