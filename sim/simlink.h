#pragma once

// One link to the tool, whatever carries it: cuts the received bytes into lines, has
// the far side answer them, and shapes what goes out by the fault options.

#include "farsidesession.h"
#include "garbage.h"
#include "linecutter.h"
#include "replayplayer.h"
#include "trace.h"

#include <memory>
#include <optional>

namespace bmssim {

struct LinkFaults {
    int closeAfterLines = 0;     // close when this line arrives (it is not answered); 0 = never
    bool dropOneLineEnd = false; // the first 09A10005 line goes out without CR LF
    bool garbage = false;        // junk between the lines and after each write
    qint64 floodBytes = 0;       // bytes without any line end sent when the link starts
    bool silence = false;        // never send anything
};

// bms-sim --replay: a recording's received lines in place of the answers.
struct LinkReplay {
    std::shared_ptr<const RecordedReplies> replies;
    double speed = 1; // 0: at once
};

struct LinkSetup {
    SessionSetup session;
    LinkFaults faults;
    LinkReplay replay;
    int serialBaud = 0; // pty mode: bytes take the time of a line at this rate; 0 = no pacing
};

// The transport end a link writes to.
class LinkPort
{
public:
    virtual ~LinkPort() = default;
    virtual void write(QByteArrayView bytes) = 0; // one write per answer, in order
    virtual void flood(qint64 byteCount) = 0;     // queued in order with the writes
    virtual void close() = 0;                     // the link must not be used afterwards
};

class SimLink
{
public:
    SimLink(const SessionSetup &setup, BmcModel &bmc, RelayAccount &account, const LinkFaults &faults, LinkPort &port,
            const Trace &trace);

    // With a replay, the link plays it from the first bytes received on and answers
    // nothing.
    void setReplay(const LinkReplay &replay) { m_replay = replay; }
    void start();
    void receive(QByteArrayView bytes);

    bool isClosed() const { return m_closed; }

private:
    void handleLine(const QByteArray &line);
    void send(const QList<QByteArray> &lines);
    QByteArray wireBytes(const QList<QByteArray> &lines);
    bool takesLineEnd(const QByteArray &line);
    void closeAfterLine();

    FarSideSession m_session;
    LinkFaults m_faults;
    LinkPort &m_port;
    const Trace &m_trace;
    LineCutter m_cutter;
    LinkReplay m_replay;
    std::unique_ptr<ReplayPlayer> m_player;
    std::optional<GarbageMaker> m_garbage;
    int m_receivedLines = 0;
    bool m_lineEndDropped = false;
    bool m_closed = false;
};

} // namespace bmssim
