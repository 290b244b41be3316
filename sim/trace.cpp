/*
 * Puts a prefix before received lines, sent lines and notes and writes them through one flushed
 * path while tracing is on; printLine itself does not look at that switch.
 */
#include "trace.h"

#include <QByteArray>

namespace bmssim {

void Trace::received(QByteArrayView line) const
{
    print("RX: ", line);
}
void Trace::sent(QByteArrayView line) const
{
    print("TX: ", line);
}
void Trace::note(QByteArrayView text) const
{
    print("bms-sim: ", text);
}

void Trace::printLine(QByteArrayView text, std::FILE *out)
{
    std::fwrite(text.data(), 1, size_t(text.size()), out);
    std::fputc('\n', out);
    std::fflush(out);
}

QByteArray Trace::printable(QByteArrayView line)
{
    QByteArray shown;
    shown.reserve(line.size());
    for (const char c : line) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and get escaped; a
        // tab becomes \x09.
        const auto byte = quint8(c);
        if (byte < 0x20 || byte == 0x7F)
            shown += "\\x" + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        else
            shown += c;
    }
    return shown;
}

void Trace::print(QByteArrayView prefix, QByteArrayView line) const
{
    if (m_enabled)
        printLine(prefix.toByteArray() + printable(line), m_out);
}

} // namespace bmssim
