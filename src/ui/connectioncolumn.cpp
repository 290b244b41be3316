/*
 * Opens and closes the link from the Start/Stop button and keeps the column's lamps, caption,
 * locked settings and timers in step with it. toggleLink() resets the link state first, then
 * closes an open link or opens one of three transports: a recording, the serial port or the relay.
 * Lines, counts and the end of the link come back as signals of the link controller. A stop asked
 * for by the user ends in onClosed() after the reset, while a link lost from outside goes through
 * endLostLink(), which leaves the session flags for the next reset.
 */
#include "ui/connectioncolumn.h"

#include "core/alert.h"
#include "core/link/pollschedule.h"
#include "core/monitor/bicnavigation.h"
#include "core/monitor/runinfomodel.h"
#include "core/protocol/gatewaylines.h"
#include "ui/debugwindow.h"
#include "ui/language.h"
#include "ui/layout/controls.h"
#include "ui/names/mainwindow.h"
#include "ui/toolstate.h"

#include <algorithm>
#include <optional>

namespace bms {

namespace {

namespace mw = names::mainwindow;

const QColor lampOff(0, 0, 0);
const QColor lampOn(0, 255, 0);

// clang-format off
const QString linkSettingsControls[] = {
    mw::serialRadio, mw::networkRadio, mw::serialPortCombo, mw::networkModeCombo,
    mw::serverAddressEdit, mw::serverPortEdit, mw::bmcNumberEdit, mw::passwordEdit,
    mw::serialPortsButton,
};
// clang-format on

// An optional "-" and at least one digit, nothing else.
bool isDecimalIntegerText(const QString &text)
{
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Catches both the empty text and a lone "-", where the first digit would lie past the end.
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The BMC number as the relay requires it: 100000000..999999999.
bool parseNetworkBmcNumber(const QString &text, qint64 *value)
{
    if (!isDecimalIntegerText(text))
        return false;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok) {
        // Too many digits for 64 bits: only leading zeros could still make it valid.
        QString digits = text;
        // The sign comes off before the zeros are stripped, since zeros behind a "-" would
        // otherwise not be found; a negative number is still refused below.
        const bool negative = digits.startsWith(QLatin1Char('-'));
        if (negative)
            digits.remove(0, 1);
        // One digit is left standing, so a text of zeros alone becomes "0" and fails the range
        // check instead of the conversion.
        while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        const qint64 stripped = digits.toLongLong(&ok);
        if (!ok || negative)
            return false;
        *value = stripped;
    } else {
        *value = v;
    }
    // The number is already stored when the range check fails, so callers must go by the result:
    // 99999999 is written to value, yet the answer is false.
    return *value >= 100000000 && *value <= 999999999;
}

// The relay's port: the leading decimal integer of the box, as the other decimal
// fields are read; anything outside 1..65535, or no digits at all, is no port.
std::optional<quint16> relayPort(const QString &text)
{
    const bool hasDigits = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    const qint64 port = gateway::leadingInteger(text);
    if (!hasDigits || port < 1 || port > 65535)
        return std::nullopt;
    // The range check has to come before this cast: 65536 would wrap to port 0 in 16 bits.
    return static_cast<quint16>(port);
}

} // namespace

// The members m_controls and m_settings are set before any signal is connected, and m_note is
// built from m_controls, so m_controls must stay declared ahead of it in the class.
ConnectionColumn::ConnectionColumn(const Parts &parts, ConnectionSettings settings, QWidget *owner)
    : QObject(owner), m_controls(parts.controls), m_state(parts.state), m_alert(parts.alert), m_log(parts.log),
      m_bics(parts.bics), m_runInfo(parts.runInfo), m_settings(std::move(settings)), m_controller(this)
{
    connect(&m_controller, &LinkController::closed, this, &ConnectionColumn::onClosed);
    connect(&m_controller, &LinkController::lineReceived, this, &ConnectionColumn::onLineReceived);
    connect(&m_controller, &LinkController::lineDropped, this, &ConnectionColumn::onLineDropped);
    connect(&m_controller, &LinkController::lineSent, this,
            [this](const QByteArray &logged) { m_log.logSent(QString::fromLatin1(logged)); });
    connect(&m_controller.replay(), &ReplayTransport::ended, this, &ConnectionColumn::onReplayEnded);
    connect(&m_controller, &LinkController::rxCountChanged, this,
            [this](quint64 count) { m_controls.setCaption(mw::rxCountLabel, QString::number(count)); });
}

void ConnectionColumn::setLinkSettingsEnabled(bool enabled)
{
    for (const QString &name : linkSettingsControls)
        m_controls.setEnabled(name, enabled);
}

void ConnectionColumn::setStartStopCaption(bool open)
{
    const bool chinese = isChineseSelected(m_controls);
    const QString caption = open ? (chinese ? QStringLiteral("停止") : QStringLiteral("Stop"))
                                 : (chinese ? QStringLiteral("开始") : QStringLiteral("Start"));
    m_controls.setCaption(mw::startStopButton, caption);
}

// Runs on each Start and each Stop, before the transport is touched. The order matters for Start:
// the open methods set a lamp and helloPending afterwards, and a reset placed behind them would
// wipe both. The settings are unlocked here as well, so an open that fails leaves them ready for
// editing.
void ConnectionColumn::resetLinkState()
{
    Controls &c = m_controls;
    c.setFill(mw::networkLamp, lampOff);
    c.setFill(mw::serialLamp, lampOff);
    setLinkSettingsEnabled(true);
    // toggleLink() gives the poll timer a period again only after an open that worked, so it stays
    // at 0 when the open fails.
    c.setTimerPeriod(mw::pollTimer, 0);
    Q_EMIT linkReset();
    m_controller.relaySession().loginConfirmed = false;
    m_bics.forgetCount();
    m_runInfo.clearFirstCategories();
    m_controller.relaySession().helloPending = false;
}

void ConnectionColumn::toggleLink()
{
    resetLinkState();

    if (isLinkOpen()) {
        // The caption is not changed here; onClosed() sets it back when the controller reports
        // Stopped.
        m_controller.close();
        return;
    }

    // A recording handed to useReplay() wins over the radio buttons, whichever of them is checked.
    const bool isOpen = m_replay                                ? openReplayTransport()
                        : m_controls.isChecked(mw::serialRadio) ? openSerialTransport()
                                                                : openNetworkTransport();
    if (!isOpen)
        return;

    Controls &c = m_controls;
    setStartStopCaption(true);
    setLinkSettingsEnabled(false);
    c.setTimerPeriod(mw::pollTimer, pollschedule::startPeriodMs);
    c.setTimerPeriod(mw::updateTimer, 1000);
    // A recording changes nothing of the user's link: the settings file stays as it is.
    if (!m_replay)
        Q_EMIT opened();
}

bool ConnectionColumn::openSerialTransport()
{
    const int item = m_controls.selectedIndex(mw::serialPortCombo);
    // With nothing selected the index is negative and the first item's device is taken;
    // linkSettings() falls back in the same way, so a recording's header names the device that was
    // opened.
    const QString device = m_settings.serialDevice(item < 0 ? 0 : item);
    if (m_controller.openSerial(device)) {
        m_controls.setFill(mw::serialLamp, lampOn);
        return true;
    }
    m_log.logReceived(byLanguage(m_controls,
                                 "Failed to open serial port, please check if it is occupied or exists!\r\n",
                                 "串口未能打开，请检查是这个串口否占用或者存在！\r\n"));
    // Logged after the general message, so a reason that is not empty becomes the text
    // DebugLog::takeLastMessage() gives back.
    m_log.logReceived(m_controller.serial().failureReason());
    m_alert.raise();
    return false;
}

bool ConnectionColumn::openNetworkTransport()
{
    Controls &c = m_controls;
    qint64 bmcNumber = 0;
    if (!parseNetworkBmcNumber(c.text(mw::bmcNumberEdit), &bmcNumber)) {
        Q_EMIT errorMessage(byLanguage(m_controls, "Please enter the correct BMC number!", "请输入正确的BMC编号！"));
        return false;
    }
    // Writes the number back in plain form: "000123456789" becomes "123456789". The box keeps this
    // form even when the port or the connect fails below.
    c.setText(mw::bmcNumberEdit, QString::number(bmcNumber));

    const std::optional<quint16> port = relayPort(c.text(mw::serverPortEdit));
    if (!port) {
        m_log.logReceived(byLanguage(m_controls, "Please enter a server port from 1 to 65535!\r\n",
                                     "请输入1到65535之间的服务器端口！\r\n"));
        m_alert.raise();
        return false;
    }
    const QString host = c.text(mw::serverAddressEdit).trimmed();
    if (!m_controller.openRelay(host, *port, m_settings.connectTimeoutMs)) {
        m_log.logReceived(byLanguage(m_controls,
                                     "Failed to connect to the remote server, please check your network!\r\n",
                                     "未能连接远程服务器，请检查您的网络设置！\r\n"));
        m_alert.raise();
        return false;
    }
    c.setFill(mw::networkLamp, lampOn);
    // Set only once the relay is open and only for the remote item; otherwise the flag stays
    // false, as resetLinkState() left it.
    if (c.selectedIndex(mw::networkModeCombo) == remoteNetworkItem)
        m_controller.relaySession().helloPending = true;
    return true;
}

void ConnectionColumn::useReplay(const recording::Recording &recording, double speed)
{
    // Keeps its own copy of the recording and replaces an earlier one. Nothing in this class
    // empties m_replay again, so each later Start plays it too.
    m_replay = Replay{recording, speed};
}

// The recording in place of the link, with the recorded link's lamp and hello.
bool ConnectionColumn::openReplayTransport()
{
    const recording::Header &header = m_replay->recording.header;
    // A header without a transport entry, or with any value but "serial", counts as a network link
    // and lights that lamp.
    const bool serial = header.value(QStringLiteral("transport")) == QLatin1String("serial");
    m_controller.openReplay(m_replay->recording, m_replay->speed);
    m_controls.setFill(serial ? mw::serialLamp : mw::networkLamp, lampOn);
    if (header.value(QStringLiteral("mode")) == QLatin1String("remote"))
        m_controller.relaySession().helloPending = true;
    m_note.playing();
    return true;
}

void ConnectionColumn::onReplayEnded(const QString &problem)
{
    const int badLine = m_replay ? m_replay->recording.problemLine : 0;
    // The note gets 0 for a recording that ended well, so a failure must never pass 0. A problem
    // with problemLine 37 passes 37; one with problemLine 0 passes 1.
    m_note.played(problem.isEmpty() ? 0 : qMax(badLine, 1));
    if (problem.isEmpty())
        return;
    m_log.logReceived(QStringLiteral("The recording stopped at a bad entry: %1\r\n").arg(problem));
    m_alert.raise();
}

recording::Header ConnectionColumn::linkSettings() const
{
    const Controls &c = m_controls;
    if (c.isChecked(mw::serialRadio)) {
        const int item = qMax(0, c.selectedIndex(mw::serialPortCombo));
        // Items count from 0 and port names from 1, so item 2 is written as COM3.
        return {{QStringLiteral("transport"), QStringLiteral("serial")},
                {QStringLiteral("port"), QStringLiteral("COM%1").arg(item + 1)},
                {QStringLiteral("device"), m_settings.serialDevice(item)},
                {QStringLiteral("bmc"), c.text(mw::bmcNumberEdit)}};
    }
    // Any index other than the two known items, such as a negative one when nothing is selected,
    // is recorded as "none".
    const int mode = c.selectedIndex(mw::networkModeCombo);
    return {{QStringLiteral("transport"), QStringLiteral("network")},
            {QStringLiteral("mode"), mode == remoteNetworkItem   ? QStringLiteral("remote")
                                     : mode == directNetworkItem ? QStringLiteral("direct")
                                                                 : QStringLiteral("none")},
            {QStringLiteral("host"), c.text(mw::serverAddressEdit).trimmed()},
            {QStringLiteral("port"), c.text(mw::serverPortEdit)},
            {QStringLiteral("bmc"), c.text(mw::bmcNumberEdit)}};
}

void ConnectionColumn::onLineReceived(const QByteArray &line)
{
    Q_EMIT lineReceived(line);
    m_state.rxFlash = true;
}

void ConnectionColumn::onLineDropped()
{
    m_log.logReceived(
        QStringLiteral("A received line longer than %1 bytes was dropped.\r\n").arg(LineCutter::maxLineBytes));
}

void ConnectionColumn::zeroTxCount()
{
    // The TX count lives in the shared tool state, so the number and its label have to be set
    // together here.
    m_state.txCount = 0;
    m_controls.setCaption(mw::txCountLabel, QStringLiteral("0"));
}

void ConnectionColumn::zeroRxCount()
{
    // The controller holds the RX count; its label is written from the rxCountChanged signal and
    // not here.
    m_controller.zeroRxCount();
}

void ConnectionColumn::onClosed(LinkController::CloseReason reason)
{
    // For Stopped only the caption and the replay note are left to do, as toggleLink() has already
    // reset the rest. The other two reasons arrive without that reset and need endLostLink().
    switch (reason) {
    case LinkController::CloseReason::Stopped:
        setStartStopCaption(false);
        if (m_replay)
            m_note.clear();
        return;
    case LinkController::CloseReason::RelayClosed:
        endLostLink(byLanguage(m_controls, "Remote connection disconnected!\r\n", "远程连接被断开！\r\n"));
        return;
    case LinkController::CloseReason::AdapterRemoved:
        endLostLink(byLanguage(m_controls, "The serial adapter was removed or stopped working!\r\n",
                               "串口设备已被拔出或停止工作！\r\n"));
        return;
    }
}

// Repeats the visible half of resetLinkState() but emits linkLost instead of linkReset. The login
// and hello flags, the BIC count and the first categories are left alone until the next Start
// clears them. The message is logged whether or not the alert is noticed, and becomes the last
// message of the debug log.
void ConnectionColumn::endLostLink(const QString &message)
{
    Controls &c = m_controls;
    c.setFill(mw::networkLamp, lampOff);
    c.setFill(mw::serialLamp, lampOff);
    setLinkSettingsEnabled(true);
    setStartStopCaption(false);
    c.setTimerPeriod(mw::pollTimer, 0);
    Q_EMIT linkLost();
    m_alert.raise();
    m_log.logReceived(message);
}

} // namespace bms
