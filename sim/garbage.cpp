#include "garbage.h"

namespace bmssim {

namespace {

constexpr QByteArrayView nonHexLetters = "GHIJKLMNOPQRSUVWXYZghijklmnopqrsuvwxyz?#~";
constexpr int junkLetters = 8;
constexpr int junkHighBytes = 4;
constexpr int tailBytes = 6;

// Binary without line ends and without printable ASCII, so that a junk tail can
// never start something that reads as a gateway line.
bool suitsTail(char c)
{
    const auto byte = quint8(c);
    return byte >= 0x80 || (byte >= 0x01 && byte < 0x20 && c != '\r' && c != '\n');
}

} // namespace

QByteArray GarbageMaker::junkLine()
{
    QByteArray junk("#");
    for (int i = 0; i < junkLetters; ++i)
        junk.append(pick(nonHexLetters));
    for (int i = 0; i < junkHighBytes; ++i)
        junk.append(highByte());
    return junk + "\r\n";
}

QByteArray GarbageMaker::junkTail()
{
    QByteArray tail(1, '\0');
    while (tail.size() <= tailBytes) {
        const char c = char(1 + m_random.bounded(255));
        if (suitsTail(c))
            tail.append(c);
    }
    return tail;
}

char GarbageMaker::pick(QByteArrayView from)
{
    return from[m_random.bounded(int(from.size()))];
}

char GarbageMaker::highByte()
{
    return char(0x80 + m_random.bounded(0x80));
}

} // namespace bmssim
