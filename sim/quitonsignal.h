#pragma once

#include <QObject>

namespace bmssim {

// Ends the event loop cleanly on SIGTERM and SIGINT: the signal handler only writes
// a byte into a socket pair, and the event loop picks it up like any other input.
void quitOnTerminationSignals(QObject *parent);

} // namespace bmssim
