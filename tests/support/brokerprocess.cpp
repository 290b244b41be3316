/*
 * Runs a real mosquitto for the tests and makes the TLS files it may need. start() settles the
 * ports and keeps the listeners and global lines; restart() stops a running broker, writes the
 * config from those kept values, launches the process and waits until each port takes a
 * connection. The broker's output gathers in m_log through readyRead. The one-shot tools,
 * mosquitto_passwd and openssl, go through run().
 */
#include "support/brokerprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace bms {

namespace {

// Port 0 lets the system choose an unused port. The server closes on return, which frees the port
// for the broker; 0 means that listening failed.
quint16 freePort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

// Success is a normal exit with code 0 within 60 seconds; a program that cannot start fails too.
// The merged channels bring its error output into the warning.
bool run(const QString &program, const QStringList &arguments, const QString &dir)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << "failed:" << process.readAll();
        return false;
    }
    return true;
}

} // namespace

BrokerProcess::BrokerProcess()
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_process, &QProcess::readyRead, &m_process, [this] { m_log += m_process.readAll(); });
}

BrokerProcess::~BrokerProcess()
{
    // m_log is declared after m_process and so is destroyed before it: the broker has to end here,
    // while the readyRead lambda still has a log to write to.
    stop();
}

QString BrokerProcess::executable(const QString &name)
{
    // /usr/sbin is often not in an ordinary user's PATH, so the fixed places are searched first
    // and PATH after them; empty if neither has the program.
    const QString found = QStandardPaths::findExecutable(name,
                                                         {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    return found.isEmpty() ? QStandardPaths::findExecutable(name) : found;
}

bool BrokerProcess::start(const QList<Listener> &listeners, const QStringList &global)
{
    m_listeners = listeners;
    m_global = global;
    // The chosen port is written back into m_listeners, so that port() reports it and restart()
    // uses it again.
    for (Listener &listener : m_listeners) {
        if (listener.port == 0)
            listener.port = freePort();
    }
    return restart();
}

bool BrokerProcess::restart()
{
    stop();
    if (executable(QStringLiteral("mosquitto")).isEmpty()) {
        qWarning("mosquitto is not installed (scripts/setup --test installs it)");
        return false;
    }
    // Run as root, mosquitto would become the user "mosquitto", who cannot read the
    // test's files; as anyone else it stays who it is.
    const passwd *user = getpwuid(getuid());
    // The given lines first: per_listener_settings must come before any other.
    QByteArray config;
    for (const QString &line : m_global)
        config += line.toUtf8() + "\n";
    config += "persistence false\n"
              "log_dest stderr\n"
              "log_type error\nlog_type warning\nlog_type notice\nlog_type information\n";
    if (user)
        config += "user " + QByteArray(user->pw_name) + "\n";
    // Looks at the global lines only, as the listeners are added below. With
    // per_listener_settings, each listener's options have to say who may connect.
    if (!config.contains("allow_anonymous") && !config.contains("per_listener_settings true"))
        config += "allow_anonymous true\n";
    for (const Listener &listener : m_listeners) {
        config += "listener " + QByteArray::number(listener.port) + " 127.0.0.1\n";
        for (const QString &line : listener.options)
            config += line.toUtf8() + "\n";
    }
    const QString path = m_dir.filePath(QStringLiteral("mosquitto.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
        return false;
    // Closing flushes the buffered text, which must be on disk before mosquitto reads it.
    file.close();
    // Cleared only after stop(), whose wait may still add the old broker's last output.
    m_log.clear();
    m_process.start(executable(QStringLiteral("mosquitto")), {QStringLiteral("-c"), path});
    if (!m_process.waitForStarted(10000))
        return false;
    return waitUntilListening();
}

bool BrokerProcess::waitUntilListening()
{
    // One bound of 20 seconds for all listeners together, not for each.
    QDeadlineTimer deadline(20000);
    for (const Listener &listener : m_listeners) {
        while (true) {
            if (m_process.state() != QProcess::Running || deadline.hasExpired()) {
                qWarning().noquote() << "mosquitto did not start:" << log();
                return false;
            }
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, listener.port);
            if (probe.waitForConnected(1000)) {
                probe.abort();
                break;
            }
            // Runs the event loop, through which m_process notices an early exit and m_log gets
            // the reason for it.
            QTest::qWait(50);
        }
    }
    return true;
}

void BrokerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A broker held by pause() does not act on SIGTERM until it is resumed, so it takes the full
    // 10 seconds and then kill(), which also ends a stopped process.
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void BrokerProcess::pause()
{
    ::kill(pid_t(m_process.processId()), SIGSTOP);
}

void BrokerProcess::resume()
{
    ::kill(pid_t(m_process.processId()), SIGCONT);
}

QString BrokerProcess::passwordFile(const QString &user, const QString &password)
{
    const QString path = m_dir.filePath(QStringLiteral("passwords"));
    // The path is the same on each call, so a second call replaces the first user instead of
    // adding one.
    QFile::remove(path);
    if (!run(executable(QStringLiteral("mosquitto_passwd")),
             {QStringLiteral("-c"), QStringLiteral("-b"), path, user, password}, m_dir.path()))
        return {};
    return path;
}

// The paths are filled in only after every openssl step has succeeded, so a failure at any point
// returns an empty TestCa and isValid() is false. For dir "/tmp/t" and name "a" the CA certificate
// is "/tmp/t/a-ca.crt".
TestCa TestCa::make(const QString &dir, const QString &name)
{
    const QString openssl = BrokerProcess::executable(QStringLiteral("openssl"));
    const auto file = [&](const char *suffix) { return dir + QLatin1Char('/') + name + QLatin1String(suffix); };
    // Shared by the CA, server and client keys. -nodes leaves the keys unencrypted, so that
    // openssl does not stop to ask for a passphrase.
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    TestCa ca;
    QFile ext(file("-ext.cnf"));
    if (!ext.open(QIODevice::WriteOnly))
        return ca;
    // Clients check the address they connect to against these names. They are given when the CA
    // signs, through -extfile, and not in the request.
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    ext.close();
    if (!run(openssl,
             QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                 + QStringList{QStringLiteral("-keyout"), file("-ca.key"), QStringLiteral("-out"), file("-ca.crt"),
                               QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                               QStringLiteral("/CN=%1 test CA").arg(name)},
             dir))
        return ca;
    for (const char *who : {"-server", "-client"}) {
        const QString key = file(who) + QStringLiteral(".key");
        const QString csr = file(who) + QStringLiteral(".csr");
        const QString crt = file(who) + QStringLiteral(".crt");
        if (!run(openssl,
                 QStringList{QStringLiteral("req")} + ec
                     + QStringList{QStringLiteral("-keyout"), key, QStringLiteral("-out"), csr, QStringLiteral("-subj"),
                                   QStringLiteral("/CN=127.0.0.1")},
                 dir)
            || !run(openssl,
                    {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), csr, QStringLiteral("-CA"),
                     file("-ca.crt"), QStringLiteral("-CAkey"), file("-ca.key"), QStringLiteral("-CAcreateserial"),
                     QStringLiteral("-out"), crt, QStringLiteral("-days"), QStringLiteral("2"),
                     QStringLiteral("-extfile"), file("-ext.cnf")},
                    dir))
            return ca;
    }
    ca.caFile = file("-ca.crt");
    ca.certFile = file("-server.crt");
    ca.keyFile = file("-server.key");
    ca.clientCertFile = file("-client.crt");
    ca.clientKeyFile = file("-client.key");
    return ca;
}

} // namespace bms
