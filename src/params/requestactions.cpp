#include "params/requestactions.h"

#include "app/tool.h"
#include "link/gatewaylines.h"
#include "params/inputchecks.h"
#include "params/requestcatalogue.h"

#include <QAbstractButton>
#include <QStringList>

#include <cmath>
#include <optional>

namespace params {

namespace {

const QString waitMark = QStringLiteral("Wait");

QString name(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList labelsOf(const RequestRow &row)
{
    return name(row.labels).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

void showInLabels(Tool &tool, const RequestRow &row, const QString &mark)
{
    for (const QString &label : labelsOf(row))
        tool.controls().setCaption(label, mark);
}

// What a save read from its source at the click: the text of an edit box, or the
// selected index of a combo box (-1 when nothing is selected).
struct SourceValue {
    QString text;
    int index = -1;
};

bool readsSelection(const RequestRow &row)
{
    return row.check == Check::Selection || row.word1.value == Encoding::Index
           || row.word1.value == Encoding::ItemText;
}

SourceValue readSource(Tool &tool, const RequestRow &row)
{
    SourceValue value;
    if (readsSelection(row))
        value.index = tool.controls().selectedIndex(name(row.source));
    else
        value.text = tool.controls().text(name(row.source));
    return value;
}

bool inRange(double x, const Range &range)
{
    const bool aboveLow = range.lowOpen ? x > range.low : x >= range.low;
    return aboveLow && x <= range.high;
}

bool passesCheck(const RequestRow &row, const SourceValue &value)
{
    const QString &t = value.text;
    switch (row.check) {
    case Check::None:
        return true;
    case Check::SignedInteger:
        return isSignedIntegerText(t) && inRange(textToInt(t), row.range);
    case Check::UnsignedInteger:
        return isUnsignedIntegerText(t) && inRange(textToInt(t), row.range);
    case Check::PositiveInteger:
        return isPositiveIntegerText(t) && inRange(textToInt(t), row.range);
    case Check::Decimal:
        return isDecimalText(t) && inRange(textToSingle(t), row.range);
    case Check::Selection:
        return value.index >= 0 && inRange(value.index, row.range);
    }
    return false;
}

// The value's hex digits; none when the value has no encoding that the controller
// could take (an infinite single, an item that does not exist).
std::optional<QByteArray> encodedValue(const RequestRow &row, Encoding encoding, const SourceValue &value)
{
    switch (encoding) {
    case Encoding::None:
        return QByteArray();
    case Encoding::Byte:
        return gateway::hexByte(textToInt(value.text));
    case Encoding::Word16:
        return hex4(textToInt(value.text));
    case Encoding::Single: {
        const float x = textToSingle(value.text);
        if (!std::isfinite(x))
            return std::nullopt;
        return floatHex8(x);
    }
    case Encoding::Index:
        return gateway::hexByte(value.index);
    case Encoding::ItemText: {
        const QStringList items = name(row.items).split(QLatin1Char('|'));
        if (value.index < 0 || value.index >= items.size())
            return std::nullopt;
        return items[value.index].toLatin1();
    }
    }
    return std::nullopt;
}

std::optional<QByteArray> dataWord(const RequestRow &row, const WordLayout &layout, const SourceValue &value)
{
    const std::optional<QByteArray> digits = encodedValue(row, layout.value, value);
    if (!digits)
        return std::nullopt;
    return (QByteArray(layout.lead) + *digits).leftJustified(8, 'F');
}

std::optional<QByteArray> bicTarget(Tool &tool)
{
    Controls &c = tool.controls();
    if (!c.isChecked(name(bicTargetCheck)))
        return QByteArray("00");
    const QString address = c.text(name(bicTargetEdit));
    if (!isPositiveIntegerText(address))
        return std::nullopt;
    return gateway::hexByte(textToInt(address));
}

std::optional<QByteArray> requestIdOf(Tool &tool, const RequestRow &row)
{
    if (row.address == Address::Fixed)
        return QByteArray(row.requestId);
    const std::optional<QByteArray> target = bicTarget(tool);
    if (!target)
        return std::nullopt;
    return QByteArray(row.requestId) + *target;
}

// Builds the request from the source as it stands, then writes the mark into the
// row's labels and sends; on any refusal the error signal is raised and nothing
// else changes.
void sendRequest(Tool &tool, const RequestRow &row, const SourceValue &value, const QString &mark = waitMark)
{
    const std::optional<QByteArray> requestId = requestIdOf(tool, row);
    const std::optional<QByteArray> word1 = dataWord(row, row.word1, value);
    const std::optional<QByteArray> word2 = dataWord(row, row.word2, value);
    if (!requestId || !word1 || !word2) {
        tool.raiseError();
        return;
    }
    showInLabels(tool, row, mark);
    tool.sendCanRequest(*requestId, *word1, *word2);
}

void runRead(Tool &tool, const RequestRow &row)
{
    sendRequest(tool, row, SourceValue{});
}

void runSave(Tool &tool, const RequestRow &row)
{
    // The value is checked before the BIC target.
    const SourceValue value = readSource(tool, row);
    if (!passesCheck(row, value)) {
        tool.raiseError();
        return;
    }
    sendRequest(tool, row, value);
}

void runGuarded(Tool &tool, const RequestRow &row)
{
    Controls &c = tool.controls();
    const QString box = name(row.source);
    // Byte for byte: "795 " and "0795" are wrong codes. The wrong text stays for
    // the user to see and correct.
    if (c.text(box) != QLatin1String(confirmationCode)) {
        tool.raiseError();
        if (row.logsRefusal)
            tool.logReceived(tool.byLanguage("Please enter the correct confirmation code", "请输入正确的确认码"));
        return;
    }
    c.setText(box, QString());
    sendRequest(tool, row, SourceValue{});
}

void runSettingMode(Tool &tool, const RequestRow &row)
{
    // The answer, entered or refused, replaces this text in the same label.
    const QString waiting = tool.byLanguage(
        "Please wait. If there is no response after a few seconds, please check the communication line or other",
        "请稍候，如果超过几秒没有响应，请检查通信线路等");
    sendRequest(tool, row, SourceValue{}, waiting);
}

// The built-in divider resistors of the total voltage calibration can be changed
// only while the box is ticked; unticking puts back the values the form starts with.
void followDividerCheckBox(Tool &tool)
{
    Controls &c = tool.controls();
    const QString ra = QStringLiteral("内置电阻RA编辑框");
    const QString rb = QStringLiteral("内置电阻RB编辑框");
    const bool ticked = c.isChecked(QStringLiteral("修改内置分压电阻选择框"));
    c.setEnabled(ra, ticked);
    c.setEnabled(rb, ticked);
    if (!ticked) {
        c.setText(ra, QStringLiteral("800"));
        c.setText(rb, QStringLiteral("10"));
    }
}

QAbstractButton *buttonNamed(Tool &tool, const QString &buttonName)
{
    return qobject_cast<QAbstractButton *>(tool.controls().widget(buttonName));
}

} // namespace

void runRequest(Tool &tool, const RequestRow &row)
{
    switch (row.action) {
    case Action::Read:
        runRead(tool, row);
        break;
    case Action::Save:
        runSave(tool, row);
        break;
    case Action::Guarded:
        runGuarded(tool, row);
        break;
    case Action::SettingMode:
        runSettingMode(tool, row);
        break;
    case Action::Nothing:
        break;
    }
}

void wireRequestRows(Tool &tool, std::span<const RequestRow> rows)
{
    for (const RequestRow &row : rows) {
        if (row.action == Action::Nothing)
            continue;
        QAbstractButton *button = buttonNamed(tool, name(row.button));
        if (!button) {
            qWarning("request button %s is missing", row.button);
            continue;
        }
        QObject::connect(button, &QAbstractButton::clicked, &tool, [&tool, &row] { runRequest(tool, row); });
    }
}

} // namespace params

void wireRequestButtons(Tool &tool)
{
    params::wireRequestRows(tool, params::mainWindowRequests());
    if (QAbstractButton *divider = params::buttonNamed(tool, QStringLiteral("修改内置分压电阻选择框")))
        QObject::connect(divider, &QAbstractButton::clicked, &tool, [&tool] { params::followDividerCheckBox(tool); });
}
