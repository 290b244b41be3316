/*
 * Builds a whole Tool in a run directory of its own and works it as a user would, by control
 * names, clicks and keys. For traffic, openPeerLink() connects the tool to a GatewayPeer in the
 * same process, and feed() then sends it lines and returns when they are handled. m_handledLines,
 * raised by each LinkSession::received, is what feed() waits on. The hold methods keep timers out
 * of the way, and pollOnce() makes a poll happen when the test wants it.
 */
#include "support/toolfixture.h"
#include "app/settingskeeper.h"

#include "support/gatewaypeer.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/layout/mainwindow.h"
#include "ui/names/mainwindow.h"
#include "ui/widgets/toolstyle.h"
#include "ui/windows/debugwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTcpSocket>
#include <QTest>

namespace bms {

namespace {

// The tests see the tool with the look it has for its users.
bool installToolStyleOnce()
{
    // The comma expression makes a value out of the call, and the static runs it once per process,
    // however many fixtures are built.
    static const bool installed = (installToolStyle(), true);
    return installed;
}

} // namespace

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

} // namespace

// The style is installed before the Tool is made, so its widgets have it from the start. The
// files, the line counter and the run directory must all be in place before start(). An empty
// `settings` or `factoryMarker` writes no file.
ToolFixture::ToolFixture(const ToolConfig &config, const QByteArray &settings, const QByteArray &factoryMarker,
                         Tool::SerialPortLister serialPorts)
    : m_tool((installToolStyleOnce(), std::make_unique<Tool>(config, std::move(serialPorts))))
{
    if (!settings.isEmpty())
        writeFile(m_runDirectory.filePath(QStringLiteral("bms_user.txt")), settings);
    if (!factoryMarker.isEmpty())
        writeFile(m_runDirectory.filePath(QStringLiteral("BMS_Factory.txt")), factoryMarker);
    QObject::connect(&m_tool->session(), &LinkSession::received, m_tool.get(), [this] { ++m_handledLines; });
    m_tool->settings().setRunDirectory(m_runDirectory.path());
    m_tool->start();
}

ToolFixture::~ToolFixture()
{
    // Needs the main window, so it has to come before the tool is destroyed.
    closeMessageBoxes();
    // The tool goes first, so that the peer does not see its link close.
    m_tool.reset();
}

MainWindow &ToolFixture::mainWindow()
{
    return *qobject_cast<MainWindow *>(controls().widget(names::mainwindow::window));
}

void ToolFixture::click(const QString &name)
{
    auto *button = qobject_cast<QAbstractButton *>(controls().widget(name));
    if (!button) {
        qWarning("no button %s", qPrintable(name));
        return;
    }
    // Check boxes and radio buttons take clicks on their indicator and text only.
    const bool indicator = qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
    // A wide check box has its centre beyond its text, where a click does nothing. One 20 pixels
    // high is clicked at (6, 10) instead.
    const QPoint at = indicator ? QPoint(6, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

SecondaryWindow *ToolFixture::open(const QString &window)
{
    return m_tool->windows().open(window);
}

QWidget *ToolFixture::window(const QString &name)
{
    // Several widgets may bear the name; only a visible top-level one counts, and null means that
    // no such window is open.
    const auto windows = mainWindow().findChildren<QWidget *>(name);
    for (QWidget *window : windows) {
        if (window->isWindow() && window->isVisible())
            return window;
    }
    return nullptr;
}

void ToolFixture::type(const QString &name, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(controls().widget(name));
    if (!edit) {
        qWarning("no edit box %s", qPrintable(name));
        return;
    }
    // Typing adds to what is there, so the old text goes first. The keys pass through the edit
    // box's own input handling, unlike a text set from code.
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Returns the text of the last visible box it closed, or an empty string if there was none. The
// event loop turns once so that what the closing set off is done before the test goes on.
QString ToolFixture::closeMessageBoxes()
{
    QString text;
    const auto boxes = mainWindow().findChildren<QMessageBox *>();
    for (QMessageBox *box : boxes) {
        if (box->isVisible()) {
            text = box->text();
            box->close();
        }
    }
    QCoreApplication::processEvents();
    return text;
}

// Only fills in the controls; the link opens when the caller clicks 通信按钮.
void ToolFixture::useNetwork(quint16 port, int networkMode, const QString &bmcNumber)
{
    click(QStringLiteral("网络通信单选框"));
    controls().setText(QStringLiteral("服务器地址编辑框"), QStringLiteral("127.0.0.1"));
    controls().setText(QStringLiteral("服务器端口编辑框"), QString::number(port));
    controls().setText(QStringLiteral("BMC编号编辑框"), bmcNumber);
    controls().setSelectedIndex(QStringLiteral("网络模式选择框"), networkMode);
}

bool ToolFixture::startDirectLink(quint16 port)
{
    useNetwork(port, 1);
    click(QStringLiteral("通信按钮"));
    // Read straight after the click, with no wait: the click handler itself completes the connect.
    return tool().link().isLinkOpen();
}

void ToolFixture::useSerial(int comIndex)
{
    click(QStringLiteral("串口通信单选框"));
    controls().setSelectedIndex(QStringLiteral("串口号选择框"), comIndex);
}

void ToolFixture::openDebugWindow()
{
    m_tool->debugLog().showDebugWindow();
}

QString ToolFixture::rxLog()
{
    return controls().text(QStringLiteral("接收数据编辑框"));
}

QString ToolFixture::txLog()
{
    return controls().text(QStringLiteral("发送数据编辑框"));
}

void ToolFixture::pollOnce()
{
    // Calls the session directly, so it works without the timer that holdPolling() holds.
    m_tool->session().pollTick();
}

void ToolFixture::holdPolling()
{
    controls().setTimerPeriod(QStringLiteral("通信控制定时器"), 0);
}

void ToolFixture::holdTicks()
{
    controls().setTimerPeriod(QStringLiteral("系统状态刷新定时器"), 0);
    controls().setTimerPeriod(QStringLiteral("警告标签闪烁控制定时器"), 0);
}

// The peer is made once and reused, so a later call finds the same port. The click comes before
// acceptTool() because the system completes the connect to a listening socket by itself, which
// lets one thread play both ends.
bool ToolFixture::openPeerLink(Ticks ticks, const QString &bmcNumber)
{
    if (!m_peer)
        m_peer = std::make_unique<GatewayPeer>();
    useNetwork(m_peer->port(), 1, bmcNumber);
    click(QStringLiteral("通信按钮"));
    if (!tool().link().isLinkOpen() || !m_peer->acceptTool())
        return false;
    // Held only once the link is open; from here on a test polls through pollOnce().
    holdPolling();
    if (ticks == Ticks::Held)
        holdTicks();
    return true;
}

namespace {

// "A", "A\r" and "A\r\n" all go out as "A\r\n", so that a test may write its lines with or without
// the ending.
QByteArray asGatewaySendsIt(const QByteArray &line)
{
    if (line.endsWith("\r\n"))
        return line;
    return line + (line.endsWith('\r') ? "\n" : "\r\n");
}

} // namespace

// Each entry must lead to one LinkSession::received; an entry that leads to none makes the call
// wait out its bound and return false. An empty list returns true at once.
bool ToolFixture::feed(const QByteArrayList &lines)
{
    if (!m_peer || !m_peer->isConnected() || !tool().link().isLinkOpen()) {
        qWarning("feed() needs the link to the fixture's peer open");
        return false;
    }
    QByteArray block;
    for (const QByteArray &line : lines)
        block += asGatewaySendsIt(line);
    // The counter runs over the fixture's whole life, so the goal is relative: with 7 lines
    // handled and 3 fed, it waits for 10.
    const quint64 handled = m_handledLines + quint64(lines.size());
    m_peer->write(block);
    return waitUntilHandled(handled);
}

// The tool's socket takes the bytes as soon as they are there and hands them to its
// transport as the event loop would, through readyRead; the loop itself does not turn,
// so that a feed costs the lines' handling and not a repaint of the windows. Where the
// socket's wait gives up early (it may on Windows), one turn of the loop reads instead.
bool ToolFixture::waitUntilHandled(quint64 lines)
{
    QTcpSocket &socket = tool().link().controller().relay().socket();
    const QDeadlineTimer deadline(10000);
    while (m_handledLines < lines && !deadline.hasExpired()) {
        // Short waits, so that the count and the deadline are looked at again at least every 100
        // ms while nothing arrives.
        if (!socket.waitForReadyRead(100))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    // The count decides and not the clock, so lines finished just at the bound still succeed.
    return m_handledLines >= lines;
}

// Fills the three boxes before the click that sends them. The texts are entered as given, with no
// check here of their length or digits.
void ToolFixture::sendRequest(const QByteArray &requestId, const QByteArray &word1, const QByteArray &word2)
{
    controls().setText(QStringLiteral("CANID编辑框"), QString::fromLatin1(requestId));
    controls().setText(QStringLiteral("前4字节编辑框"), QString::fromLatin1(word1));
    controls().setText(QStringLiteral("后4字节编辑框"), QString::fromLatin1(word2));
    click(QStringLiteral("调试指令发送按钮"));
}

} // namespace bms
