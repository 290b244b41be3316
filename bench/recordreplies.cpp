// bms-record-replies [bms-sim options]: writes the replies recorded from bms-sim
// (simrecording.h, deterministic values, two polls) to stdout, as they arrived.
// The fuzzers' seed corpus (fuzz/corpus/) is cut from this.
#include "simrecording.h"

#include <QCoreApplication>

#include <cstdio>

using namespace bms;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString error;
    SimRecordingPlan plan;
    plan.rounds = 2;
    plan.lively = false;
    plan.simOptions = QCoreApplication::arguments().mid(1);
    const QByteArray replies = recordSimReplies(plan, &error);
    if (replies.isEmpty()) {
        std::fprintf(stderr, "bms-record-replies: %s\n", qPrintable(error));
        return 1;
    }
    std::fwrite(replies.constData(), 1, size_t(replies.size()), stdout);
    return 0;
}
