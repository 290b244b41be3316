#pragma once

#include <QString>

// The object names of the debug window's controls that code reaches by name.
namespace bms::names::debugwindow {

inline const QString window = QStringLiteral("调试信息窗口");

// The tab control and its note.
inline const QString tabs = QStringLiteral("选择夹1");
inline const QString noteLabel = QStringLiteral("标签52");

// The received lines on the left, the sent lines on the right.
inline const QString rxArea = QStringLiteral("接收数据编辑框");
inline const QString txArea = QStringLiteral("发送数据编辑框");

// Buttons.
inline const QString clearRxButton = QStringLiteral("清除接收显示区按钮");
inline const QString clearTxButton = QStringLiteral("清除发送显示区按钮");
inline const QString clearBothButton = QStringLiteral("清除接收和发送显示区按钮");
inline const QString pauseButton = QStringLiteral("通信协议暂停显示按钮");
inline const QString stretchButton = QStringLiteral("窗口最高按钮");

} // namespace bms::names::debugwindow
