#include "simlink.h"

namespace bmssim {

namespace {

constexpr quint32 garbageSeed = 0x5EED;

} // namespace

SimLink::SimLink(const SessionSetup &setup, BmcModel &bmc, RelayAccount &account, const LinkFaults &faults,
                 LinkPort &port, const Trace &trace)
    : m_session(setup, bmc, account), m_faults(faults), m_port(port), m_trace(trace)
{
    if (m_faults.garbage)
        m_garbage.emplace(garbageSeed);
}

void SimLink::start()
{
    if (m_replay.replies) {
        m_player = std::make_unique<ReplayPlayer>(m_replay.replies, m_replay.speed, [this](const QByteArray &wire) {
            m_trace.sent(QByteArrayView(wire).chopped(2));
            m_port.write(wire);
        });
        return;
    }
    if (m_faults.floodBytes > 0 && !m_faults.silence)
        m_port.flood(m_faults.floodBytes);
}

void SimLink::receive(QByteArrayView bytes)
{
    if (m_closed)
        return;
    // A replay starts with the tool's first bytes: a pseudo-terminal exists before the
    // tool opens it, and a recording starts with the tool's own first line.
    if (m_player && !m_player->isStarted())
        m_player->start();
    for (const QByteArray &line : m_cutter.feed(bytes)) {
        handleLine(line);
        if (m_closed)
            return;
    }
}

void SimLink::handleLine(const QByteArray &line)
{
    m_trace.received(line);
    if (m_player)
        return;
    ++m_receivedLines;
    if (m_faults.closeAfterLines > 0 && m_receivedLines >= m_faults.closeAfterLines) {
        closeAfterLine();
        return;
    }
    const QList<QByteArray> answer = m_session.answer(line);
    if (!answer.isEmpty() && !m_faults.silence)
        send(answer);
}

void SimLink::closeAfterLine()
{
    m_trace.note("closing the link after " + QByteArray::number(m_receivedLines) + " lines");
    m_closed = true;
    m_port.close();
}

void SimLink::send(const QList<QByteArray> &lines)
{
    for (const QByteArray &line : lines)
        m_trace.sent(line);
    m_port.write(wireBytes(lines));
}

QByteArray SimLink::wireBytes(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines) {
        if (m_garbage)
            bytes += m_garbage->junkLine();
        bytes += line;
        if (takesLineEnd(line))
            bytes += "\r\n";
    }
    if (m_garbage)
        bytes += m_garbage->junkTail();
    return bytes;
}

// With dropOneLineEnd, the first 09A10005 line (the last of the run-information
// frames) goes out without its CR LF, so the tool sees it merged with the next line.
bool SimLink::takesLineEnd(const QByteArray &line)
{
    if (!m_faults.dropOneLineEnd || m_lineEndDropped || !isRunInformationLine(line) || !line.contains(",7,09A10005,"))
        return true;
    m_lineEndDropped = true;
    return false;
}

} // namespace bmssim
