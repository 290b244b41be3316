/*
 * Cuts a 1-based run of digits from a reply word; a run reaching outside the word gives 0.
 */
#include "core/monitor/replywords.h"

#include "core/protocol/gatewaylines.h"

namespace bms {

quint32 ReplyWords::digits(const QByteArray &word, int first, int count)
{
    if (first < 1 || count < 0 || first - 1 + count > word.size())
        return 0;
    return static_cast<quint32>(gateway::parseHex(QByteArrayView(word).sliced(first - 1, count)));
}

} // namespace bms
