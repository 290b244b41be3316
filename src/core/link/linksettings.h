#pragma once

#include "core/link/recording.h"

#include <QString>

#include <optional>

namespace bms {

// Where and how the link reaches the gateway: the one value a link session takes at
// Start. The window fills it from its connection column, bms-cli from its options.
// The numbers stay the texts they were given in, since the rules that read them
// (which BMC numbers a relay takes, which port text is a port) are the session's.
struct LinkSettings {
    enum class Transport { Serial, Network };
    enum class NetworkMode { Remote, Direct, None };

    Transport transport = Transport::Serial;
    NetworkMode mode = NetworkMode::Remote;
    QString host;
    QString port;
    // The device the serial transport opens, and the item that named it ("COM3"),
    // which only the window has.
    QString serialDevice;
    QString serialItem;
    QString bmcNumber;
    // The relay's remote-access password; none given means that a password request
    // cannot be answered (bms-cli without --remote).
    std::optional<QString> password;

    // The BMC number as the relay requires it (100000000..999999999, leading zeros
    // allowed), or nothing.
    static std::optional<quint32> networkBmcNumber(const QString &text);
    // The relay's port: the leading decimal integer of the text, as the other decimal
    // fields are read; anything outside 1..65535, or no digits at all, is no port.
    static std::optional<quint16> relayPort(const QString &text);

    // The settings as a recording's header names them; never the password.
    recording::Header recordingHeader() const;

    bool operator==(const LinkSettings &) const = default;
};

} // namespace bms
