#include "simlink.h"

namespace bmssim {

namespace {

constexpr quint32 garbageSeed = 0x5EED;

}  // namespace

SimLink::SimLink(const SessionSetup &setup, BmcModel &bmc, RelayAccount &account, const LinkFaults &faults,
                 LinkPort &port, const Trace &trace)
    : session_(setup, bmc, account), faults_(faults), port_(port), trace_(trace)
{
    if (faults_.garbage)
        garbage_.emplace(garbageSeed);
}

void SimLink::start()
{
    if (faults_.floodBytes > 0 && !faults_.silence)
        port_.flood(faults_.floodBytes);
}

void SimLink::receive(QByteArrayView bytes)
{
    if (closed_)
        return;
    for (const QByteArray &line : cutter_.feed(bytes)) {
        handleLine(line);
        if (closed_)
            return;
    }
}

void SimLink::handleLine(const QByteArray &line)
{
    trace_.received(line);
    ++receivedLines_;
    if (faults_.closeAfterLines > 0 && receivedLines_ >= faults_.closeAfterLines) {
        closeAfterLine();
        return;
    }
    const QList<QByteArray> answer = session_.answer(line);
    if (!answer.isEmpty() && !faults_.silence)
        send(answer);
}

void SimLink::closeAfterLine()
{
    trace_.note("closing the link after " + QByteArray::number(receivedLines_) + " lines");
    closed_ = true;
    port_.close();
}

void SimLink::send(const QList<QByteArray> &lines)
{
    for (const QByteArray &line : lines)
        trace_.sent(line);
    port_.write(wireBytes(lines));
}

QByteArray SimLink::wireBytes(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines) {
        if (garbage_)
            bytes += garbage_->junkLine();
        bytes += line;
        if (takesLineEnd(line))
            bytes += "\r\n";
    }
    if (garbage_)
        bytes += garbage_->junkTail();
    return bytes;
}

// With dropOneLineEnd, the first 09A10005 line (the last of the run-information
// frames) goes out without its CR LF, so the tool sees it merged with the next line.
bool SimLink::takesLineEnd(const QByteArray &line)
{
    if (!faults_.dropOneLineEnd || lineEndDropped_ || !isRunInformationLine(line) || !line.contains(",7,09A10005,"))
        return true;
    lineEndDropped_ = true;
    return false;
}

}  // namespace bmssim
