/*
 * Shows the log of sent and received traffic and decides what enters it. DebugLog is the front: it
 * takes an entry's number from one of two count functions, drops the entry unless a window exists
 * and is running, and hands it to DebugWindow, which appends it to the RX or TX LogArea under one
 * line limit. The window deletes itself when closed; DebugLog's QPointer then turns null, and the
 * next showDebugWindow() builds a new, empty one. Apart from the display, logReceived() keeps the
 * last message for takeLastMessage(), even with no window open.
 */
#include "ui/windows/debugwindow.h"

#include "core/protocol/gatewaylines.h"

#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/layout/formbuilder.h"
#include "ui/names/debugwindow.h"
#include "ui/names/mainwindow.h"
#include "ui/widgets/logarea.h"
#include "ui/widgets/paintpacer.h"
#include "ui/windows/screenfit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <utility>

namespace bms {

namespace {

namespace dw = names::debugwindow;

// The pause button's caption is the only record of the pause state. isRunning() and togglePause()
// compare it with this text, so any other caption, a translated one included, counts as paused.
const char pauseCaption[] = "Pause display";
const char continueCaption[] = "Continue display";

// The note is the one caption of the window that is not English in both languages.
const char chineseNote[] =
    "本页显示软件运行过程中，出现的部分提示信息，方便排查使用中的问题；同时显示与BMS系统通信的数据包，"
    "对于需要二次开发的客户，可以帮助对通信协议的理解。";
const char englishNote[] = "This page shows some of the messages that come up while the software runs, to help track "
                           "down problems in use; it also shows the data packets exchanged with the BMS, which helps "
                           "customers doing their own development understand the communication protocol.";

constexpr ControlSpec debugWindowRows[] = {
    {ControlKind::Tabs, "选择夹1", "", 4, 4, 1016, 440, ""},
    {ControlKind::Page, "调试信息页", "选择夹1", 0, 0, 0, 0, "Debug message"},
    {ControlKind::Label, "接收标签", "调试信息页", 4, 6, 30, 18, "RX:"},
    {ControlKind::Button, "清除接收显示区按钮", "调试信息页", 4, 28, 56, 24, "Clear>"},
    {ControlKind::LogArea, "接收数据编辑框", "调试信息页", 64, 2, 404, 408, "*"},
    {ControlKind::Button, "清除接收和发送显示区按钮", "调试信息页", 474, 28, 120, 24, "< Clear >"},
    {ControlKind::Button, "通信协议暂停显示按钮", "调试信息页", 474, 60, 120, 28, pauseCaption},
    {ControlKind::Button, "窗口最高按钮", "调试信息页", 474, 96, 120, 28, ""},
    {ControlKind::Label, "标签52", "调试信息页", 474, 132, 120, 270, chineseNote},
    {ControlKind::Label, "发送标签", "调试信息页", 600, 6, 30, 18, "TX:"},
    {ControlKind::Button, "清除发送显示区按钮", "调试信息页", 600, 28, 56, 24, "Clear>"},
    {ControlKind::LogArea, "发送数据编辑框", "调试信息页", 660, 2, 346, 408, "*"},
};

// Counter 7 and text "OK" give "7: OK\r\n"; a text that already ends in CR LF gets no second one.
// A bare LF at the end does not count, so CR LF is added after it.
QString entryOf(quint64 counter, const QString &text)
{
    QString entry = QString::number(counter) + QStringLiteral(": ") + text;
    if (!entry.endsWith(QLatin1String("\r\n")))
        entry += QLatin1String("\r\n");
    return entry;
}

// Has the signature of LogArea::LineText, so the log area can hold it as a plain function pointer
// and call it later with the stored counter and bytes.
QString receivedEntry(quint64 counter, QByteArrayView line)
{
    return entryOf(counter, gateway::fromGbk(line));
}

// Whether the entry of a received line is one line: CR and LF bytes stay as they are
// in GBK text, so the entry's only CR LF is the one at its end.
bool isOneLine(QByteArrayView line)
{
    const qsizetype lineFeed = line.indexOf('\n');
    // "AB" and "AB\r\n" pass. "AB\n" does not: entryOf() would add CR LF after the LF, so it takes
    // the general path. The size test keeps a lone "\n" from reading the byte before the start.
    return lineFeed < 0 || (lineFeed == line.size() - 1 && line.size() >= 2 && line[lineFeed - 1] == '\r');
}

QIcon chevronsIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawPolyline(QPolygon({QPoint(3, 6), QPoint(8, 2), QPoint(13, 6)}));
    p.drawPolyline(QPolygon({QPoint(3, 10), QPoint(8, 14), QPoint(13, 10)}));
    return QIcon(pixmap);
}

// Accepts null, as findChild() returns when there is no such area: the cast then gives null too
// and nothing is styled.
void styleLogArea(QWidget *w)
{
    auto *area = qobject_cast<QPlainTextEdit *>(w);
    if (!area)
        return;
    QPalette p = area->palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, Qt::white);
    area->setPalette(p);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lines keep their shape (they are protocol lines and messages); a long one is
    // read by scrolling sideways.
    area->setLineWrapMode(QPlainTextEdit::NoWrap);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

} // namespace

DebugWindow::DebugWindow(Controls &controls, QWidget *parent) : QWidget(parent, Qt::Window), m_controls(controls)
{
    setObjectName(dw::window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Debug message"));
    resize(1024, 500);
    PaintPacer::pace(this);
    buildControls(this, debugWindowRows);

    if (auto *note = findChild<QLabel *>(dw::noteLabel))
        note->setWordWrap(true);
    styleLogArea(findChild<QWidget *>(dw::rxArea));
    styleLogArea(findChild<QWidget *>(dw::txArea));
    if (auto *stretch = findChild<QPushButton *>(dw::stretchButton))
        stretch->setIcon(chevronsIcon());
    // The row table puts the Chinese note on the label whatever the language, so the selected one
    // is applied here, after the label has been built.
    applyLanguage(selectedLanguage(m_controls));

    m_rxArea = findChild<LogArea *>(dw::rxArea);
    m_txArea = findChild<LogArea *>(dw::txArea);
    m_pauseButton = findChild<QPushButton *>(dw::pauseButton);

    const auto button = [this](const QString &name) { return findChild<QPushButton *>(name); };
    connect(button(dw::clearRxButton), &QPushButton::clicked, this,
            [this] { m_controls.setText(dw::rxArea, QString()); });
    connect(button(dw::clearTxButton), &QPushButton::clicked, this,
            [this] { m_controls.setText(dw::txArea, QString()); });
    connect(button(dw::clearBothButton), &QPushButton::clicked, this, [this] {
        m_controls.setText(dw::txArea, QString());
        m_controls.setText(dw::rxArea, QString());
    });
    connect(button(dw::pauseButton), &QPushButton::clicked, this, &DebugWindow::togglePause);
    connect(button(dw::stretchButton), &QPushButton::clicked, this, &DebugWindow::stretchToScreenHeight);

    // Comes last, once the window has its full set of controls; the destructor takes the
    // registration back while those child controls still exist.
    m_controls.addWindow(this);
}

DebugWindow::~DebugWindow()
{
    m_controls.removeWindow(this);
}

// Works on the whole text at once. With 70 lines in `area` and one more entry, the split gives 71
// pieces after the empty one is dropped, and mid(1) leaves the newest 70.
QString DebugWindow::appendEntry(const QString &area, quint64 counter, const QString &text)
{
    const QString crlf = QStringLiteral("\r\n");
    QString all = area + entryOf(counter, text);

    QStringList pieces = all.split(crlf);
    // The text ends in CR LF, so the split leaves an empty last piece, which would otherwise count
    // as a line.
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    if (pieces.size() < logLineLimit)
        return all;
    pieces = pieces.mid(pieces.size() - logLineLimit);
    return pieces.join(crlf) + crlf;
}

void DebugWindow::logEntry(const QString &area, quint64 counter, const QString &text)
{
    // An area name other than these two matches no log, and its entry is dropped.
    LogArea *log = area == dw::rxArea ? m_rxArea : area == dw::txArea ? m_txArea : nullptr;
    if (log)
        log->appendLines(entryOf(counter, text), logLineLimit);
}

void DebugWindow::logReceivedLine(quint64 counter, const QByteArray &line)
{
    if (!m_rxArea)
        return;
    // appendLine() relies on exactly one CR LF, at the end, to count lines without making the
    // text. Other lines are decoded now; both ways use receivedEntry(), so the text is the same.
    if (isOneLine(line))
        m_rxArea->appendLine(counter, line, receivedEntry, logLineLimit);
    else
        m_rxArea->appendLines(receivedEntry(counter, line), logLineLimit);
}

bool DebugWindow::isRunning() const
{
    return m_pauseButton && m_pauseButton->text() == QLatin1String(pauseCaption);
}

void DebugWindow::applyLanguage(Language language)
{
    if (auto *note = findChild<QLabel *>(dw::noteLabel))
        note->setText(inLanguage(language, chineseNote, englishNote));
}

void DebugWindow::togglePause()
{
    const bool running = m_controls.caption(dw::pauseButton) == QLatin1String(pauseCaption);
    m_controls.setCaption(dw::pauseButton, QLatin1String(running ? continueCaption : pauseCaption));
}

void DebugWindow::stretchToScreenHeight()
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without a screen, the 100 added here is taken off again below, so the window keeps its
    // height unless that is under 200.
    const int screenHeight = s ? s->geometry().height() : height() + 100;
    setGeometry(geometry().x(), 0, width(), qMax(200, screenHeight - 100));
    // Called directly as well, because setGeometry() brings no resize event when the size stays
    // the same.
    applyInnerLayout();
}

void DebugWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyInnerLayout();
}

void DebugWindow::applyInnerLayout()
{
    QWidget *tabs = findChild<QWidget *>(dw::tabs);
    if (!tabs)
        return;
    // At the initial height of 500 this gives 440 for the tabs and 408 for the areas, the heights
    // in the row table; a change to either place needs the other to follow.
    const int tabsHeight = height() - 60;
    tabs->resize(tabs->width(), tabsHeight);
    for (const QString &name : {dw::rxArea, dw::txArea}) {
        if (QWidget *area = findChild<QWidget *>(name))
            area->resize(area->width(), tabsHeight - 32);
    }
}

DebugLog::DebugLog(Controls &controls, Count txCount, Count rxCount, QWidget *mainWindow)
    : m_controls(controls), m_txCount(std::move(txCount)), m_rxCount(std::move(rxCount)), m_mainWindow(mainWindow)
{
}

void DebugLog::showDebugWindow()
{
    // Window places are outer (frame) positions, so the window sits right below the
    // main window's frame.
    if (!m_window) {
        // Moves the main window to the top of the screen, keeping its x, to leave the most room
        // below it.
        m_mainWindow->move(m_mainWindow->frameGeometry().x(), 0);
        m_window = new DebugWindow(m_controls, m_mainWindow);
        place(m_mainWindow->frameGeometry().x(), m_window->size());
        m_window->show();
        return;
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    place(m_window->frameGeometry().x(), m_window->size());
}

// Below the main window where the screen has room for it; where it has not (a small
// screen, a large scale), beside it or shorter, and never over the connection column
// with Start/Stop.
void DebugLog::place(int left, QSize size)
{
    const QScreen *screen = m_mainWindow->screen();
    // A window not yet shown has no frame to measure, so the main window's frame stands in for it.
    const QSize margins = m_window->isVisible() ? m_window->frameGeometry().size() - m_window->size()
                                                : m_mainWindow->frameGeometry().size() - m_mainWindow->size();
    const QWidget *tabs = m_controls.widget(names::mainwindow::mainTabs);
    const int clearLeft = tabs ? tabs->mapToGlobal(QPoint(0, 0)).x() : m_mainWindow->frameGeometry().x();
    // Enough for the RX area, the buttons and the start of the TX area, ten lines high.
    const QSize smallest(620, 240);
    const QRect frame = placedNear(m_mainWindow->frameGeometry(), left, size + margins, smallest + margins, clearLeft,
                                   screen ? screen->availableGeometry() : QRect());
    // placedNear() works with outer sizes, frame included, while resize() takes the inner size, so
    // the margins added above come off again.
    if (frame.size() - margins != m_window->size())
        m_window->resize(frame.size() - margins);
    if (m_window->frameGeometry().topLeft() != frame.topLeft())
        m_window->move(frame.topLeft());
}

void DebugLog::applyLanguage(Language language)
{
    if (m_window)
        m_window->applyLanguage(language);
}

void DebugLog::logSent(const QString &text)
{
    logLine(dw::txArea, m_txCount(), text);
}

void DebugLog::logReceived(const QString &text)
{
    QString message = text;
    while (message.endsWith(QLatin1Char('\n')) || message.endsWith(QLatin1Char('\r')))
        message.chop(1);
    // A text of line ends alone leaves the earlier message in place. "Refused\r\n" is kept as
    // "Refused", while the log below still gets the text as it was passed.
    if (!message.isEmpty())
        m_lastMessage = message;
    logLine(dw::rxArea, m_rxCount(), text);
}

void DebugLog::logReceivedLine(const QByteArray &line)
{
    // Checked before the count is asked for or the line passed on, so a closed or paused window
    // costs almost nothing per line. m_lastMessage is left alone: traffic is no error's reason.
    if (m_window && m_window->isRunning())
        m_window->logReceivedLine(m_rxCount(), line);
}

void DebugLog::logNote(const QString &text)
{
    logLine(dw::rxArea, m_rxCount(), text);
}

QString DebugLog::takeLastMessage()
{
    // Reading empties the store, so one message is not given as the reason for two errors.
    return std::exchange(m_lastMessage, QString());
}

void DebugLog::logLine(const QString &area, quint64 counter, const QString &text)
{
    if (!m_window || !m_window->isRunning())
        return;
    m_window->logEntry(area, counter, text);
}

} // namespace bms
