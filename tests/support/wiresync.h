#pragma once

#include <QByteArrayList>

namespace bms {

class SimProcess;
class ToolFixture;

// Tells which lines bms-sim received between two points of a test without waiting on
// time: the tool sends a marker request of its own ("1FFFFFFF", numbered in its first
// word) and the test waits until the simulator has it; everything the tool sent
// before has then arrived too.
class WireSync
{
public:
    // Sends a marker and returns the count of lines received, marker included;
    // -1 if bms-sim did not get it.
    int mark(ToolFixture &fixture, SimProcess &sim);
    // The lines received after `count` (a mark()) up to a new marker, without it.
    QByteArrayList linesSince(ToolFixture &fixture, SimProcess &sim, int count);

    // bms-sim answers in order: once the answer to a later read shows, every answer
    // before it has been handled.
    static bool allAnswersHandled(ToolFixture &fixture);

private:
    int m_markers = 0;
};

} // namespace bms
