/*
 * Turns the options given on the command line into the feed's settings and returns a message at
 * the first thing wrong. Without --mqtt it refuses the options that need it and reads just the
 * interval; with it, the broker's URL comes first, since later checks depend on it, and the
 * password comes near the end. When a message is returned the options may be half filled, so the
 * caller must not use them.
 */
#include "cli/mqttoptions.h"

#include "export/mqtt/packpublisher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostInfo>

namespace bms::cli {

QString readFeedOptions(const QHash<QString, QString> &values, const QStringList &flags,
                        const std::function<QString()> &readLine, FeedOptions *options)
{
    FeedOptions &o = *options;
    const auto value = [&](const char *name) { return values.value(QLatin1String(name)); };
    const auto has = [&](const char *name) { return values.contains(QLatin1String(name)); };
    o.enabled = has("--mqtt");
    if (!o.enabled) {
        for (const QString &name : QString::fromLatin1(BMS_CLI_MQTT_VALUES).split(QLatin1Char('|'))) {
            // --interval is in the shared list but also sets the poll period of a monitor without
            // a broker, so it is let through.
            if (values.contains(name) && name != QLatin1String("--interval"))
                return QStringLiteral("%1 goes with --mqtt URL").arg(name);
        }
        for (const QString &name : QString::fromLatin1(BMS_CLI_MQTT_FLAGS).split(QLatin1Char('|'))) {
            if (flags.contains(name))
                return QStringLiteral("%1 goes with --mqtt URL").arg(name);
        }
    }
    if (has("--interval")) {
        bool ok = false;
        const double seconds = value("--interval").toDouble(&ok);
        if (!ok || seconds < 0.2 || seconds > 3600)
            return QStringLiteral("--interval takes seconds from 0.2 to 3600, not '%1'").arg(value("--interval"));
        // "2.5" gives 2500 ms, from which expireAfterSeconds makes 3 * 2500 / 1000 + 5 = 12 s.
        o.intervalMs = int(seconds * 1000);
    }
    if (!o.enabled)
        return {};

    const QString problem = o.broker.takeUrl(value("--mqtt"));
    if (!problem.isEmpty())
        return problem;
    if (has("--topic-prefix")) {
        if (!mqtt::isTopicPrefix(value("--topic-prefix")))
            return QStringLiteral("--topic-prefix takes topic levels without '+', '#' or empty levels, not '%1'")
                .arg(value("--topic-prefix"));
        o.prefix = value("--topic-prefix").toUtf8();
    }
    o.discovery = flags.contains(QStringLiteral("--ha-discovery"));
    o.cells = flags.contains(QStringLiteral("--cells"));
    // Reads broker.tls, so this has to come after takeUrl.
    for (const char *file : {"--cafile", "--cert", "--key"}) {
        if (has(file) && !o.broker.tls)
            return QStringLiteral("%1 goes with an mqtts:// broker").arg(QLatin1String(file));
    }
    o.broker.caFile = value("--cafile");
    o.broker.certFile = value("--cert");
    o.broker.keyFile = value("--key");
    // Both given or both left out passes; an empty path counts as left out.
    if (o.broker.certFile.isEmpty() != o.broker.keyFile.isEmpty())
        return QStringLiteral("--cert and --key go together");
    if (has("--mqtt-version")) {
        const QString version = value("--mqtt-version");
        if (version == QLatin1String("5"))
            o.broker.protocol = mqtt::BrokerSettings::Protocol::V5;
        else if (version == QLatin1String("3.1.1"))
            o.broker.protocol = mqtt::BrokerSettings::Protocol::V311;
        else
            return QStringLiteral("--mqtt-version takes 5 or 3.1.1, not '%1'").arg(version);
    }
    if (has("--mqtt-queue")) {
        bool ok = false;
        // toInt gives 0 for text that is no number. The limit is stored before it is tested, so it
        // counts only when no message is returned.
        o.broker.queueLimit = value("--mqtt-queue").toInt(&ok);
        if (!ok || o.broker.queueLimit < 1 || o.broker.queueLimit > 1000000)
            return QStringLiteral("--mqtt-queue takes 1 to 1000000 messages, not '%1'").arg(value("--mqtt-queue"));
    }

    o.broker.user = value("--mqtt-user");
    const bool fromStdin = flags.contains(QStringLiteral("--mqtt-password-stdin"));
    const bool fromCredential = has("--mqtt-password-credential");
    // An empty --mqtt-user counts as no user.
    if ((fromStdin || fromCredential) && o.broker.user.isEmpty())
        return QStringLiteral("a password goes with --mqtt-user U");
    if (fromStdin && fromCredential)
        return QStringLiteral("give --mqtt-password-stdin or --mqtt-password-credential, not both");
    // Nothing after this can fail on this path, so a line is taken from standard input only once
    // the other options have passed.
    if (fromStdin)
        o.broker.password = readLine();
    if (fromCredential) {
        // systemd's credentials (LoadCredentialEncrypted=): decrypted for this service
        // alone, in a folder of its own, never kept in the clear on disk.
        const QString folder = qEnvironmentVariable("CREDENTIALS_DIRECTORY");
        const QString name = value("--mqtt-password-credential");
        if (folder.isEmpty())
            return QStringLiteral("--mqtt-password-credential needs a service's credentials ($CREDENTIALS_DIRECTORY "
                                  "is not set)");
        // The name must be a file directly in the credentials folder; a slash or a leading dot, as
        // in "../x", could lead out of it.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
            return QStringLiteral("--mqtt-password-credential takes a credential name, not '%1'").arg(name);
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read the credential %1: %2").arg(name, file.errorString());
        // Only the first line counts, up to 4096 bytes. Its line ending is cut off, but spaces
        // stay, since they may belong to the password.
        QByteArray line = file.readLine(4096);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        o.broker.password = QString::fromUtf8(line);
    }
    // An MQTT broker drops a client when another connects with the same id. Host name and process
    // id keep two runs apart, as in "bms-cli-rack1-4711".
    o.broker.clientId =
        QStringLiteral("bms-cli-%1-%2").arg(QHostInfo::localHostName()).arg(QCoreApplication::applicationPid());
    return {};
}

} // namespace bms::cli
