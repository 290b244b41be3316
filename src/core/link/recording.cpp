#include "core/link/recording.h"

#include <QFile>

namespace bms {

namespace recording {

namespace {

constexpr char tx[] = "TX";
constexpr char rx[] = "RX";

} // namespace

// Bytes other than these four pass unchanged, whatever their value, so unescape() gives back
// exactly what went in.
QByteArray escaped(QByteArrayView line)
{
    QByteArray out;
    out.reserve(line.size() + 8);
    for (const char c : line) {
        switch (c) {
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// On failure `line` holds the part decoded so far, so callers must not use it then.
bool unescape(QByteArrayView text, QByteArray *line)
{
    line->clear();
    line->reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            *line += c;
            continue;
        }
        // Steps on to the character after the backslash; a backslash at the very end has none and
        // fails.
        if (++i >= text.size())
            return false;
        switch (text[i]) {
        case 'r':
            *line += '\r';
            break;
        case 'n':
            *line += '\n';
            break;
        case 't':
            *line += '\t';
            break;
        case '\\':
            *line += '\\';
            break;
        default:
            return false;
        }
    }
    return true;
}

QByteArray headerLine(const QString &version, const Header &settings)
{
    QByteArray out = headerMark;
    out += "\tversion=" + escaped(version.toUtf8());
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        // The version is already written. A second field of that key would win on reading, as
        // parseHeader() lets a later duplicate replace an earlier one.
        if (it.key() == QLatin1String("version"))
            continue;
        out += '\t' + escaped(it.key().toUtf8()) + '=' + escaped(it.value().toUtf8());
    }
    return out;
}

QByteArray entryLine(const Entry &entry)
{
    // In UTC the time is written with a closing Z and does not depend on the zone of the clock
    // that gave it.
    return entry.time.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\t'
           + (entry.direction == Direction::Tx ? tx : rx) + '\t' + escaped(entry.line);
}

// `entry` is changed only after every check has passed, so a failure leaves it as it was.
bool parseEntry(QByteArrayView text, Entry *entry, QString *problem)
{
    const qsizetype firstTab = text.indexOf('\t');
    // Only the first two tabs separate fields; what follows the second is the line, which may be
    // empty.
    const qsizetype secondTab = firstTab < 0 ? -1 : text.indexOf('\t', firstTab + 1);
    if (secondTab < 0) {
        *problem = QStringLiteral("not \"time<tab>TX|RX<tab>line\"");
        return false;
    }
    const QByteArrayView time = text.first(firstTab);
    // ISO 8601 with milliseconds: "2026-01-02T03:04:05.678" and a zone.
    const QDateTime parsed = QDateTime::fromString(QString::fromLatin1(time), Qt::ISODateWithMs);
    // Qt also accepts a time without milliseconds, so the shape is checked too:
    // "2026-01-02T03:04:05.678" has 23 characters and its point at index 19. The size test must
    // stay ahead of the index.
    if (!parsed.isValid() || time.size() < 23 || time[19] != '.') {
        *problem = QStringLiteral("\"%1\" is no ISO 8601 time with milliseconds").arg(QString::fromLatin1(time));
        return false;
    }
    const QByteArrayView direction = text.sliced(firstTab + 1, secondTab - firstTab - 1);
    if (direction != tx && direction != rx) {
        *problem =
            QStringLiteral("the direction is \"%1\", not TX or RX").arg(QString::fromLatin1(direction.toByteArray()));
        return false;
    }
    QByteArray line;
    if (!unescape(text.sliced(secondTab + 1), &line)) {
        *problem = QStringLiteral("the line holds a backslash that starts no \\r, \\n, \\t or \\\\");
        return false;
    }
    entry->time = parsed;
    entry->direction = direction == tx ? Direction::Tx : Direction::Rx;
    entry->line = std::move(line);
    return true;
}

bool parseHeader(QByteArrayView text, Header *header, QString *problem)
{
    const QList<QByteArray> fields = text.toByteArray().split('\t');
    // split() gives at least one field even for empty text, so first() is valid here.
    if (fields.first() != headerMark) {
        *problem = QStringLiteral("no recording header (\"%1 ...\")").arg(QLatin1String(headerMark));
        return false;
    }
    header->clear();
    for (qsizetype i = 1; i < fields.size(); ++i) {
        // The first '=' divides the field, so "a=b=c" gives key "a" and value "b=c". An empty key
        // is refused, an empty value is not.
        const qsizetype equals = fields[i].indexOf('=');
        QByteArray key;
        QByteArray value;
        if (equals <= 0 || !unescape(QByteArrayView(fields[i]).first(equals), &key)
            || !unescape(QByteArrayView(fields[i]).sliced(equals + 1), &value)) {
            *problem = QStringLiteral("header field \"%1\" is not key=value").arg(QString::fromUtf8(fields[i]));
            return false;
        }
        header->insert(QString::fromUtf8(key), QString::fromUtf8(value));
    }
    return true;
}

QString Recording::problemText() const
{
    if (problemLine <= 0)
        return problem;
    return QStringLiteral("line %1: %2").arg(problemLine).arg(problem);
}

Recording read(QIODevice &device)
{
    Recording recording;
    int lineNumber = 0;
    // Marks the recording with the current line number and returns it with the entries read so
    // far.
    const auto fail = [&](const QString &problem) {
        recording.problem = problem;
        recording.problemLine = lineNumber;
        return recording;
    };
    while (!device.atEnd()) {
        ++lineNumber;
        // One byte over the bound shows an overlong line.
        QByteArray text = device.readLine(maxFileLineBytes + 2);
        // A piece without LF while more can be read is an overlong line. At the end of the device
        // it is a last line lacking its LF, and is parsed like the others.
        const bool ended = text.endsWith('\n');
        if (ended)
            text.chop(1);
        else if (!device.atEnd())
            return fail(QStringLiteral("longer than %1 bytes").arg(maxFileLineBytes));
        if (lineNumber == 1) {
            QString problem;
            if (!parseHeader(text, &recording.header, &problem))
                return fail(problem);
            continue;
        }
        // Exactly maxEntries entries are still read whole; it is the next line that fails, before
        // it is parsed.
        if (recording.entries.size() >= maxEntries)
            return fail(QStringLiteral("more than %1 entries").arg(maxEntries));
        Entry entry;
        QString problem;
        if (!parseEntry(text, &entry, &problem))
            return fail(problem);
        recording.entries.append(std::move(entry));
    }
    if (lineNumber == 0) {
        ++lineNumber;
        return fail(QStringLiteral("the file is empty"));
    }
    return recording;
}

Recording readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Recording recording;
        recording.problem = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return recording;
    }
    return read(file);
}

} // namespace recording

} // namespace bms
