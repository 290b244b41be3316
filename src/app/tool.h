#pragma once

#include "app/toolconfig.h"
#include "core/alert.h"
#include "core/language.h"
#include "core/link/linksession.h"
#include "core/link/recording.h"
#include "core/link/serialports.h"
#include "core/monitor/bicnavigation.h"
#include "core/monitor/celldetailmodel.h"
#include "core/monitor/replydispatcher.h"
#include "core/monitor/runinfomodel.h"
#include "core/params/parameterexchange.h"
#include "ui/binders/toolstate.h"
#include "ui/controls/controls.h"
#include "ui/windows/errorprompt.h"
#include "ui/windows/secondarywindow.h"
#include "ui/windows/windowregistry.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace bms {

class CellPanel;
class DebugLog;
class PasswordStore;
class SettingsKeeper;
class ConfigKeeper;
class QtTranslations;
class Poller;
class RemoteLogin;
struct RequestParts;
class CommandDebug;
class Indicators;
class LineSender;
class LinkRecording;
class Reconnect;
class ParameterRepliesView;
class StatusTick;
class ConnectionColumn;
class MainWindow;
class RunInfoView;
class MonitoringTools;
class Publishing;

// The running tool: builds the core (link, dispatcher, models), the windows with their
// views and the keepers of what lasts beyond a run, gives each part what it uses and
// connects them. Nothing calls back into it; main() builds and starts it.
class Tool : public QObject
{
    Q_OBJECT
public:
    // The serial port list shows what `serialPorts` lists (the system's ports).
    using SerialPortLister = std::function<QList<SerialPortEntry>()>;
    explicit Tool(const ToolConfig &config, SerialPortLister serialPorts = systemSerialPorts,
                  QObject *parent = nullptr);
    ~Tool() override;

    // What drives the tool without a user reaches: the fuzz harness puts these back
    // to a fresh start between inputs and runs the ticks itself, the benchmarks watch
    // the link and the monitoring; the tests find every control by its name here.
    Controls &controls() { return m_controls; }
    ToolState &state() { return m_state; }
    Alert &alert() { return m_alert; }
    DebugLog &debugLog() { return *m_debugLog; }
    ConnectionColumn &link() { return *m_link; }
    LinkSession &session() { return *m_session; }
    ReplyDispatcher &dispatcher() { return m_dispatcher; }
    RunInfoModel &runInfoModel() { return m_runInfoModel; }
    BicNavigation &bicNavigation() { return m_bicNavigation; }
    StatusTick &statusTick() { return *m_statusTick; }
    Indicators &indicators() { return *m_indicators; }
    MonitoringTools &monitoring() { return *m_monitoring; }
    Reconnect &reconnect() { return *m_reconnect; }

    // bms-tool --replay: the recording in place of the link, played at once (as Start
    // plays it; speed 0 without waiting).
    void startReplay(const recording::Recording &recording, double speed);

    // Shows the main window and runs the start-up, once.
    void start();

    // The settings file (its run directory may be set before start()).
    SettingsKeeper &settings() { return *m_settings; }

    // Shows the tool in this language (bms-tool --lang) without changing the one the
    // settings file holds, until the user picks a language with the radio buttons.
    void setLanguageForThisRun(Language language);

    // The secondary windows, opened by the main window's buttons.
    WindowRegistry &windows() { return *m_windows; }

private:
    // Applies the captions of the language the radio buttons select.
    void applyLanguage();
    Language selectedLanguage() const;
    QString inSelectedLanguage(const char *chinese, const char *english) const;
    // Reset steps of Start/Stop that belong to other parts.
    void resetRunDisplay();
    void resetBicNavigation();
    // A modal error box that does not block the event loop.
    void showErrorMessageBox(const QString &text);

    void bindReplies();
    void wireConnectionColumn();
    void wireControls();
    void wireScaleChoice();
    void wireTimers();
    void writeAboutText();
    void placeMainWindow();
    void addSecondaryWindows();
    void addCalibrationWindows();
    void addParameterFileWindow();
    void addReportWindow();
    void addPublishWindow();
    void closeAlsoWithMainWindow();
    template<typename Each>
    void forJobWindows(Each each);
    void mapSerialItem(int item, const QString &device);
    void wireRecordAndReconnect();
    void wirePublishing();

    ToolConfig m_config;
    // The device each serial item opens, as the config says now.
    const std::function<QString(int item)> m_serialDeviceOf = [this](int item) { return m_config.serialDevice(item); };
    ToolState m_state;
    Alert m_alert;
    RunInfoModel m_runInfoModel;
    CellDetailModel m_cellDetailModel;
    BicNavigation m_bicNavigation;
    ReplyDispatcher m_dispatcher{m_runInfoModel, m_cellDetailModel};
    std::unique_ptr<LinkSession> m_session;
    Controls m_controls;
    std::unique_ptr<DebugLog> m_debugLog;
    ConnectionColumn *m_link = nullptr; // owned by the main window
    std::unique_ptr<RunInfoView> m_runInfo;
    std::unique_ptr<CellPanel> m_cellPanel;
    std::unique_ptr<Poller> m_poller;
    std::unique_ptr<RemoteLogin> m_remoteLogin;
    std::unique_ptr<RequestParts> m_requestParts;
    std::unique_ptr<LineSender> m_sender;
    std::unique_ptr<Indicators> m_indicators;
    std::unique_ptr<CommandDebug> m_commandDebug;
    std::unique_ptr<ParameterRepliesView> m_parameterReplies;
    std::unique_ptr<StatusTick> m_statusTick;
    std::unique_ptr<MonitoringTools> m_monitoring;
    LinkRecording *m_recording = nullptr; // owned by the main window
    Reconnect *m_reconnect = nullptr;     // owned by the main window
    QtTranslations *m_qtTranslations = nullptr;
    SettingsKeeper *m_settings = nullptr;
    std::unique_ptr<ConfigKeeper> m_configKeeper;
    std::unique_ptr<ErrorPrompt> m_errorPrompt;
    SerialPortLister m_serialPorts;
    WindowRegistry *m_windows = nullptr; // owned by the main window
    Publishing *m_publishing = nullptr;  // deleted by the tool; none without the MQTT feed
    PasswordStore *m_brokerPasswordStore = nullptr;
    // Whether the BMC confirmed setting mode since the link opened.
    params::SettingModeWatch m_settingMode;
    // Last, so that it goes first: its children (the views' controls, the secondary
    // windows) refer to the parts above.
    std::unique_ptr<MainWindow> m_mainWindow;
};

} // namespace bms
