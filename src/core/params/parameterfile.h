#pragma once

#include "core/params/parameterexchange.h"
#include "core/params/parameterrecords.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace bms {

// A parameter file: what a pack was set to, as JSON, for keeping and for restoring.
namespace params {

// A parameter as the file holds it. The file also carries its captions (and a choice's
// item) in both languages, for people; they are the record's and are not read back.
struct FileEntry {
    QString id;
    QString unit;
    QString value; // as typed on the page; a choice's item by its Chinese text
    QByteArray word1;
    QByteArray word2;
};

struct ParameterFile {
    QString toolVersion;
    quint64 bmcNumber = 0;
    QDateTime date;
    QList<FileEntry> entries;
    // The pack's parameters the read behind the file did not get, by identifier: a
    // file saved from an incomplete read says so.
    QStringList missing;
};

// The file of the values read, in the order of `records`; a record that has no value
// is left out. The file is the same whichever language the tool shows.
ParameterFile fileOfValues(const QList<const ParameterRecord *> &records, const QHash<QString, ReadValue> &values,
                           quint64 bmcNumber, const QString &toolVersion);

QByteArray toJson(const ParameterFile &file);
// Written whole or not at all; `error` says why not.
bool saveParameterFile(const QString &path, const ParameterFile &file, QString *error);

// A file read back: refused as a whole (not JSON, cut short, not a parameter file,
// another BMC's), or its entries with a problem for each row that cannot be written
// (an unknown identifier, a value of the wrong type or outside its range). The rows
// with a problem are not among the entries. Each problem names the file and the row.
struct LoadedFile {
    std::optional<ParameterFile> file;
    QStringList problems;        // in English
    QStringList chineseProblems; // the same in Chinese
    // What the file says of itself that a reader should know (it is incomplete).
    QStringList notes;
    QStringList chineseNotes;

    const QStringList &problemsIn(Language language) const
    {
        return language == Language::Chinese ? chineseProblems : problems;
    }
    const QStringList &notesIn(Language language) const { return language == Language::Chinese ? chineseNotes : notes; }
};

// `bmcNumber`: the BMC the file is for, when it must be that one.
LoadedFile parseParameterFile(const QByteArray &bytes, const QString &fileName,
                              std::optional<quint64> bmcNumber = std::nullopt);
LoadedFile loadParameterFile(const QString &path, std::optional<quint64> bmcNumber = std::nullopt);

// Files larger than this are not parameter files and are not read.
inline constexpr qint64 maxFileBytes = 1024 * 1024;

// One row of the compare table.
struct CompareRow {
    const ParameterRecord *record = nullptr;
    std::optional<QString> bmcValue; // none: the BMC gave no answer
    QString fileValue;
    bool differs = false;
};

// The file's entries beside the values read from the BMC, in file order.
QList<CompareRow> compareWithBmc(const ParameterFile &file, const QHash<QString, ReadValue> &bmc);

} // namespace params

} // namespace bms
