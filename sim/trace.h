#pragma once

#include <QByteArrayView>

#include <cstdio>

namespace bmssim {

// Everything bms-sim prints on stdout, one flushed line at a time, so that a process
// reading the output sees each line as soon as it happens. With tracing on, every
// received line is printed as "RX: <line>" and every sent line as "TX: <line>",
// without the line end; control bytes show as \xNN.
class Trace
{
public:
    explicit Trace(bool enabled, std::FILE *out = stdout) : m_enabled(enabled), m_out(out) {}

    void received(QByteArrayView line) const;
    void sent(QByteArrayView line) const;
    void note(QByteArrayView text) const; // "bms-sim: <text>", only while tracing

    static void printLine(QByteArrayView text, std::FILE *out = stdout);
    static QByteArray printable(QByteArrayView line);

private:
    void print(QByteArrayView prefix, QByteArrayView line) const;

    bool m_enabled;
    std::FILE *m_out;
};

} // namespace bmssim
