#pragma once

#include "app/usersettings.h"
#include "core/language.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace bms {

class Controls;
class DebugLog;
class PasswordStore;

// The settings file in the run directory and what goes with it: the remote-access
// password, which the file leaves to the credential store; the language the file
// keeps while this run shows another; and the factory marker next to the file.
class SettingsKeeper : public QObject
{
    Q_OBJECT
public:
    struct Parts {
        Controls &controls;
        DebugLog &log;
        // The captions of the language the radio buttons select.
        std::function<void()> applyLanguage;
    };

    // Built once the main window's controls are registered: it watches the link
    // choice that decides whether the password is wanted.
    explicit SettingsKeeper(Parts parts, QObject *parent = nullptr);

    // Where the settings file and the factory marker are looked for; the run
    // directory unless set before load().
    void setRunDirectory(const QString &directory) { m_runDirectory = directory; }
    QString runDirectory() const { return m_runDirectory; }
    QString settingsPath() const;

    // Start-up: the settings file into the controls, then the factory marker, which
    // shows the calibration buttons.
    void load();
    // Written whenever a link opens; a failure is logged in the debug window.
    void save();
    // What loading the file does beyond the controls, at the points where its fields
    // call for it: the password from the credential store, the captions of the
    // language read.
    usersettings::LoadSteps loadSteps();

    QByteArray factoryMarkerText() const { return m_factoryMarkerText; }

    // The file keeps `language`, the one shown before this run's own, until the user
    // picks a language (forgetKeptLanguage).
    void keepLanguageOfFile(Language language);
    void forgetKeptLanguage() { m_languageInFile.reset(); }

    PasswordStore &passwordStore() { return *m_passwordStore; }

private:
    void readFactoryMarker();
    // The remote-access password box from the credential store (when the settings
    // file holds none), and into it at every save; only while the remote network,
    // the one link that sends it, is chosen.
    void restorePasswordFromStore();
    void keepPasswordInStore();
    bool linkSendsPassword() const;
    void reportStoreUnavailable(const QString &reason);

    Controls &m_controls;
    DebugLog &m_log;
    std::function<void()> m_applyLanguage;
    QString m_runDirectory;
    QByteArray m_factoryMarkerText;
    PasswordStore *m_passwordStore;
    bool m_storeUnavailableReported = false;
    // The settings file left the password to the store; whether the store was asked.
    bool m_passwordWanted = false;
    bool m_passwordAsked = false;
    // The settings file's language while this run shows another.
    std::optional<Language> m_languageInFile;
};

} // namespace bms
