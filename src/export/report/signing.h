#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace bms::report {

// Ed25519 signatures of commissioning records, with a key kept in the user's data
// folder. Without libcrypto in the build, signing is not available and a signature
// cannot be checked; both say so.
bool signingAvailable();

// Where the user's key lives: "report-signing-key.pem" (the private key, readable by
// the user alone) and "report-signing-key.pub.pem" beside it, in the tool's per-user
// data folder.
QString signingKeyPath();
QString publicKeyPathOf(const QString &privateKeyPath);

// A loaded private key.
class Signer
{
public:
    ~Signer();
    Signer(Signer &&) noexcept;
    Signer &operator=(Signer &&) noexcept;

    QByteArray publicKey() const { return m_publicKey; } // 32 bytes
    // The 64-byte signature of `message`; empty if signing failed.
    QByteArray sign(const QByteArray &message) const;

private:
    friend std::optional<Signer> loadSigner(const QString &path, QString *error);
    Signer() = default;
    struct Key;
    std::unique_ptr<Key> m_key;
    QByteArray m_publicKey;
};

// Makes a new key at `path` (and its public half beside it); refuses to replace one.
bool generateKey(const QString &path, QByteArray *publicKey, QString *error);

// Loads the key; refuses a key file that others than its owner may read.
std::optional<Signer> loadSigner(const QString &path, QString *error);

bool verifySignature(const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature);

// "SHA256:" and the first 16 hex digits of the public key's SHA-256, to name a key.
QString keyFingerprint(const QByteArray &publicKey);

} // namespace bms::report
