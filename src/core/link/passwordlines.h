#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace bms {

// The relay's password lines: the login answer to its "B" request (type C) and a
// password change (type E), with the checks a password must pass to fit them.
namespace passwordlines {

// Why a password cannot go into the three password words: empty when it can. The
// texts are the tool's messages for it, in English whatever the language.
// A character GBK cannot hold would go out as a substitute byte, so the relay would
// get a different password from the one the user typed.
QString problemOf(const QString &password);

// "T," + bmcHex + ",C," + the encoded password + CR LF; the password has no problem.
QByteArray loginLine(QByteArrayView bmcHex, const QString &password);
// The same with type E: the new password.
QByteArray passwordChangeLine(QByteArrayView bmcHex, const QString &password);

} // namespace passwordlines

} // namespace bms
