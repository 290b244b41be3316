/*
 * Writes a record's folder in an order set by its hashes: the parameter file first, then the PDF
 * and HTML that print its hash, and last record.json, which holds the hashes of them all. The
 * presence of record.json marks a finished folder, so a run that fails earlier can be repeated in
 * the same place. Each failure returns false at once and leaves the files already written.
 */
#include "export/reportrender/recordfolder.h"

#include "core/params/parameterfile.h"
#include "export/report/signing.h"
#include "export/report/verification.h"
#include "export/reportrender/recordpages.h"

#include <QDir>
#include <QSaveFile>

namespace bms::report {

namespace {

// QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
// half-written file under `path`.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        *error = QStringLiteral("%1: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}

} // namespace

bool writeRecordFolder(CommissioningRecord &record, const params::ParameterFile &parameters, const QString &folder,
                       Language language, const Signer *signer, QString *error)
{
    const QDir dir(folder);
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("%1: cannot create the folder").arg(folder);
        return false;
    }
    if (dir.exists(QLatin1String(recordJsonName))) {
        *error = QStringLiteral("%1: holds a commissioning record already; pick another folder").arg(folder);
        return false;
    }
    const QString parameterPath = dir.filePath(QLatin1String(parameterFileName));
    if (!params::saveParameterFile(parameterPath, parameters, error))
        return false;
    record.parameterFile = {QLatin1String(parameterFileName), sha256OfFile(parameterPath)};
    // The recording must be complete by now, since bytes appended later would no longer match this
    // hash.
    if (record.recording)
        record.recording->sha256 = sha256OfFile(dir.filePath(record.recording->name));

    const QByteArray pdf = recordPdf(record, language);
    if (pdf.isEmpty()) {
        *error = QStringLiteral("%1: the PDF could not be drawn").arg(dir.filePath(QLatin1String(recordPdfName)));
        return false;
    }
    const QByteArray html = recordHtmlFile(record, language);
    if (!writeWhole(dir.filePath(QLatin1String(recordPdfName)), pdf, error)
        || !writeWhole(dir.filePath(QLatin1String(recordHtmlName)), html, error))
        return false;
    // The signer's public key has to be in the text before sealRecord runs, because the seal
    // covers it.
    const QByteArray json = recordJson(record, {QLatin1String(recordPdfName), sha256Hex(pdf)},
                                       {QLatin1String(recordHtmlName), sha256Hex(html)},
                                       signer ? QString::fromLatin1(signer->publicKey().toHex()) : QString());
    return writeWhole(dir.filePath(QLatin1String(recordJsonName)), sealRecord(json, signer), error);
}

} // namespace bms::report
