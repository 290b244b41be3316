#pragma once

namespace bms {

class Controls;
class LinkSession;

// What the poll schedule of the link session asks of the window: whether cells are
// read, which is while their box is ticked and the run-monitoring page is in front.
class Poller
{
public:
    Poller(Controls &controls, LinkSession &session);

    // One tick of `通信控制定时器` now.
    void pollTick();
    // While held the ticks go on but send nothing: a parameter job has the line, and
    // at 9600 baud the poll's answers would take a third of it.
    void setHeld(const void *holder, bool held);

    bool isCellReadingActive() const;

private:
    Controls &m_controls;
    LinkSession &m_session;
};

} // namespace bms
