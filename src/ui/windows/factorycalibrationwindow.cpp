#include "ui/windows/factorycalibrationwindow.h"

#include "ui/binders/keystrokehints.h"
#include "ui/binders/requestactions.h"
#include "ui/controls/controls.h"
#include "ui/layout/formbuilder.h"
#include "ui/names/factorycalibration.h"

#include <QLabel>

namespace bms {

namespace {

using K = ControlKind;
namespace fc = names::factorycalibration;

constexpr QSize windowSize(461, 328);

// Four rows, each a caption, its boxes from x 140, the answer label and the button
// "标定"; the note about the power meter parameters below them.
constexpr ControlSpec rows[] = {
    // kind, name, parent, x, y, w, h, form text
    {K::Label, "", "", 16, 30, 120, 24, "标定 BMC编号"},
    {K::IntegerEdit, "编号1至3位编辑框", "", 140, 30, 44, 24, "100"},
    {K::IntegerEdit, "编号4至6位编辑框", "", 190, 30, 44, 24, "000"},
    {K::IntegerEdit, "编号7至9位编辑框", "", 240, 30, 44, 24, "000"},
    {K::Display, "标定BMC编号回应显示标签", "", 292, 30, 72, 24, "*"},
    {K::Button, "标定BMC编号按钮", "", 372, 29, 72, 26, "标定"},

    {K::Label, "", "", 16, 86, 120, 24, "标定 累计工作时间"},
    {K::IntegerEdit, "标定累计工作时间编辑框", "", 140, 86, 144, 24, "0"},
    {K::Display, "标定累计工作时间回应显示标签", "", 292, 86, 72, 24, "*"},
    {K::Button, "标定累计工作时间按钮", "", 372, 85, 72, 26, "标定"},

    {K::Label, "", "", 16, 142, 120, 24, "标定 累计充电电量"},
    {K::IntegerEdit, "标定累计充电电量整数编辑框", "", 140, 142, 68, 24, "0"},
    {K::DecimalEdit, "标定累计充电电量浮点编辑框", "", 216, 142, 68, 24, "0.0"},
    {K::Display, "标定累计充电电量回应显示标签", "", 292, 142, 72, 24, "*"},
    {K::Button, "标定累计充电电量按钮", "", 372, 141, 72, 26, "标定"},

    {K::Label, "", "", 16, 198, 120, 24, "标定 累计放电电量"},
    {K::IntegerEdit, "标定累计放电电量整数编辑框", "", 140, 198, 68, 24, "0"},
    {K::DecimalEdit, "标定累计放电电量浮点编辑框", "", 216, 198, 68, 24, "0.0"},
    {K::Display, "标定累计放电电量回应显示标签", "", 292, 198, 72, 24, "*"},
    {K::Button, "标定累计放电电量按钮", "", 372, 197, 72, 26, "标定"},

    {K::Label, "标签1", "", 16, 244, 429, 68,
     "功率表参数不能为初始化状态，至少应当先有参数，然后在进行累计充电电量、累计放电电量标定。推测累计数据错误可能与此"
     "有点关系。"},
};

// The number boxes take digits only: a sign in one of the three BMC number parts
// would pass the length test and send another number.
// clang-format off
const QString *const digitBoxes[] = {&fc::bmcNumberPart1Edit, &fc::bmcNumberPart2Edit, &fc::bmcNumberPart3Edit,
                                     &fc::workingTimeEdit, &fc::chargeEnergyIntegerEdit, &fc::dischargeEnergyIntegerEdit};
// clang-format on

} // namespace

FactoryCalibrationWindow::FactoryCalibrationWindow(RequestParts &requests, QWidget *mainWindow)
    : SecondaryWindow(requests.controls, fc::window, QStringLiteral("出厂参数标定"), windowSize, mainWindow)
{
    buildControls(this, rows);
    acceptDigitsOnly(this, digitBoxes);
    if (auto *note = findChild<QLabel *>(fc::noteLabel))
        note->setWordWrap(true);
    // The base registered the empty window; now its controls exist.
    m_controls.addWindow(this);
    hintRefusedKeystrokes(m_controls, this);
    params::wireFactoryCalibrationRows(requests);
}

} // namespace bms
