#pragma once

#include <QString>

namespace bms {

class Controls;

// The note below the link settings (`链路状态说明标签`): a recording playing in
// place of the link, or the wait for a lost link to come back, in the chosen
// language; rewritten by a language switch.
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

    void rewrite();
    QString text() const;

private:
    enum class Kind { None, Playing, Played, Stopped, Waiting };
    void show(Kind kind, int number);

    Controls &m_controls;
    Kind m_kind = Kind::None;
    int m_number = 0;
};

} // namespace bms
