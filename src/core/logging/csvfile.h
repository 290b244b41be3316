#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace bms {

// RFC 4180 rows: fields joined by commas, a field holding a comma, a quote, CR or LF
// quoted with its quotes doubled, CR LF after each row.
namespace csv {
QString field(const QString &text);
QByteArray row(const QStringList &fields);
} // namespace csv

// A CSV file written row by row. Each row goes to the system as it is written (no
// buffer in the tool), so a crash loses at most the row being written. UTF-8 with a
// byte-order mark, so that spreadsheet programs read the Chinese headers.
class CsvFile
{
public:
    CsvFile() = default;
    CsvFile(const CsvFile &) = delete;
    CsvFile &operator=(const CsvFile &) = delete;

    // Creates the file (and its folder); false with the reason when it cannot.
    bool create(const QString &path, QString *error);
    // False with the reason when the row did not reach the file whole (a full disk, a
    // removed device); the file stays as it was up to the rows before.
    bool writeRow(const QStringList &fields, QString *error);
    void close();

    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    qint64 rowsWritten() const { return m_rows; }

private:
    QFile m_file;
    qint64 m_rows = 0;
};

} // namespace bms
