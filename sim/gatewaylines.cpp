/*
 * Turns received text lines into GatewayLine values and builds the lines sent back, with
 * parseGatewayLine as the one place that splits on commas. The helpers for hex words, reply IDs
 * and passwords work on the fields it yields and report bad input as an empty optional. The
 * functions keep no state between calls.
 */
#include "gatewaylines.h"

#include "frameencoders.h"

#include <algorithm>

namespace bmssim {

namespace {

QByteArray statusLine(const QByteArray &bmc, const char *type, bool ok)
{
    return "T," + bmc + ',' + type + ',' + (ok ? '1' : '0') + ',';
}

// A lone "S" is kept as the type itself; "S2" becomes "2" with the marker set.
QByteArray stripRemoteMarker(const QByteArray &type, bool *hadMarker)
{
    *hadMarker = type.size() > 1 && type.startsWith('S');
    return *hadMarker ? type.mid(1) : type;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

constexpr int passwordWordCount = 3;
constexpr int passwordByteCount = 12; // the length byte and eleven password bytes

} // namespace

std::optional<GatewayLine> parseGatewayLine(QByteArrayView line)
{
    QList<QByteArray> parts = line.toByteArray().split(',');
    if (parts.size() < 3 || parts[0] != "T")
        return std::nullopt;
    // Only one trailing empty field goes. With exactly three parts the last is the type and stays
    // even when empty, because parts[2] is read below.
    if (parts.size() > 3 && parts.last().isEmpty())
        parts.removeLast();

    GatewayLine parsed;
    parsed.bmc = parts[1];
    parsed.type = stripRemoteMarker(parts[2], &parsed.remoteMarker);
    parsed.fields = parts.mid(3);
    return parsed;
}

QByteArray bmcField(quint32 bmcNumber)
{
    return hexWord32(bmcNumber);
}

QByteArray relayHelloAnswerLine(const QByteArray &bmc)
{
    return "T," + bmc + ",S2,";
}
QByteArray passwordRequestLine(const QByteArray &bmc)
{
    return "T," + bmc + ",B,";
}
QByteArray loginResultLine(const QByteArray &bmc, bool accepted)
{
    return statusLine(bmc, "D", accepted);
}
QByteArray passwordChangeResultLine(const QByteArray &bmc, bool done)
{
    return statusLine(bmc, "F", done);
}

QByteArray canReplyLine(const QByteArray &bmc, const CanFrame &frame)
{
    return "T," + bmc + ",7," + frame.id + ',' + frame.word1 + ',' + frame.word2 + ',';
}

bool isRunInformationLine(QByteArrayView line)
{
    const auto parsed = parseGatewayLine(line);
    if (!parsed || parsed->type != "7" || parsed->fields.isEmpty())
        return false;
    const QByteArray &id = parsed->fields[0];
    return id.size() == 8 && id.startsWith("09A1000") && id[7] >= '1' && id[7] <= '5';
}

std::optional<quint32> parseHexWord(QByteArrayView text)
{
    // Both checks come first because toUInt alone would also take shorter texts and a "0x" prefix.
    // Eight hex digits cannot overflow 32 bits.
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), isHexDigit))
        return std::nullopt;
    return text.toByteArray().toUInt(nullptr, 16);
}

QByteArray replyIdFor(quint32 requestId)
{
    return hexWord32(requestId + 0x00010001u);
}

QByteArray bicConfigurationReplyIdFor(quint32 requestId)
{
    // For example 09A02105 gives 09A12205: k goes from 1 to 2 and the BIC byte 05 is untouched.
    return hexWord32(requestId + 0x00010100u);
}

std::optional<QByteArray> decodePasswordWords(const QList<QByteArray> &words)
{
    if (words.size() < passwordWordCount)
        return std::nullopt;
    QByteArray bytes;
    for (int w = 0; w < passwordWordCount; ++w) {
        // fromHex skips characters that are not hex digits, so an unchecked word could yield fewer
        // than four bytes and shift the password.
        if (!parseHexWord(words[w]))
            return std::nullopt;
        bytes += QByteArray::fromHex(words[w]);
    }
    Q_ASSERT(bytes.size() == passwordByteCount);
    // Without the cast, a length byte of 80 hex or more could turn negative where char is signed
    // and pass the check below. Length 0 gives an empty password, not a failure.
    const int length = quint8(bytes[0]);
    if (length > maxPasswordBytes)
        return std::nullopt;
    return bytes.mid(1, length);
}

} // namespace bmssim
