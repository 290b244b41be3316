#pragma once

#include "core/link/recording.h"

#include <QFile>
#include <QObject>
#include <QString>

#include <functional>

namespace bms {

class LinkController;

// Writes every line the link controller sends and receives into a recording file,
// each entry flushed at once, so that a crash or a pulled cable loses nothing that
// was on the wire. A write that fails ends the recording and says why.
class Recorder : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit Recorder(LinkController &link, QObject *parent = nullptr);

    // Creates (or replaces) `path`, with its folder, and writes the header line.
    bool start(const QString &path, const QByteArray &header, QString *failure);
    void stop();
    bool isRecording() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    int entryCount() const { return m_entries; }

    void setClock(Clock clock) { m_clock = std::move(clock); }

    void add(recording::Direction direction, const QByteArray &line);

Q_SIGNALS:
    void failed(const QString &reason);

private:
    bool writeLine(const QByteArray &text);

    QFile m_file;
    Clock m_clock = [] { return QDateTime::currentDateTimeUtc(); };
    int m_entries = 0;
};

} // namespace bms
