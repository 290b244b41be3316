#pragma once

#include <QByteArray>
#include <QString>

class Tool;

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

// Applies the settings text to the connection column and the language radios.
void applySettingsText(Tool &tool, const QByteArray &content);
// The settings text for the current controls.
QByteArray settingsText(Tool &tool);

void loadUserSettings(Tool &tool, const QString &path);
// Replaces the file atomically; false (and a note in the debug window) on failure.
bool saveUserSettings(Tool &tool, const QString &path);

} // namespace usersettings
