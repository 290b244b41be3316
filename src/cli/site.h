#pragma once

#include <QStringList>

#include <optional>

namespace bms::cli {

// "bms-cli site FILE [options]": every pack the file lists, each on a link session of
// its own, all published through one broker connection. Nothing when the command line
// is not a site's; otherwise the exit code.
std::optional<int> runSiteIfAsked(const QStringList &arguments);

// The line of the main help.
inline constexpr char siteSynopsis[] = "site FILE [--mqtt URL ...] [--site-name NAME] [--seconds S]";

} // namespace bms::cli
