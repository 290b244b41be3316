#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace bms {

// A password of the tool's (the remote-access password, the MQTT broker's) in the
// system's credential store (Secret Service or
// KWallet on Linux, Credential Manager on Windows, Keychain on macOS). The store
// answers asynchronously. With no store reachable the password is simply not kept:
// it is never written anywhere in the clear.
//
// The store is asked again only while it answers: once it has refused or failed (a
// locked keyring whose prompt was cancelled, no Secret Service) it is left alone for
// the rest of the run, since every job would bring the system's prompt back. What it
// holds is remembered, and an unchanged password is not written again.
class PasswordStore : public QObject
{
    Q_OBJECT
public:
    // `key`: which password of the tool's it keeps (the remote-access password unless
    // told otherwise).
    explicit PasswordStore(QObject *parent = nullptr);
    PasswordStore(const QString &key, QObject *parent);

    static QString serviceName();
    static QString keyName();
    // The MQTT broker's password of the publish window.
    static QString brokerKeyName();

    // Reads the stored password; `done` gets it, or nothing if there is none or the
    // store cannot be reached (then `unavailable` gets the reason, the first time).
    void read(std::function<void(const QString &password)> done,
              std::function<void(const QString &reason)> unavailable);
    void write(const QString &password, std::function<void(const QString &reason)> unavailable);

    int pendingJobs() const { return m_pending; }

Q_SIGNALS:
    void idle();

private:
    void jobFinished();
    void giveUp(const QString &reason, const std::function<void(const QString &)> &unavailable);

    QString m_key;
    int m_pending = 0;
    bool m_givenUp = false;
    // What the store holds, once a read or a write has told (none reads as empty).
    std::optional<QString> m_held;
};

} // namespace bms
