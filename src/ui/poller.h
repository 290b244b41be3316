#pragma once

namespace bms {

class BicNavigation;
struct RelaySession;
class Controls;
class LineSender;

// `通信控制定时器`, the timer that keeps the link alive: the relay hello until "S2",
// the BIC count question until it is answered, then the type-5 poll or the cell
// read request, at the period the poll schedule gives.
class Poller
{
public:
    Poller(Controls &controls, const RelaySession &relay, const BicNavigation &bics, LineSender &sender)
        : m_controls(controls), m_relay(relay), m_bics(bics), m_sender(sender)
    {
    }

    void pollTick();
    // While held the ticks go on but send nothing: a parameter job has the line, and
    // at 9600 baud the poll's answers would take a third of it.
    void setHeld(bool held) { m_held = held; }

    // Cells are read while their box is ticked and the run-monitoring page is in front.
    bool isCellReadingActive() const;

private:
    Controls &m_controls;
    const RelaySession &m_relay;
    const BicNavigation &m_bics;
    LineSender &m_sender;
    bool m_held = false;
};

} // namespace bms
