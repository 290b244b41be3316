#include "ui/names/publish.h"

// The texts of the names publish.h declares, in its order and groups.
namespace bms::names::publish {

const QString window = QStringLiteral("发布窗口");

const QString urlEdit = QStringLiteral("代理服务器地址编辑框");
const QString prefixEdit = QStringLiteral("主题前缀编辑框");
const QString discoveryCheck = QStringLiteral("自动发现选择框");
const QString versionCombo = QStringLiteral("协议版本选择框");
const QString userEdit = QStringLiteral("代理服务器用户编辑框");
const QString passwordEdit = QStringLiteral("代理服务器密码编辑框");
const QString caEdit = QStringLiteral("CA文件编辑框");
const QString caButton = QStringLiteral("选择CA文件按钮");
const QString certEdit = QStringLiteral("客户端证书编辑框");
const QString certButton = QStringLiteral("选择客户端证书按钮");
const QString keyEdit = QStringLiteral("客户端密钥编辑框");
const QString keyButton = QStringLiteral("选择客户端密钥按钮");
const QString startButton = QStringLiteral("开始发布按钮");
const QString stopButton = QStringLiteral("停止发布按钮");
const QString closeButton = QStringLiteral("关闭发布窗口按钮");
const QString stateLabel = QStringLiteral("发布状态显示标签");
const QString messageLabel = QStringLiteral("发布消息标签");
const QString fileDialog = QStringLiteral("发布文件对话框");

} // namespace bms::names::publish
