/*
 * Turns the compact tables of the parameter pages into one flat list of control specs. The page
 * functions append their groups and rows to the same vector, and appendParameterRows expands a
 * table row into up to seven controls, leaving out the parts whose text or name is empty. The list
 * is built on the first call to parameterPageRows and handed out as a view of the same vector from
 * then on.
 */
#include "ui/layout/parameterrows.h"

#include "ui/layout/mainwindowlayout.h"

#include <cstring>

namespace bms {

namespace layout {

namespace {

using K = ControlKind;

// Null and the empty string both count as absent; the pointer is tested first, so a null is not
// dereferenced.
bool given(const char *text)
{
    return text && *text;
}

ControlKind inputControl(SettingInput kind)
{
    switch (kind) {
    case SettingInput::Integer:
        return K::IntegerEdit;
    case SettingInput::Decimal:
        return K::DecimalEdit;
    case SettingInput::Combo:
        return K::Combo;
    case SettingInput::None:
        break;
    }
    // None ends up here, though appendParameterRows filters it out before calling. Without a
    // default case a compiler can warn about an unhandled SettingInput.
    return K::Edit;
}

// Page "参数标定" itself: below the tab control of the parameter pages, the reminder
// that the warning flash timer makes blink.
constexpr ControlSpec reminderRows[] = {
    // kind, name, parent, x, y, w, h, form text
    {K::Label, "设置提示信息标签", "参数标定页", 16, 495, 728, 24,
     "保存设定后，请务必多次重新读取各个参数，仔细核对是否正确！"},
};

std::vector<ControlSpec> buildParameterPageRows()
{
    std::vector<ControlSpec> out;
    appendRows(out, reminderRows);
    appendAllowSetPage(out);
    appendCellVoltagePage(out);
    appendTemperaturePage(out);
    appendBicPage(out);
    appendPowerMeterPage(out);
    appendPackSetPage(out);
    appendCharacteristicPage(out);
    appendSignalPage(out);
    appendGbtChargingPage(out);
    return out;
}

} // namespace

void appendRows(std::vector<ControlSpec> &out, std::span<const ControlSpec> rows)
{
    out.insert(out.end(), rows.begin(), rows.end());
}

void appendParameterRows(std::vector<ControlSpec> &out, const char *group, const RowColumns &c,
                         std::span<const ParameterRow> rows)
{
    constexpr int h = parameterRowHeight;
    for (const ParameterRow &row : rows) {
        const int y = row.y;
        if (given(row.code))
            out.push_back({K::Label, "", group, c.code, y, 24, h, row.code});
        if (given(row.nameLabel) || given(row.caption))
            out.push_back({K::Label, row.nameLabel, group, c.name, y, c.nameWidth, h, row.caption});
        // Compared by content, as equal literals need not share an address. In a row at y 24 the
        // picture stands at 24 + (20 - 16) / 2 = 26; unitWidth is not used for it.
        if (given(row.unit)) {
            // The degree sign is a 16 x 16 picture standing in the middle of the row.
            if (std::strcmp(row.unit, "°C") == 0)
                out.push_back({K::UnitCelsius, "", group, c.unit, y + (h - 16) / 2, 16, 16, ""});
            else
                out.push_back({K::Label, "", group, c.unit, y, c.unitWidth, h, row.unit});
        }
        if (given(row.display))
            out.push_back({K::Display, row.display, group, c.display, y, c.displayWidth, h, ""});
        if (given(row.read))
            out.push_back({K::Button, row.read, group, c.read, y, c.readWidth, h, "读取"});
        if (given(row.input) && row.kind != SettingInput::None) {
            const char *items = row.kind == SettingInput::Combo ? row.items : "";
            out.push_back({inputControl(row.kind), row.input, group, c.input, y, c.inputWidth, h, items});
        }
        if (given(row.save))
            out.push_back({K::Button, row.save, group, c.save, y, c.saveWidth, h, "保存"});
    }
}

std::span<const ControlSpec> parameterPageRows()
{
    // Initialised once, even with concurrent callers, and not changed afterwards, so the returned
    // span stays valid until the program exits.
    static const std::vector<ControlSpec> rows = buildParameterPageRows();
    return rows;
}

} // namespace layout

} // namespace bms
