#include "simrecording.h"

#include "core/monitor/replyrouting.h"
#include "core/protocol/gatewaylines.h"
#include "support/simprocess.h"

#include <QByteArrayList>
#include <QTcpSocket>

namespace bms {

namespace {

constexpr int connectTimeoutMs = 5000;
constexpr int firstAnswerMs = 5000;
// A request bms-sim does not know gets no answer, so the recording ends when the
// link has been quiet this long.
constexpr int quietMs = 300;

QByteArray requestLine(const QByteArray &requestId)
{
    return gateway::canRequestLine("05F5E100", requestId, "FFFFFFFF", "FFFFFFFF");
}

// The read request of every routing row with a fixed reply ID outside the run
// information (the BIC count, firmware version, extreme positions, parameters and
// records): the reply ID minus 00010001. Rows that share their leading display with
// the row before are the save replies of the same family and are left out, so
// nothing is written.
QByteArrayList readRequests()
{
    QByteArrayList requests;
    const char *previousDisplay = "";
    for (const RouteRow &row : routingTable()) {
        const bool sameFamily = qstrcmp(row.leadingDisplay, previousDisplay) == 0;
        previousDisplay = row.leadingDisplay;
        if (row.test != RouteTest::Exact || row.runInfoFrame > 0 || sameFamily)
            continue;
        const quint64 replyId = gateway::parseHex(row.id);
        requests << QByteArray::number(replyId - 0x00010001u, 16).toUpper().rightJustified(8, '0');
    }
    return requests;
}

QByteArrayList plannedRequests(const SimRecordingPlan &plan)
{
    QByteArrayList lines;
    if (plan.fixedReads) {
        for (const QByteArray &id : readRequests())
            lines << requestLine(id);
    }
    if (plan.watchedBic > 0)
        lines << requestLine("09A00100");
    for (int round = 0; round < plan.rounds; ++round) {
        lines << QByteArray("T,05F5E100,5,\r\n");
        if (plan.watchedBic > 0) {
            lines << requestLine("09A010" + gateway::hexByte(plan.watchedBic));
            continue;
        }
        for (int bic = 1; bic <= plan.bics; ++bic)
            lines << requestLine("09A010" + gateway::hexByte(bic));
    }
    return lines;
}

QByteArray readUntilQuiet(QTcpSocket &socket)
{
    QByteArray bytes;
    int wait = firstAnswerMs;
    while (socket.waitForReadyRead(wait)) {
        bytes += socket.readAll();
        wait = quietMs;
    }
    return bytes;
}

} // namespace

QByteArray recordSimReplies(const SimRecordingPlan &plan, QString *error)
{
    SimProcess sim;
    QStringList options{QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--bics"),
                        QString::number(plan.bics)};
    if (plan.lively)
        options << QStringLiteral("--profile") << QStringLiteral("lively");
    options << plan.simOptions;
    if (!sim.start(options)) {
        *error = QStringLiteral("bms-sim did not start");
        return {};
    }

    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), sim.port());
    if (!socket.waitForConnected(connectTimeoutMs)) {
        *error = QStringLiteral("no connection to bms-sim: %1").arg(socket.errorString());
        return {};
    }

    // bms-sim answers the requests in order, each in one write.
    socket.write(plannedRequests(plan).join());
    socket.waitForBytesWritten(connectTimeoutMs);
    const QByteArray recorded = readUntilQuiet(socket);
    if (recorded.isEmpty())
        *error = QStringLiteral("bms-sim sent nothing");
    return recorded;
}

} // namespace bms
