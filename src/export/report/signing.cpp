/*
 * Makes, loads and uses an Ed25519 key pair, with the libcrypto functions resolved at run time.
 * crypto() is the gate: it loads the library once, and the code after it either tests its result
 * or relies on holding a key, which can only exist after a successful load. generateKey writes the
 * pair to disk, loadSigner reads the private half back into a Signer, and verifySignature needs
 * only the raw public key. libcrypto objects are freed by hand, except the key that a Signer takes
 * over. In a build without BMS_HAVE_LIBCRYPTO the same functions exist and report failure.
 */
#include "export/report/signing.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef BMS_HAVE_LIBCRYPTO
#include "core/libraryfunction.h"

#include <QLibrary>

#include <openssl/evp.h>
#include <openssl/pem.h>
#endif

namespace bms::report {

QString signingKeyPath()
{
    // The tool's per-user data folder, whichever program (the tool or bms-cli) asks.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/ORVELT/bms-tool/report-signing-key.pem");
}

// "a/key.pem" becomes "a/key.pub.pem". A path without the ending, compared case-sensitively, is
// kept whole before the suffix is added, so "a/key" gives the same result.
QString publicKeyPathOf(const QString &privateKeyPath)
{
    QString path = privateKeyPath;
    if (path.endsWith(QLatin1String(".pem")))
        path.chop(4);
    return path + QStringLiteral(".pub.pem");
}

// Hashes the bytes exactly as given, so callers must agree on passing the raw key, not its PEM
// text, to get the same name for the same key. The 16 hex digits kept are the first 8 of the
// hash's 32 bytes: a label for people, not a substitute for comparing keys.
QString keyFingerprint(const QByteArray &publicKey)
{
    return QStringLiteral("SHA256:")
           + QString::fromLatin1(QCryptographicHash::hash(publicKey, QCryptographicHash::Sha256).toHex().left(16));
}

#ifdef BMS_HAVE_LIBCRYPTO

namespace {

// libcrypto is opened when a record is first signed or checked, not at start: linked
// to the programs it would be mapped and relocated by every run of the tool, about
// 1.5 MB of it resident, for a window most runs never open.
struct Crypto {
    // decltype takes each pointer's type from the OpenSSL headers without linking to the function,
    // so calls are still checked by the compiler. A member added here also needs its
    // resolveFunction line in crypto(), or it stays null.
    decltype(&::BIO_ctrl) BIO_ctrl = nullptr;
    decltype(&::BIO_free) BIO_free = nullptr;
    decltype(&::BIO_new) BIO_new = nullptr;
    decltype(&::BIO_new_mem_buf) BIO_new_mem_buf = nullptr;
    decltype(&::BIO_s_mem) BIO_s_mem = nullptr;
    decltype(&::EVP_DigestSign) EVP_DigestSign = nullptr;
    decltype(&::EVP_DigestSignInit) EVP_DigestSignInit = nullptr;
    decltype(&::EVP_DigestVerify) EVP_DigestVerify = nullptr;
    decltype(&::EVP_DigestVerifyInit) EVP_DigestVerifyInit = nullptr;
    decltype(&::EVP_MD_CTX_free) EVP_MD_CTX_free = nullptr;
    decltype(&::EVP_MD_CTX_new) EVP_MD_CTX_new = nullptr;
    decltype(&::EVP_PKEY_CTX_free) EVP_PKEY_CTX_free = nullptr;
    decltype(&::EVP_PKEY_CTX_new_id) EVP_PKEY_CTX_new_id = nullptr;
    decltype(&::EVP_PKEY_free) EVP_PKEY_free = nullptr;
    decltype(&::EVP_PKEY_get_id) EVP_PKEY_get_id = nullptr;
    decltype(&::EVP_PKEY_get_raw_public_key) EVP_PKEY_get_raw_public_key = nullptr;
    decltype(&::EVP_PKEY_keygen) EVP_PKEY_keygen = nullptr;
    decltype(&::EVP_PKEY_keygen_init) EVP_PKEY_keygen_init = nullptr;
    decltype(&::EVP_PKEY_new_raw_public_key) EVP_PKEY_new_raw_public_key = nullptr;
    decltype(&::PEM_read_bio_PrivateKey) PEM_read_bio_PrivateKey = nullptr;
    decltype(&::PEM_write_bio_PUBKEY) PEM_write_bio_PUBKEY = nullptr;
    decltype(&::PEM_write_bio_PrivateKey) PEM_write_bio_PrivateKey = nullptr;
};

// Set only inside the one-time initializer in crypto(), so it is meaningful once crypto() has
// returned null.
QString cryptoLoadError;

// libcrypto's functions, or null (and cryptoLoadError says why) where it cannot be loaded.
const Crypto *crypto()
{
    // The static runs the lambda once, on the first call, and the language makes concurrent first
    // calls wait for it. A failure is remembered too: the library is not tried again until the
    // program restarts.
    static const std::optional<Crypto> loaded = []() -> std::optional<Crypto> {
#ifdef Q_OS_WIN
        QLibrary library(QStringLiteral("libcrypto-3-x64"));
#else
        // The major version is pinned because the table needs OpenSSL 3 names: EVP_PKEY_get_id,
        // for one, is not exported under that name before it.
        QLibrary library(QStringLiteral("crypto"), 3);
#endif
        if (!library.load()) {
            cryptoLoadError = library.errorString();
            return std::nullopt;
        }
        Crypto c;
        // The chain stops at the first name that cannot be resolved, and one missing function
        // rejects the whole table. Callers therefore test the table's pointer and not its members.
        const bool complete = resolveFunction(library, "BIO_ctrl", c.BIO_ctrl)
                              && resolveFunction(library, "BIO_free", c.BIO_free)
                              && resolveFunction(library, "BIO_new", c.BIO_new)
                              && resolveFunction(library, "BIO_new_mem_buf", c.BIO_new_mem_buf)
                              && resolveFunction(library, "BIO_s_mem", c.BIO_s_mem)
                              && resolveFunction(library, "EVP_DigestSign", c.EVP_DigestSign)
                              && resolveFunction(library, "EVP_DigestSignInit", c.EVP_DigestSignInit)
                              && resolveFunction(library, "EVP_DigestVerify", c.EVP_DigestVerify)
                              && resolveFunction(library, "EVP_DigestVerifyInit", c.EVP_DigestVerifyInit)
                              && resolveFunction(library, "EVP_MD_CTX_free", c.EVP_MD_CTX_free)
                              && resolveFunction(library, "EVP_MD_CTX_new", c.EVP_MD_CTX_new)
                              && resolveFunction(library, "EVP_PKEY_CTX_free", c.EVP_PKEY_CTX_free)
                              && resolveFunction(library, "EVP_PKEY_CTX_new_id", c.EVP_PKEY_CTX_new_id)
                              && resolveFunction(library, "EVP_PKEY_free", c.EVP_PKEY_free)
                              && resolveFunction(library, "EVP_PKEY_get_id", c.EVP_PKEY_get_id)
                              && resolveFunction(library, "EVP_PKEY_get_raw_public_key", c.EVP_PKEY_get_raw_public_key)
                              && resolveFunction(library, "EVP_PKEY_keygen", c.EVP_PKEY_keygen)
                              && resolveFunction(library, "EVP_PKEY_keygen_init", c.EVP_PKEY_keygen_init)
                              && resolveFunction(library, "EVP_PKEY_new_raw_public_key", c.EVP_PKEY_new_raw_public_key)
                              && resolveFunction(library, "PEM_read_bio_PrivateKey", c.PEM_read_bio_PrivateKey)
                              && resolveFunction(library, "PEM_write_bio_PUBKEY", c.PEM_write_bio_PUBKEY)
                              && resolveFunction(library, "PEM_write_bio_PrivateKey", c.PEM_write_bio_PrivateKey);
        if (!complete) {
            cryptoLoadError = QStringLiteral("%1 lacks functions this tool needs").arg(library.fileName());
            return std::nullopt;
        }
        // QLibrary's destructor does not unload the library, so the pointers stay valid after
        // `library` goes out of scope.
        return c;
    }();
    return loaded ? &*loaded : nullptr;
}

QString noCryptoReason()
{
    return QStringLiteral("signing is not available: libcrypto could not be loaded (%1)").arg(cryptoLoadError);
}

} // namespace

// Only declared in the header, so that users of Signer need no OpenSSL headers. It owns pkey, and
// Signer holds it in a unique_ptr so that the key is freed once.
struct Signer::Key {
    EVP_PKEY *pkey = nullptr;
    // A key is only ever made with libcrypto loaded.
    ~Key() { crypto()->EVP_PKEY_free(pkey); }
};

namespace {

// Returns the 32 raw bytes, or an empty array on failure. The caller must hold a key, which
// implies that crypto() is not null.
QByteArray rawPublicKey(EVP_PKEY *pkey)
{
    const Crypto *c = crypto();
    QByteArray raw(32, Qt::Uninitialized);
    // Goes in as the size of the buffer and comes back as the number of bytes written, hence the
    // second check on it below.
    size_t length = size_t(raw.size());
    if (c->EVP_PKEY_get_raw_public_key(pkey, reinterpret_cast<unsigned char *>(raw.data()), &length) != 1
        || length != 32)
        return {};
    return raw;
}

// Returns the key as PEM text, or an empty array on failure. The null cipher and passphrase
// arguments write the private key unencrypted, so its secrecy rests on the file permissions that
// generateKey sets and loadSigner checks.
QByteArray pemOf(EVP_PKEY *pkey, bool privateKey)
{
    const Crypto *c = crypto();
    BIO *bio = c->BIO_new(c->BIO_s_mem());
    if (!bio)
        return {};
    const int ok = privateKey ? c->PEM_write_bio_PrivateKey(bio, pkey, nullptr, nullptr, 0, nullptr, nullptr)
                              : c->PEM_write_bio_PUBKEY(bio, pkey);
    QByteArray pem;
    if (ok == 1) {
        char *data = nullptr;
        // This is the call behind OpenSSL's BIO_get_mem_data macro, written out because the macro
        // names BIO_ctrl directly and not the pointer in the table.
        const long length = c->BIO_ctrl(bio, BIO_CTRL_INFO, 0, &data);
        // `data` points into the BIO's own buffer, so the bytes have to be copied before BIO_free.
        pem = QByteArray(data, qsizetype(length));
    }
    c->BIO_free(bio);
    return pem;
}

// The permissions are set on QSaveFile's temporary file before the content is written, so a
// private key is not first stored under wider ones. An existing file at the path is replaced;
// generateKey does its own check for that. `error` must not be null.
bool writeFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions, QString *error)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(permissions) || out.write(bytes) != bytes.size()
        || !out.commit()) {
        *error = QStringLiteral("%1: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}

} // namespace

// The first call loads libcrypto and so costs more than later ones. The answer says nothing about
// whether the user has a key.
bool signingAvailable()
{
    return crypto() != nullptr;
}

// Defaulted here and not in the header because destroying or moving the unique_ptr needs the
// complete Key. A moved-from Signer has no key and must not be asked to sign.
Signer::~Signer() = default;
Signer::Signer(Signer &&) noexcept = default;
Signer &Signer::operator=(Signer &&) noexcept = default;

QByteArray Signer::sign(const QByteArray &message) const
{
    // Not tested for null: a Signer comes from loadSigner, which gives none out unless libcrypto
    // is loaded.
    const Crypto *c = crypto();
    EVP_MD_CTX *context = c->EVP_MD_CTX_new();
    QByteArray signature(64, Qt::Uninitialized);
    size_t length = size_t(signature.size());
    // The digest argument is null because Ed25519 does its own hashing. OpenSSL offers it only as
    // a one-shot operation, so the whole message must be in memory and cannot be fed in pieces.
    const bool ok = context && c->EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key->pkey) == 1
                    && c->EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &length,
                                         reinterpret_cast<const unsigned char *>(message.constData()),
                                         size_t(message.size()))
                           == 1
                    && length == 64;
    // OpenSSL's free functions accept null, so a failed allocation needs no branch of its own.
    c->EVP_MD_CTX_free(context);
    return ok ? signature : QByteArray();
}

// `publicKey` and `error` must not be null. The raw public key is stored before the files are
// written, so it counts only when the function returns true.
bool generateKey(const QString &path, QByteArray *publicKey, QString *error)
{
    if (QFileInfo::exists(path)) {
        *error = QStringLiteral("%1: a key is there already; remove it first to make a new one").arg(path);
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("%1: cannot create the folder").arg(QFileInfo(path).absolutePath());
        return false;
    }
    const Crypto *c = crypto();
    if (!c) {
        *error = noCryptoReason();
        return false;
    }
    // Has to start as null: EVP_PKEY_keygen then allocates the key itself.
    EVP_PKEY *pkey = nullptr;
    EVP_PKEY_CTX *context = c->EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    const bool made = context && c->EVP_PKEY_keygen_init(context) == 1 && c->EVP_PKEY_keygen(context, &pkey) == 1;
    c->EVP_PKEY_CTX_free(context);
    if (!made) {
        *error = QStringLiteral("libcrypto could not make an Ed25519 key");
        return false;
    }
    const QByteArray privatePem = pemOf(pkey, true);
    const QByteArray publicPem = pemOf(pkey, false);
    *publicKey = rawPublicKey(pkey);
    // The PEM texts and the raw bytes are copies, so the key can be released before they are
    // checked, and one call serves success and failure.
    c->EVP_PKEY_free(pkey);
    if (privatePem.isEmpty() || publicPem.isEmpty() || publicKey->isEmpty()) {
        *error = QStringLiteral("libcrypto could not write the key");
        return false;
    }
    // The private file gets owner-only rights, which is what loadSigner demands when it reads the
    // file back. The public file may be read by everyone and is written only once the private one
    // is in place.
    return writeFile(path, privatePem, QFileDevice::ReadOwner | QFileDevice::WriteOwner, error)
           && writeFile(publicKeyPathOf(path), publicPem,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                            | QFileDevice::ReadOther,
                        error);
}

std::optional<Signer> loadSigner(const QString &path, QString *error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, in.errorString());
        return std::nullopt;
    }
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // One bit for group or others is enough to refuse: modes 600 and 400 pass, 640 does not. This
    // comes before the content is read.
    if (in.permissions() & others) {
        *error = QStringLiteral("%1: the signing key may be read by others than you; make it yours alone "
                                "(chmod 600) or make a new one")
                     .arg(path);
        return std::nullopt;
    }
    const Crypto *c = crypto();
    if (!c) {
        *error = noCryptoReason();
        return std::nullopt;
    }
    // A PEM key is far smaller than 64 KiB; the cap keeps a wrong path from being read whole and
    // the size within the int used below.
    const QByteArray pem = in.read(64 * 1024);
    // The BIO reads from pem's memory without copying it, so `pem` must outlive it.
    BIO *bio = c->BIO_new_mem_buf(pem.constData(), int(pem.size()));
    EVP_PKEY *pkey = bio ? c->PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
    c->BIO_free(bio);
    // Other key types, such as RSA, also parse as a private key, but sign() expects 64-byte
    // Ed25519 signatures. The free below accepts null, so both cases share the branch.
    if (!pkey || c->EVP_PKEY_get_id(pkey) != EVP_PKEY_ED25519) {
        c->EVP_PKEY_free(pkey);
        *error = QStringLiteral("%1: not an Ed25519 private key").arg(path);
        return std::nullopt;
    }
    Signer signer;
    signer.m_key = std::make_unique<Signer::Key>();
    // From here the Signer owns the key and Key's destructor frees it, so nothing below may free
    // it again.
    signer.m_key->pkey = pkey;
    signer.m_publicKey = rawPublicKey(pkey);
    return signer;
}

// False means either a signature that does not match or a check that could not be made;
// signingAvailable() tells whether libcrypto was there.
bool verifySignature(const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature)
{
    const Crypto *c = crypto();
    // The calls below are given the fixed lengths 32 and 64 and would read past the end of shorter
    // arrays.
    if (!c || publicKey.size() != 32 || signature.size() != 64)
        return false;
    EVP_PKEY *pkey = c->EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                    reinterpret_cast<const unsigned char *>(publicKey.constData()), 32);
    EVP_MD_CTX *context = c->EVP_MD_CTX_new();
    // Compared with 1 and not tested for truth, because OpenSSL may return a negative number for
    // an error, which would count as true.
    const bool ok = pkey && context && c->EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, pkey) == 1
                    && c->EVP_DigestVerify(context, reinterpret_cast<const unsigned char *>(signature.constData()), 64,
                                           reinterpret_cast<const unsigned char *>(message.constData()),
                                           size_t(message.size()))
                           == 1;
    c->EVP_MD_CTX_free(context);
    c->EVP_PKEY_free(pkey);
    return ok;
}

#else

// Empty, but it must be a complete type for the unique_ptr in Signer to be destroyed.
struct Signer::Key {
};

bool signingAvailable()
{
    return false;
}

Signer::~Signer() = default;
Signer::Signer(Signer &&) noexcept = default;
Signer &Signer::operator=(Signer &&) noexcept = default;

// Needed for the class to link; loadSigner gives out no Signer in this build.
QByteArray Signer::sign(const QByteArray &) const
{
    return {};
}

bool generateKey(const QString &, QByteArray *, QString *error)
{
    *error = QStringLiteral("this build has no signing (it was built without libcrypto)");
    return false;
}

std::optional<Signer> loadSigner(const QString &, QString *error)
{
    *error = QStringLiteral("this build has no signing (it was built without libcrypto)");
    return std::nullopt;
}

bool verifySignature(const QByteArray &, const QByteArray &, const QByteArray &)
{
    return false;
}

#endif

} // namespace bms::report
