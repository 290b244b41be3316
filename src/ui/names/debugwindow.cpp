#include "ui/names/debugwindow.h"

// The texts of the names debugwindow.h declares, in its order and groups.
namespace bms::names::debugwindow {

const QString window = QStringLiteral("调试信息窗口");

// The tab control and its note.
const QString tabs = QStringLiteral("选择夹1");
const QString noteLabel = QStringLiteral("标签52");

// The received lines on the left, the sent lines on the right.
const QString rxArea = QStringLiteral("接收数据编辑框");
const QString txArea = QStringLiteral("发送数据编辑框");

// Buttons.
const QString clearRxButton = QStringLiteral("清除接收显示区按钮");
const QString clearTxButton = QStringLiteral("清除发送显示区按钮");
const QString clearBothButton = QStringLiteral("清除接收和发送显示区按钮");
const QString pauseButton = QStringLiteral("通信协议暂停显示按钮");
const QString stretchButton = QStringLiteral("窗口最高按钮");

} // namespace bms::names::debugwindow
