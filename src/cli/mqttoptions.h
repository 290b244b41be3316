#pragma once

#include "export/mqtt/brokersettings.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// The feed's options, the same for "monitor --mqtt" and "site"; the table rows and the
// parsers take these lists.
#define BMS_CLI_MQTT_FLAGS "--ha-discovery|--mqtt-password-stdin|--cells"
#define BMS_CLI_MQTT_VALUES                                                                                            \
    "--mqtt|--topic-prefix|--mqtt-user|--mqtt-password-credential|--cafile|--cert|--key|--mqtt-version|"               \
    "--mqtt-queue|--interval"
// Their help lines.
#define BMS_CLI_MQTT_HELP                                                                                              \
    "  --mqtt URL             publish to the broker mqtt://HOST[:PORT] (1883) or\n"                                    \
    "                         mqtts://HOST[:PORT] (TLS, 8883)\n"                                                       \
    "  --topic-prefix P       topics under P (default bms): P/<bmc>/run/<id>, .../alarm/<name>,\n"                     \
    "                         .../status, .../link, .../bic/<n>/cell/<k>\n"                                            \
    "  --ha-discovery         also publish Home Assistant discovery configs (homeassistant/...)\n"                     \
    "  --mqtt-user U          sign in as U\n"                                                                          \
    "  --mqtt-password-stdin  read U's password from a line of standard input (after the\n"                            \
    "                         relay's password, when both are read)\n"                                                 \
    "  --mqtt-password-credential NAME\n"                                                                              \
    "                         read U's password from the service credential NAME\n"                                    \
    "                         ($CREDENTIALS_DIRECTORY, systemd's LoadCredentialEncrypted=)\n"                          \
    "  --cafile F             with mqtts: the CA that signed the broker's certificate\n"                               \
    "                         (default: the system's trusted CAs)\n"                                                   \
    "  --cert F, --key F      with mqtts: a client certificate and its key\n"                                          \
    "  --mqtt-version V       5 (default) or 3.1.1\n"                                                                  \
    "  --mqtt-queue N         values kept while the broker is away (default 10000; the\n"                              \
    "                         oldest are dropped beyond it)\n"                                                         \
    "  --cells                read the cells of every BIC in turn, one BIC each poll\n"                                \
    "  --interval S           poll every S seconds (default 1)\n"

namespace bms::cli {

// What the command line says about the feed.
struct FeedOptions {
    bool enabled = false; // --mqtt given
    mqtt::BrokerSettings broker;
    QByteArray prefix = "bms";
    bool discovery = false;
    bool cells = false; // read every BIC's cells in turn, one BIC a poll
    int intervalMs = 1000;

    // Seconds after which a dashboard shows a value as gone: three polls missed.
    int expireAfterSeconds() const { return qMax(10, 3 * intervalMs / 1000 + 5); }
};

// Reads the feed's options; an empty string, or what is wrong (the usage code). The
// password comes from `readLine` (--mqtt-password-stdin) or the service's credentials
// (--mqtt-password-credential NAME, from $CREDENTIALS_DIRECTORY), never from the
// command line.
QString readFeedOptions(const QHash<QString, QString> &values, const QStringList &flags,
                        const std::function<QString()> &readLine, FeedOptions *options);

} // namespace bms::cli
