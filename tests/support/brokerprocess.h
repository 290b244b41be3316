#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace bms {

// Debian's mosquitto in a child process, on loopback ports of its own, with a config
// written here. It keeps nothing on disk: a restart loses every retained message.
class BrokerProcess
{
public:
    BrokerProcess();
    ~BrokerProcess();

    // A listener: its port (0: a free one is picked at the first start) and the lines
    // that follow its "listener" line (TLS files, require_certificate, ...).
    struct Listener {
        quint16 port = 0;
        QStringList options;
    };

    // The listeners are plain and anonymous unless `global` says otherwise
    // ("allow_anonymous false", "password_file ...", "per_listener_settings true").
    bool start(const QList<Listener> &listeners, const QStringList &global = {});
    bool start() { return start(QList<Listener>{Listener()}); }
    // Again on the same ports and config.
    bool restart();
    void stop();

    // The broker stops reading (SIGSTOP) and goes on (SIGCONT): a stalled broker.
    void pause();
    void resume();

    quint16 port(int listener = 0) const { return m_listeners.value(listener).port; }
    QString dir() const { return m_dir.path(); }
    QString log() const { return QString::fromLocal8Bit(m_log); }

    // "mosquitto_passwd" writes a password file for one user; its path.
    QString passwordFile(const QString &user, const QString &password);

    // Where Debian puts the broker and its clients.
    static QString executable(const QString &name);

private:
    bool waitUntilListening();

    QTemporaryDir m_dir;
    QProcess m_process;
    QList<Listener> m_listeners;
    QStringList m_global;
    QByteArray m_log;
};

// A throw-away CA made with openssl, and certificates it signs for 127.0.0.1.
struct TestCa {
    QString caFile;
    QString certFile; // the broker's, for 127.0.0.1 and localhost
    QString keyFile;
    QString clientCertFile;
    QString clientKeyFile;

    static TestCa make(const QString &dir, const QString &name);
    bool isValid() const { return !caFile.isEmpty(); }
};

} // namespace bms
