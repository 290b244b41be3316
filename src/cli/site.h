#pragma once

#include "cli/commandline.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace bms::cli {

// What "bms-cli site" was asked on its command line.
struct SiteCommandLine {
    CommandLine::Outcome outcome = CommandLine::Outcome::Run;
    QString text; // the help or version, or why the line is refused

    QString file;
    QStringList flags;              // the feed's options without a value
    QHash<QString, QString> values; // the feed's options with a value, and the site's
    int seconds = 0;                // 0: until stopped
    QString siteName;
};

// `arguments` as QCoreApplication::arguments() gives them: the program, "site", and
// what follows.
SiteCommandLine readSiteCommandLine(const QStringList &arguments);

// "bms-cli site FILE [options]": every pack the file lists, each on a link session of
// its own, all published through one broker connection. Nothing when the command line
// is not a site's; otherwise the exit code.
std::optional<int> runSiteIfAsked(const QStringList &arguments);

// The line of the main help.
inline constexpr char siteSynopsis[] = "site FILE [--mqtt URL ...] [--site-name NAME] [--seconds S]";

} // namespace bms::cli
