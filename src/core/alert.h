#pragma once

namespace bms {

// "An error is pending": raised by whatever refused an input, met a failure or lost
// the link; the status tick shows it (ERR, a beep, the error prompt) and clears it
// after a few ticks. Raising it again while it is pending changes nothing.
class Alert
{
public:
    bool isPending() const { return m_pending; }
    void raise() { m_pending = true; }
    void clear() { m_pending = false; }

private:
    bool m_pending = false;
};

} // namespace bms
