/*
 * Turns the texts of the link settings into checked numbers and builds the key/value header for a
 * recording. The two number readers answer with an empty optional instead of an error text, so a
 * caller must test the result before using it. The header takes the texts as they were given,
 * without running them through those readers.
 */
#include "core/link/linksettings.h"

#include "core/protocol/gatewaylines.h"

#include <algorithm>

namespace bms {

namespace {

// An optional "-" and at least one digit, nothing else.
bool isDecimalIntegerText(const QString &text)
{
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

std::optional<quint32> LinkSettings::networkBmcNumber(const QString &text)
{
    // The shape is checked first because toLongLong() alone would also accept spaces around the
    // number and a leading plus.
    if (!isDecimalIntegerText(text))
        return std::nullopt;
    bool ok = false;
    qint64 value = text.toLongLong(&ok);
    if (!ok) {
        // Too many digits for 64 bits: only leading zeros could still make it valid.
        if (text.startsWith(QLatin1Char('-')))
            return std::nullopt;
        // The last digit always stays, so "000" shrinks to "0" and not to an empty text.
        QString digits = text;
        while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        value = digits.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    // "-5" passes the shape check and is refused here, while "000123456789" arrives as 123456789.
    // The upper bound also makes the quint32 cast lossless.
    if (value < 100000000 || value > 999999999)
        return std::nullopt;
    return quint32(value);
}

std::optional<quint16> LinkSettings::relayPort(const QString &text)
{
    const bool hasDigits = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    const qint64 port = gateway::leadingInteger(text);
    if (!hasDigits || port < 1 || port > 65535)
        return std::nullopt;
    return static_cast<quint16>(port);
}

recording::Header LinkSettings::recordingHeader() const
{
    recording::Header header{{QStringLiteral("bmc"), bmcNumber}};
    // The key "port" holds the item's name here, but the port text on the network path.
    if (transport == Transport::Serial) {
        header.insert(QStringLiteral("transport"), QStringLiteral("serial"));
        if (!serialItem.isEmpty())
            header.insert(QStringLiteral("port"), serialItem);
        header.insert(QStringLiteral("device"), serialDevice);
        return header;
    }
    header.insert(QStringLiteral("transport"), QStringLiteral("network"));
    header.insert(QStringLiteral("mode"), mode == NetworkMode::Remote   ? QStringLiteral("remote")
                                          : mode == NetworkMode::Direct ? QStringLiteral("direct")
                                                                        : QStringLiteral("none"));
    header.insert(QStringLiteral("host"), host);
    header.insert(QStringLiteral("port"), port);
    return header;
}

} // namespace bms
