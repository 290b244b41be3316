/*
 * Runs the simulator as a child process and reads its stdout in two stages. start() consumes lines
 * until one announces a TCP port or a serial path; after that collect() sorts the traced lines
 * into received and sent, and the accessors and waits call it before they look.
 */
#include "support/simprocess.h"

#include <QDeadlineTimer>
#include <QTest>

namespace bms {

SimProcess::~SimProcess()
{
    stop();
}

bool SimProcess::start(const QStringList &options)
{
#ifdef BMS_SIM_PATH
    // The path is set at build time; without it start() fails at once.
    m_process.setProgram(QStringLiteral(BMS_SIM_PATH));
#else
    return false;
#endif
    m_process.setArguments(QStringList{QStringLiteral("--trace")} + options);
    // Keeps the error output out of stdout, where it could break up the traced lines.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return false;

    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(200))
            continue;
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            const QByteArray tcp = "bms-sim: listening on 127.0.0.1:";
            const QByteArray serial = "bms-sim: serial on ";
            if (line.startsWith(tcp)) {
                m_port = static_cast<quint16>(line.mid(tcp.size()).toUInt());
                return m_port != 0;
            }
            if (line.startsWith(serial)) {
                m_ptyPath = QString::fromLocal8Bit(line.mid(serial.size()));
                return !m_ptyPath.isEmpty();
            }
        }
        if (m_process.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

void SimProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
#ifdef Q_OS_WIN
    // A console program gets no close message on Windows, so terminate() would only
    // wait out its bound; bms-sim keeps nothing that an end by kill() loses.
    m_process.kill();
    m_process.waitForFinished(5000);
#else
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
#endif
}

// "RX: abc" with a CR at its end becomes "abc" in m_received. Lines with neither prefix are
// ignored, and a line without its newline yet stays in m_pending.
void SimProcess::collect()
{
    m_pending += m_process.readAllStandardOutput();
    qsizetype nl;
    while ((nl = m_pending.indexOf('\n')) >= 0) {
        QByteArray line = m_pending.left(nl);
        m_pending.remove(0, nl + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("RX: "))
            m_received << line.mid(4);
        else if (line.startsWith("TX: "))
            m_sent << line.mid(4);
    }
}

QByteArrayList SimProcess::received()
{
    collect();
    return m_received;
}

QByteArrayList SimProcess::sent()
{
    collect();
    return m_sent;
}

bool SimProcess::waitForReceived(const QByteArray &line, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (received().contains(line))
            return true;
        QTest::qWait(20);
    }
    // One more look after the bound, for a line that came during the last wait.
    return received().contains(line);
}

// Counts all lines received so far, not those since the call: to wait for two more after five, ask
// for 7.
bool SimProcess::waitForReceivedCount(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (received().size() >= count)
            return true;
        QTest::qWait(20);
    }
    return received().size() >= count;
}

} // namespace bms
