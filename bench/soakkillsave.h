#pragma once

#include <QString>

namespace bms::soak {

// The child of the kill round: a tool saving two settings files' worth of contents in
// turn to `path` until it is killed. Says "saving" on stdout once it has begun.
int saveLoop(const QString &path);

// Starts `program --save-loop FILE` `kills` times and kills it at a random moment in
// its saving; after each kill the settings file must hold one of the two contents,
// whole. Returns the failures' descriptions (empty when none).
QStringList killMidSave(const QString &program, int kills);

} // namespace bms::soak
