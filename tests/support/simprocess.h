#pragma once

#include <QByteArrayList>
#include <QProcess>
#include <QStringList>

// bms-sim's serial mode opens a pseudo-terminal, which only POSIX systems have; a test
// of the serial path skips there (under Wine the Windows build serves TCP only).
#ifdef Q_OS_UNIX
#define BMS_SKIP_UNLESS_PTY(serial) static_cast<void>(serial)
#else
#define BMS_SKIP_UNLESS_PTY(serial)                                                                                    \
    if (serial)                                                                                                        \
    QSKIP("bms-sim's serial mode needs a pseudo-terminal")
#endif

namespace bms {

// bms-sim in a child process: started with options, its address read from its
// first line, its traced traffic ("RX: ..." / "TX: ...") collected from stdout.
class SimProcess
{
public:
    SimProcess() = default;
    ~SimProcess();

    // Starts bms-sim with `--trace` and the given options; false if it did not
    // announce itself within a generous bound.
    bool start(const QStringList &options);
    void stop();

    quint16 port() const { return m_port; }
    QString ptyPath() const { return m_ptyPath; }

    // Lines the simulator received, without CR LF, in order.
    QByteArrayList received();
    // Lines the simulator sent, without CR LF, in order.
    QByteArrayList sent();
    // Waits (processing events) until a received line equals `line`.
    bool waitForReceived(const QByteArray &line, int timeoutMs = 10000);
    bool waitForReceivedCount(int count, int timeoutMs = 10000);

    QProcess &process() { return m_process; }

private:
    void collect();

    QProcess m_process;
    QByteArray m_pending;
    QByteArrayList m_received;
    QByteArrayList m_sent;
    quint16 m_port = 0;
    QString m_ptyPath;
};

} // namespace bms
