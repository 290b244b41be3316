/*
 * Judges a commissioning record against its limits and turns it into JSON. evaluate reads the
 * settings, observations, calibration answers and conditions already in the record, and writes
 * back a list of checks and one overall result. recordJson only copies what it finds, so evaluate
 * has to run first, and again after any change to the measured data or the limits. The record is
 * the only state the two share. A value that was not obtained travels as null instead of zero, and
 * a limit check for which no BIC gave a figure fails. Spreads and deviations are compared
 * unrounded; rounding is applied to the numbers that are written out.
 */
#include "export/report/commissioningrecord.h"

#include "export/report/verification.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace bms::report {

namespace {

// The position in this table is the condition's bit number, and the texts go into the record as
// they stand. Reordering them would give conditions another category, and the length has to stay
// in step with the bound in categoryKey.
constexpr const char *categoryKeys[8] = {"bicCommunication", "cellVoltage", "cellTemperature", "precharge",
                                         "insulation",       "contact",     "parameter",       "other"};

// Scales, rounds to a whole number and scales back, with halves going away from zero: 3.14159 at 3
// decimals becomes 3141.59, then 3142, then 3.142.
QJsonValue rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Keeps "not measured" apart from a measured zero: an empty optional becomes null, while 0.0 stays
// a number.
QJsonValue orNull(const std::optional<double> &value, int decimals)
{
    return value ? rounded(*value, decimals) : QJsonValue(QJsonValue::Null);
}

// With the offset from UTC always written, whatever the zone ("+08:00", "+00:00").
QString isoTime(const QDateTime &time)
{
    // Qt leaves the offset out of the ISO text of a local time, so the time is first turned into
    // one with a fixed offset; the instant stays the same. An invalid time gives an empty string,
    // not null.
    return time.isValid() ? time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs) : QString();
}

// An empty name means there is no such file, and the whole entry becomes null. The hash is passed
// on as given; nothing is read from disk here.
QJsonValue fileValue(const FileFact &file)
{
    if (file.name.isEmpty())
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("name"), file.name}, {QStringLiteral("sha256"), file.sha256}};
}

QJsonObject summaryObject(const Summary &summary, int decimals)
{
    // Without samples, min, mean, max and last have no meaning, so they are left out. A reader has
    // to look at "samples" before expecting the other fields.
    if (summary.count == 0)
        return {{QStringLiteral("samples"), 0}};
    return {
        {QStringLiteral("samples"), summary.count},
        {QStringLiteral("min"), rounded(summary.min, decimals)},
        {QStringLiteral("mean"), rounded(summary.mean, decimals)},
        {QStringLiteral("max"), rounded(summary.max, decimals)},
        {QStringLiteral("last"), rounded(summary.last, decimals)},
    };
}

// The standard deviation is written with two decimals whatever `decimals` says; the other figures
// follow the argument.
QJsonValue distributionObject(const std::optional<Distribution> &d, int decimals)
{
    if (!d)
        return QJsonValue::Null;
    return QJsonObject{
        {QStringLiteral("min"), rounded(d->min, decimals)},       {QStringLiteral("p25"), rounded(d->p25, decimals)},
        {QStringLiteral("median"), rounded(d->median, decimals)}, {QStringLiteral("p75"), rounded(d->p75, decimals)},
        {QStringLiteral("max"), rounded(d->max, decimals)},       {QStringLiteral("mean"), rounded(d->mean, decimals)},
        {QStringLiteral("spread"), rounded(d->spread, decimals)}, {QStringLiteral("stdDev"), rounded(d->stdDev, 2)},
    };
}

// Outlier indexes count from 0, while the record numbers cells and sensors from 1, so index 4 is
// written as 5. `indexKey` is the field name that number gets, "cell" or "sensor".
QJsonArray outlierArray(const QList<Outlier> &outliers, const char *indexKey, int decimals)
{
    QJsonArray array;
    for (const Outlier &o : outliers) {
        array.append(QJsonObject{
            {QLatin1String(indexKey), o.index + 1},
            {QStringLiteral("value"), rounded(o.value, decimals)},
            {QStringLiteral("deviationFromMedian"), rounded(o.deviation, decimals)},
            {QStringLiteral("beyond3Sigma"), o.beyondSigma},
            {QStringLiteral("beyondLimit"), o.beyondLimit},
        });
    }
    return array;
}

QJsonArray numbers(const QList<double> &values, int decimals)
{
    QJsonArray array;
    for (double value : values)
        array.append(rounded(value, decimals));
    return array;
}

// Starts a "<=" check as failed, with nothing measured. worstOver fills in the rest and reads the
// limit back from `threshold`, which therefore has to stay a number.
Check limitCheck(const QString &id, double limit, const QString &unit)
{
    Check check{id, QStringLiteral("<="), limit, QJsonValue::Null, unit, false, {}};
    return check;
}

// The largest of a per-BIC figure, and where it is.
template<typename Figure>
void worstOver(const QList<BicObservation> &bics, Check &check, Figure figure)
{
    // Stays empty until some BIC gives a figure, so a BIC without data is passed over and does not
    // count as 0. On a tie the earlier BIC keeps its place, because only a strictly larger value
    // replaces it.
    std::optional<double> worst;
    for (const BicObservation &bic : bics) {
        // A fresh text for each BIC, because the figure may write the place before it knows
        // whether it has a value. It reaches the check only when that BIC becomes the worst so
        // far.
        QString where;
        const std::optional<double> value = figure(bic, &where);
        if (value && (!worst || *value > *worst)) {
            worst = value;
            check.where = where;
        }
    }
    check.measured = orNull(worst, 1);
    // Compares the unrounded figure, although `measured` shows one decimal. The small margin
    // absorbs floating-point noise: 0.1 + 0.2 comes out slightly above 0.3 and still meets a limit
    // of 0.3. With no figure at all the check fails.
    check.pass = worst && *worst <= check.threshold.toDouble() + 1e-9;
}

// Finds the value farthest from the median of its own list, above or below. For 3300, 3302 and
// 3310 the median is 3302, the distances are 2, 0 and 8, so it returns 8 and names position 3.
// With no distribution it returns nothing and leaves `where` untouched.
std::optional<double> largestDeviation(const QList<double> &values, const QString &what, int bic, QString *where)
{
    const std::optional<Distribution> d = distributionOf(values);
    if (!d)
        return std::nullopt;
    // Below any possible distance, so the first value is taken even when its distance is 0 and
    // `where` gets filled in for a list of equal values.
    double worst = -1;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double deviation = std::abs(values[i] - d->median);
        if (deviation > worst) {
            worst = deviation;
            *where = QStringLiteral("BIC %1 %2 %3").arg(bic).arg(what).arg(i + 1);
        }
    }
    return worst;
}

// Counts the entries of one kind, not the frames they were seen in. When the kind is allowed, the
// check passes with a null threshold, but still reports the count and the categories, so they
// remain visible in the record.
Check conditionsCheck(const CommissioningRecord &record, bool faults, bool allowed)
{
    Check check{faults ? QStringLiteral("faults") : QStringLiteral("warnings"),
                allowed ? QStringLiteral("any") : QStringLiteral("="),
                allowed ? QJsonValue(QJsonValue::Null) : QJsonValue(0),
                0,
                {},
                true,
                {}};
    QStringList seen;
    for (const ConditionSeen &condition : record.conditions) {
        if (condition.fault == faults)
            seen.append(categoryKey(condition.bit));
    }
    check.measured = int(seen.size());
    check.where = seen.join(QStringLiteral(", "));
    check.pass = allowed || seen.isEmpty();
    return check;
}

} // namespace

// Returns the first entry with this key, or nullptr when there is none. The pointer leads into
// `runValues`, so it must not be kept across a change to that list.
const RunValue *CommissioningRecord::runValue(const QString &key) const
{
    for (const RunValue &value : runValues) {
        if (value.key == key)
            return &value;
    }
    return nullptr;
}

QString categoryKey(int bit)
{
    // A bit outside 0 to 7 gives an empty string instead of reading past the table.
    return bit >= 0 && bit < 8 ? QLatin1String(categoryKeys[bit]) : QString();
}

QString settingResultKey(SettingResult result)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a result is added. The return after the switch is for a value outside the enum.
    switch (result) {
    case SettingResult::Equal:
        return QStringLiteral("equal");
    case SettingResult::Differs:
        return QStringLiteral("differs");
    case SettingResult::NotRead:
        return QStringLiteral("notRead");
    }
    return {};
}

void evaluate(CommissioningRecord &record)
{
    const Limits &limits = record.limits;
    // Drops the results of an earlier run, so evaluating the same record again replaces the checks
    // instead of adding to them.
    record.checks.clear();

    int equal = 0;
    QStringList differing;
    // A setting that was not read counts against the check just like one that differs, and both
    // are listed by id.
    for (const SettingRow &row : record.settings) {
        if (row.result == SettingResult::Equal)
            ++equal;
        else
            differing.append(row.id);
    }
    // All rows have to be equal: with 40 rows of which 38 are equal, the threshold is 40, measured
    // is 38, the check fails and `where` names the other two.
    record.checks.append({QStringLiteral("settings"),
                          QStringLiteral("="),
                          int(record.settings.size()),
                          equal,
                          {},
                          equal == record.settings.size(),
                          differing.join(QStringLiteral(", "))});

    // Kept as decimal text so that it can be compared with the limit, which is text too.
    const QJsonValue firmware = record.firmwareVersion ? QJsonValue(QString::number(*record.firmwareVersion))
                                                       : QJsonValue(QJsonValue::Null);
    // Without a required version the check still asks that the BMC gave one. With a required
    // version, an unanswered question fails as well, since null turns into empty text and the
    // limit is not empty in that branch.
    if (limits.firmwareVersion.isEmpty())
        record.checks.append({QStringLiteral("firmwareVersion"),
                              QStringLiteral("any"),
                              QJsonValue::Null,
                              firmware,
                              {},
                              record.firmwareVersion.has_value(),
                              {}});
    else
        record.checks.append({QStringLiteral("firmwareVersion"),
                              QStringLiteral("="),
                              limits.firmwareVersion,
                              firmware,
                              {},
                              firmware.toString() == limits.firmwareVersion,
                              {}});

    // A BIC counts as read when it has a cell distribution; merely being in the list is not
    // enough. If the installed count is unknown, the threshold is null and the check fails
    // whatever was read.
    int bicsRead = 0;
    for (const BicObservation &bic : record.bics)
        bicsRead += bic.cells.has_value();
    record.checks.append({QStringLiteral("bicsRead"),
                          QStringLiteral("="),
                          record.installedBics ? QJsonValue(*record.installedBics) : QJsonValue(QJsonValue::Null),
                          bicsRead,
                          {},
                          record.installedBics && *record.installedBics == bicsRead,
                          {}});

    Check cellSpread = limitCheck(QStringLiteral("cellSpread"), limits.cellSpreadMaxMv, QStringLiteral("mV"));
    worstOver(record.bics, cellSpread, [](const BicObservation &bic, QString *where) -> std::optional<double> {
        *where = QStringLiteral("BIC %1").arg(bic.bic);
        return bic.cells ? std::optional<double>(bic.cells->spread) : std::nullopt;
    });
    record.checks.append(cellSpread);

    // Each cell is measured against the median of its own BIC, not of the whole pack, so a BIC
    // that lies evenly higher than the others does not fail here.
    Check cellDeviation = limitCheck(QStringLiteral("cellDeviation"), limits.cellDeviationMaxMv, QStringLiteral("mV"));
    worstOver(record.bics, cellDeviation, [](const BicObservation &bic, QString *where) {
        return largestDeviation(bic.cellMillivolts, QStringLiteral("cell"), bic.bic, where);
    });
    record.checks.append(cellDeviation);

    Check temperatureSpread = limitCheck(QStringLiteral("temperatureSpread"), limits.temperatureSpreadMaxC,
                                         QStringLiteral("°C"));
    worstOver(record.bics, temperatureSpread, [](const BicObservation &bic, QString *where) -> std::optional<double> {
        *where = QStringLiteral("BIC %1").arg(bic.bic);
        return bic.sensors ? std::optional<double>(bic.sensors->spread) : std::nullopt;
    });
    record.checks.append(temperatureSpread);

    // The same rule as for the cells, applied to the sensors of each BIC.
    Check temperatureDeviation = limitCheck(QStringLiteral("temperatureDeviation"), limits.temperatureDeviationMaxC,
                                            QStringLiteral("°C"));
    worstOver(record.bics, temperatureDeviation, [](const BicObservation &bic, QString *where) {
        return largestDeviation(bic.sensorCelsius, QStringLiteral("sensor"), bic.bic, where);
    });
    record.checks.append(temperatureDeviation);

    // Counts which of the three answers arrived, without judging their values; a sensor zero of 0
    // counts as read.
    const int calibrationRead = int(record.totalVoltageRange.has_value()) + int(record.totalCurrentRange.has_value())
                                + int(record.currentSensorZero.has_value());
    record.checks.append(
        {QStringLiteral("calibrationRead"), QStringLiteral("="), 3, calibrationRead, {}, calibrationRead == 3, {}});

    record.checks.append(conditionsCheck(record, true, limits.faultsAllowed));
    record.checks.append(conditionsCheck(record, false, limits.warningsAllowed));

    // One failed check fails the whole record, so this has to come after the last append.
    record.pass = std::all_of(record.checks.begin(), record.checks.end(), [](const Check &c) { return c.pass; });
}

QByteArray recordJson(const CommissioningRecord &record, const FileFact &pdf, const FileFact &html,
                      const QString &publicKeyHex)
{
    QJsonObject link;
    for (auto it = record.link.begin(); it != record.link.end(); ++it)
        link.insert(it.key(), it.value());
    // The BMC number is written as text because many JSON readers hold numbers as doubles, which
    // are exact only up to 2^53, and this one has 64 bits.
    const QJsonObject identity{
        {QStringLiteral("bmc"), QString::number(record.bmc)},
        {QStringLiteral("firmwareVersion"),
         record.firmwareVersion ? QJsonValue(QString::number(*record.firmwareVersion)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("toolVersion"), record.toolVersion},
        {QStringLiteral("startedAt"), isoTime(record.startedAt)},
        {QStringLiteral("finishedAt"), isoTime(record.finishedAt)},
        {QStringLiteral("timeZone"), record.timeZone},
        {QStringLiteral("technician"), record.technician},
        {QStringLiteral("site"), record.site},
        {QStringLiteral("link"), link},
        {QStringLiteral("installedBics"),
         record.installedBics ? QJsonValue(*record.installedBics) : QJsonValue(QJsonValue::Null)},
    };

    QJsonArray settingRows;
    for (const SettingRow &row : record.settings) {
        settingRows.append(QJsonObject{
            {QStringLiteral("id"), row.id},
            {QStringLiteral("unit"), row.unit},
            {QStringLiteral("approved"), row.approved},
            {QStringLiteral("read"), row.read ? QJsonValue(*row.read) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("result"), settingResultKey(row.result)},
        });
    }
    const QJsonObject settings{
        {QStringLiteral("template"), fileValue(record.templateFile)},
        {QStringLiteral("parameterFile"), fileValue(record.parameterFile)},
        {QStringLiteral("parametersAsked"), record.parametersAsked},
        {QStringLiteral("parametersRead"), record.parametersRead},
        {QStringLiteral("rows"), settingRows},
    };

    // Keyed by name, so if a key occurred twice the later entry would replace the earlier one
    // here, whereas runValue returns the first.
    QJsonObject runValues;
    for (const RunValue &value : record.runValues)
        runValues.insert(value.key, QJsonObject{{QStringLiteral("unit"), value.unit},
                                                {QStringLiteral("summary"), summaryObject(value.summary, 3)}});
    QJsonArray bics;
    for (const BicObservation &bic : record.bics) {
        QJsonArray balancing;
        for (int cell : bic.balancingCells)
            balancing.append(cell);
        bics.append(QJsonObject{
            {QStringLiteral("bic"), bic.bic},
            {QStringLiteral("rounds"), bic.rounds},
            {QStringLiteral("cellCount"), bic.cellCount},
            {QStringLiteral("sensorCount"), bic.sensorCount},
            {QStringLiteral("boardCelsius"),
             bic.boardCelsius ? QJsonValue(*bic.boardCelsius) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("cellMillivolts"), numbers(bic.cellMillivolts, 1)},
            {QStringLiteral("cells"), distributionObject(bic.cells, 1)},
            {QStringLiteral("cellOutliers"), outlierArray(bic.cellOutliers, "cell", 1)},
            {QStringLiteral("balancingCells"), balancing},
            {QStringLiteral("sensorCelsius"), numbers(bic.sensorCelsius, 1)},
            {QStringLiteral("sensors"), distributionObject(bic.sensors, 1)},
            {QStringLiteral("sensorOutliers"), outlierArray(bic.sensorOutliers, "sensor", 1)},
        });
    }
    const QJsonObject observation{
        {QStringLiteral("seconds"), record.observationSeconds},
        {QStringLiteral("startedAt"), isoTime(record.observationStart)},
        {QStringLiteral("endedAt"), isoTime(record.observationEnd)},
        {QStringLiteral("runValues"), runValues},
        {QStringLiteral("bics"), bics},
    };

    // These keys must match the ones used when the run values are filled in; after a rename on one
    // side only, the calibration section would lose its live figures.
    const RunValue *current = record.runValue(QStringLiteral("packCurrent"));
    const RunValue *voltage = record.runValue(QStringLiteral("packVoltage"));
    // The ranges keep eight decimals, far more than the measurements. A live value missing from
    // the record gives an empty object, and one present without samples gives "samples" 0.
    const QJsonObject calibration{
        {QStringLiteral("totalVoltageRange"), orNull(record.totalVoltageRange, 8)},
        {QStringLiteral("totalCurrentRange"), orNull(record.totalCurrentRange, 8)},
        {QStringLiteral("currentSensorZero"),
         record.currentSensorZero ? QJsonValue(*record.currentSensorZero) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("liveCurrentA"), current ? summaryObject(current->summary, 3) : QJsonObject()},
        {QStringLiteral("liveVoltageV"), voltage ? summaryObject(voltage->summary, 3) : QJsonObject()},
    };

    QJsonArray conditions;
    for (const ConditionSeen &condition : record.conditions) {
        conditions.append(QJsonObject{
            {QStringLiteral("kind"), condition.fault ? QStringLiteral("fault") : QStringLiteral("warning")},
            {QStringLiteral("category"), categoryKey(condition.bit)},
            {QStringLiteral("bit"), condition.bit},
            {QStringLiteral("firstSeen"), isoTime(condition.first)},
            {QStringLiteral("lastSeen"), isoTime(condition.last)},
            {QStringLiteral("frames"), condition.frames},
        });
    }

    QJsonArray checks;
    for (const Check &check : record.checks) {
        checks.append(QJsonObject{
            {QStringLiteral("id"), check.id},
            {QStringLiteral("comparison"), check.comparison},
            {QStringLiteral("threshold"), check.threshold},
            {QStringLiteral("measured"), check.measured},
            {QStringLiteral("unit"), check.unit},
            {QStringLiteral("where"), check.where},
            {QStringLiteral("result"), check.pass ? QStringLiteral("PASS") : QStringLiteral("FAIL")},
        });
    }

    // Takes the limits through the template's own JSON writer and keeps only that section, so the
    // record uses the same field names as a template. The other template members are left empty
    // because their output is thrown away.
    const QJsonObject limits = QJsonDocument::fromJson(toJson(CommissioningTemplate{{}, {}, {}, record.limits}))
                                   .object()
                                   .value(QStringLiteral("limits"))
                                   .toObject();
    // Gathers the files in one place. The parameter file and the recording also appear in other
    // sections, taken from the same facts, so the entries agree.
    const QJsonObject files{
        {QStringLiteral("pdf"), fileValue(pdf)},
        {QStringLiteral("html"), fileValue(html)},
        {QStringLiteral("parameterFile"), fileValue(record.parameterFile)},
        {QStringLiteral("recording"), record.recording ? fileValue(*record.recording) : QJsonValue(QJsonValue::Null)},
    };
    // Null when no key is named. Otherwise the placeholder already has signatureHexLength
    // characters, so a signature of that length can take its place without changing the size of
    // the document.
    QJsonValue signature = QJsonValue::Null;
    if (!publicKeyHex.isEmpty())
        signature = QJsonObject{{QStringLiteral("algorithm"), QStringLiteral("Ed25519")},
                                {QStringLiteral("publicKey"), publicKeyHex},
                                {QStringLiteral("signatureHex"), QString(signatureHexLength, QLatin1Char('0'))}};
    // QJsonObject keeps its keys sorted, so the order written here does not decide the order in
    // the output; the arrays do keep theirs.
    const QJsonObject root{
        {QStringLiteral("format"), QLatin1String(recordFormat)},
        {QStringLiteral("formatVersion"), recordFormatVersion},
        {QStringLiteral("identity"), identity},
        {QStringLiteral("settings"), settings},
        {QStringLiteral("observation"), observation},
        {QStringLiteral("calibration"), calibration},
        {QStringLiteral("conditions"), conditions},
        {QStringLiteral("recording"), record.recording ? fileValue(*record.recording) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("limits"), limits},
        {QStringLiteral("checks"), checks},
        {QStringLiteral("result"), record.pass ? QStringLiteral("PASS") : QStringLiteral("FAIL")},
        {QStringLiteral("files"), files},
        {QStringLiteral("verification"),
         QJsonObject{{QStringLiteral("recordSha256"), QString(sha256HexLength, QLatin1Char('0'))},
                     {QStringLiteral("signature"), signature}}},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace bms::report
