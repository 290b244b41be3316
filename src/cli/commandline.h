#pragma once

#include "cli/clilink.h"
#include "cli/run.h"

#include <QHash>
#include <QStringList>

namespace bms::cli {

// What bms-cli was asked on its command line (all but "site", which has its own),
// read before an application object or a link exists.
struct CommandLine {
    enum class Outcome {
        Run,      // run `command` with what follows
        ShowText, // print `text` on standard output and end with 0 (--help, --version)
        Refuse,   // print `text` on standard error and end with the usage code
    };
    Outcome outcome = Outcome::Run;
    QString text;

    const Subcommand *command = nullptr;
    QStringList operands;
    QStringList flags;              // "--yes"
    QHash<QString, QString> values; // "--out" -> "pack.json"
    LinkOptions link;               // all but the password, read after the command line
    bool passwordFromStdin = false;
};

// `arguments` as QCoreApplication::arguments() gives them, the program first.
CommandLine readCommandLine(const QStringList &arguments);

} // namespace bms::cli
