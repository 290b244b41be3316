#include "app/settingskeeper.h"

#include "app/passwordstore.h"
#include "ui/controls/controls.h"
#include "ui/names/mainwindow.h"
#include "ui/windows/debugwindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QStandardPaths>

#include <array>

namespace bms {

namespace mw = names::mainwindow;

namespace {

// The buttons the factory marker shows.
const std::array<QString, 2> &factoryButtons()
{
    static const std::array<QString, 2> buttons{mw::factoryCalibrationButton, mw::bicCalibrationButton};
    return buttons;
}

} // namespace

SettingsKeeper::SettingsKeeper(Parts parts, QObject *parent)
    : QObject(parent), m_controls(parts.controls), m_log(parts.log), m_applyLanguage(std::move(parts.applyLanguage)),
      m_passwordStore(new PasswordStore(this))
{
    // A link that sends the password chosen later: the store is asked then.
    const auto linkChosen = [this] {
        if (m_passwordWanted)
            restorePasswordFromStore();
    };
    if (auto *radio = qobject_cast<QAbstractButton *>(m_controls.widget(mw::networkRadio)))
        connect(radio, &QAbstractButton::toggled, this, linkChosen);
    if (auto *combo = qobject_cast<QComboBox *>(m_controls.widget(mw::networkModeCombo)))
        connect(combo, &QComboBox::currentIndexChanged, this, linkChosen);
    // On pages built when first opened: shown or hidden as they are built, too.
    for (const QString &button : factoryButtons()) {
        m_controls.whenBuilt(
            button, [this, button](QObject *) { m_controls.setVisible(button, !m_factoryMarkerText.isEmpty()); });
    }
}

QString SettingsKeeper::settingsPath() const
{
    return m_runDirectory + QLatin1Char('/') + QLatin1String(usersettings::fileName);
}

void SettingsKeeper::load()
{
    if (m_runDirectory.isEmpty())
        m_runDirectory = usersettings::runDirectory();
    usersettings::loadUserSettings(m_controls, settingsPath(), loadSteps());
    readFactoryMarker();
}

usersettings::LoadSteps SettingsKeeper::loadSteps()
{
    return {[this] { restorePasswordFromStore(); }, [this] { m_applyLanguage(); }};
}

void SettingsKeeper::save()
{
    keepPasswordInStore();
    QString failure;
    if (!usersettings::saveUserSettings(m_controls, settingsPath(), &failure, m_languageInFile))
        m_log.logReceived(failure);
}

void SettingsKeeper::keepLanguageOfFile(Language language)
{
    if (!m_languageInFile)
        m_languageInFile = language;
}

void SettingsKeeper::readFactoryMarker()
{
    const QString name = QLatin1String(usersettings::factoryMarkerFileName);
    QByteArray marker = usersettings::readWholeFile(m_runDirectory + QLatin1Char('/') + name);
    if (marker.isEmpty()) {
        // Next to the program first, then the per-user data folder.
        const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (dataDir != m_runDirectory)
            marker = usersettings::readWholeFile(dataDir + QLatin1Char('/') + name);
    }
    m_factoryMarkerText = marker;
    const bool visible = !marker.isEmpty();
    for (const QString &button : factoryButtons()) {
        if (m_controls.isBuilt(button))
            m_controls.setVisible(button, visible);
    }
}

// Only a remote network link sends the password: for the others the store is not
// asked (a locked keyring would prompt for nothing), until the user picks one that
// does.
bool SettingsKeeper::linkSendsPassword() const
{
    return m_controls.isChecked(mw::networkRadio) && m_controls.selectedIndex(mw::networkModeCombo) == 0;
}

void SettingsKeeper::restorePasswordFromStore()
{
    m_passwordWanted = true;
    if (m_passwordAsked || !linkSendsPassword())
        return;
    m_passwordAsked = true;
    m_passwordStore->read(
        [this](const QString &password) {
            // The user may have typed a password meanwhile; theirs wins.
            if (m_controls.text(mw::passwordEdit).isEmpty())
                m_controls.setText(mw::passwordEdit, password);
        },
        [this](const QString &reason) { reportStoreUnavailable(reason); });
}

void SettingsKeeper::keepPasswordInStore()
{
    if (!linkSendsPassword())
        return;
    m_passwordStore->write(m_controls.text(mw::passwordEdit),
                           [this](const QString &reason) { reportStoreUnavailable(reason); });
}

void SettingsKeeper::reportStoreUnavailable(const QString &reason)
{
    if (m_storeUnavailableReported)
        return;
    m_storeUnavailableReported = true;
    m_log.logNote(
        QStringLiteral(
            "No credential store is available (%1): the remote-access password is kept for this run only.\r\n")
            .arg(reason));
}

} // namespace bms
