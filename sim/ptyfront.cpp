/*
 * Carries bytes between a pseudo-terminal and a SimLink. Input read from the master end goes to
 * the link, and what the link sends comes back through write() into m_queue, which pump() drains
 * as the pty takes it. When a baud rate is set, both directions first wait in m_paced until
 * releaseDue lets them go. Traffic needs a successful open(), and closeDevice ends it by dropping
 * whatever is still queued.
 */
#include "ptyfront.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace bmssim {

namespace {

constexpr int readChunkBytes = 4096;
constexpr qsizetype writeChunkBytes = 4096;

QString systemError(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

constexpr qint64 bitsPerByte = 11; // start bit, 8 data bits, 2 stop bits

// m_byteNs is the wire time of one byte: 110000 baud gives 11 * 1000000000 / 110000 = 100000 ns.
PtyFront::PtyFront(const LinkSetup &setup, BmcModel &bmc, RelayAccount &account, const Trace &trace)
    : m_setup(setup), m_bmc(bmc), m_account(account), m_trace(trace),
      m_byteNs(setup.serialBaud > 0 ? bitsPerByte * 1000000000 / setup.serialBaud : 0)
{
    m_clock.start();
    m_paceTimer.setSingleShot(true);
    m_paceTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_paceTimer, &QTimer::timeout, this, &PtyFront::releaseDue);
}

PtyFront::~PtyFront()
{
    m_link.reset();
    closeDevice();
}

bool PtyFront::open(QString *error)
{
    if (!openRawPty(error))
        return false;
    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PtyFront::readAvailable);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PtyFront::pump);
    // The link starts last, so that anything it sends at once finds the descriptor and both
    // notifiers ready.
    m_link = std::make_unique<SimLink>(m_setup.session, m_bmc, m_account, m_setup.faults, *this, m_trace);
    m_link->setReplay(m_setup.replay);
    m_link->start();
    return true;
}

bool PtyFront::openRawPty(QString *error)
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        *error = systemError("openpty");
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    // Without raw mode the terminal layer would echo input and translate line ends, which would
    // alter the bytes.
    termios settings{};
    if (::tcgetattr(m_slave, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(m_slave, TCSANOW, &settings);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    return true;
}

void PtyFront::write(QByteArrayView bytes)
{
    if (m_byteNs > 0) {
        pace(false, bytes);
        return;
    }
    m_queue.add(bytes);
    pump();
}

void PtyFront::pace(bool towardsBmc, QByteArrayView bytes)
{
    // A write begins only when the line is free: at 100000 ns a byte, two 10-byte writes made
    // together at 0 fall due at 1 ms and 2 ms. Due times therefore never decrease, and the front
    // of m_paced is the next one.
    const qint64 start = std::max(m_clock.nsecsElapsed(), m_lineFreeNs);
    m_lineFreeNs = start + m_byteNs * bytes.size();
    m_paced.push_back({m_lineFreeNs, towardsBmc, bytes.toByteArray()});
    if (!m_paceTimer.isActive())
        m_paceTimer.start(
            int(std::max<qint64>(0, (m_paced.front().dueNs - m_clock.nsecsElapsed() + 999999) / 1000000)));
}

// Releases what is due in line order; the next due item sets the timer again.
void PtyFront::releaseDue()
{
    while (!m_paced.empty() && m_paced.front().dueNs <= m_clock.nsecsElapsed()) {
        // Moved out first, so the item stays valid if the receiver calls back and changes m_paced.
        Paced item = std::move(m_paced.front());
        m_paced.pop_front();
        if (item.towardsBmc) {
            if (m_link)
                m_link->receive(item.bytes);
        } else {
            m_queue.add(item.bytes);
            pump();
        }
    }
    if (!m_paced.empty()) {
        // Rounded up to whole milliseconds, as a wait cut short would fire before the item is due.
        const qint64 waitNs = m_paced.front().dueNs - m_clock.nsecsElapsed();
        m_paceTimer.start(int(std::max<qint64>(0, (waitNs + 999999) / 1000000)));
    }
}

void PtyFront::flood(qint64 byteCount)
{
    m_queue.addFlood(byteCount);
    pump();
}

void PtyFront::close()
{
    m_trace.note("serial closed");
    closeDevice();
}

void PtyFront::readAvailable()
{
    char buffer[readChunkBytes];
    const ssize_t count = ::read(m_master, buffer, sizeof buffer);
    if (count > 0 && m_byteNs > 0)
        pace(true, QByteArrayView(buffer, count));
    else if (count > 0 && m_link)
        m_link->receive(QByteArrayView(buffer, count));
}

// Writes until the pty takes no more; the write notifier wakes us when it has room.
void PtyFront::pump()
{
    while (m_master >= 0 && !m_queue.isEmpty()) {
        const QByteArray chunk = m_queue.take(writeChunkBytes);
        const ssize_t written = ::write(m_master, chunk.constData(), size_t(chunk.size()));
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            m_queue.clear();
            break;
        }
        if (written < chunk.size()) {
            // On EAGAIN or EINTR written is -1 and the whole chunk goes back; after a partial
            // write only the unsent tail does.
            m_queue.putBack(QByteArrayView(chunk).sliced(std::max<ssize_t>(written, 0)));
            break;
        }
    }
    // Enabled only while bytes wait, since a writable pty would otherwise fire the notifier
    // continually.
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(m_master >= 0 && !m_queue.isEmpty());
}

// May run inside a notifier's own signal, so the notifiers are only disabled and
// deleted later.
void PtyFront::closeDevice()
{
    for (QSocketNotifier *notifier : {m_readNotifier, m_writeNotifier}) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    m_readNotifier = m_writeNotifier = nullptr;
    m_queue.clear();
    m_paced.clear();
    m_paceTimer.stop();
    // Each descriptor becomes -1 as it is closed, so close() followed by the destructor closes it
    // once.
    for (int *fd : {&m_master, &m_slave}) {
        if (*fd >= 0)
            ::close(std::exchange(*fd, -1));
    }
}

} // namespace bmssim
