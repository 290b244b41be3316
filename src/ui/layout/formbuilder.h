#pragma once

#include <span>

class QString;
class QWidget;

namespace bms {

// One row of a window layout: what to create, its object name, where it goes.
// Places are x,y of the top-left corner and width x height, relative to the parent:
// the window or a group box, and for a control on a tab page the tab control itself,
// tab bar included (the builder moves the control onto the page and cuts it to the
// page area). A width or height of 0 lets the control take its natural size.
enum class ControlKind {
    Label,   // static caption
    Display, // display label: centred value text, "*" at start
    Button,
    Edit,         // single-line edit box, free text, centred
    IntegerEdit,  // whole numbers only
    DecimalEdit,  // decimal numbers only
    PasswordEdit, // each character shown as "*"
    ReadOnlyEdit,
    MultiLine, // read-only multi-line box
    LogArea,   // read-only multi-line box keeping its CR LF line ends
    Combo,     // caption holds the items separated by '|'
    Check,
    Radio,
    Group, // group box with a caption
    Frame, // group box without a caption
    Tabs,
    Page, // a page of the Tabs control named as parent; caption is the page title
    Lamp, // coloured shape
    UnitCelsius,
    UnitKiloOhm,
    Progress,
    Timer, // no visible form
};

struct ControlSpec {
    ControlKind kind;
    const char *name;   // object name; may be empty for a plain caption
    const char *parent; // object name of the parent; empty: the window itself
    int x, y, w, h;
    const char *caption; // form text
};

// Creates the rows' controls in order inside `window`. A row's parent must come
// before it. Returns false (and creates nothing more) if a parent is missing.
bool buildControls(QWidget *window, std::span<const ControlSpec> rows);

// Has the named edit boxes of `window` take digits only (no sign, no point).
void acceptDigitsOnly(QWidget *window, std::span<const QString *const> boxes);

} // namespace bms
