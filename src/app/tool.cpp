/*
 * Builds the tool's main window and working parts and joins them through signals and callbacks.
 * The constructor creates the parts in dependency order, though many callbacks reach parts made
 * further down and so must not run before it is done; start() then shows the window, sets the
 * timers and loads the settings. Received replies go from the dispatcher to the views and the job
 * windows, and the link's reset or loss clears what belonged to that link. Secondary windows are
 * registered as factories. A language change goes through applyLanguage(), which passes it on to
 * the parts and to the job and publish windows that exist.
 */
#include "app/tool.h"

#include "app/configkeeper.h"
#include "app/languages.h"
#include "app/monitoringtools.h"
#include "app/passwordstore.h"
#include "app/qttranslations.h"
#include "app/settingskeeper.h"
#include "app/updatecheck.h"
#include "core/protocol/gatewaylines.h"
#include "ui/binders/cellpanel.h"
#include "ui/binders/commanddebug.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/binders/indicators.h"
#include "ui/binders/keystrokehints.h"
#include "ui/binders/linesender.h"
#include "ui/binders/linkrecording.h"
#include "ui/binders/parameterrepliesview.h"
#include "ui/binders/poller.h"
#include "ui/binders/reconnect.h"
#include "ui/binders/remotelogin.h"
#include "ui/binders/requestactions.h"
#include "ui/binders/restingtimer.h"
#include "ui/binders/runinfoview.h"
#include "ui/binders/statustick.h"
#include "ui/controls/language.h"
#include "ui/layout/mainwindow.h"
#include "ui/names/biccalibration.h"
#include "ui/names/factorycalibration.h"
#include "ui/names/mainwindow.h"
#include "ui/names/parameterfile.h"
#include "ui/names/publish.h"
#include "ui/names/report.h"
#include "ui/names/serialports.h"
#include "ui/widgets/firstevent.h"
#include "ui/windows/biccalibrationwindow.h"
#include "ui/windows/debugwindow.h"
#include "ui/windows/errorprompt.h"
#include "ui/windows/factorycalibrationwindow.h"
#include "ui/windows/parameterfilewindow.h"
#ifdef BMS_HAS_MQTT
#include "ui/binders/publishing.h"
#include "ui/windows/publishwindow.h"
#else
namespace bms {
// A build without the MQTT feed (Windows) has no publishing: the pointer stays empty,
// and this empty class only lets it be destroyed.
class Publishing
{
};
} // namespace bms
#endif
#include "ui/windows/reportwindow.h"
#include "ui/windows/serialportswindow.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace bms {

namespace mw = names::mainwindow;

// The order of creation matters: the session comes before the parts that take it, the debug log
// before those that write to it, and the main window is registered before anything looks up its
// controls by name. Callbacks that capture `this` read the members when they are called, so they
// may name parts made later, but no signal that uses those parts may arrive until the constructor
// has finished.
Tool::Tool(const ToolConfig &config, SerialPortLister serialPorts, QObject *parent)
    : QObject(parent), m_config(config), m_serialPorts(std::move(serialPorts)),
      m_mainWindow(std::make_unique<MainWindow>())
{
    // The link session runs its poll schedule on the main window's `通信控制定时器`.
    m_session = std::make_unique<LinkSession>(m_dispatcher, m_bicNavigation, nullptr,
                                              m_mainWindow->findChild<QTimer *>(mw::pollTimer));
    m_session->setConnectTimeoutMs(m_config.connectTimeoutMs);
    // The counts are read when an entry is logged, once everything exists.
    m_debugLog = std::make_unique<DebugLog>(
        m_controls, [this] { return m_state.txCount; }, [this] { return m_session->rxCount(); }, m_mainWindow.get());
    m_link = new ConnectionColumn({m_controls, m_state, m_alert, *m_debugLog, *m_session}, {m_serialDeviceOf},
                                  m_mainWindow.get());
    // These handlers use m_settings and m_windows, which are made further down; they only run once
    // the link opens, resets or is lost.
    wireConnectionColumn();
    m_sender = std::make_unique<LineSender>(*m_session);
    bindReplies();
    // Connected after bindReplies(), and Qt runs slots in the order of connection, so the
    // command-debug echo is shown before the setting mode and the job windows take the reply.
    connect(&m_dispatcher, &ReplyDispatcher::canReplyReceived, this, [this](const ReplyWords &reply) {
        m_settingMode.takeReply(reply);
        forJobWindows([&reply](auto &window) { window.takeReply(reply); });
    });
    m_runInfo = std::make_unique<RunInfoView>(m_controls, m_runInfoModel);
    m_cellPanel = std::make_unique<CellPanel>(m_controls, m_cellDetailModel, m_bicNavigation, m_state);
    m_parameterReplies = std::make_unique<ParameterRepliesView>(m_controls, m_alert, m_bicNavigation, m_runInfoModel);
    m_poller = std::make_unique<Poller>(m_controls, *m_session);
    // The marker text is asked for at each use, since m_settings does not exist yet and the marker
    // is only read when the settings are loaded.
    m_requestParts = std::make_unique<RequestParts>(
        RequestParts{m_controls, m_alert, *m_sender, *m_debugLog, [this] { return m_settings->factoryMarkerText(); }});
    m_remoteLogin = std::make_unique<RemoteLogin>(m_controls, m_alert, *m_debugLog, *m_session, m_mainWindow.get());
    m_errorPrompt = std::make_unique<ErrorPrompt>(m_controls, m_mainWindow.get());
    m_indicators = std::make_unique<Indicators>(m_controls, m_state, m_runInfoModel);
    m_statusTick = std::make_unique<StatusTick>(m_controls, m_state, m_alert, *m_indicators, *m_errorPrompt,
                                                *m_debugLog);
    m_qtTranslations = new QtTranslations(this);
    m_controls.addWindow(m_mainWindow.get());
    // Comes after addWindow(): its constructor finds the network controls by name, and without
    // them it would silently skip watching the link choice, so a password wanted later would not
    // be fetched.
    m_settings = new SettingsKeeper({m_controls, *m_debugLog, [this] { applyLanguage(); }}, this);
    m_configKeeper = std::make_unique<ConfigKeeper>(m_config, *m_debugLog);
    languages::followOnPartsBuilt(m_controls);
    // On its page, built when first opened: written as it is built, too.
    m_controls.whenBuilt(mw::aboutEdit, [this](QObject *) { writeAboutText(); });
    m_link->watchSettings();
    // After the main window is registered: it finds its buttons by name.
    m_monitoring = std::make_unique<MonitoringTools>(
        MonitoringTools::Parts{m_controls, m_dispatcher, m_runInfoModel, m_cellDetailModel, *m_link, m_mainWindow.get(),
                               [this](const QString &text) { showErrorMessageBox(text); }});
    // Nothing heard for a while: the values shown are the last read.
    connect(&m_monitoring->noReplyWatch(), &NoReplyWatch::silenceChanged, this, [this](int seconds) {
        if (seconds > 0)
            m_link->showValuesNotLive();
    });
    hintRefusedKeystrokes(m_controls, m_mainWindow.get());
    // Handlers wired above look for windows in this registry, so nothing before this line may
    // reset the link or deliver a reply.
    m_windows = new WindowRegistry(m_mainWindow.get());
    wireControls();
    wireTimers();
    // Stands between its neighbours for a reason: it corrects the button visibility that
    // wireControls() set while there was no publishing, and addSecondaryWindows() registers the
    // publish window only if the publishing exists.
    wirePublishing();
    addSecondaryWindows();
    connect(m_mainWindow.get(), &MainWindow::closing, m_windows, &WindowRegistry::closeAll);
}

Tool::~Tool()
{
    // The publish window refers to the publishing: it goes first.
    delete m_windows->find(names::publish::window);
#ifdef BMS_HAS_MQTT
    // It was given references to the session, the models and the no-reply watch, so it is deleted
    // here, while those members still exist; they are destroyed after this body.
    delete m_publishing;
#endif
    // Secondary windows are children of the main window and go with it.
    m_controls.removeWindow(m_mainWindow.get());
}

// The windows that run jobs over the link: they hear its replies and its closing.
template<typename Each>
void Tool::forJobWindows(Each each)
{
    // A window that does not exist is skipped. The two windows have different types, so `each` has
    // to be a generic lambda. Another window that runs jobs needs its own branch here, or it would
    // miss replies, the closing of the link and language changes.
    if (auto *window = m_windows->find<ParameterFileWindow>(names::parameterfile::window))
        each(*window);
    if (auto *window = m_windows->find<ReportWindow>(names::report::window))
        each(*window);
}

// What the windows do with what the dispatcher reports beyond the models: the
// command-debug echo, parameter replies and the run-information lamp; and which cell
// frames it lets through.
void Tool::bindReplies()
{
    // It runs for every cell frame: the check box is looked up once, at the first
    // frame (the window is registered after this binding), and the watched BIC's
    // digits are written again only when another BIC is watched.
    m_dispatcher.setCellFrameFilter([this, cellReadCheck = QPointer<QAbstractButton>(), watched = -1,
                                     watchedDigits = QByteArray()](QByteArrayView bicDigits) mutable {
        // The QPointer turns null if the check box is destroyed, and the next frame then looks it
        // up again.
        if (!cellReadCheck)
            cellReadCheck = qobject_cast<QAbstractButton *>(m_controls.widget(mw::cellReadCheck));
        // No check box counts as not ticked: the frame is held back.
        if (!cellReadCheck || !cellReadCheck->isChecked())
            return false;
        // `watched` starts at -1, so that watching BIC 0 at the first frame still counts as a
        // change and writes its digits; with a start of 0 they would stay empty and match no
        // frame.
        if (const int bic = m_bicNavigation.selected(); bic != watched) {
            watched = bic;
            watchedDigits = gateway::hexByte(bic);
        }
        return bicDigits == watchedDigits;
    });
    // m_commandDebug is made later, in wireControls(); the lambda reads the pointer only when a
    // reply arrives.
    connect(&m_dispatcher, &ReplyDispatcher::canReplyReceived, this,
            [this](const ReplyWords &reply) { m_commandDebug->showEcho(reply); });
    connect(&m_dispatcher, &ReplyDispatcher::parameterReply, this,
            [this](const ReplyWords &reply) { m_parameterReplies->show(reply); });
    connect(&m_dispatcher, &ReplyDispatcher::runInfoSetCompleted, this, [this] { m_state.runInfoComplete = true; });
    // A block of received lines writes each label it changes once, when it has been
    // handled, rather than once per reply.
    const LinkController &link = m_session->controller();
    connect(&link, &LinkController::blockStarted, this, [this] { m_controls.holdCaptions(); });
    connect(&link, &LinkController::blockEnded, this, [this] { m_controls.releaseCaptions(); });
}

void Tool::wireConnectionColumn()
{
    // A reset also clears the run display and the password boxes; a lost link, below, leaves the
    // last values on show. Both forget the setting mode and tell the job windows, since whatever
    // was entered or under way belonged to the old link.
    connect(m_link, &ConnectionColumn::linkReset, this, [this] {
        resetRunDisplay();
        resetBicNavigation();
        m_settingMode.forget();
        forJobWindows([](auto &window) { window.linkClosed(); });
    });
    connect(m_link, &ConnectionColumn::linkLost, this, [this] {
        resetBicNavigation();
        m_settingMode.forget();
        forJobWindows([](auto &window) { window.linkClosed(); });
    });
    // Besides writing the settings file, saving offers the password to the credential store if
    // this link sends one.
    connect(m_link, &ConnectionColumn::opened, this, [this] { m_settings->save(); });
    connect(m_link, &ConnectionColumn::errorMessage, this, &Tool::showErrorMessageBox);
}

// The scale choice shows below the tab control while the about page is shown; a
// choice is kept in the tool config for the next start.
void Tool::wireScaleChoice()
{
    auto *tabs = qobject_cast<QTabWidget *>(m_controls.widget(mw::mainTabs));
    if (!tabs || !m_controls.widget(mw::scaleCombo))
        return;
    // Reads m_publishing at each page change, not once: at the first call there is none yet, and
    // wirePublishing() sets the two publish controls again after creating it.
    const auto showWithAboutPage = [this](int page) {
        for (const QString &name : {mw::scaleLabel, mw::scaleCombo, mw::scaleNoteLabel})
            m_controls.setVisible(name, page == mw::aboutPage);
        m_controls.setVisible(mw::reportButton, page != mw::aboutPage);
        m_controls.setVisible(mw::publishButton, page != mw::aboutPage && m_publishing);
        m_controls.setVisible(mw::publishStatusLabel, page != mw::aboutPage && m_publishing);
    };
    // currentChanged only tells of later changes, so the page shown now is handled by hand.
    showWithAboutPage(tabs->currentIndex());
    connect(tabs, &QTabWidget::currentChanged, this, showWithAboutPage);

    m_configKeeper->wireScaleCombo(m_controls, this);
}

void Tool::wireControls()
{
    const auto onClick = [this](const QString &name, std::function<void()> handler) {
        m_controls.whenClicked(name, this, std::move(handler));
    };
    onClick(mw::startStopButton, [this] { m_link->toggleLink(); });
    onClick(mw::debugButton, [this] { m_debugLog->showDebugWindow(); });
    onClick(mw::zeroTxCountButton, [this] { m_link->zeroTxCount(); });
    onClick(mw::zeroRxCountButton, [this] { m_link->zeroRxCount(); });
    watchSerialItems(m_controls, m_serialDeviceOf);
    // The first picture does not need the items' tooltips (listing the system's ports
    // takes long): they are written on the turn after the window's first paint.
    onFirstEvent(m_mainWindow.get(), QEvent::Paint, [this] {
        // The zero timer lets the paint event finish first; listing the ports directly in the
        // handler would delay the very picture it is meant to follow.
        QTimer::singleShot(0, this, [this] { describeSerialItems(m_controls, m_serialDeviceOf); });
    });
    onClick(mw::changePasswordButton, [this] { m_remoteLogin->requestPasswordChange(); });
    wireScaleChoice();
    wireRecordAndReconnect();
    // The kept language is dropped first, because the user has now chosen: from here on the next
    // save writes the language selected, not the one the file had before this run.
    languages::wireLanguageButtons(m_controls, this, [this] {
        m_settings->forgetKeptLanguage();
        applyLanguage();
    });
    wireRequestButtons(*m_requestParts);
    m_commandDebug = std::make_unique<CommandDebug>(m_controls, m_alert, *m_sender, m_state);
    m_cellPanel->wireControls();
}

void Tool::wireRecordAndReconnect()
{
    // The recordings folder is taken once, here, while the header is asked for through the
    // callback and so describes the link settings of that moment.
    m_recording = new LinkRecording({m_controls, *m_session, *m_debugLog, m_alert},
                                    {QStringLiteral(BMS_TOOL_VERSION), m_config.recordingsFolderOrDefault(),
                                     [this] { return m_session->settings().recordingHeader(); }},
                                    m_mainWindow.get());
    // The box gets the saved choice before Reconnect exists, so this write cannot be taken for a
    // user's tick and stored again.
    m_controls.setChecked(mw::reconnectCheck, m_config.reconnect);
    // Lists the ports anew at each call, so a device that was unplugged and came back is noticed.
    const auto deviceThere = [](const QString &device) { return serialDeviceExists(device, listedSerialPortNames()); };
    const auto keep = [this](bool ticked) { m_configKeeper->keepReconnect(ticked); };
    m_reconnect = new Reconnect(m_controls, *m_session, {deviceThere, keep}, m_mainWindow.get());
}

// Expects a closed link: toggleLink() would close an open one instead of starting the replay.
void Tool::startReplay(const recording::Recording &recording, double speed)
{
    m_session->useReplay(recording, speed);
    m_link->toggleLink();
}

void Tool::wireTimers()
{
    // A timer name that finds no QTimer is passed over without a message, and its tick then never
    // runs.
    const auto onTick = [this](const QString &name, auto handler) {
        if (auto *timer = qobject_cast<QTimer *>(m_controls.object(name)))
            connect(timer, &QTimer::timeout, this, handler);
    };
    // The status and flash timers rest while their ticks would change nothing.
    const auto onRestingTick = [this](const QString &name, std::function<void()> tick,
                                      std::function<bool()> hasWork) -> RestingTimer * {
        auto *timer = qobject_cast<QTimer *>(m_controls.object(name));
        if (!timer)
            return nullptr;
        auto *rest = new RestingTimer(*timer, hasWork, this);
        // beat() decides whether this timeout counts as a tick. The work is checked again after
        // the tick, since the tick itself may have finished the last of it; only then does the
        // timer go to rest, so the tick that clears a flash still runs.
        connect(timer, &QTimer::timeout, this, [rest, tick, hasWork] {
            if (!rest->beat())
                return;
            tick();
            if (!hasWork())
                rest->rest();
        });
        return rest;
    };
    onRestingTick(
        mw::statusTimer, [this] { m_statusTick->statusRefreshTick(); }, [this] { return m_statusTick->hasWork(); });
    // Null if the timer was not found; then there is nothing to wake either.
    if (RestingTimer *flash = onRestingTick(
            mw::flashTimer, [this] { m_indicators->flashTick(); }, [this] { return m_indicators->hasWork(); })) {
        // Ticks left out during a rest are handed to the indicators on waking, so that what they
        // count in ticks can take the pause into account.
        flash->onWake([this](int missedTicks) { m_indicators->skipTicks(missedTicks); });
        flash->wakeOnShow(m_controls.object(mw::settingsReminderLabel));
    }
    // One UpdateCheck is made while wiring and serves all ticks; the lambda holds just the
    // pointer.
    onTick(mw::updateTimer,
           [check = new UpdateCheck(m_controls, m_config, m_state, m_mainWindow.get())] { check->timerTick(); });
}

// To be called once the constructor is done, because loading the settings can run applyLanguage(),
// which uses the recording, the monitoring and the window registry without checking them. The
// window is shown before it is placed, since its frame geometry includes the title bar only when
// it is on screen. The BIC navigation is reset after loading, and the link settings are opened to
// the user last.
void Tool::start()
{
    m_mainWindow->show();
    m_state.newVersionAvailable = false;

    writeAboutText();

    m_controls.setTimerPeriod(mw::statusTimer, 100);
    m_controls.setTimerPeriod(mw::flashTimer, 500);
    m_controls.setTimerPeriod(mw::updateTimer, 0);
    m_controls.setTimerPeriod(mw::pollTimer, 0);

    placeMainWindow();
    m_settings->load();

    m_bicNavigation.resetCount();
    resetBicNavigation();
    m_link->setLinkSettingsEnabled(true);
}

// In the language shown.
void Tool::writeAboutText()
{
    // Nothing is lost if the page is not there yet: the whenBuilt() handler set in the constructor
    // calls this again when it is built.
    if (!m_controls.isBuilt(mw::aboutEdit))
        return;
    m_controls.setText(mw::aboutEdit, m_config.aboutText(selectedLanguage()));
}

void Tool::placeMainWindow()
{
    // A window that starts too close to the top of the screen goes right up to it.
    const QRect frame = m_mainWindow->frameGeometry();
    const QScreen *screen = m_mainWindow->screen();
    const int screenTop = screen ? screen->geometry().top() : 0;
    // The distance is measured from the top of the window's own screen. On a screen whose top is
    // at 1080, a frame at 1150 is 70 below it and moves up to 1080, while one at 1180 is exactly
    // 100 below and stays. A frame above the screen's top gives a negative distance and is brought
    // down to it. The left edge is kept.
    if (frame.top() - screenTop < 100)
        m_mainWindow->move(frame.left(), screenTop);
}

// Each secondary window with its factory, opened by its button of the main window.
void Tool::addSecondaryWindows()
{
    addCalibrationWindows();
    m_windows->add(names::serialports::window, [this] {
        // With nothing selected the index is -1; the window then starts at item 0.
        const int item = qMax(0, m_controls.selectedIndex(mw::serialPortCombo));
        // The ports are listed when the factory runs, so the slow listing does not hold up the
        // start and the list is current.
        return new SerialPortsWindow(
            m_controls, m_serialPorts(), item, m_config.serialDevice(item),
            [this](int picked, const QString &device) { mapSerialItem(picked, device); }, m_mainWindow.get());
    });
    addParameterFileWindow();
    addReportWindow();
    addPublishWindow();
    // The publish entry stays in the table in a build without MQTT, where no such window is
    // registered; wirePublishing() keeps its button hidden there.
    const std::pair<const QString &, const QString &> openers[] = {
        {mw::factoryCalibrationButton, names::factorycalibration::window},
        {mw::bicCalibrationButton, names::biccalibration::window},
        {mw::serialPortsButton, names::serialports::window},
        {mw::parameterFileButton, names::parameterfile::window},
        {mw::reportButton, names::report::window},
        {mw::publishButton, names::publish::window},
    };
    for (const auto &[button, window] : openers)
        m_windows->openOnClick(m_controls, button, window);
    closeAlsoWithMainWindow();
}

void Tool::addCalibrationWindows()
{
    m_windows->add(names::factorycalibration::window, [this] {
        auto *window = new FactoryCalibrationWindow(*m_requestParts, m_mainWindow.get());
        // The window's controls did not exist when the language was last applied, so their
        // captions are written right after it is built.
        languages::applyCalibrationWindowCaptions(m_controls);
        return window;
    });
    m_windows->add(names::biccalibration::window, [this] {
        auto *window = new BicCalibrationWindow(*m_requestParts, *m_cellPanel, m_mainWindow.get());
        languages::applyCalibrationWindowCaptions(m_controls);
        return window;
    });
}

void Tool::addParameterFileWindow()
{
    m_windows->add(names::parameterfile::window, [this] {
        // The window gets questions to ask rather than values, because the link and the setting
        // mode can change while it is open. The address of the window's name tells the poller who
        // is holding it, so holding and releasing must pass the same one; the report window uses
        // its own.
        ParameterFileParts parts{*m_sender, [this] { return m_link->isLinkOpen(); },
                                 [this] { return m_settingMode.isEntered(); },
                                 [this](bool held) { m_poller->setHeld(&names::parameterfile::window, held); },
                                 QStringLiteral(BMS_TOOL_VERSION)};
        auto *window = new ParameterFileWindow(m_controls, std::move(parts), m_mainWindow.get());
        languages::applyCalibrationWindowCaptions(m_controls);
        return window;
    });
}

void Tool::addReportWindow()
{
    m_windows->add(names::report::window, [this] {
        ReportParts parts{*m_sender,
                          m_link->controller(),
                          [this] { return m_link->isLinkOpen(); },
                          [this](bool held) { m_poller->setHeld(&names::report::window, held); },
                          [this] { return m_session->settings().recordingHeader(); },
                          QStringLiteral(BMS_TOOL_VERSION)};
        return new ReportWindow(m_controls, std::move(parts), m_mainWindow.get());
    });
}

// The windows that are not secondary windows but go with the main window too.
void Tool::closeAlsoWithMainWindow()
{
    m_windows->closeAlso([this] {
        // Looked up at each closing, as the debug window may not exist.
        if (m_debugLog->window())
            m_debugLog->window()->close();
    });
    m_windows->closeAlso([this] { m_errorPrompt->close(); });
    m_windows->closeAlso([this] { m_monitoring->closeWindows(); });
}

void Tool::wirePublishing()
{
#ifdef BMS_HAS_MQTT
    // Made without a parent, so the destructor deletes it. It needs the no-reply watch, which is
    // why the monitoring has to exist before this is called.
    m_publishing = new Publishing(Publishing::Parts{m_controls, *m_session, m_runInfoModel, m_cellDetailModel,
                                                    m_monitoring->noReplyWatch(),
                                                    [this] { return m_link->isLinkOpen(); }});
    connect(m_publishing, &Publishing::note, this,
            [this](const QString &text) { m_debugLog->logNote(text + QStringLiteral("\r\n")); });
    // A second store with its own key and its own given-up state: a failure with the broker's
    // password does not stop the remote-access password from being read or written.
    m_brokerPasswordStore = new PasswordStore(PasswordStore::brokerKeyName(), this);
#endif
    // Shown with the report button (the scale choice, which stands there on the about
    // page, set them so before the publishing existed).
    auto *tabs = qobject_cast<QTabWidget *>(m_controls.widget(mw::mainTabs));
    // Without a tab control there is no about page to make room for, so the publishing alone
    // decides.
    const bool shown = m_publishing && (!tabs || tabs->currentIndex() != mw::aboutPage);
    m_controls.setVisible(mw::publishButton, shown);
    m_controls.setVisible(mw::publishStatusLabel, shown);
}

// None where the tool is built without the MQTT feed.
void Tool::addPublishWindow()
{
#ifdef BMS_HAS_MQTT
    // Relies on wirePublishing() having run; called earlier, this would return and leave the
    // button without a window.
    if (!m_publishing)
        return;
    m_windows->add(names::publish::window, [this] {
        PublishParts parts{*m_publishing, [this] { return m_config.publish; },
                           [this](const PublishSettings &settings, QString *failure) {
                               return m_config.setPublishSettings(settings, failure);
                           },
                           [this](std::function<void(const QString &)> done, PublishParts::Unavailable unavailable) {
                               m_brokerPasswordStore->read(std::move(done), std::move(unavailable));
                           },
                           [this](const QString &password, PublishParts::Unavailable unavailable) {
                               m_brokerPasswordStore->write(password, std::move(unavailable));
                           }};
        return new PublishWindow(m_controls, std::move(parts), m_mainWindow.get());
    });
#endif
}

void Tool::mapSerialItem(int item, const QString &device)
{
    // The new device is kept first, so that the item descriptions and the link settings renewed
    // below can take it up.
    m_configKeeper->keepSerialDevice(item, device);
    describeSerialItems(m_controls, m_serialDeviceOf);
    m_link->takeSettings();
}

// Safe to repeat with the same language, and reached from three sides: loading the settings, the
// language buttons and setLanguageForThisRun(). A part that composes its own text needs a call
// here, or it keeps the old language until it next writes.
void Tool::applyLanguage()
{
    languages::applySelectedLanguage({m_controls,
                                      *m_debugLog,
                                      *m_runInfo,
                                      {m_config.title(Language::Chinese), m_config.title(Language::English)},
                                      m_state.newVersionAvailable});
    writeAboutText();
    // A missing catalogue is only noted; the tool's own texts change all the same.
    if (!m_qtTranslations->follow(selectedLanguage()))
        m_debugLog->logNote(QStringLiteral("Qt's Simplified Chinese texts (qt_zh_CN.qm) are not installed: its "
                                           "dialogs and buttons stay in English.\r\n"));
    m_monitoring->retranslate();
    m_recording->recaption();
    m_link->note().rewrite();
    forJobWindows([](auto &window) { window.applyLanguage(); });
#ifdef BMS_HAS_MQTT
    if (m_publishing)
        m_publishing->retranslate();
    if (auto *window = m_windows->find<PublishWindow>(names::publish::window))
        window->applyLanguage();
#endif
}

void Tool::setLanguageForThisRun(Language language)
{
    // Must come before the radio buttons change, since it reads the language from them. Only the
    // first call has an effect: if the file says Chinese and the run is set to English twice, the
    // second call finds English selected, but Chinese remains the language kept for the file.
    m_settings->keepLanguageOfFile(selectedLanguage());
    m_controls.setChecked(mw::chineseRadio, language == Language::Chinese);
    m_controls.setChecked(mw::englishRadio, language == Language::English);
    applyLanguage();
}

Language Tool::selectedLanguage() const
{
    // The radio buttons are the only record of the language. The bms:: is needed, because the
    // member's name hides the free function and a bare call would not reach it.
    return bms::selectedLanguage(m_controls);
}

QString Tool::inSelectedLanguage(const char *chinese, const char *english) const
{
    return bms::inSelectedLanguage(m_controls, chinese, english);
}

void Tool::resetRunDisplay()
{
    m_runInfo->resetRunInfoDisplay();
    // A password box not built yet holds nothing.
    for (const QString &edit : {mw::newPasswordEdit, mw::repeatedPasswordEdit}) {
        if (m_controls.isBuilt(edit))
            m_controls.setText(edit, QString());
    }
    m_cellPanel->clearCellView();
}

void Tool::resetBicNavigation()
{
    m_cellPanel->resetBicNavigation();
}

void Tool::showErrorMessageBox(const QString &text)
{
    // Window-modal but not a nested event loop: the timers keep their order.
    auto *box = new QMessageBox(QMessageBox::Critical, inSelectedLanguage("错误信息", "Error message"), text,
                                QMessageBox::Ok, m_mainWindow.get());
    box->setObjectName(mw::errorMessageBox);
    // open() returns at once, so no caller is left to delete the box; without this each one would
    // stay until the main window goes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace bms
