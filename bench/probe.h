#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace bms {

// The measuring side of the two programs the process benchmarks start: the tool
// (bms-bench-probe) and its main window alone (bms-bench-samewidgets). Both
// show their window and then run one of two modes, given on the command line:
//
//   startup       prints "shown <ns>" (CLOCK_MONOTONIC, comparable across
//                 processes) once the window has been painted, then exits;
//   idle SECONDS  lets the window (and the link, for the tool) settle, then prints
//                 "cpu_us <n> wakeups <n> rss_kb <n> lines <n> samples <n>": the CPU
//                 time used over SECONDS, the times the program was woken from sleep
//                 meanwhile, the resident size at the start of that stretch, and the
//                 lines the tool received and the trend sample sets it took meanwhile.
//
// Everything happens in the program's own event loop, from timers.
namespace probe {

struct Hooks {
    // Called once the window is shown, before the idle stretch; opens the link.
    std::function<void()> settle;
    // Lines received so far.
    std::function<quint64()> receivedLines;
    // Trend sample sets taken so far.
    std::function<quint64()> trendSamples;
};

// Arms the mode given in `arguments` (the program's arguments without its name);
// false, with a message on stderr, for a bad command line.
bool arm(QWidget &window, const QStringList &arguments, const Hooks &hooks);

qint64 monotonicNanoseconds();

} // namespace probe

} // namespace bms
