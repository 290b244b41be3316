/*
 * Seals the JSON text of a commissioning record and later checks a record's folder against that
 * seal. Both directions find the digest and the signature by searching the raw bytes for their
 * keys and hash the text with those two values as zeros, so sealing and checking work on the same
 * message. Checking goes from the record's own digest to the files it names and then to its
 * signature. Mismatches are collected rather than ending the check at the first one, except when
 * record.json can't be read or lacks the expected format.
 */
#include "export/report/verification.h"

#include "export/report/signing.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace bms::report {

namespace {

// A record of exactly 67,108,864 bytes still passes; one byte more is refused before its content
// is read.
constexpr qint64 maxRecordBytes = 64 * 1024 * 1024;

// The search is on text, so the keys hold the exact quotes, colon and single space the JSON must
// be written with. With other spacing valueAt returns -1.
const QByteArray digestKey = QByteArrayLiteral("\"recordSha256\": \"");
const QByteArray signatureKey = QByteArrayLiteral("\"signatureHex\": \"");

// Where the value of a key written once by recordJson begins; -1 when the key is
// missing, there twice or its value is not of the length written.
qsizetype valueAt(const QByteArray &json, const QByteArray &key, int length)
{
    const qsizetype at = json.indexOf(key);
    if (at < 0 || json.indexOf(key, at + 1) >= 0)
        return -1;
    const qsizetype value = at + key.size();
    // The closing quote must stand exactly `length` bytes after the value's start. The size is
    // tested first, so the index stays inside the text.
    if (value + length >= json.size() || json[value + length] != '"')
        return -1;
    return value;
}

// Puts as many '0' characters in place of the value, so no other offset moves. With -1 the text
// comes back unchanged.
QByteArray zeroed(QByteArray json, qsizetype at, int length)
{
    if (at >= 0)
        json.replace(at, length, QByteArray(length, '0'));
    return json;
}

// A plain file name in the folder: nothing the record names may point elsewhere.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString sha256OfFile(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // The file goes through the hash as a stream, so a long recording isn't held in memory whole.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&in))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

QByteArray sealRecord(const QByteArray &json, const Signer *signer)
{
    const qsizetype digestAt = valueAt(json, digestKey, sha256HexLength);
    const qsizetype signatureAt = valueAt(json, signatureKey, signatureHexLength);
    QByteArray sealed = json;
    // Both values are computed from `json`, not from `sealed`: a digest taken after the signature
    // was filled in could not be reproduced by verifyRecordFolder. The signature must be 64 bytes,
    // which is 128 hex digits, for the replacement to keep the text's length and digestAt.
    if (signer && signatureAt >= 0)
        sealed.replace(signatureAt, signatureHexLength, signer->sign(json).toHex());
    if (digestAt >= 0)
        sealed.replace(digestAt, sha256HexLength, sha256Hex(json).toLatin1());
    return sealed;
}

Verification verifyRecordFolder(const QString &folder, const QByteArray &ownPublicKey)
{
    Verification result;
    const QDir dir(folder);
    const QString jsonPath = dir.filePath(QLatin1String(recordJsonName));
    QFile in(jsonPath);
    if (!in.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("%1: %2").arg(jsonPath, in.errorString());
        return result;
    }
    if (in.size() > maxRecordBytes) {
        result.error = QStringLiteral("%1: too large for a commissioning record").arg(jsonPath);
        return result;
    }
    const QByteArray json = in.read(maxRecordBytes);
    // Set once the file has been read, before its format is known. Text that isn't JSON parses to
    // an empty object, fails the format test below and lands in `changed`, so valid() is false for
    // it too.
    result.readable = true;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(recordFormat)) {
        result.changed.append(
            QStringLiteral("%1: changed: it is no longer a commissioning record").arg(QLatin1String(recordJsonName)));
        return result;
    }

    const qsizetype digestAt = valueAt(json, digestKey, sha256HexLength);
    const qsizetype signatureAt = valueAt(json, signatureKey, signatureHexLength);
    // Rebuilds the text as it was before sealing. The inner call keeps the length, so signatureAt
    // still fits the result.
    const QByteArray message = zeroed(zeroed(json, digestAt, sha256HexLength), signatureAt, signatureHexLength);
    if (digestAt < 0 || json.mid(digestAt, sha256HexLength) != sha256Hex(message).toLatin1())
        result.changed.append(
            QStringLiteral("%1: changed: its content no longer has its SHA-256").arg(QLatin1String(recordJsonName)));

    const QJsonObject files = root.value(QStringLiteral("files")).toObject();
    for (const char *key : {"pdf", "html", "parameterFile", "recording"}) {
        const QJsonValue entry = files.value(QLatin1String(key));
        // A null or absent entry means the record has no such file, for example no recording.
        if (entry.isNull() || entry.isUndefined())
            continue;
        const QString name = entry.toObject().value(QStringLiteral("name")).toString();
        const QString expected = entry.toObject().value(QStringLiteral("sha256")).toString();
        // An entry that isn't an object gives an empty name and is reported here, before any file
        // is opened for it.
        if (!isPlainName(name)) {
            result.changed.append(QStringLiteral("%1: changed: the %2 file is named \"%3\", not a file of the folder")
                                      .arg(QLatin1String(recordJsonName), QLatin1String(key), name));
            continue;
        }
        if (!dir.exists(name)) {
            result.changed.append(QStringLiteral("%1: missing").arg(name));
            continue;
        }
        if (sha256OfFile(dir.filePath(name)) != expected)
            result.changed.append(QStringLiteral("%1: changed: its SHA-256 is not the one the record holds").arg(name));
    }

    const QJsonValue signature =
        root.value(QStringLiteral("verification")).toObject().value(QStringLiteral("signature"));
    if (signature.isObject()) {
        const QByteArray publicKey = QByteArray::fromHex(
            signature.toObject().value(QStringLiteral("publicKey")).toString().toLatin1());
        const QByteArray value = signatureAt >= 0 ? QByteArray::fromHex(json.mid(signatureAt, signatureHexLength))
                                                  : QByteArray();
        // A signature that can't be checked counts as a change, so valid() is false rather than
        // leaving the question open.
        if (!signingAvailable()) {
            result.changed.append(QStringLiteral("signature: cannot be checked: this build has no libcrypto"));
        } else if (!verifySignature(publicKey, message, value)) {
            result.changed.append(QStringLiteral("signature: does not match the record"));
        } else {
            result.notes.append(QStringLiteral("signed with Ed25519 key %1%2")
                                    .arg(keyFingerprint(publicKey), ownPublicKey.isEmpty() ? QString()
                                                                    : ownPublicKey == publicKey
                                                                        ? QStringLiteral(" (your key)")
                                                                        : QStringLiteral(" (not your key)")));
        }
    } else {
        result.notes.append(QStringLiteral("not signed: the SHA-256 values show changes made by mistake, not "
                                           "changes made on purpose"));
    }
    return result;
}

} // namespace bms::report
