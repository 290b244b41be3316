#pragma once

#include <QString>
#include <QtGlobal>

namespace bms {

class Controls;

// The note below the link settings (`链路状态说明标签`): a recording playing in
// place of the link, the wait for a lost link to come back, or, while no values come
// (the link closed, or silent for 5 s), when the values shown were last read; in the
// chosen language, rewritten by a language switch.
class LinkNote
{
public:
    explicit LinkNote(Controls &controls) : m_controls(controls) {}

    void clear();
    void playing();
    // The recording played to its end, or stopped at its bad entry `badLine`.
    void played(int badLine);
    // Waiting for the lost link; `tryNumber` is the try that comes next.
    void waiting(int tryNumber);
    // The values on the page are those last read at `at` (local time, ms since the
    // epoch); said only where no other note stands.
    void lastRead(qint64 at);
    // Values come again: the last-read note goes (any other stays).
    void clearLastRead();

    void rewrite();
    QString text() const;

private:
    enum class Kind { None, Playing, Played, Stopped, Waiting, LastRead };
    void show(Kind kind, int number);

    Controls &m_controls;
    Kind m_kind = Kind::None;
    int m_number = 0;
    qint64 m_lastReadAt = 0;
};

} // namespace bms
