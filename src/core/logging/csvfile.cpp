/*
 * Rows are built as UTF-8 bytes by the csv functions and handed to an unbuffered file by CsvFile.
 * create must succeed before writeRow, and both need a non-null error pointer because they write
 * to it on failure.
 */
#include "core/logging/csvfile.h"

#include <QDir>
#include <QFileInfo>

namespace bms {

namespace csv {

QString field(const QString &text)
{
    const bool needsQuotes = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
                             || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!needsQuotes)
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray row(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &f : fields)
        quoted << field(f);
    return quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

} // namespace csv

bool CsvFile::create(const QString &path, QString *error)
{
    close();
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder is there already.
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    m_file.setFileName(path);
    // Truncate empties an existing file of this name.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = m_file.errorString();
        return false;
    }
    const QByteArray byteOrderMark("\xEF\xBB\xBF");
    if (m_file.write(byteOrderMark) != byteOrderMark.size()) {
        *error = m_file.errorString();
        close();
        return false;
    }
    return true;
}

bool CsvFile::writeRow(const QStringList &fields, QString *error)
{
    if (!m_file.isOpen()) {
        *error = QStringLiteral("the file is not open");
        return false;
    }
    const QByteArray bytes = csv::row(fields);
    // A short write counts as a failure. The row is then not counted and the file stays open, so
    // closing it is left to the caller.
    if (m_file.write(bytes) != bytes.size()) {
        *error = m_file.errorString();
        return false;
    }
    ++m_rows;
    return true;
}

void CsvFile::close()
{
    if (m_file.isOpen())
        m_file.close();
    // The count restarts, but the file keeps its name, so path() still answers after closing.
    m_rows = 0;
}

} // namespace bms
