#pragma once

#include "core/language.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace bms {

class Controls;

// The settings file "bms_user.txt" in the run directory: eight comma-terminated
// fields in GBK, without a line end. Field 3 (the remote-access password) is always
// written empty; the password is kept in the credential store.
namespace usersettings {

inline constexpr char fileName[] = "bms_user.txt";
inline constexpr char factoryMarkerFileName[] = "BMS_Factory.txt";

// The folder next to the program when it is writable (a portable install), else the
// per-user data folder.
QString runDirectory();

// The whole file up to its first zero byte; a missing file reads as empty.
QByteArray readWholeFile(const QString &path);

// What loading does beyond the controls, at the points where the file's fields call
// for it: the password from the credential store when the file holds none, and the
// captions of the language just set.
struct LoadSteps {
    std::function<void()> restorePassword;
    std::function<void()> applyLanguage;
};

// Applies the settings text to the connection column and the language radios.
void applySettingsText(Controls &controls, const QByteArray &content, const LoadSteps &steps);
// The settings text for the current controls. `languageKept`, when set, is written as
// the language instead of the radios' (a language chosen for one run only).
QByteArray settingsText(const Controls &controls, std::optional<Language> languageKept = {});

void loadUserSettings(Controls &controls, const QString &path, const LoadSteps &steps);
// Replaces the file atomically; on failure false, and `failure` (when given) says why
// in a line for the debug window.
bool saveUserSettings(const Controls &controls, const QString &path, QString *failure,
                      std::optional<Language> languageKept = {});

} // namespace usersettings

} // namespace bms
