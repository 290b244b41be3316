#pragma once

#include <QString>

namespace bms {

// The publish window's settings as the user typed them; kept in the tool config, all
// but the password, which only the credential store keeps.
struct PublishSettings {
    QString url;
    QString topicPrefix = QStringLiteral("bms");
    bool discovery = false;
    QString user;
    QString caFile;
    QString certFile;
    QString keyFile;
    QString version = QStringLiteral("5"); // "5" or "3.1.1"

    bool operator==(const PublishSettings &) const = default;
};

} // namespace bms
