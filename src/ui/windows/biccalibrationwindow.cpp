/*
 * Builds the calibration window from a table of rows, then wires it by control name: the requests
 * through wireRequestRows(), the stepping and view buttons through CellPanel. The window keeps no
 * BIC number itself; it asks CellPanel for the live and planned texts on each timer tick and after
 * each click on those buttons. Calls on m_controls use names qualified by own(), since the main
 * window has controls of the same names. The constructor's order matters: the later steps look up
 * controls that buildControls() must have made first.
 */
#include "ui/windows/biccalibrationwindow.h"

#include "core/params/calibrationcatalogue.h"
#include "ui/binders/cellpanel.h"
#include "ui/binders/keystrokehints.h"
#include "ui/binders/requestactions.h"
#include "ui/controls/controls.h"
#include "ui/layout/formbuilder.h"
#include "ui/names/biccalibration.h"

#include <QAbstractButton>
#include <QTimer>

#include <functional>

namespace bms {

namespace {

using K = ControlKind;
namespace bc = names::biccalibration;

constexpr QSize windowSize(382, 240);

// Method 1 (REF) and method 2 (a measured cell) above, the BIC numbers and the way
// to the cell view below.
constexpr ControlSpec rows[] = {
    // kind, name, parent, x, y, w, h, form text
    {K::Label, "", "", 12, 10, 240, 20, "方法1：直接修改REF(mV)"},
    {K::Label, "", "", 12, 34, 118, 24, "REF（2485~2515）"},
    {K::Display, "BIC基准电压显示标签", "", 132, 34, 60, 24, "*"},
    {K::Button, "读BIC基准电压按钮", "", 196, 34, 52, 24, "读取"},
    {K::IntegerEdit, "BIC基准电压设定编辑框", "", 252, 34, 60, 24, ""},
    {K::Button, "保存BIC基准电压按钮", "", 316, 34, 56, 24, "保存"},

    {K::Label, "", "", 12, 70, 240, 20, "方法2：实际测试值输入(mV)"},
    {K::Label, "", "", 12, 94, 44, 24, "单体号"},
    {K::IntegerEdit, "BIC某节单体编号输入编辑框", "", 58, 94, 48, 24, ""},
    {K::Label, "", "", 116, 94, 44, 24, "电压值"},
    {K::IntegerEdit, "BIC某节单体电压输入编辑框", "", 162, 94, 64, 24, ""},
    {K::Button, "校准BIC某节单体电压按钮", "", 316, 94, 56, 24, "校准"},

    {K::Label, "", "", 12, 136, 44, 24, "当前第"},
    {K::Display, "实时返回的BIC编号标签", "", 58, 136, 36, 24, "*"},
    {K::Label, "", "", 98, 136, 44, 24, "号BIC"},
    {K::Button, "上一个BIC按钮", "", 252, 136, 28, 24, "<"},
    {K::Display, "计划读取的BIC编号标签", "", 282, 136, 58, 24, "*"},
    {K::Button, "下一个BIC按钮", "", 344, 136, 28, 24, ">"},
    {K::Button, "切换至BIC单体查看按钮", "", 12, 176, 360, 36, "切换至BIC单体查看"},

    {K::Timer, "与主窗口IC详情状态同步时钟", "", 0, 0, 0, 0, ""},
};

// Holds the addresses of the name constants, not copies, so this table does not depend on the
// order in which strings are initialised at start-up.
const QString *const digitBoxes[] = {&bc::referenceVoltageEdit, &bc::cellNumberEdit, &bc::cellVoltageEdit};

} // namespace

BicCalibrationWindow::BicCalibrationWindow(RequestParts &requests, CellPanel &cellPanel, QWidget *mainWindow)
    : SecondaryWindow(requests.controls, bc::window, QStringLiteral("BIC校准"), windowSize, mainWindow),
      m_cellPanel(cellPanel)
{
    buildControls(this, rows);
    acceptDigitsOnly(this, digitBoxes);
    // The base registered the empty window; now its controls exist.
    m_controls.addWindow(this);
    hintRefusedKeystrokes(m_controls, this);
    params::wireRequestRows(requests, params::bicCalibrationRequests());
    wireCellViewButtons();

    if (auto *timer = findChild<QTimer *>(bc::syncTimer))
        connect(timer, &QTimer::timeout, this, &BicCalibrationWindow::syncWithCellView);
    m_controls.setTimerPeriod(own(bc::syncTimer), cellViewSyncPeriodMs);
    // Shown right away rather than "*" until the first tick.
    syncWithCellView();
}

BicCalibrationWindow::~BicCalibrationWindow()
{
    // Done in the destructor's body because the timer is a child object: it still exists here and
    // is deleted only later, by the base class destructors.
    m_controls.setTimerPeriod(own(bc::syncTimer), 0);
}

QString BicCalibrationWindow::own(const QString &name) const
{
    return Controls::qualifiedName(this, name);
}

void BicCalibrationWindow::syncWithCellView()
{
    // Read once, so both labels show the numbers of the same moment.
    const BicNumberTexts numbers = m_cellPanel.numbers();
    m_controls.setCaption(own(bc::liveBicLabel), numbers.live);
    m_controls.setCaption(own(bc::plannedBicLabel), numbers.planned);
}

// The stepping works whether or not the main window's "<" and ">" are enabled.
void BicCalibrationWindow::wireCellViewButtons()
{
    // The step is captured by value because the connection outlives this function. A name that
    // leads to no button is passed over, and the other buttons are still wired.
    const auto onClick = [this](const QString &name, std::function<void()> step) {
        if (auto *button = qobject_cast<QAbstractButton *>(m_controls.widget(own(name))))
            connect(button, &QAbstractButton::clicked, this, [this, step] {
                step();
                // Shows the new numbers at once; otherwise the labels would lag behind the click
                // until the next tick.
                syncWithCellView();
            });
    };
    onClick(bc::previousBicButton, [this] { m_cellPanel.selectPreviousBic(); });
    onClick(bc::nextBicButton, [this] { m_cellPanel.selectNextBic(); });
    onClick(bc::cellViewButton, [this] { m_cellPanel.switchToCellView(); });
}

} // namespace bms
