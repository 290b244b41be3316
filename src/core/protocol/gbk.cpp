// GBK, the code page of the gateway's texts and of the settings file. Qt converts it
// through ICU, which Qt on Windows does not use; there the same table is Windows' code
// page 936. Both give the same bytes for a text and the same text for bytes, invalid
// bytes included, so that a settings file or a password does not depend on the system.

#include "core/protocol/gatewaylines.h"

#include <algorithm>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <QStringDecoder>
#include <QStringEncoder>
#endif

namespace bms {

namespace gateway {

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

#ifdef Q_OS_WIN

constexpr UINT gbkCodePage = 936;

// One call for the whole text; `usedDefault` tells that some character had no GBK bytes.
QByteArray encodeRun(QStringView text, bool *usedDefault)
{
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int length = int(text.size());
    BOOL defaulted = FALSE;
    const int size = WideCharToMultiByte(gbkCodePage, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, "?", &defaulted);
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(gbkCodePage, WC_NO_BEST_FIT_CHARS, wide, length, bytes.data(), size, "?", &defaulted);
    *usedDefault = defaulted;
    return bytes;
}

QChar decodeUnit(QByteArrayView unit)
{
    wchar_t wide[2] = {};
    const int n = MultiByteToWideChar(gbkCodePage, MB_ERR_INVALID_CHARS, unit.data(), int(unit.size()), wide, 2);
    return n == 1 ? QChar(char16_t(wide[0])) : QChar::ReplacementCharacter;
}

#endif

} // namespace

QByteArray gbkBytes(const QString &text, bool *ok)
{
    // The settings written at every Start are addresses and numbers, which GBK leaves
    // as they are; this spares loading the converter's tables until a text needs them.
    if (isAscii(text)) {
        if (ok)
            *ok = true;
        return text.toLatin1();
    }
#ifdef Q_OS_WIN
    bool usedDefault = false;
    QByteArray bytes = encodeRun(text, &usedDefault);
    if (usedDefault) {
        // A character outside GBK becomes one "?" per code point, as in ICU's converter,
        // where Windows would give a surrogate pair two.
        bytes.clear();
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                                                 : 1;
            bool unitDefaulted = false;
            const QByteArray unit = encodeRun(QStringView(text).mid(i, n), &unitDefaulted);
            bytes += unitDefaulted ? QByteArray("?") : unit;
            i += n;
        }
    }
    if (ok)
        *ok = !usedDefault;
    return bytes;
#else
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    if (!encoder.isValid()) {
        if (ok)
            *ok = false;
        return text.toLatin1();
    }
    QByteArray bytes = encoder.encode(text);
    if (ok)
        *ok = !encoder.hasError();
    return bytes;
#endif
}

QString fromGbk(QByteArrayView bytes)
{
    // Nearly every received line is plain ASCII, which GBK leaves as it is; this
    // spares the converter on the receive path.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
#ifdef Q_OS_WIN
    // GBK's structure as ICU reads it: a lead byte 81..FE takes a trail byte 40..7E or
    // 80..FE (every such pair has a character); before any other byte it stands for
    // U+FFFD and that byte is read on its own; a lead byte at the end is dropped.
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            text += QChar(char16_t(byte));
            ++i;
        } else if (byte == 0x80) {
            text += decodeUnit(bytes.sliced(i, 1));
            ++i;
        } else if (byte == 0xFF) {
            // Code page 936 gives FF for U+F8F5 but some of its tables (Wine's) do not
            // read it back.
            text += QChar(char16_t(0xF8F5));
            ++i;
        } else if (i + 1 == bytes.size()) {
            break;
        } else {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            if (trail < 0x40 || trail == 0x7F || trail == 0xFF) {
                text += QChar::ReplacementCharacter;
                ++i;
            } else {
                text += decodeUnit(bytes.sliced(i, 2));
                i += 2;
            }
        }
    }
    return text;
#else
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
#endif
}

} // namespace gateway

} // namespace bms
