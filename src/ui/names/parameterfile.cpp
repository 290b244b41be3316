#include "ui/names/parameterfile.h"

// The texts of the names parameterfile.h declares, in its order and groups.
namespace bms::names::parameterfile {

const QString window = QStringLiteral("参数文件窗口");

const QString readAllButton = QStringLiteral("全部读取按钮");
const QString cancelButton = QStringLiteral("取消读取按钮");
const QString saveButton = QStringLiteral("保存到文件按钮");
const QString loadButton = QStringLiteral("从文件载入按钮");
const QString writeButton = QStringLiteral("写入勾选项按钮");
const QString closeButton = QStringLiteral("关闭参数文件窗口按钮");
const QString anyBmcCheck = QStringLiteral("写入到其他BMC选择框");
const QString onlyDifferencesCheck = QStringLiteral("只显示不同项选择框");
const QString progressBar = QStringLiteral("全部读取进度条");
const QString statusLabel = QStringLiteral("参数文件状态标签");
const QString table = QStringLiteral("参数比较表格");
const QString fileDialog = QStringLiteral("参数文件对话框");
const QString settingModeQuestion = QStringLiteral("发送设定模式指令询问框");
const QString writeQuestion = QStringLiteral("写入确认询问框");
const QString incompleteSaveQuestion = QStringLiteral("保存不完整读取询问框");

} // namespace bms::names::parameterfile
