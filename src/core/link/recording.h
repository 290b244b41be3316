#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QString>

namespace bms {

// A recording of the link: a header line, then one line per line sent or received,
//   <ISO 8601 time with ms>\t<TX|RX>\t<the line>
// with CR, LF, tab and backslash in the line written \r, \n, \t and \\, so that every
// entry is one line of the file whatever the line held. The header is UTF-8:
//   #bms-tool-recording\tversion=<v>\t<key>=<value>...
// with the link settings as key=value fields (escaped the same way). A password never
// reaches a recording: the password words of a sent line are masked as in the log.
namespace recording {

inline constexpr char headerMark[] = "#bms-tool-recording";
// A recorded line is at most the cutter's bound and its line end, every byte escaped;
// a longer line of the file is no entry. The whole file is bounded by the entry count.
inline constexpr qsizetype maxFileLineBytes = 2 * 4100 + 64;
inline constexpr qsizetype maxEntries = 5'000'000;

enum class Direction { Tx, Rx };

struct Entry {
    QDateTime time;
    Direction direction = Direction::Rx;
    QByteArray line;
};

using Header = QMap<QString, QString>;

QByteArray escaped(QByteArrayView line);
// False when `text` holds a backslash that starts no known escape.
bool unescape(QByteArrayView text, QByteArray *line);

QByteArray headerLine(const QString &version, const Header &settings);
QByteArray entryLine(const Entry &entry);

// One entry of the file (without its LF); false with the reason when it is none.
bool parseEntry(QByteArrayView text, Entry *entry, QString *problem);
bool parseHeader(QByteArrayView text, Header *header, QString *problem);

// A recording as read: the entries up to the first bad one. When there was one,
// problemLine is its line number in the file (the header is line 1) and problem says
// what is wrong; a file that cannot be read has problemLine 0.
struct Recording {
    Header header;
    QList<Entry> entries;
    QString problem;
    int problemLine = 0;

    bool isWhole() const { return problem.isEmpty(); }
    // "line 7: ..." or the file's problem.
    QString problemText() const;
};

Recording read(QIODevice &device);
Recording readFile(const QString &path);

} // namespace recording

} // namespace bms
