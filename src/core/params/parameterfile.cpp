/*
 * Turns parameter values read from a BMC into a JSON file and back, and sets a loaded file against
 * the BMC's present values. On the way out fileOfValues collects the entries, toJson encodes them
 * and saveParameterFile writes the bytes. On the way in loadParameterFile bounds the size and
 * hands the bytes to parseParameterFile, which refuses the file as a whole or checks it row by
 * row. No state is kept between calls: results travel in ParameterFile and LoadedFile, with
 * problems and notes in parallel English and Chinese lists.
 */
#include "core/params/parameterfile.h"

#include "core/params/inputchecks.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace bms {

namespace params {

namespace {

// toJson writes this mark and parseParameterFile demands it, so changing it makes files already
// saved unreadable.
constexpr char formatName[] = "bms-parameter-file";
// 2: both captions, a choice by its item code; 1 (read still): one caption, a choice
// by its Chinese item.
constexpr int formatVersion = 2;

QString inFile(const QString &fileName, const QString &text)
{
    // Both texts go in through one arg call, so a "%2" inside the file name stays as it is instead
    // of being replaced by the text.
    return QStringLiteral("%1: %2").arg(fileName, text);
}

// A problem of the whole file, in both languages.
void addFileProblem(LoadedFile &loaded, const QString &fileName, const QString &chinese, const QString &english)
{
    loaded.problems.append(inFile(fileName, english));
    loaded.chineseProblems.append(QStringLiteral("%1：%2").arg(fileName, chinese));
}

// row counts from 1. Without an identifier the message names the row alone, rather than showing
// empty brackets.
void addRowProblem(LoadedFile &loaded, const QString &fileName, int row, const QString &id, const QString &chinese,
                   const QString &english)
{
    if (id.isEmpty()) {
        loaded.problems.append(QStringLiteral("%1, row %2: %3").arg(fileName).arg(row).arg(english));
        loaded.chineseProblems.append(QStringLiteral("%1，第 %2 行：%3").arg(fileName).arg(row).arg(chinese));
        return;
    }
    loaded.problems.append(QStringLiteral("%1, row %2 (%3): %4").arg(fileName).arg(row).arg(id, english));
    loaded.chineseProblems.append(QStringLiteral("%1，第 %2 行（%3）：%4").arg(fileName).arg(row).arg(id, chinese));
}

// The length test also keeps out an empty text, which isHexText accepts.
bool isHexWord(const QString &text)
{
    return text.size() == 8 && isHexText(text);
}

} // namespace

// Entries follow the order of records. A record with no value, or with an empty typed text, is
// left out without a word here, and missing is not filled in.
ParameterFile fileOfValues(const QList<const ParameterRecord *> &records, const QHash<QString, ReadValue> &values,
                           quint64 bmcNumber, const QString &toolVersion)
{
    ParameterFile file;
    file.toolVersion = toolVersion;
    file.bmcNumber = bmcNumber;
    // Taken in UTC, so the ISO text ends in "Z" and means the same moment on a computer in another
    // time zone.
    file.date = QDateTime::currentDateTimeUtc();
    for (const ParameterRecord *record : records) {
        const auto value = values.constFind(QString::fromLatin1(record->id));
        if (value == values.constEnd() || value->typed.isEmpty())
            continue;
        file.entries.append({QString::fromLatin1(record->id), QString::fromUtf8(record->unit), value->typed,
                             value->word1, value->word2});
    }
    return file;
}

QByteArray toJson(const ParameterFile &file)
{
    QJsonArray parameters;
    for (const FileEntry &entry : file.entries) {
        const ParameterRecord *record = recordById(entry.id);
        QJsonObject object{
            {QStringLiteral("id"), entry.id},
            {QStringLiteral("unit"), entry.unit},
            {QStringLiteral("value"), entry.value},
            {QStringLiteral("words"), QJsonArray{QString::fromLatin1(entry.word1), QString::fromLatin1(entry.word2)}},
        };
        // An entry whose identifier is unknown is still written, only without captions.
        if (record) {
            object.insert(QStringLiteral("caption"),
                          QJsonObject{{QStringLiteral("zh"), captionOf(*record, Language::Chinese)},
                                      {QStringLiteral("en"), captionOf(*record, Language::English)}});
            // The position among the Chinese items also picks the English one, so both lists must
            // keep the same order. A value that is not among the items has index -1 and stays in
            // the file as its plain text.
            const int item = int(itemsOf(*record).indexOf(entry.value));
            if (record->type == ValueType::Choice && item >= 0) {
                // insert replaces the "value" set above, so a choice is stored by its code and the
                // item texts are there for the reader; parseParameterFile does not look at "item".
                object.insert(QStringLiteral("value"), itemCodeOf(*record, entry.value));
                object.insert(QStringLiteral("item"),
                              QJsonObject{{QStringLiteral("zh"), entry.value},
                                          {QStringLiteral("en"), englishItemsOf(*record).value(item)}});
            }
        }
        parameters.append(object);
    }
    // The BMC number is written as text because a JSON number is commonly read as a double, which
    // is exact only up to 2^53, while a quint64 goes further.
    QJsonObject root{
        {QStringLiteral("format"), QLatin1String(formatName)},
        {QStringLiteral("formatVersion"), formatVersion},
        {QStringLiteral("toolVersion"), file.toolVersion},
        {QStringLiteral("bmc"), QString::number(file.bmcNumber)},
        {QStringLiteral("date"), file.date.toString(Qt::ISODate)},
        {QStringLiteral("parameters"), parameters},
    };
    // A complete file has neither key; the parser reads their absence as false and as an empty
    // list.
    if (!file.missing.isEmpty()) {
        root.insert(QStringLiteral("incomplete"), true);
        root.insert(QStringLiteral("missing"), QJsonArray::fromStringList(file.missing));
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// QSaveFile writes to a temporary file and puts it in place only on commit, so a failed open or a
// short write leaves an earlier file at path as it was. error may be null.
bool saveParameterFile(const QString &path, const ParameterFile &file, QString *error)
{
    QSaveFile out(path);
    const QByteArray bytes = toJson(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        if (error)
            *error = inFile(path, out.errorString());
        return false;
    }
    return true;
}

LoadedFile parseParameterFile(const QByteArray &bytes, const QString &fileName, std::optional<quint64> bmcNumber)
{
    LoadedFile loaded;
    // For problems of the whole file: records the one problem and returns without setting
    // loaded.file. Problems of a single row go through addRowProblem instead and do not stop the
    // parsing.
    const auto refuse = [&](const QString &chinese, const QString &english) {
        addFileProblem(loaded, fileName, chinese, english);
        return loaded;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // A file cut short fails at its very end.
        if (bytes.trimmed().startsWith('{') && parseError.offset >= bytes.trimmed().size() - 1)
            return refuse(QStringLiteral("文件不完整：被截断了"),
                          QStringLiteral("the file ends early: it was cut short"));
        // arg fills markers by number, not by place, so the Chinese text can name the byte (%2)
        // ahead of the error (%1).
        return refuse(
            QStringLiteral("不是JSON文件：第 %2 字节处 %1").arg(parseError.errorString()).arg(parseError.offset),
            QStringLiteral("not a JSON file: %1 at byte %2").arg(parseError.errorString()).arg(parseError.offset));
    }
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QStringLiteral("format")).toString() != QLatin1String(formatName))
        return refuse(QStringLiteral("不是参数文件（没有 \"format\": \"%1\"）").arg(QLatin1String(formatName)),
                      QStringLiteral("not a parameter file (no \"format\": \"%1\")").arg(QLatin1String(formatName)));
    // toInt gives 0 for an absent version or one written as text, so "2" in quotes is refused. The
    // message shows what the file held rather than that 0.
    const int version = root.value(QStringLiteral("formatVersion")).toInt();
    if (version != 1 && version != formatVersion)
        return refuse(QStringLiteral("本工具不认识参数文件格式版本 %1")
                          .arg(root.value(QStringLiteral("formatVersion")).toVariant().toString()),
                      QStringLiteral("parameter file format version %1 is not known to this tool")
                          .arg(root.value(QStringLiteral("formatVersion")).toVariant().toString()));
    bool numberOk = false;
    // A number written without quotes is refused too, since toString gives an empty text for it.
    const quint64 fileBmc = root.value(QStringLiteral("bmc")).toString().toULongLong(&numberOk);
    if (!numberOk)
        return refuse(QStringLiteral("文件中没有BMC编号"), QStringLiteral("the file names no BMC number"));
    // Without a bmcNumber a file of whichever BMC is accepted.
    if (bmcNumber && *bmcNumber != fileBmc)
        return refuse(QStringLiteral("该文件属于BMC %1，不是BMC %2").arg(fileBmc).arg(*bmcNumber),
                      QStringLiteral("the file is for BMC %1, not for BMC %2").arg(fileBmc).arg(*bmcNumber));
    const QJsonValue list = root.value(QStringLiteral("parameters"));
    if (!list.isArray())
        return refuse(QStringLiteral("文件中没有参数列表"), QStringLiteral("the file holds no list of parameters"));

    ParameterFile file;
    file.toolVersion = root.value(QStringLiteral("toolVersion")).toString();
    file.bmcNumber = fileBmc;
    file.date = QDateTime::fromString(root.value(QStringLiteral("date")).toString(), Qt::ISODate);
    QStringList seen;
    const QJsonArray parameters = list.toArray();
    // A bad row is reported and passed over, so one pass names the bad rows and still collects the
    // others.
    for (int i = 0; i < parameters.size(); ++i) {
        const int row = i + 1;
        const QJsonObject object = parameters[i].toObject();
        const QString id = object.value(QStringLiteral("id")).toString();
        const auto problem = [&](const QString &chinese, const QString &english) {
            addRowProblem(loaded, fileName, row, id, chinese, english);
        };
        if (!parameters[i].isObject() || id.isEmpty()) {
            problem(QStringLiteral("没有参数标识"), QStringLiteral("no parameter identifier"));
            continue;
        }
        const ParameterRecord *record = recordById(id);
        // A known record outside the pack scope is reported as unknown as well.
        if (!record || record->scope != Scope::Pack) {
            problem(QStringLiteral("未知的参数标识"), QStringLiteral("unknown parameter identifier"));
            continue;
        }
        if (seen.contains(id)) {
            problem(QStringLiteral("该参数在文件中出现了两次"), QStringLiteral("the parameter is in the file twice"));
            continue;
        }
        const QJsonValue value = object.value(QStringLiteral("value"));
        if (!value.isString()) {
            problem(QStringLiteral("值不是文本"), QStringLiteral("the value is not text"));
            continue;
        }
        // A choice by its code, or by its item in either language (files of the
        // version before held the Chinese item; a hand-written one may hold either).
        QString typed = value.toString();
        // A text that matches no item is kept, so refusalOf judges what the file really held.
        if (record->type == ValueType::Choice)
            typed = itemOf(*record, typed).value_or(typed);
        const QString refusal = refusalOf(*record, typed);
        if (!refusal.isEmpty()) {
            problem(refusalOf(*record, typed, Language::Chinese), refusal);
            continue;
        }
        // Noted only once the value is accepted: if row 1 is refused and row 2 repeats its
        // identifier with a good value, row 2 is taken and not called a duplicate.
        seen.append(id);
        FileEntry entry{id, object.value(QStringLiteral("unit")).toString(), typed, {}, {}};
        const QJsonArray words = object.value(QStringLiteral("words")).toArray();
        // The raw words are optional. Unless there are exactly two and both are eight hex digits,
        // the entry keeps both empty and no problem is reported.
        if (words.size() == 2 && isHexWord(words[0].toString()) && isHexWord(words[1].toString())) {
            entry.word1 = words[0].toString().toLatin1();
            entry.word2 = words[1].toString().toLatin1();
        }
        file.entries.append(entry);
    }
    const QJsonArray missing = root.value(QStringLiteral("missing")).toArray();
    for (const QJsonValue &id : missing) {
        if (recordById(id.toString()))
            file.missing.append(id.toString());
    }
    // Either sign is enough. The count covers known identifiers only: three listed with one
    // unknown gives "missed 2", and "incomplete" without a list gives 0.
    if (root.value(QStringLiteral("incomplete")).toBool() || !file.missing.isEmpty()) {
        loaded.notes.append(inFile(fileName, QStringLiteral("the file is incomplete: the read it was saved from "
                                                            "missed %1 parameters")
                                                 .arg(file.missing.size())));
        loaded.chineseNotes.append(
            QStringLiteral("%1：文件不完整：保存时的读取缺少 %2 个参数").arg(fileName).arg(file.missing.size()));
    }
    // Set even when rows were refused, so a caller has to look at problems to learn that entries
    // are absent.
    loaded.file = file;
    return loaded;
}

LoadedFile loadParameterFile(const QString &path, std::optional<quint64> bmcNumber)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        LoadedFile loaded;
        addFileProblem(loaded, path, in.errorString(), in.errorString());
        return loaded;
    }
    if (in.size() > maxFileBytes) {
        LoadedFile loaded;
        addFileProblem(loaded, path, QStringLiteral("文件太大，不是参数文件"),
                       QStringLiteral("too large for a parameter file"));
        return loaded;
    }
    // The read is capped as well, so a file that grows after the size check cannot bring in more
    // than the limit.
    return parseParameterFile(in.read(maxFileBytes), path, bmcNumber);
}

// Goes by the file's entries, in their order: a parameter the BMC holds but the file lacks gets no
// row.
QList<CompareRow> compareWithBmc(const ParameterFile &file, const QHash<QString, ReadValue> &bmc)
{
    QList<CompareRow> rows;
    for (const FileEntry &entry : file.entries) {
        const ParameterRecord *record = recordById(entry.id);
        if (!record)
            continue;
        // Starts out as differing, so a parameter with no value from the BMC is listed as a
        // difference with an empty bmcValue.
        CompareRow row{record, std::nullopt, entry.value, true};
        const auto read = bmc.constFind(entry.id);
        if (read != bmc.constEnd() && !read->typed.isEmpty()) {
            row.bmcValue = read->typed;
            row.differs = !sameValue(*record, read->typed, entry.value);
        }
        rows.append(row);
    }
    return rows;
}

} // namespace params

} // namespace bms
