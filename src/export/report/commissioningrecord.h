#pragma once

#include "core/link/recording.h"
#include "export/report/commissioningtemplate.h"
#include "export/report/statistics.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace bms::report {

// A file the record names, with the SHA-256 of its bytes as lower-case hex.
struct FileFact {
    QString name; // a plain file name in the record's folder
    QString sha256;
};

enum class SettingResult { Equal, Differs, NotRead };

// One approved setting beside what the BMC holds.
struct SettingRow {
    QString id;
    QString unit;
    QString approved;
    std::optional<QString> read; // none: the BMC gave no answer
    SettingResult result = SettingResult::NotRead;
};

// What one BIC's cells and sensors did over the observation. The value of a cell or
// sensor is the mean of what it reported; the distribution is over those values.
struct BicObservation {
    int bic = 0;
    int rounds = 0; // summary frames received
    int cellCount = 0;
    int sensorCount = 0;
    QList<double> cellMillivolts; // cells 1..cellCount that reported
    QList<double> sensorCelsius;
    std::optional<Distribution> cells;
    std::optional<Distribution> sensors;
    QList<Outlier> cellOutliers;
    QList<Outlier> sensorOutliers;
    QList<int> balancingCells; // 1-based, balancing in any summary frame
    std::optional<int> boardCelsius;
};

// A fault or warning category that was set in a status frame.
struct ConditionSeen {
    bool fault = true; // else a warning
    int bit = 0;       // the category, in the lamps' bit order
    QDateTime first;
    QDateTime last;
    int frames = 0;
};

// A run value over the observation, by a stable key ("packVoltage") and its unit.
struct RunValue {
    QString key;
    QString unit;
    Summary summary;
};

// One check: what was measured against its threshold.
struct Check {
    QString id;         // "cellSpread"
    QString comparison; // "<=", "=", "any"
    QJsonValue threshold;
    QJsonValue measured; // null: nothing was measured
    QString unit;
    bool pass = false;
    QString where; // the BIC, cell or category that decided it, language-free ("BIC 2 cell 5")
};

struct CommissioningRecord {
    // Identity
    quint64 bmc = 0;
    std::optional<quint32> firmwareVersion;
    QString toolVersion;
    QDateTime startedAt; // local time with its offset
    QDateTime finishedAt;
    QString timeZone; // IANA id of the zone the times are in
    QString technician;
    QString site;
    recording::Header link; // as a recording's header names it, never a password
    FileFact templateFile;
    std::optional<int> installedBics;

    // Settings
    QList<SettingRow> settings;
    int parametersRead = 0;
    int parametersAsked = 0;
    FileFact parameterFile;

    // Observation
    int observationSeconds = 0;
    QDateTime observationStart;
    QDateTime observationEnd;
    QList<RunValue> runValues;
    QList<BicObservation> bics;

    // Calibration read back, and what the pack measured meanwhile
    std::optional<double> totalVoltageRange;
    std::optional<double> totalCurrentRange;
    std::optional<int> currentSensorZero;

    QList<ConditionSeen> conditions;
    std::optional<FileFact> recording;

    Limits limits;
    QList<Check> checks;
    bool pass = false;

    const RunValue *runValue(const QString &key) const;
};

// The categories of the fault and warning lamps, in bit order, as stable keys.
QString categoryKey(int bit);

QString settingResultKey(SettingResult result);

// Fills in the checks and the overall result from what the record holds.
void evaluate(CommissioningRecord &record);

// The record as JSON, every fact by a stable, language-free field name (the README
// lists them), with the files it is rendered to. The verification fields hold
// placeholders that sealRecord (verification.h) fills in; `publicKeyHex` names the
// key that will sign it (empty: the record is not signed).
QByteArray recordJson(const CommissioningRecord &record, const FileFact &pdf, const FileFact &html,
                      const QString &publicKeyHex);

} // namespace bms::report
