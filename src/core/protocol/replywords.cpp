#include "core/protocol/replywords.h"

#include "core/protocol/gatewaylines.h"

#include <algorithm>

namespace bms {

HexWord::HexWord(QByteArrayView digits) : HexWord()
{
    std::copy_n(digits.begin(), std::min(digits.size(), size), m_digits.begin());
}

quint32 ReplyWords::digits(QByteArrayView word, int first, int count)
{
    if (first < 1 || count < 0 || first - 1 + count > word.size())
        return 0;
    return static_cast<quint32>(gateway::parseHex(word.sliced(first - 1, count)));
}

} // namespace bms
