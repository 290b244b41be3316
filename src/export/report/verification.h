#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace bms::report {

class Signer;

inline constexpr char recordFormat[] = "bms-commissioning-record";
inline constexpr int recordFormatVersion = 1;
inline constexpr int sha256HexLength = 64;
inline constexpr int signatureHexLength = 128;

// The names of a record's files in its folder.
inline constexpr char recordJsonName[] = "record.json";
inline constexpr char recordPdfName[] = "record.pdf";
inline constexpr char recordHtmlName[] = "record.html";
inline constexpr char parameterFileName[] = "parameters.json";
inline constexpr char recordingName[] = "recording.txt";

QString sha256Hex(const QByteArray &bytes);
// The file's SHA-256, empty when it cannot be read.
QString sha256OfFile(const QString &path);

// Fills in the record's own SHA-256 and, with a signer, its Ed25519 signature. Both
// are taken over the JSON text with the two values as the zeros recordJson writes,
// so that any other byte changed afterwards shows.
QByteArray sealRecord(const QByteArray &json, const Signer *signer);

// What verifying a record's folder found.
struct Verification {
    bool readable = false; // record.json was found and is a record
    QStringList changed;   // what no longer matches, one line each
    QStringList notes;     // how it was checked (the key that signed it)
    QString error;         // when not readable

    bool valid() const { return readable && changed.isEmpty(); }
};

// Checks the record's own SHA-256, the SHA-256 of each file it names and its signature.
// `ownPublicKey`: the user's key, to say whether the record was signed with it.
Verification verifyRecordFolder(const QString &folder, const QByteArray &ownPublicKey = {});

} // namespace bms::report
