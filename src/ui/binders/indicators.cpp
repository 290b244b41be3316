#include "ui/binders/indicators.h"

#include "core/monitor/runinfomodel.h"
#include "ui/binders/toolstate.h"
#include "ui/controls/controls.h"
#include "ui/names/mainwindow.h"

#include <QColor>
#include <QWidget>

#include <algorithm>
#include <array>

namespace bms {

namespace {

using K = FaultKind;

constexpr FaultKindRow faultKindRows[] = {
    // bit, kind, caption, caption label, fault lamp, warning lamp
    {0, K::BicComm, "BIC", "故障信息显示标签1", "BIC通信故障指示灯", "BIC通信预警指示灯"},
    {1, K::CellVoltage, "Cell-V", "故障信息显示标签4", "单体电压故障指示灯", "单体电压预警指示灯"},
    {2, K::CellTemperature, "Cell-T", "故障信息显示标签5", "温度故障指示灯", "温度预警指示灯"},
    {3, K::Pcc, "PCC", "故障信息显示标签6", "PCC故障指示灯", "PCC预警指示灯"},
    {4, K::Insulation, "INSUL", "故障信息显示标签9", "绝缘故障指示灯", "绝缘预警指示灯"},
    {5, K::Contact, "Contact", "故障信息显示标签10", "触点故障指示灯", "触点预警指示灯"},
    {6, K::Parameter, "Set", "故障信息显示标签7", "参数故障指示灯", "参数预警指示灯"},
    {7, K::Other, "Other", "故障信息显示标签8", "其他故障指示灯", "其他预警指示灯"},
};

const QColor white(255, 255, 255);
const QColor red(255, 0, 0);
const QColor orange(255, 128, 0);
const QColor yellow(255, 255, 0);
const QColor cyan(0, 255, 255);
const QColor silver(192, 192, 192);

namespace mw = names::mainwindow;

// Alpha and the colour model (RGB, HSV...) play no part: a lamp is the colour it shows.
bool sameColour(const QColor &a, const QColor &b)
{
    return a.isValid() && b.isValid() && a.rgb() == b.rgb();
}

void flashSettingsReminder(Controls &c, ToolState &s)
{
    c.setBackground(mw::settingsReminderLabel, s.flashPhase ? yellow : red);
    s.flashPhase = !s.flashPhase;
}

void flashUpdateNotice(Controls &c, const ToolState &s)
{
    if (s.newVersionAvailable)
        c.setBackground(mw::updateNoticeLabel, s.flashPhase ? cyan : white);
}

// Each lamp toggles on its own fill, so a lamp whose flag was just set lights at
// the very next tick whatever the others do. Whether it is lit now.
bool blinkLamp(Controls &c, const char *lamp, bool flagged, const QColor &litColour)
{
    const QString name = QString::fromUtf8(lamp);
    const bool light = flagged && sameColour(c.fill(name), white);
    c.setFill(name, light ? litColour : white);
    return light;
}

bool anyFlagged(const std::array<bool, 8> &flags)
{
    return std::find(flags.begin(), flags.end(), true) != flags.end();
}

} // namespace

std::span<const FaultKindRow> faultKinds()
{
    return faultKindRows;
}

void Indicators::flashTick()
{
    Controls &c = m_controls;
    flashSettingsReminder(c, m_state);
    flashUpdateNotice(c, m_state);
    bool lit = false;
    for (const FaultKindRow &row : faultKindRows)
        lit |= blinkLamp(c, row.faultLamp, m_runInfo.faults()[row.bit], red);
    for (const FaultKindRow &row : faultKindRows)
        lit |= blinkLamp(c, row.warningLamp, m_runInfo.warnings()[row.bit], orange);
    m_anyLampLit = lit;
}

bool Indicators::hasWork() const
{
    if (!m_reminder)
        m_reminder = m_controls.widget(mw::settingsReminderLabel);
    return (m_reminder && m_reminder->isVisible()) || m_state.newVersionAvailable || m_anyLampLit
           || anyFlagged(m_runInfo.faults()) || anyFlagged(m_runInfo.warnings());
}

void Indicators::skipTicks(int count)
{
    if (count <= 0)
        return;
    // All but the last only turn the phase; the last also colours the reminder.
    if ((count - 1) % 2 == 1)
        m_state.flashPhase = !m_state.flashPhase;
    flashSettingsReminder(m_controls, m_state);
}

void Indicators::runInfoLampStep()
{
    Controls &c = m_controls;
    ToolState &s = m_state;
    if (s.runInfoComplete) {
        c.setFill(mw::runInfoLamp, cyan);
        s.runInfoComplete = false;
    } else if (sameColour(c.fill(mw::runInfoLamp), cyan)) {
        c.setFill(mw::runInfoLamp, silver);
    }
}

} // namespace bms
