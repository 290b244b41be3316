#pragma once

#include "core/language.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace bms {

// What bms-tool was asked on its command line. Read before the window system is
// touched, so that --help and --version work where there is no display.
struct CommandLine {
    enum class Outcome {
        Run,      // start the tool with the options below
        ShowText, // print `text` on standard output and end with 0 (--help, --version)
        Refuse,   // print `text` on standard error and end with 2
    };
    Outcome outcome = Outcome::Run;
    QString text;

    // The tool config to read instead of the default one (BMS_TOOL_CONFIG or the
    // per-user config folder); empty for the default.
    QString configPath;
    // The language of this run, over the one in the settings file; unset keeps it.
    std::optional<Language> language;
    // The layout's scale in percent for this run, over the tool config's ui/scale.
    std::optional<int> scale;
    // A recording to play in place of the link, and how many times faster than
    // recorded (0: without waiting, --speed max).
    QString replayPath;
    double replaySpeed = 1;
};

// `arguments` as QCoreApplication::arguments() gives them, the program first. The
// window system's own options (-platform NAME and the like) are let through for
// QApplication.
CommandLine readCommandLine(const QStringList &arguments);

} // namespace bms
