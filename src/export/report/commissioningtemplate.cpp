/*
 * Turns a commissioning template into JSON and back, and moves it to and from disk. Writing
 * borrows the parameter file's serializer: toJson lets it produce the object, then swaps the
 * header marks and adds the limits. Reading goes the other way: parseTemplate checks the
 * template's own marks and limits, then relabels the object as a parameter file and hands it to
 * that format's parser for the rows. loadTemplate and saveTemplate wrap file access around these
 * two. Failures come back as text, in a problem list on reading and through an optional error
 * pointer on saving.
 */
#include "export/report/commissioningtemplate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace bms::report {

namespace {

// Written by toJson and compared for equality by parseTemplate, so raising it makes templates
// saved with the former number unreadable unless the check there is widened.
constexpr int templateFormatVersion = 1;

// The writer and the reader share these keys, so the two cannot drift apart. After a change here,
// readLimits refuses files that carry the former key as an unknown limit.
const QString kCellSpread = QStringLiteral("cellSpreadMaxMv");
const QString kCellDeviation = QStringLiteral("cellDeviationMaxMv");
const QString kTemperatureSpread = QStringLiteral("temperatureSpreadMaxC");
const QString kTemperatureDeviation = QStringLiteral("temperatureDeviationMaxC");
const QString kFaults = QStringLiteral("faultsAllowed");
const QString kWarnings = QStringLiteral("warningsAllowed");
const QString kFirmware = QStringLiteral("firmwareVersion");

QJsonObject limitsObject(const Limits &limits)
{
    return {
        {kCellSpread, limits.cellSpreadMaxMv},
        {kCellDeviation, limits.cellDeviationMaxMv},
        {kTemperatureSpread, limits.temperatureSpreadMaxC},
        {kTemperatureDeviation, limits.temperatureDeviationMaxC},
        {kFaults, limits.faultsAllowed},
        {kWarnings, limits.warningsAllowed},
        {kFirmware, limits.firmwareVersion},
    };
}

// Reads the limits the object names over the defaults; a key it does not know or a
// value of the wrong type is a problem, so that a misspelt limit is not silently the
// default.
QString readLimits(const QJsonObject &object, Limits *limits)
{
    // Both helpers return an empty string for success and leave *out alone when the key is absent,
    // which is how a missing limit keeps the default that Limits was built with.
    const auto number = [&](const QString &key, double *out) -> QString {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return {};
        // Zero is accepted as a limit; -1 is refused, and so is a number written as text, such as
        // "30".
        if (!value.isDouble() || value.toDouble() < 0)
            return QStringLiteral("limit \"%1\" must be a number not below 0").arg(key);
        *out = value.toDouble();
        return {};
    };
    const auto flag = [&](const QString &key, bool *out) -> QString {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return {};
        if (!value.isBool())
            return QStringLiteral("limit \"%1\" must be true or false").arg(key);
        *out = value.toBool();
        return {};
    };
    const QStringList known{kCellSpread, kCellDeviation, kTemperatureSpread, kTemperatureDeviation,
                            kFaults,     kWarnings,      kFirmware};
    // Names are checked before anything is assigned. The comparison is case-sensitive, so
    // "cellSpreadMaxMV" is reported as unknown.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key()))
            return QStringLiteral("unknown limit \"%1\" (known: %2)").arg(it.key(), known.join(QStringLiteral(", ")));
    }
    // The braced list runs all six reads before the loop looks at the first result, so good values
    // are stored even if another one is bad. The first problem in this order is reported, and
    // parseTemplate then drops the half-filled limits.
    for (const QString &problem :
         {number(kCellSpread, &limits->cellSpreadMaxMv), number(kCellDeviation, &limits->cellDeviationMaxMv),
          number(kTemperatureSpread, &limits->temperatureSpreadMaxC),
          number(kTemperatureDeviation, &limits->temperatureDeviationMaxC), flag(kFaults, &limits->faultsAllowed),
          flag(kWarnings, &limits->warningsAllowed)}) {
        if (!problem.isEmpty())
            return problem;
    }
    const QJsonValue firmware = object.value(kFirmware);
    if (!firmware.isUndefined()) {
        if (!firmware.isString())
            return QStringLiteral("limit \"%1\" must be text (empty: any version)").arg(kFirmware);
        // Trimming turns a text of blanks only into the empty one, which stands for any version.
        limits->firmwareVersion = firmware.toString().trimmed();
    }
    return {};
}

} // namespace

QByteArray toJson(const CommissioningTemplate &commissioningTemplate)
{
    params::ParameterFile file;
    file.toolVersion = commissioningTemplate.toolVersion;
    file.date = commissioningTemplate.date;
    file.entries = commissioningTemplate.settings;
    // The parameter serializer returns bytes, so they are parsed again to get an object that can
    // be edited. parseTemplate relies on the rows keeping the parameter file's layout.
    QJsonObject root = QJsonDocument::fromJson(params::toJson(file)).object();
    root.remove(QStringLiteral("bmc"));
    // insert replaces a value already under the key, so only the template's marks remain, whatever
    // the serializer put there.
    root.insert(QStringLiteral("format"), QLatin1String(templateFormat));
    root.insert(QStringLiteral("formatVersion"), templateFormatVersion);
    root.insert(QStringLiteral("limits"), limitsObject(commissioningTemplate.limits));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Takes only the rows from the file: the tool version comes from the caller, the date is the
// current time in UTC, and the limits stay at their defaults.
CommissioningTemplate templateOf(const params::ParameterFile &file, const QString &toolVersion)
{
    CommissioningTemplate made;
    made.toolVersion = toolVersion;
    made.date = QDateTime::currentDateTimeUtc();
    made.settings = file.entries;
    return made;
}

// Works in stages: syntax, format marks, limits and the presence of a parameter list each end the
// parse with one problem and no template. Only the row check at the end can report problems and
// still yield a template.
LoadedTemplate parseTemplate(const QByteArray &bytes, const QString &fileName)
{
    LoadedTemplate loaded;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        loaded.problems.append(QStringLiteral("%1: not a JSON object: %2 at byte %3")
                                   .arg(fileName, error.errorString())
                                   .arg(error.offset));
        return loaded;
    }
    QJsonObject root = document.object();
    // A missing key reads as an empty string or 0, and a version written as text also reads as 0.
    // None of these match, so absent marks are refused like wrong ones.
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(templateFormat)
        || root.value(QStringLiteral("formatVersion")).toInt() != templateFormatVersion) {
        loaded.problems.append(QStringLiteral("%1: not a commissioning template (no \"format\": \"%2\", version %3)")
                                   .arg(fileName, QLatin1String(templateFormat))
                                   .arg(templateFormatVersion));
        return loaded;
    }
    CommissioningTemplate made;
    const QJsonValue limits = root.value(QStringLiteral("limits"));
    // Without the key all defaults stay in force, whereas an explicit null is not undefined and is
    // refused for not being an object.
    if (!limits.isUndefined()) {
        const QString problem = limits.isObject() ? readLimits(limits.toObject(), &made.limits)
                                                  : QStringLiteral("\"limits\" must be an object");
        if (!problem.isEmpty()) {
            loaded.problems.append(QStringLiteral("%1: %2").arg(fileName, problem));
            return loaded;
        }
    }
    // The settings are the rows of a parameter file and are checked as the parameter
    // file's loader checks them, row by row, with the same messages. A template is for
    // every pack of a kind, so it names no BMC of its own.
    root.insert(QStringLiteral("format"), QStringLiteral("bms-parameter-file"));
    root.insert(QStringLiteral("formatVersion"), 1);
    root.insert(QStringLiteral("bmc"), QStringLiteral("0"));
    if (!root.value(QStringLiteral("parameters")).isArray()) {
        loaded.problems.append(QStringLiteral("%1: the template holds no list of parameters").arg(fileName));
        return loaded;
    }
    // The parser takes bytes, so the edited object is serialized once more. The "limits" object is
    // still among the keys handed over.
    const params::LoadedFile rows = params::parseParameterFile(QJsonDocument(root).toJson(), fileName);
    loaded.problems += rows.problems;
    // The problems are taken over before this test, so a refused file still says why. When a file
    // is present, template and problems are returned together and callers need to look at both.
    if (!rows.file)
        return loaded;
    made.toolVersion = rows.file->toolVersion;
    made.date = rows.file->date;
    made.settings = rows.file->entries;
    loaded.commissioningTemplate = made;
    return loaded;
}

LoadedTemplate loadTemplate(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {std::nullopt, {QStringLiteral("%1: %2").arg(path, in.errorString())}};
    // A file of exactly maxFileBytes is accepted. The same bound on the read below caps the memory
    // used even if the file grows in between.
    if (in.size() > params::maxFileBytes)
        return {std::nullopt, {QStringLiteral("%1: too large for a template").arg(path)}};
    return parseTemplate(in.read(params::maxFileBytes), path);
}

bool saveTemplate(const QString &path, const CommissioningTemplate &commissioningTemplate, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // at an earlier step leaves an existing template as it was.
    QSaveFile out(path);
    const QByteArray bytes = toJson(commissioningTemplate);
    // The steps run in this order and stop at the first failure; a short write counts as one, so
    // commit() is not reached with partial content.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}

} // namespace bms::report
