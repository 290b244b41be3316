/*
 * Loads the received lines of a recording and plays them back on a timer. readRecordedReplies
 * checks each entry, turns RX text back into wire bytes and stores it with its offset from the
 * first entry. ReplayPlayer then works through that list: start() resets the position and the
 * clock, and playDue writes what is due, sets the timer for the next line and emits done() after
 * the last.
 */
#include "replayplayer.h"

#include <QDateTime>
#include <QFile>

namespace bmssim {

namespace {

constexpr qsizetype longestFileLine = 16 * 1024;

bool unescapeLine(QByteArrayView text, QByteArray *out)
{
    out->clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out->append(text[i]);
            continue;
        }
        if (i + 1 >= text.size())
            return false;
        const char code = text[++i];
        // Zero marks an unknown escape, which makes the whole line bad.
        const char plain = code == 'r' ? '\r' : code == 'n' ? '\n' : code == 't' ? '\t' : code == '\\' ? '\\' : 0;
        if (plain == 0)
            return false;
        out->append(plain);
    }
    return true;
}

// The tool keeps a relay line with its CR and a serial line with CR LF; on the wire
// both ended with CR LF.
QByteArray wireBytesOf(const QByteArray &line)
{
    if (line.endsWith("\r\n"))
        return line;
    if (line.endsWith('\r'))
        return line + '\n';
    return line + "\r\n";
}

} // namespace

bool readRecordedReplies(const QString &path, RecordedReplies *replies, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the recording %1: %2").arg(path, file.errorString());
        return false;
    }
    if (!file.readLine(longestFileLine).startsWith("#bms-tool-recording")) {
        *error = QStringLiteral("%1 is no recording (its first line is no recording header)").arg(path);
        return false;
    }
    *replies = RecordedReplies{};
    QDateTime first;
    int lineNumber = 1;
    const auto bad = [&](const QString &problem) {
        replies->badLine = lineNumber;
        replies->problem = problem;
        return true;
    };
    while (!file.atEnd()) {
        ++lineNumber;
        QByteArray text = file.readLine(longestFileLine);
        // readLine stops at the limit, so a missing newline before the end of the file means an
        // overlong line; the last line may lack one.
        if (!text.endsWith('\n') && !file.atEnd())
            return bad(QStringLiteral("the line is too long"));
        if (text.endsWith('\n'))
            text.chop(1);
        const QList<QByteArray> fields = text.split('\t');
        if (fields.size() != 3)
            return bad(QStringLiteral("not three tab-separated fields"));
        const QDateTime time = QDateTime::fromString(QString::fromLatin1(fields[0]), Qt::ISODateWithMs);
        if (!time.isValid())
            return bad(QStringLiteral("no time"));
        if (fields[1] != "RX" && fields[1] != "TX")
            return bad(QStringLiteral("direction neither TX nor RX"));
        QByteArray line;
        if (!unescapeLine(fields[2], &line))
            return bad(QStringLiteral("a bad escape"));
        // A TX entry can set the zero point too: TX at 0.000 s and RX at 0.250 s give offset 250,
        // and an entry timed before the first gets 0.
        if (!first.isValid())
            first = time;
        if (fields[1] == "RX")
            replies->lines.append({qMax<qint64>(0, first.msecsTo(time)), wireBytesOf(line)});
    }
    return true;
}

ReplayPlayer::ReplayPlayer(std::shared_ptr<const RecordedReplies> replies, double speed, Write write)
    : m_replies(std::move(replies)), m_speed(speed), m_write(std::move(write))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplayPlayer::playDue);
}

void ReplayPlayer::start()
{
    m_next = 0;
    m_clock.start();
    // The first lines go out from the event loop, not inside start(), and an empty list still
    // reaches done().
    m_timer.start(0);
}

qint64 ReplayPlayer::dueMs(const RecordedLine &line) const
{
    // At speed 2 a line recorded at 500 ms is due at 250 ms.
    return m_speed <= 0 ? 0 : qint64(double(line.offsetMs) / m_speed);
}

void ReplayPlayer::playDue()
{
    const QList<RecordedLine> &lines = m_replies->lines;
    // m_next moves on before the call, so isDone() is already true while the last line is written.
    while (m_next < lines.size() && dueMs(lines[m_next]) <= m_clock.elapsed())
        m_write(lines[m_next++].wire);
    if (m_next >= lines.size()) {
        Q_EMIT done();
        return;
    }
    m_timer.start(int(qMax<qint64>(0, dueMs(lines[m_next]) - m_clock.elapsed())));
}

} // namespace bmssim
