#pragma once

#include <QObject>

// "An error is pending": raised by whatever refused an input, met a failure or lost
// the link; the status tick shows it (ERR, a beep, the error prompt) and clears it
// after a few ticks. Raising it again while pending changes nothing.
class Alert : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool isPending() const { return m_pending; }
    void raise();
    void clear() { m_pending = false; }

Q_SIGNALS:
    // The alert went from clear to pending.
    void raised();

private:
    bool m_pending = false;
};
