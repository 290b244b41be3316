#pragma once

#include <QString>

// The object names of the publish window's controls.
namespace bms::names::publish {

inline const QString window = QStringLiteral("发布窗口");

inline const QString urlEdit = QStringLiteral("代理服务器地址编辑框");
inline const QString prefixEdit = QStringLiteral("主题前缀编辑框");
inline const QString discoveryCheck = QStringLiteral("自动发现选择框");
inline const QString versionCombo = QStringLiteral("协议版本选择框");
inline const QString userEdit = QStringLiteral("代理服务器用户编辑框");
inline const QString passwordEdit = QStringLiteral("代理服务器密码编辑框");
inline const QString caEdit = QStringLiteral("CA文件编辑框");
inline const QString caButton = QStringLiteral("选择CA文件按钮");
inline const QString certEdit = QStringLiteral("客户端证书编辑框");
inline const QString certButton = QStringLiteral("选择客户端证书按钮");
inline const QString keyEdit = QStringLiteral("客户端密钥编辑框");
inline const QString keyButton = QStringLiteral("选择客户端密钥按钮");
inline const QString startButton = QStringLiteral("开始发布按钮");
inline const QString stopButton = QStringLiteral("停止发布按钮");
inline const QString closeButton = QStringLiteral("关闭发布窗口按钮");
inline const QString stateLabel = QStringLiteral("发布状态显示标签");
inline const QString messageLabel = QStringLiteral("发布消息标签");
inline const QString fileDialog = QStringLiteral("发布文件对话框");

} // namespace bms::names::publish
