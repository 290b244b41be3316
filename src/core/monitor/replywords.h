#pragma once

#include <QByteArray>

namespace bms {

// The three texts a decoder gets from a type-7 line: reply ID, word1 and word2.
// The dispatcher hands over only lines whose three fields are eight hex digits each.
struct ReplyWords {
    QByteArray replyId;
    QByteArray word1;
    QByteArray word2;

    // Digits `first`..`first + count - 1` (1-based) of a word as an unsigned value.
    static quint32 digits(const QByteArray &word, int first, int count);
    quint32 w1(int first, int count) const { return digits(word1, first, count); }
    quint32 w2(int first, int count) const { return digits(word2, first, count); }
};

} // namespace bms
