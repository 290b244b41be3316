#pragma once

#include "core/language.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace bms {

class Controls;
class LogArea;

// The debug message window: RX and TX areas with the raw traffic and the tool's notes.
// Logging happens only while the window is open and not paused; nothing is kept
// while it is closed.
class DebugWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int logLineLimit = 70;

    DebugWindow(Controls &controls, QWidget *parent = nullptr);
    ~DebugWindow() override;

    // The area's text after appending one entry, cut to its newest 70 lines.
    static QString appendEntry(const QString &area, quint64 counter, const QString &text);

    // Appends one entry to the RX or TX area as appendEntry would; the areas show
    // the entries of one event-loop turn together.
    void logEntry(const QString &area, quint64 counter, const QString &text);
    // Appends a line received from the gateway (GBK) to the RX area as logEntry would
    // its decoded text.
    void logReceivedLine(quint64 counter, const QByteArray &line);
    // False while the display is paused.
    bool isRunning() const;

    // The note beside the areas in the chosen language; it opens in the one selected.
    void applyLanguage(Language language);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void togglePause();
    void stretchToScreenHeight();
    void applyInnerLayout();

    Controls &m_controls;
    LogArea *m_rxArea = nullptr;
    LogArea *m_txArea = nullptr;
    QPushButton *m_pauseButton = nullptr;
};

// logSent / logReceived and the Debug button.
class DebugLog
{
public:
    // Entries are numbered by the sent and received counts as they stand at each entry.
    using Count = std::function<quint64()>;
    DebugLog(Controls &controls, Count txCount, Count rxCount, QWidget *mainWindow);

    bool isOpen() const { return !m_window.isNull(); }
    void showDebugWindow();
    // The language switch: the window, if open, follows it.
    void applyLanguage(Language language);

    void logSent(const QString &text);
    // A message of the tool's own (a refusal, a failure, a note) into the RX area.
    void logReceived(const QString &text);
    // A line received from the gateway, as it came (GBK), into the RX area; it is
    // decoded only while the window shows the log, and only once it is shown or read
    // (a line cut by the area's limit before that never is).
    void logReceivedLine(const QByteArray &line);
    // A note that reports no error (the language switch's, the credential store's)
    // into the RX area; it is never taken as an error's reason.
    void logNote(const QString &text);

    // The last message logged since the previous call, without its line end, whether
    // or not the window was open to show it; empty when there was none. The error
    // prompt shows it as the reason of the error it reports.
    QString takeLastMessage();
    bool hasLastMessage() const { return !m_lastMessage.isEmpty(); }

    DebugWindow *window() const { return m_window; }

private:
    void logLine(const QString &area, quint64 counter, const QString &text);
    void place(int left, QSize size);

    Controls &m_controls;
    Count m_txCount;
    Count m_rxCount;
    QWidget *m_mainWindow;
    QPointer<DebugWindow> m_window;
    QString m_lastMessage;
};

} // namespace bms
