/*
 * Checks a broker URL part by part, from scheme and host through sign-in data to extras, before it
 * fills host, port and tls, and turns these three back into a short display text.
 */
#include "export/mqtt/brokersettings.h"

#include <QUrl>

namespace bms::mqtt {

QString BrokerSettings::takeUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || (scheme != QLatin1String("mqtt") && scheme != QLatin1String("mqtts"))
        || parsed.host().isEmpty())
        return QStringLiteral("the broker is mqtt://HOST[:PORT] or mqtts://HOST[:PORT], not '%1'").arg(url);
    // The address is shown in messages and process lists: a password never goes in it.
    if (!parsed.userInfo().isEmpty())
        return QStringLiteral("the broker address holds a user or password; give them separately");
    if (!parsed.path().isEmpty() || parsed.hasQuery() || parsed.hasFragment())
        return QStringLiteral("the broker address '%1' has more than a host and a port").arg(url);
    tls = scheme == QLatin1String("mqtts");
    host = parsed.host();
    port = quint16(parsed.port(tls ? tlsPort : plainPort));
    if (port == 0)
        return QStringLiteral("the broker port in '%1' is not 1..65535").arg(url);
    return {};
}

QString BrokerSettings::where() const
{
    return QStringLiteral("%1:%2%3").arg(host).arg(port).arg(tls ? QStringLiteral(" (TLS)") : QString());
}

} // namespace bms::mqtt
