#pragma once

#include "core/params/parameterfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace bms::report {

// The thresholds a commissioning record checks the pack against. The defaults are the
// ones `bms-cli report template` writes, to be edited for the site.
struct Limits {
    double cellSpreadMaxMv = 30;         // highest minus lowest cell of one BIC
    double cellDeviationMaxMv = 20;      // a cell this far from its BIC's median is an outlier
    double temperatureSpreadMaxC = 10;   // warmest minus coldest sensor of one BIC
    double temperatureDeviationMaxC = 5; // a sensor this far from its BIC's median is an outlier
    bool faultsAllowed = false;          // a fault seen at any time fails the record
    bool warningsAllowed = true;
    QString firmwareVersion; // empty: any version the BMC reports
};

// The approved settings of a pack (all of its parameters or some) and the limits: a
// parameter file with a "limits" object, language-independent apart from the captions
// the parameter rows carry for a reader.
struct CommissioningTemplate {
    QString toolVersion;
    QDateTime date;
    QList<params::FileEntry> settings;
    Limits limits;
};

inline constexpr char templateFormat[] = "bms-commissioning-template";

QByteArray toJson(const CommissioningTemplate &commissioningTemplate);
CommissioningTemplate templateOf(const params::ParameterFile &file, const QString &toolVersion);

// A template read back: refused as a whole (`commissioningTemplate` empty) or with the
// rows that cannot be compared listed (an unknown identifier, a value out of range);
// the problems name the file, in English.
struct LoadedTemplate {
    std::optional<CommissioningTemplate> commissioningTemplate;
    QStringList problems;
};

LoadedTemplate parseTemplate(const QByteArray &bytes, const QString &fileName);
LoadedTemplate loadTemplate(const QString &path);

bool saveTemplate(const QString &path, const CommissioningTemplate &commissioningTemplate, QString *error);

} // namespace bms::report
