#pragma once

// bms-sim --replay: the far side plays the received lines of a tool's recording at
// their recorded times instead of answering. The recording is read here on its own
// terms (header, then "time<TAB>TX|RX<TAB>escaped line"), not with the tool's reader,
// so that a mistake in one shows against the other.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace bmssim {

struct RecordedLine {
    qint64 offsetMs = 0; // from the recording's first entry
    QByteArray wire;     // as the far side sent it, with its CR LF
};

// The lines the tool received, up to the first bad entry of the file.
struct RecordedReplies {
    QList<RecordedLine> lines;
    int badLine = 0; // the bad entry's line number in the file; 0 when there was none
    QString problem;
};

// False with the reason when the file cannot be read or has no recording header; a
// bad entry later on ends the lines there and is named in badLine and problem.
bool readRecordedReplies(const QString &path, RecordedReplies *replies, QString *error);

// Plays the lines through `write`, one call per line, from start() on, `speed` times
// faster than recorded (0: at once).
class ReplayPlayer : public QObject
{
    Q_OBJECT
public:
    using Write = std::function<void(const QByteArray &wire)>;
    ReplayPlayer(std::shared_ptr<const RecordedReplies> replies, double speed, Write write);

    void start();
    bool isStarted() const { return m_clock.isValid(); }
    bool isDone() const { return m_next >= m_replies->lines.size(); }

Q_SIGNALS:
    void done();

private:
    void playDue();
    qint64 dueMs(const RecordedLine &line) const;

    std::shared_ptr<const RecordedReplies> m_replies;
    double m_speed;
    Write m_write;
    qsizetype m_next = 0;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

} // namespace bmssim
