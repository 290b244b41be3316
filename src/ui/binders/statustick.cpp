/*
 * Turns flags that other handlers raise in the shared ToolState into colours that last one tick: a
 * tick that finds a flag shows the flash and lowers the flag, and the next one restores the idle
 * colour. It also drives the error lamp and the error prompt from the pending alert, with tick
 * counters as the clock. The order of the steps matters: sent lines are counted after the traffic
 * labels are painted, so their flash comes a tick later, and the prompt ages after the alert has
 * had its chance to renew it.
 */
#include "ui/binders/statustick.h"

#include "core/alert.h"
#include "ui/binders/indicators.h"
#include "ui/binders/toolstate.h"
#include "ui/controls/controls.h"
#include "ui/names/mainwindow.h"
#include "ui/windows/debugwindow.h"
#include "ui/windows/errorprompt.h"

#include <QApplication>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace bms {

namespace {

namespace mw = names::mainwindow;

const QColor flashCyan(0, 255, 255);
const QColor lampIdle(192, 192, 192);
const QColor white(255, 255, 255);
const QColor txIdle(255, 0, 0);
const QColor rxIdle(0, 255, 0);
const QColor cellNumberIdle(128, 224, 0);
const QColor sensorNumberIdle(216, 216, 0);
const QColor errorRed(255, 0, 0);

// The limit is tested with "greater than" after counting, so an alert is cleared on its fifth tick
// and the lamp goes idle on the sixth.
constexpr int errorTicksShown = 4;
constexpr int promptLifetimeTicks = 30;

// The number labels that flash when their cell frame arrives, in frame order.
struct NumberLabelGroup {
    const char *labels[4];
    QColor idle;
};

// The index is the one used in `cellGroupReceived` and `m_groupShowsFlash`: 0 to 3 are cell
// voltages, 4 and 5 sensor temperatures. The idle colours are copied during start-up, so they must
// be defined above this table.
const NumberLabelGroup numberLabelGroups[6] = {
    {{"电压编号标签1", "电压编号标签2", "电压编号标签3", "电压编号标签4"}, cellNumberIdle},
    {{"电压编号标签5", "电压编号标签6", "电压编号标签7", "电压编号标签8"}, cellNumberIdle},
    {{"电压编号标签9", "电压编号标签10", "电压编号标签11", "电压编号标签12"}, cellNumberIdle},
    {{"电压编号标签13", "电压编号标签14", "电压编号标签15", "电压编号标签16"}, cellNumberIdle},
    {{"温度编号标签1", "温度编号标签2", "温度编号标签3", "温度编号标签4"}, sensorNumberIdle},
    {{"温度编号标签5", "温度编号标签6", "温度编号标签7", "温度编号标签8"}, sensorNumberIdle},
};

// The names of a group's labels as the control layer takes them, converted once.
const std::array<QString, 4> &labelNames(std::size_t group)
{
    // Built on the first call and kept, which saves converting the names from UTF-8 on every
    // flash. `group` is not checked and must be below 6.
    static const auto names = [] {
        std::array<std::array<QString, 4>, std::size(numberLabelGroups)> all;
        for (std::size_t g = 0; g < all.size(); ++g) {
            for (std::size_t i = 0; i < all[g].size(); ++i)
                all[g][i] = QString::fromUtf8(numberLabelGroups[g].labels[i]);
        }
        return all;
    }();
    return names[group];
}

} // namespace

void StatusTick::statusRefreshTick()
{
    // Judged before the steps run, since they lower the flags. After a single received line, tick
    // 1 paints RX white, tick 2 is idle but still runs to paint it green, and tick 3 returns here.
    const bool idle = nothingRaised();
    if (idle && m_settled)
        return;
    m_settled = idle;
    m_indicators.runInfoLampStep();
    flashTrafficLabels();
    flashCellGroups();
    flashBalanceLamp();
    showPendingError();
    ageErrorPrompt();
    countSentLines();
}

bool StatusTick::nothingRaised() const
{
    const ToolState &s = m_state;
    // An open prompt and a logged message count as raised too: the prompt needs further ticks to
    // age, and the message has to be taken from the log.
    const bool anyCellGroup = std::any_of(s.cellGroupReceived.begin(), s.cellGroupReceived.end(),
                                          [](bool b) { return b; });
    return !s.runInfoComplete && !s.txFlash && !s.rxFlash && !anyCellGroup && !s.bicInfoReceived && !s.txActivity
           && !m_alert.isPending() && !m_prompt.isOpen() && !m_log.hasLastMessage();
}

void StatusTick::flashTrafficLabels()
{
    Controls &c = m_controls;
    ToolState &s = m_state;
    if (s.txFlash) {
        c.setBackground(mw::txLabel, white);
        s.txFlash = false;
    } else if (c.background(mw::txLabel) != txIdle) {
        // The colour is read back first, so the idle colour is written once and not on every tick.
        c.setBackground(mw::txLabel, txIdle);
    }
    if (s.rxFlash) {
        c.setBackground(mw::rxLabel, white);
        s.rxFlash = false;
    } else if (c.background(mw::rxLabel) != rxIdle) {
        c.setBackground(mw::rxLabel, rxIdle);
    }
}

void StatusTick::flashCellGroups()
{
    Controls &c = m_controls;
    ToolState &s = m_state;
    // Only this tick colours these labels, so a group that neither flashes now nor
    // flashed on the tick before already shows its idle colour: writing it again
    // would change nothing but cost four look-ups.
    for (std::size_t g = 0; g < std::size(numberLabelGroups); ++g) {
        // Takes the flag and lowers it in one step. A group that receives a frame before every
        // tick stays cyan throughout.
        const bool flash = std::exchange(s.cellGroupReceived[g], false);
        if (!flash && !m_groupShowsFlash[g])
            continue;
        m_groupShowsFlash[g] = flash;
        for (const QString &label : labelNames(g))
            c.setBackground(label, flash ? flashCyan : numberLabelGroups[g].idle);
    }
}

void StatusTick::flashBalanceLamp()
{
    Controls &c = m_controls;
    ToolState &s = m_state;
    if (s.bicInfoReceived) {
        c.setFill(mw::balanceLamp, flashCyan);
        s.bicInfoReceived = false;
    } else if (c.fill(mw::balanceLamp) == flashCyan) {
        // Only the flash colour is undone; another fill found on the lamp is left as it is.
        c.setFill(mw::balanceLamp, lampIdle);
    }
}

void StatusTick::showPendingError()
{
    Controls &c = m_controls;
    ToolState &s = m_state;
    Alert &alert = m_alert;
    // A message logged since the last tick belongs to the error it came with; one
    // that came without an error is dropped here.
    const QString message = m_log.takeLastMessage();
    if (!alert.isPending()) {
        // Makes the next alert count as a new one, with its own beep and a full showing.
        s.errorTickCount = 0;
        if (c.background(mw::errorLampLabel) != lampIdle) {
            c.setBackground(mw::errorLampLabel, lampIdle);
            c.setCaption(mw::errorLampLabel, QString());
        }
        return;
    }
    m_prompt.open();
    // The first tick writes the reason even if it is empty, to replace that of an earlier error;
    // later ticks write only when a new message came.
    if (s.errorTickCount == 0 || !message.isEmpty())
        m_prompt.showReason(message);
    // The prompt's age starts over on each tick with a pending alert, so its lifetime runs from
    // the last of them.
    s.promptTickCount = 0;
    if (s.errorTickCount == 0) {
        c.setBackground(mw::errorLampLabel, errorRed);
        c.setCaption(mw::errorLampLabel, QStringLiteral("ERR"));
        QApplication::beep();
    }
    ++s.errorTickCount;
    if (s.errorTickCount > errorTicksShown)
        alert.clear();
}

void StatusTick::ageErrorPrompt()
{
    if (!m_prompt.isOpen())
        return;
    ToolState &s = m_state;
    ++s.promptTickCount;
    // The last tick of an alert leaves the count at 1, so the prompt closes 30 ticks later, when
    // it reaches 31.
    if (s.promptTickCount > promptLifetimeTicks)
        m_prompt.close();
}

void StatusTick::countSentLines()
{
    ToolState &s = m_state;
    if (!s.txActivity)
        return;
    ++s.txCount;
    m_controls.setCaption(mw::txCountLabel, QString::number(s.txCount));
    // The labels were already painted in this tick, so TX turns white on the next one and red on
    // the one after.
    s.txFlash = true;
    s.txActivity = false;
}

} // namespace bms
