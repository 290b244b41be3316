/*
 * Keeps one password, named by its key, in the system's credential store through QtKeychain jobs
 * that answer later. Reads and writes share the remembered value, which lets an unchanged password
 * skip its write, and the given-up flag, which turns later calls into no-ops after a failure. Each
 * started job is counted and ends in jobFinished(), which emits idle() when none is left.
 */
#include "app/passwordstore.h"

#include <qt6keychain/keychain.h>

namespace bms {

PasswordStore::PasswordStore(QObject *parent) : PasswordStore(keyName(), parent)
{
}

PasswordStore::PasswordStore(const QString &key, QObject *parent) : QObject(parent), m_key(key)
{
}

QString PasswordStore::serviceName()
{
    return QStringLiteral("bms-tool");
}

QString PasswordStore::keyName()
{
    return QStringLiteral("remote-access-password");
}

QString PasswordStore::brokerKeyName()
{
    return QStringLiteral("mqtt-broker-password");
}

// Jobs have no parent: the store's answer may come after the tool is gone, and a job
// must live until then (it deletes itself when finished). The connection to this
// store ends with the store.
void PasswordStore::read(std::function<void(const QString &)> done, std::function<void(const QString &)> unavailable)
{
    if (m_givenUp)
        return;
    auto *job = new QKeychain::ReadPasswordJob(serviceName());
    job->setKey(m_key);
    // With the fallback off, the job fails where no secure store is there instead of saving plain
    // text.
    job->setInsecureFallback(false);
    ++m_pending;
    connect(job, &QKeychain::Job::finished, this, [this, job, done, unavailable] {
        if (job->error() == QKeychain::NoError) {
            m_held = job->textData();
            done(job->textData());
        } else if (job->error() == QKeychain::EntryNotFound) {
            // No entry counts as an answer: an empty password then equals what is held and is not
            // written.
            m_held = QString();
        } else {
            giveUp(job->errorString(), unavailable);
        }
        jobFinished();
    });
    job->start();
}

void PasswordStore::write(const QString &password, std::function<void(const QString &)> unavailable)
{
    if (m_givenUp || (m_held && *m_held == password))
        return;
    auto *job = new QKeychain::WritePasswordJob(serviceName());
    job->setKey(m_key);
    job->setInsecureFallback(false);
    job->setTextData(password);
    ++m_pending;
    connect(job, &QKeychain::Job::finished, this, [this, job, password, unavailable] {
        if (job->error() == QKeychain::NoError)
            m_held = password;
        else
            giveUp(job->errorString(), unavailable);
        jobFinished();
    });
    job->start();
}

void PasswordStore::giveUp(const QString &reason, const std::function<void(const QString &)> &unavailable)
{
    // Several jobs may be under way when the store fails; only the first failure is reported.
    if (m_givenUp)
        return;
    m_givenUp = true;
    unavailable(reason);
}

void PasswordStore::jobFinished()
{
    // Runs after the callbacks, so a job started by `done` is already counted and holds idle()
    // back.
    if (--m_pending == 0)
        Q_EMIT idle();
}

} // namespace bms
