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

}  // namespace

PtyFront::PtyFront(const LinkSetup &setup, BmcModel &bmc, RelayAccount &account, const Trace &trace)
    : setup_(setup), bmc_(bmc), account_(account), trace_(trace)
{
}

PtyFront::~PtyFront()
{
    link_.reset();
    closeDevice();
}

bool PtyFront::open(QString *error)
{
    if (!openRawPty(error))
        return false;
    readNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    writeNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    connect(readNotifier_, &QSocketNotifier::activated, this, &PtyFront::readAvailable);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &PtyFront::pump);
    link_ = std::make_unique<SimLink>(setup_.session, bmc_, account_, setup_.faults, *this, trace_);
    link_->start();
    return true;
}

bool PtyFront::openRawPty(QString *error)
{
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        *error = systemError("openpty");
        return false;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    termios settings {};
    if (::tcgetattr(slave_, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(slave_, TCSANOW, &settings);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    return true;
}

void PtyFront::write(QByteArrayView bytes)
{
    queue_.add(bytes);
    pump();
}

void PtyFront::flood(qint64 byteCount)
{
    queue_.addFlood(byteCount);
    pump();
}

void PtyFront::close()
{
    trace_.note("serial closed");
    closeDevice();
}

void PtyFront::readAvailable()
{
    char buffer[readChunkBytes];
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count > 0 && link_)
        link_->receive(QByteArrayView(buffer, count));
}

// Writes until the pty takes no more; the write notifier wakes us when it has room.
void PtyFront::pump()
{
    while (master_ >= 0 && !queue_.isEmpty()) {
        const QByteArray chunk = queue_.take(writeChunkBytes);
        const ssize_t written = ::write(master_, chunk.constData(), size_t(chunk.size()));
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            queue_.clear();
            break;
        }
        if (written < chunk.size()) {
            queue_.putBack(QByteArrayView(chunk).sliced(std::max<ssize_t>(written, 0)));
            break;
        }
    }
    if (writeNotifier_)
        writeNotifier_->setEnabled(master_ >= 0 && !queue_.isEmpty());
}

// May run inside a notifier's own signal, so the notifiers are only disabled and
// deleted later.
void PtyFront::closeDevice()
{
    for (QSocketNotifier *notifier : {readNotifier_, writeNotifier_}) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    readNotifier_ = writeNotifier_ = nullptr;
    queue_.clear();
    for (int *fd : {&master_, &slave_}) {
        if (*fd >= 0)
            ::close(std::exchange(*fd, -1));
    }
}

}  // namespace bmssim
