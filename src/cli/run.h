#pragma once

#include "cli/clilink.h"
#include "core/link/recording.h"

#include <QStringList>
#include <QTextStream>

#include <functional>

namespace bms::cli {

// The exit codes of bms-cli (the README lists them).
enum ExitCode {
    exitOk = 0,
    exitDiffers = 1,   // a value differs, was refused or was not written back
    exitUsage = 2,     // the command line is wrong
    exitLink = 3,      // the link could not be opened, the login failed, the link ended
    exitNoAnswer = 4,  // the BMC did not answer every parameter, or nothing during a monitor run
    exitFileError = 5, // the file could not be read or written, or was refused as a whole
    // 130: interrupted (Ctrl-C), as the shell reports a program ended by SIGINT.
};

// What bms-cli prints on standard error for a wrong command line (with exitUsage): why,
// and where the help is — `bms-cli <helpCommand> --help`, or `bms-cli --help` without one.
QString usageProblemText(const QString &why, const QString &helpCommand = QString());

// What a subcommand gets: its operands and options, the open link, the streams, and
// the way to end the program with an exit code.
struct Run {
    QStringList operands;
    QStringList flags;              // options without a value, as given ("--yes")
    QHash<QString, QString> values; // options with a value
    CliLink &link;
    QTextStream &out;
    QTextStream &err;
    std::function<QString()> readLine; // a line from standard input
    std::function<void(int code)> finish;

    bool has(const QString &flag) const { return flags.contains(flag); }
};

// One subcommand: the words that name it, what follows them, its options, its help
// and the routine that runs it once the link is ready. A new subcommand is one row.
struct Subcommand {
    const char *words;    // "params read"
    const char *synopsis; // "params read --out FILE": options outside brackets are required
    const char *operands; // "FILE", or ""
    int operandCount;
    const char *flags;        // options without a value, separated by '|'
    const char *valueOptions; // options with a value, separated by '|'
    const char *summary;
    const char *help;
    void (*run)(Run &run);
    bool needsLink = true; // false: it works on files alone and takes no link options
    // Runs before the link opens (a recording that is to hold the hello and the login
    // starts here); an exit code ends the run before the link opens, -1 goes on.
    int (*prepare)(Run &run) = nullptr;
    // What is wrong with the values of its options ("--seconds 0"), found with the rest
    // of the command line before anything runs; empty when nothing is.
    QString (*checkValues)(const QHash<QString, QString> &values) = nullptr;
    // It draws (the commissioning record's PDF), which takes a Gui application.
    bool draws = false;
};

// Why a file cannot be created at `path` because of its folder (one that does not
// exist is not made), or empty.
QString folderProblem(const QString &path);

// The link settings of a recording's header, as the tool writes them (never the
// password).
recording::Header recordingSettings(const CliLink &link);

} // namespace bms::cli
