#pragma once

#include "core/language.h"
#include "core/params/parameterfile.h"
#include "export/report/commissioningrecord.h"

#include <QHash>
#include <QString>

namespace bms::report {

class Signer;

// Writes a record's folder: the parameter file of the values read (`parameters`), the PDF and the HTML
// in the record's language, and record.json with the SHA-256 of each (and of the
// recording, when the record names one already in the folder), sealed and, with a
// signer, signed. Fills in the record's parameter file and recording facts. Refuses a
// folder that holds a record already, so that none is overwritten.
bool writeRecordFolder(CommissioningRecord &record, const params::ParameterFile &parameters, const QString &folder,
                       Language language, const Signer *signer, QString *error);

} // namespace bms::report
