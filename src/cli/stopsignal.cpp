#include "cli/stopsignal.h"

#include <QObject>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace bms::cli {

#ifdef Q_OS_UNIX
namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t signalCount = 0;

void onSignal(int number)
{
    signalCount = signalCount + 1;
    if (signalCount > 1)
        ::_exit(130);
    const char byte = number == SIGINT ? 1 : 0;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

void onStopSignal(QObject *parent, std::function<void(int exitCode)> stop)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [notifier, stop = std::move(stop)] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        stop(byte == 1 ? 130 : 0);
    });
    struct sigaction action {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
#else
void onStopSignal(QObject *, std::function<void(int)>)
{
    // Elsewhere the default handling ends the program; the broker then publishes the
    // last will.
}
#endif

} // namespace bms::cli
