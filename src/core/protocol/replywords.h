#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>

namespace bms {

// One field of a type-7 line: eight hex digits as received, held in place so that a
// reply costs no allocation on its way through the dispatcher.
class HexWord
{
public:
    static constexpr qsizetype size = 8;

    HexWord() { m_digits.fill('0'); }
    // The dispatcher hands over only fields of exactly eight hex digits; anything
    // else is kept as far as it fits, the rest read as "0".
    HexWord(QByteArrayView digits);
    HexWord(const char *digits) : HexWord(QByteArrayView(digits)) {}
    HexWord(const QByteArray &digits) : HexWord(QByteArrayView(digits)) {}

    QByteArrayView view() const { return QByteArrayView(m_digits.data(), size); }
    operator QByteArrayView() const { return view(); }
    QByteArray toByteArray() const { return view().toByteArray(); }
    QByteArrayView last(qsizetype n) const { return view().last(n); }
    char operator[](qsizetype i) const { return m_digits[size_t(i)]; }

    friend bool operator==(const HexWord &word, QByteArrayView text) { return word.view() == text; }

private:
    std::array<char, size> m_digits;
};

// The three texts a decoder gets from a type-7 line: reply ID, word1 and word2.
// The dispatcher hands over only lines whose three fields are eight hex digits each.
struct ReplyWords {
    HexWord replyId;
    HexWord word1;
    HexWord word2;

    // Digits `first`..`first + count - 1` (1-based) of a word as an unsigned value.
    static quint32 digits(QByteArrayView word, int first, int count);
    quint32 w1(int first, int count) const { return digits(word1, first, count); }
    quint32 w2(int first, int count) const { return digits(word2, first, count); }
};

} // namespace bms
