/*
 * Writes the link's sent and received lines to a file as they are signalled. The constructor
 * connects both signals to add(), which does nothing until start() has opened the file. The open
 * file is itself the recording state, so stop() and a failed write both end a recording by closing
 * it.
 */
#include "core/link/recorder.h"

#include "core/link/linkcontroller.h"

#include <QDir>
#include <QFileInfo>

namespace bms {

Recorder::Recorder(LinkController &link, QObject *parent) : QObject(parent)
{
    // The controller reports sent lines masked already; masking again costs nothing
    // and keeps the password out whoever feeds add().
    connect(&link, &LinkController::lineSent, this,
            [this](const QByteArray &logged) { add(recording::Direction::Tx, logged); });
    connect(&link, &LinkController::lineReceived, this,
            [this](const QByteArray &line) { add(recording::Direction::Rx, line); });
}

bool Recorder::start(const QString &path, const QByteArray &header, QString *failure)
{
    // A running recording is closed first, since a QFile must not be given a new name or opened
    // again while it is open.
    stop();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        *failure = QStringLiteral("the folder %1 cannot be made").arg(folder);
        return false;
    }
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *failure = QStringLiteral("%1 cannot be written: %2").arg(path, m_file.errorString());
        return false;
    }
    m_entries = 0;
    if (!writeLine(header)) {
        *failure = QStringLiteral("%1 cannot be written: %2").arg(path, m_file.errorString());
        m_file.close();
        return false;
    }
    return true;
}

void Recorder::stop()
{
    if (m_file.isOpen())
        m_file.close();
}

void Recorder::add(recording::Direction direction, const QByteArray &line)
{
    if (!m_file.isOpen())
        return;
    recording::Entry entry{m_clock(), direction,
                           direction == recording::Direction::Tx ? LinkController::maskedForLog(line) : line};
    if (writeLine(recording::entryLine(entry))) {
        ++m_entries;
        return;
    }
    // The reason is put together before close(), which resets the error string. The file is closed
    // before failed() goes out, so a receiver already finds isRecording() false.
    const QString reason = QStringLiteral("%1 cannot be written: %2").arg(m_file.fileName(), m_file.errorString());
    m_file.close();
    Q_EMIT failed(reason);
}

bool Recorder::writeLine(const QByteArray &text)
{
    // The extra byte is the newline. The flush is part of the result because QFile buffers, and a
    // full disk may show only there.
    return m_file.write(text + '\n') == text.size() + 1 && m_file.flush();
}

} // namespace bms
