#pragma once

#include <QByteArray>
#include <QRandomGenerator>

namespace bmssim {

// Junk for the garbage fault. Junk lines go between the real lines: non-hex letters
// and high binary bytes ended by CR LF, never a zero byte and never a leading "T", so
// they end whatever junk came before and cannot pass for a real line. Each write ends
// in a junk tail: a zero byte and binary bytes with no line end. A reader that stops at
// a zero byte loses only the tail; one that keeps the bytes has them ended by the
// junk line that starts the next write. The tail holds no printable ASCII, so even
// merged with that junk line it never starts with "T".
class GarbageMaker
{
public:
    explicit GarbageMaker(quint32 seed) : m_random(seed) {}

    QByteArray junkLine();
    QByteArray junkTail();

private:
    char pick(QByteArrayView from);
    char highByte();

    QRandomGenerator m_random;
};

} // namespace bmssim
