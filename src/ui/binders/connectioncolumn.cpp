#include "ui/binders/connectioncolumn.h"

#include "core/alert.h"
#include "ui/binders/toolstate.h"
#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"
#include "ui/windows/debugwindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace bms {

namespace {

namespace mw = names::mainwindow;

const QColor lampOff(0, 0, 0);
const QColor lampOn(0, 255, 0);

// clang-format off
const QString *const linkSettingsControls[] = {
    &mw::serialRadio, &mw::networkRadio, &mw::serialPortCombo, &mw::networkModeCombo,
    &mw::serverAddressEdit, &mw::serverPortEdit, &mw::bmcNumberEdit, &mw::passwordEdit,
    &mw::serialPortsButton,
};
// clang-format on

} // namespace

ConnectionColumn::ConnectionColumn(const Parts &parts, ConnectionSettings settings, QWidget *owner)
    : QObject(owner), m_controls(parts.controls), m_state(parts.state), m_alert(parts.alert), m_log(parts.log),
      m_session(parts.session), m_settings(std::move(settings))
{
    LinkSession &s = m_session;
    LinkController &link = s.controller();
    connect(&s, &LinkSession::reset, this, &ConnectionColumn::showReset);
    connect(&s, &LinkSession::opened, this, &ConnectionColumn::showOpened);
    connect(&s, &LinkSession::startFailed, this, &ConnectionColumn::showStartFailure);
    connect(&s, &LinkSession::stopped, this, [this] {
        setStartStopCaption(false);
        if (m_session.usesReplay())
            m_note.clear();
        showValuesNotLive();
    });
    connect(&s, &LinkSession::lost, this, &ConnectionColumn::showLost);
    connect(&s, &LinkSession::bmcNumberChanged, this, [this](const QString &number) {
        if (m_controls.text(mw::bmcNumberEdit) != number)
            m_controls.setText(mw::bmcNumberEdit, number);
    });
    connect(&s, &LinkSession::lineReceived, this, [this](const QByteArray &line) { m_log.logReceivedLine(line); });
    connect(&s, &LinkSession::received, this, [this] {
        m_state.rxFlash = true;
        m_note.clearLastRead();
    });
    connect(&s, &LinkSession::lineSent, this, [this](const QByteArray &logged) {
        m_log.logSent(QString::fromLatin1(logged));
        m_state.txActivity = true;
    });
    connect(&s, &LinkSession::reconnectWaiting, this, [this](int tryNumber) { m_note.waiting(tryNumber); });
    connect(&s, &LinkSession::reconnectEnded, this, [this] {
        m_note.clear();
        if (!m_session.isOpen())
            showValuesNotLive();
    });
    connect(&link, &LinkController::lineDropped, this, &ConnectionColumn::onLineDropped);
    connect(&link.replay(), &ReplayTransport::ended, this, &ConnectionColumn::onReplayEnded);
    connect(&link, &LinkController::rxCountChanged, this,
            [this](quint64 count) { m_controls.setCaption(mw::rxCountLabel, QString::number(count)); });
}

void ConnectionColumn::watchSettings()
{
    const auto changed = [this] { takeSettings(); };
    for (const QString &name : {mw::serialRadio, mw::networkRadio}) {
        if (auto *button = qobject_cast<QAbstractButton *>(m_controls.widget(name)))
            connect(button, &QAbstractButton::toggled, this, changed);
    }
    for (const QString &name : {mw::serialPortCombo, mw::networkModeCombo}) {
        if (auto *combo = qobject_cast<QComboBox *>(m_controls.widget(name)))
            connect(combo, &QComboBox::currentIndexChanged, this, changed);
    }
    for (const QString &name : {mw::serverAddressEdit, mw::serverPortEdit, mw::bmcNumberEdit, mw::passwordEdit}) {
        if (auto *edit = qobject_cast<QLineEdit *>(m_controls.widget(name)))
            connect(edit, &QLineEdit::textChanged, this, changed);
    }
    takeSettings();
}

LinkSettings ConnectionColumn::linkSettings() const
{
    const Controls &c = m_controls;
    LinkSettings settings;
    // With neither radio button ticked the network opens, and nothing goes out on it.
    const bool serial = c.isChecked(mw::serialRadio);
    settings.transport = serial ? LinkSettings::Transport::Serial : LinkSettings::Transport::Network;
    const int mode = c.selectedIndex(mw::networkModeCombo);
    settings.mode = !serial && !c.isChecked(mw::networkRadio) ? LinkSettings::NetworkMode::None
                    : mode == remoteNetworkItem               ? LinkSettings::NetworkMode::Remote
                    : mode == directNetworkItem               ? LinkSettings::NetworkMode::Direct
                                                              : LinkSettings::NetworkMode::None;
    settings.host = c.text(mw::serverAddressEdit).trimmed();
    settings.port = c.text(mw::serverPortEdit);
    const int item = qMax(0, c.selectedIndex(mw::serialPortCombo));
    settings.serialItem = QStringLiteral("COM%1").arg(item + 1);
    settings.serialDevice = m_settings.serialDevice(item);
    settings.bmcNumber = c.text(mw::bmcNumberEdit);
    settings.password = c.text(mw::passwordEdit);
    return settings;
}

void ConnectionColumn::takeSettings()
{
    m_session.setSettings(linkSettings());
}

void ConnectionColumn::setLinkSettingsEnabled(bool enabled)
{
    for (const QString *name : linkSettingsControls)
        m_controls.setEnabled(*name, enabled);
}

void ConnectionColumn::setStartStopCaption(bool open)
{
    const Language language = selectedLanguage(m_controls);
    const QString caption = open ? inLanguage(language, "停止", "Stop") : inLanguage(language, "开始", "Start");
    m_controls.setCaption(mw::startStopButton, caption);
}

void ConnectionColumn::toggleLink()
{
    if (m_session.isOpen())
        m_session.stop();
    else
        m_session.start(linkSettings());
}

void ConnectionColumn::showValuesNotLive()
{
    // A recording's own notes say what became of it.
    if (!m_session.usesReplay() && m_session.lastReceivedMs() > 0)
        m_note.lastRead(m_session.lastReceivedMs());
}

void ConnectionColumn::showReset()
{
    m_note.clearLastRead();
    Controls &c = m_controls;
    c.setFill(mw::networkLamp, lampOff);
    c.setFill(mw::serialLamp, lampOff);
    setLinkSettingsEnabled(true);
    Q_EMIT linkReset();
}

void ConnectionColumn::showOpened()
{
    Controls &c = m_controls;
    const bool serial = m_session.openTransport() == LinkSettings::Transport::Serial;
    c.setFill(serial ? mw::serialLamp : mw::networkLamp, lampOn);
    if (m_session.usesReplay())
        m_note.playing();
    setStartStopCaption(true);
    setLinkSettingsEnabled(false);
    c.setTimerPeriod(mw::updateTimer, 1000);
    // A recording changes nothing of the user's link: the settings file stays as it is.
    if (!m_session.usesReplay())
        Q_EMIT opened();
}

void ConnectionColumn::showStartFailure(LinkSession::StartFailure failure, const QString &detail)
{
    // A try of the waiting for a lost link goes into the log only: the loss raised
    // the one error, and the note counts the tries.
    if (m_session.isReconnecting()) {
        const QString message = failure == LinkSession::StartFailure::SerialOpen
                                    ? inSelectedLanguage(m_controls,
                                                         "串口未能打开，请检查是这个串口否占用或者存在！\r\n",
                                                         "Failed to open serial port, please check if it is "
                                                         "occupied or exists!\r\n")
                                    : inSelectedLanguage(
                                        m_controls, "未能连接远程服务器，请检查您的网络设置！\r\n",
                                        "Failed to connect to the remote server, please check your network!\r\n");
        m_log.logNote(message);
        return;
    }
    switch (failure) {
    case LinkSession::StartFailure::BmcNumber:
        Q_EMIT errorMessage(
            inSelectedLanguage(m_controls, "请输入正确的BMC编号！", "Please enter the correct BMC number!"));
        return;
    case LinkSession::StartFailure::ServerPort:
        m_log.logReceived(inSelectedLanguage(m_controls, "请输入1到65535之间的服务器端口！\r\n",
                                             "Please enter a server port from 1 to 65535!\r\n"));
        break;
    case LinkSession::StartFailure::Unreachable:
        m_log.logReceived(inSelectedLanguage(m_controls, "未能连接远程服务器，请检查您的网络设置！\r\n",
                                             "Failed to connect to the remote server, please check your network!\r\n"));
        break;
    case LinkSession::StartFailure::SerialOpen:
        m_log.logReceived(
            inSelectedLanguage(m_controls, "串口未能打开，请检查是这个串口否占用或者存在！\r\n",
                               "Failed to open serial port, please check if it is occupied or exists!\r\n"));
        m_log.logReceived(detail);
        break;
    }
    m_alert.raise();
}

void ConnectionColumn::onReplayEnded(const QString &problem)
{
    const recording::Recording *replay = m_session.replay();
    const int badLine = replay ? replay->problemLine : 0;
    m_note.played(problem.isEmpty() ? 0 : qMax(badLine, 1));
    if (problem.isEmpty())
        return;
    m_log.logReceived(QStringLiteral("The recording stopped at a bad entry: %1\r\n").arg(problem));
    m_alert.raise();
}

void ConnectionColumn::onLineDropped()
{
    m_log.logReceived(
        QStringLiteral("A received line longer than %1 bytes was dropped.\r\n").arg(LineCutter::maxLineBytes));
}

void ConnectionColumn::zeroTxCount()
{
    m_state.txCount = 0;
    m_controls.setCaption(mw::txCountLabel, QStringLiteral("0"));
}

void ConnectionColumn::zeroRxCount()
{
    m_session.controller().zeroRxCount();
}

// The far side ended the link (the relay closed, the adapter went away): the link
// closes as by Stop, but its flags and run display stay, and the error shows.
void ConnectionColumn::showLost(LinkController::CloseReason reason)
{
    Controls &c = m_controls;
    c.setFill(mw::networkLamp, lampOff);
    c.setFill(mw::serialLamp, lampOff);
    setLinkSettingsEnabled(true);
    setStartStopCaption(false);
    Q_EMIT linkLost();
    m_alert.raise();
    logLoss(reason);
    showValuesNotLive();
}

// The specified message of a far side that ended the link, then which link it was.
void ConnectionColumn::logLoss(LinkController::CloseReason reason)
{
    if (reason == LinkController::CloseReason::AdapterRemoved) {
        m_log.logReceived(inSelectedLanguage(m_controls, "串口设备已被拔出或停止工作！\r\n",
                                             "The serial adapter was removed or stopped working!\r\n"));
        m_log.logNote(inSelectedLanguage(m_controls, "断开的链路：串口 %1\r\n", "The link lost: serial %1\r\n")
                          .arg(m_session.settings().serialDevice));
        return;
    }
    m_log.logReceived(inSelectedLanguage(m_controls, "远程连接被断开！\r\n", "Remote connection disconnected!\r\n"));
    const LinkSettings &s = m_session.settings();
    const bool direct = s.mode == LinkSettings::NetworkMode::Direct;
    const QString address = s.host + QLatin1Char(':') + s.port;
    m_log.logNote(
        selectedLanguage(m_controls) == Language::Chinese
            ? QStringLiteral("断开的链路：%1 %2\r\n")
                  .arg(direct ? QStringLiteral("直连网络") : QStringLiteral("远程网络"), address)
            : QStringLiteral("The link lost: %1 %2\r\n")
                  .arg(direct ? QStringLiteral("direct network") : QStringLiteral("remote network"), address));
}

} // namespace bms
