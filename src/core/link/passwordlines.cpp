/*
 * Builds both password lines from one shared format that differs in the type letter alone, and
 * checks beforehand whether a password fits it.
 */
#include "core/link/passwordlines.h"

#include "core/protocol/gatewaylines.h"

namespace bms {

namespace passwordlines {

namespace {

QByteArray passwordLine(QByteArrayView bmcHex, const char *type, const QString &password)
{
    return "T," + bmcHex.toByteArray() + "," + type + "," + gateway::encodePassword(password) + "\r\n";
}

} // namespace

QString problemOf(const QString &password)
{
    bool encodable = true;
    const QByteArray bytes = gateway::gbkBytes(password, &encodable);
    if (!encodable)
        return QStringLiteral("The password contains characters that cannot be sent");
    // The limit counts GBK bytes, not characters, so a character of two bytes counts twice. It is
    // tested after encodability, because the bytes of a password with substitutes are not those of
    // the one typed.
    if (bytes.size() > gateway::passwordByteLimit)
        return QStringLiteral("The password is too long");
    return {};
}

QByteArray loginLine(QByteArrayView bmcHex, const QString &password)
{
    return passwordLine(bmcHex, "C", password);
}

QByteArray passwordChangeLine(QByteArrayView bmcHex, const QString &password)
{
    return passwordLine(bmcHex, "E", password);
}

} // namespace passwordlines

} // namespace bms
