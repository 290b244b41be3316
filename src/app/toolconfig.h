#pragma once

#include "core/language.h"
#include "ui/binders/publishsettings.h"

#include <QString>
#include <QStringList>

namespace bms {

// What the tool leaves to configuration: contact texts, the update server, the relay
// connect timeout and the serial device map. Read from an INI file; every key has a
// default, so a missing file is a valid configuration.
struct ToolConfig {
    QString supportWeb = QStringLiteral("www.orvelt.com");
    QString supportPhone = QStringLiteral("+86 400 000 0000");
    QString supportEmail = QStringLiteral("support@orvelt.com");
    QString updateHost; // empty: no update check
    int updatePort = 3050;
    int connectTimeoutMs = 3000; // bound of the blocking relay connect
    QStringList serialDevices;   // device of items "COM1".."COM32", index 0 = COM1
    QString path;                // the file it was read from; empty for the defaults
    int uiScale = 100;           // ui/scale in percent: 100, 125, 150 or 200
    bool reconnect = false;      // link/reconnect: try a lost link again by itself
    QString recordingsFolder;    // record/folder; empty: bms-tool/recordings in the documents folder
    PublishSettings publish;     // mqtt/...: the publish window's broker, never its password

    // Device path or port name that item `index` (0 = "COM1") opens.
    QString serialDevice(int index) const;

    // Maps item `index` to `device`, here and in the file as `serial/COMn`. False, with
    // the reason in `failure`, when the file cannot be written; the map is then kept
    // for this run only.
    bool setSerialDevice(int index, const QString &device, QString *failure);
    // Keeps `percent` (one of the scale choices) as ui/scale, for the next start.
    bool setUiScale(int percent, QString *failure);
    // Keeps the "Reconnect" check box's state as link/reconnect.
    bool setReconnect(bool ticked, QString *failure);
    // Keeps the publish window's settings under mqtt/, for the next start.
    bool setPublishSettings(const PublishSettings &settings, QString *failure);
    // Where the Record button puts its timestamped files.
    QString recordingsFolderOrDefault() const;

    // What the tool says of itself, with the contact texts: the main window's title,
    // and the about page's text with the version `bms-tool --version` prints.
    QString title(Language language) const;
    QString aboutText(Language language) const;

    // The file the tool reads: $BMS_TOOL_CONFIG if set, else bms-tool.ini in the
    // per-user configuration folder.
    static QString defaultPath();
    static ToolConfig load(const QString &path);
    static ToolConfig defaults();
};

} // namespace bms
