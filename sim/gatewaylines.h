#pragma once

// The text lines between the tool and the gateway: "T,<bmc hex8>,<type>,<fields>...,"
// followed by CR LF. Built lines here carry no CR LF; the link adds it.

#include "canframe.h"

#include <QByteArrayView>
#include <QList>

#include <optional>

namespace bmssim {

struct GatewayLine {
    QByteArray bmc;            // field 2 as sent
    QByteArray type;           // field 3 without the remote-network marker "S"
    bool remoteMarker = false; // field 3 carried the leading "S"
    QList<QByteArray> fields;  // fields 4 and up, without the empty one after the last ","
};

// Parses one received line (line end already removed). Gives nothing for a line whose
// first field is not "T" or that has no type field.
std::optional<GatewayLine> parseGatewayLine(QByteArrayView line);

QByteArray bmcField(quint32 bmcNumber); // 100000000 -> "05F5E100"

QByteArray relayHelloAnswerLine(const QByteArray &bmc);                // "T,<bmc>,S2,"
QByteArray passwordRequestLine(const QByteArray &bmc);                 // "T,<bmc>,B,"
QByteArray loginResultLine(const QByteArray &bmc, bool accepted);      // "T,<bmc>,D,1," / ",D,0,"
QByteArray passwordChangeResultLine(const QByteArray &bmc, bool done); // "T,<bmc>,F,1," / ",F,0,"
QByteArray canReplyLine(const QByteArray &bmc, const CanFrame &frame); // "T,<bmc>,7,id,w1,w2,"

// True for a type-7 line carrying one of the run-information frames 09A10001..09A10005.
bool isRunInformationLine(QByteArrayView line);

// An eight-digit hex text as a number; nothing for anything else.
std::optional<quint32> parseHexWord(QByteArrayView text);

// The reply ID of a fixed request: the request ID plus 00010001 hex.
QByteArray replyIdFor(quint32 requestId);

// The reply ID of a BIC configuration request "09A02" + k + BIC: "09A12" + (k + 1) + BIC,
// the request ID plus 00010100 hex.
QByteArray bicConfigurationReplyIdFor(quint32 requestId);

// Decodes the three password words of a "C" or "E" line: byte 1 is the length L,
// bytes 2..12 hold the password bytes padded with "0". Gives the L password bytes,
// or nothing when a word is not eight hex digits or L is above 11.
std::optional<QByteArray> decodePasswordWords(const QList<QByteArray> &words);

constexpr int maxPasswordBytes = 11;

} // namespace bmssim
