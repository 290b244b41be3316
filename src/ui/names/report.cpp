#include "ui/names/report.h"

// The texts of the names report.h declares, in its order and groups.
namespace bms::names::report {

const QString window = QStringLiteral("调试报告窗口");

const QString templateEdit = QStringLiteral("调试模板编辑框");
const QString templateButton = QStringLiteral("选择调试模板按钮");
const QString technicianEdit = QStringLiteral("调试人员编辑框");
const QString siteEdit = QStringLiteral("调试现场编辑框");
const QString secondsSpin = QStringLiteral("观察时间选择框");
const QString folderEdit = QStringLiteral("报告文件夹编辑框");
const QString folderButton = QStringLiteral("选择报告文件夹按钮");
const QString recordCheck = QStringLiteral("同时录制通信选择框");
const QString makeButton = QStringLiteral("生成调试报告按钮");
const QString cancelButton = QStringLiteral("取消调试报告按钮");
const QString openButton = QStringLiteral("打开调试报告按钮");
const QString closeButton = QStringLiteral("关闭调试报告窗口按钮");
const QString progressBar = QStringLiteral("调试报告进度条");
const QString statusLabel = QStringLiteral("调试报告状态标签");
const QString resultLabel = QStringLiteral("调试报告结果标签");
const QString checksTable = QStringLiteral("调试检查项表格");
const QString templateDialog = QStringLiteral("调试模板对话框");
const QString folderDialog = QStringLiteral("报告文件夹对话框");

} // namespace bms::names::report
