#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace bms {

// The remote-access password in the system's credential store (Secret Service or
// KWallet on Linux, Credential Manager on Windows, Keychain on macOS). The store
// answers asynchronously. With no store reachable the password is simply not kept:
// it is never written anywhere in the clear.
class PasswordStore : public QObject
{
    Q_OBJECT
public:
    explicit PasswordStore(QObject *parent = nullptr);

    static QString serviceName();
    static QString keyName();

    // Reads the stored password; `done` gets it, or nothing if there is none or the
    // store cannot be reached (then `unavailable` gets the reason).
    void read(std::function<void(const QString &password)> done,
              std::function<void(const QString &reason)> unavailable);
    void write(const QString &password, std::function<void(const QString &reason)> unavailable);

    int pendingJobs() const { return m_pending; }

Q_SIGNALS:
    void idle();

private:
    void jobFinished();

    int m_pending = 0;
};

} // namespace bms
