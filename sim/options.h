#pragma once

// The command line of bms-sim.

#include "bmcmodel.h"
#include "simlink.h"

#include <QStringList>

namespace bmssim {

struct SimOptions {
    LinkMode mode = LinkMode::Relay;
    quint16 port = 0; // 0: any free port
    quint32 bmcNumber = 100000000;
    BmcSetup bmc;
    QByteArray password = "0"; // GBK bytes
    bool trace = false;
    bool rejectEveryLogin = false;
    LinkFaults faults;
    QString replayPath; // --replay: a tool's recording played instead of answers
    double replaySpeed = 1;
    LinkReplay replay; // the recording read from replayPath, by main()
    int serialBaud = 0;
};

struct ParsedOptions {
    SimOptions options;
    bool helpRequested = false;
    QString error; // empty when the command line is fine
};

// `arguments` includes the program name first, as QCoreApplication::arguments().
ParsedOptions parseOptions(const QStringList &arguments);
QByteArray helpText();

LinkSetup linkSetupFor(const SimOptions &options);

} // namespace bmssim
