#pragma once

#include "core/link/recorder.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace bms {

class Alert;
class Controls;
class DebugLog;
class LinkSession;

// The "录制" / "Record" button: the first press records every line of the link into
// a new file (a timestamped one in the recordings folder, or one picked through the
// button's context menu), the next press ends it. While it records the button says
// "停止录制" / "Stop recording". The line below the connection column and the
// tooltips say which file it writes, or wrote last.
class LinkRecording : public QObject
{
    Q_OBJECT
public:
    struct Parts {
        Controls &controls;
        LinkSession &session;
        DebugLog &log;
        Alert &alert;
    };
    struct Setup {
        QString version;
        // The folder of the timestamped recordings.
        QString folder;
        // The link settings the header names, read at each start.
        std::function<recording::Header()> linkSettings;
    };

    LinkRecording(const Parts &parts, Setup setup, QWidget *owner);

    // The button's press.
    void toggle();
    bool startAt(const QString &path);
    void stop();
    bool isRecording() const { return m_recorder.isRecording(); }
    Recorder &recorder() { return m_recorder; }

    // The caption by state and language; after a language switch as well.
    void recaption();

    QString timestampedPath(const QDateTime &now) const;

private:
    void wireButton(QWidget *owner);
    void pickFile(QWidget *owner);
    void showWhere();

    Controls &m_controls;
    DebugLog &m_log;
    Alert &m_alert;
    Setup m_setup;
    Recorder &m_recorder;
    // What the status line tells: the file written now or last, and how that went.
    enum class Outcome { None, Recording, Recorded, Failed };
    Outcome m_outcome = Outcome::None;
    QString m_path;
    QString m_failure;
    int m_entries = 0;
};

} // namespace bms
