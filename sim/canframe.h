#pragma once

#include <QByteArray>

namespace bmssim {

// One CAN frame as the gateway carries it: the identifier and the two data words,
// each as eight upper-case hex digits (word 1 = data bytes 1-4, word 2 = bytes 5-8).
struct CanFrame {
    QByteArray id;
    QByteArray word1;
    QByteArray word2;

    friend bool operator==(const CanFrame &, const CanFrame &) = default;
};

} // namespace bmssim
