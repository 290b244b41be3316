#pragma once

#include "core/params/parametertable.h"
#include "ui/layout/formbuilder.h"

#include <span>
#include <vector>

namespace bms {

// The parameter pages are mostly stacks of parameter rows. A row is, left to right:
// the code tag ("V1"), the name label, the unit, the display label ("*" until its
// first value), the Read button "读取", the setting input (an edit box or a combo box)
// and the Save button "保存". Each row is one table entry; appendParameterRows turns
// it into its controls.
namespace layout {

// What the setting input of a row takes.
enum class SettingInput {
    None,    // no setting input (read-only rows)
    Integer, // edit box, whole numbers only
    Decimal, // edit box, decimal numbers only
    Combo,   // combo box, items in `items` separated by '|'
};

// Where the parts of a row stand inside its group: x and width of each part. The
// order of the parts follows from their x. The code tag is 24 wide.
struct RowColumns {
    int code;
    int name, nameWidth;
    int unit, unitWidth;
    int display, displayWidth;
    int read, readWidth;
    int input, inputWidth;
    int save, saveWidth;
};

// One parameter row. An empty name leaves that part out; an empty code tag or unit
// text likewise. The unit "°C" is drawn as the unit sign, any other unit is a label.
struct ParameterRow {
    int y;
    const char *code;      // code tag text
    const char *nameLabel; // object name of the name label
    const char *caption;   // its form text
    const char *unit;
    const char *display;
    const char *read;
    const char *input;
    SettingInput kind;
    const char *items; // combo box items
    const char *save;
};

// A parameter's row at `y` in its group, from its record.
constexpr ParameterRow rowOf(int y, const params::ParameterRecord &record)
{
    const SettingInput kind = record.type == params::ValueType::Integer   ? SettingInput::Integer
                              : record.type == params::ValueType::Decimal ? SettingInput::Decimal
                                                                          : SettingInput::Combo;
    return {y,           record.code,  record.nameLabel,  *record.formText ? record.formText : record.chinese,
            record.unit, record.label, record.readButton, record.input,
            kind,        record.items, record.saveButton};
}

// Rows are 20 high, 24 apart.
inline constexpr int parameterRowHeight = 20;

// Appends the controls of `rows`, placed by `columns`, to `out` as children of `group`.
void appendParameterRows(std::vector<ControlSpec> &out, const char *group, const RowColumns &columns,
                         std::span<const ParameterRow> rows);

// Appends a table of plain rows.
void appendRows(std::vector<ControlSpec> &out, std::span<const ControlSpec> rows);

// The pages of "参数标定选择夹", one function per page, in page order.
void appendAllowSetPage(std::vector<ControlSpec> &out);
void appendCellVoltagePage(std::vector<ControlSpec> &out);
void appendTemperaturePage(std::vector<ControlSpec> &out);
void appendBicPage(std::vector<ControlSpec> &out);
void appendPowerMeterPage(std::vector<ControlSpec> &out);
void appendPackSetPage(std::vector<ControlSpec> &out);
void appendCharacteristicPage(std::vector<ControlSpec> &out);
void appendSignalPage(std::vector<ControlSpec> &out);
void appendGbtChargingPage(std::vector<ControlSpec> &out);

} // namespace layout

} // namespace bms
