/*
 * Turns a click on a request button into a CAN request, driven by catalogue rows and not by a
 * handler for each button. runRequest() reads the controls a row names, lets decideRequest() judge
 * them, and then either raises the alert or marks the answer labels and sends. Factory calibration
 * has its own path, which tests its boxes here and joins the request ID from the factory marker
 * and the row's code. The click handlers hold references to the parts and the row, so both must
 * outlive the connections.
 */
#include "ui/binders/requestactions.h"

#include "core/alert.h"
#include "core/params/calibrationcatalogue.h"
#include "core/params/inputchecks.h"
#include "core/params/requestbuilder.h"
#include "core/params/requestcatalogue.h"
#include "core/protocol/gatewaylines.h"
#include "ui/binders/linesender.h"
#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"
#include "ui/windows/debugwindow.h"

#include <QAbstractButton>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>

namespace bms {

namespace params {

namespace {

namespace mw = names::mainwindow;

const QString waitMark = QStringLiteral("Wait");

QString name(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A row can name several labels with '|' between them: "a|b" gives two, and an empty text gives
// none.
QStringList labelsOf(const RequestRow &row)
{
    return name(row.labels).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

void showInLabels(RequestParts &parts, const RequestRow &row, const QString &mark)
{
    for (const QString &label : labelsOf(row))
        parts.controls.setCaption(label, mark);
}

QStringList namesIn(const char *names)
{
    return name(names).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// Takes both the text and the selected index of each control, in the order the row names them.
SourceValue readSource(RequestParts &parts, const RequestRow &row)
{
    SourceValue value;
    for (const QString &source : namesIn(row.source))
        value.inputs.append({parts.controls.text(source), parts.controls.selectedIndex(source)});
    return value;
}

// What the row's action is decided on, read from the controls it names and no others.
RequestInputs gatherInputs(RequestParts &parts, const RequestRow &row)
{
    Controls &c = parts.controls;
    RequestInputs inputs;
    // In a guarded row the source is the box for the confirmation code, not a value to send.
    if (row.action == Action::Guarded)
        inputs.confirmation = c.text(name(row.source));
    else if (row.action == Action::Save || row.action == Action::Computed)
        inputs.source = readSource(parts, row);
    if (row.address == Address::BicTarget) {
        // The target box is read only while its check box is ticked; otherwise bicTarget keeps its
        // default.
        inputs.bicTargetTicked = c.isChecked(name(bicTargetCheck));
        if (inputs.bicTargetTicked)
            inputs.bicTarget = c.text(name(bicTargetEdit));
    } else if (row.address == Address::CalibratedBic) {
        inputs.calibratedBic = c.caption(name(calibratedBicLabel));
    }
    return inputs;
}

// The built-in divider resistors of the total voltage calibration can be changed
// only while the box is ticked; unticking puts back the values the form starts with.
void followDividerCheckBox(RequestParts &parts)
{
    Controls &c = parts.controls;
    const bool ticked = c.isChecked(mw::dividerCheck);
    c.setEnabled(mw::dividerResistorAEdit, ticked);
    c.setEnabled(mw::dividerResistorBEdit, ticked);
    if (!ticked) {
        c.setText(mw::dividerResistorAEdit, QStringLiteral("800"));
        c.setText(mw::dividerResistorBEdit, QStringLiteral("10"));
    }
}

QAbstractButton *buttonNamed(RequestParts &parts, const QString &buttonName)
{
    return qobject_cast<QAbstractButton *>(parts.controls.widget(buttonName));
}

const QString errorMark = QStringLiteral("Error");

bool passesBoxTest(BoxTest test, const QString &text)
{
    switch (test) {
    case BoxTest::ThreeBytes:
        // Counts GBK bytes, not characters: "A12" passes, and so does one Chinese character with
        // one digit, as the character takes two bytes.
        return gateway::gbkBytes(text).size() == 3;
    case BoxTest::NotEmpty:
        return !text.isEmpty();
    }
    return false;
}

// The marker text comes from a file and goes into a wire line: anything but eight
// hex digits (a line end, a comma, a short or long marker) would break the line or
// add fields to it.
bool isWellFormedFactoryId(const QByteArray &requestId)
{
    return requestId.size() == 8 && isHexText(QString::fromLatin1(requestId));
}

// hex8 keeps the low 32 bits of what it reads; a larger number would arrive as
// another value.
std::optional<QByteArray> factoryWord1(const QString &text)
{
    const qint64 value = gateway::leadingInteger(text);
    // 4294967295 is the largest value let through; 4294967296 would arrive as 0.
    if (value < 0 || value > qint64(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    return gateway::hex8(text);
}

std::optional<QByteArray> factoryWord2(RequestParts &parts, const FactoryCalibrationRow &row)
{
    // An empty name means the row has no second box, and the word is filled with FFFFFFFF. The
    // pointer itself must not be null.
    if (!*row.word2Box)
        return QByteArray("FFFFFFFF");
    return finiteSingleHex(textToSingle(parts.controls.text(name(row.word2Box))));
}

} // namespace

void runFactoryCalibration(RequestParts &parts, const FactoryCalibrationRow &row)
{
    Controls &c = parts.controls;
    QStringList boxes = namesIn(row.word1Boxes);
    // The texts are joined before they are read as a number, so boxes with 12 and 34 give 1234,
    // not a sum.
    QString joined;
    for (const QString &box : boxes)
        joined += c.text(box);
    // Added only after the joining: the second word's boxes take the same test but must not add
    // digits to the first word.
    boxes += namesIn(row.word2Box);
    const bool boxesPass = std::all_of(boxes.begin(), boxes.end(),
                                       [&](const QString &box) { return passesBoxTest(row.test, c.text(box)); });

    // The marker is asked for at each click, so a marker that changes while the window is open is
    // picked up.
    const QByteArray requestId = parts.factoryMarker() + row.code;
    const std::optional<QByteArray> word1 = factoryWord1(joined);
    const std::optional<QByteArray> word2 = factoryWord2(parts, row);
    if (!boxesPass || !isWellFormedFactoryId(requestId) || !word1 || !word2) {
        c.setCaption(name(row.label), errorMark);
        parts.alert.raise();
        return;
    }
    // The mark goes in before the sending, so that it cannot cover an answer.
    c.setCaption(name(row.label), waitMark);
    parts.sender.sendCanRequest(requestId, *word1, *word2);
}

void wireFactoryCalibrationRows(RequestParts &parts)
{
    for (const FactoryCalibrationRow &row : factoryCalibrationRows()) {
        QAbstractButton *button = buttonNamed(parts, name(row.button));
        if (!button) {
            qWarning("factory calibration button %s is missing", row.button);
            continue;
        }
        // The button is also the context object, so the connection ends with it when the window is
        // destroyed. The row is held by reference and must not be a temporary copy.
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [&parts, &row] { runFactoryCalibration(parts, row); });
    }
}

void runRequest(RequestParts &parts, const RequestRow &row)
{
    if (row.action == Action::Nothing)
        return;
    const RequestDecision decision = decideRequest(row, gatherInputs(parts, row));
    // A right code is used up; a wrong one stays for the user to see and correct.
    if (decision.clearsConfirmation)
        parts.controls.setText(name(row.source), QString());
    // Every refusal raises the alert, but only one the decision marks for it also leaves a note in
    // the log. The answer labels keep their text.
    if (!decision.request) {
        parts.alert.raise();
        if (decision.reportsRefusal)
            parts.log.logReceived(
                inSelectedLanguage(parts.controls, "请输入正确的确认码", "Please enter the correct confirmation code"));
        return;
    }
    // The setting-mode answer, entered or refused, replaces its waiting text.
    const QString mark = row.action == Action::SettingMode ? inSelectedLanguage(
                             parts.controls, "请稍候，如果超过几秒没有响应，请检查通信线路等",
                             "Please wait. If there is no response after a few seconds, please check "
                             "the communication line or other")
                                                           : waitMark;
    // All labels of the row get the mark before the request goes out, for the same reason as in
    // the factory calibration.
    showInLabels(parts, row, mark);
    parts.sender.sendCanRequest(decision.request->requestId, decision.request->word1, decision.request->word2);
}

void wireRequestRows(RequestParts &parts, std::span<const RequestRow> rows)
{
    for (const RequestRow &row : rows) {
        if (row.action == Action::Nothing)
            continue;
        // A missing button costs only its own row: it is warned about and the rest are still
        // connected.
        if (!parts.controls.exists(name(row.button))) {
            qWarning("request button %s is missing", row.button);
            continue;
        }
        parts.controls.whenClicked(name(row.button), nullptr, [&parts, &row] { runRequest(parts, row); });
    }
}

} // namespace params

void wireRequestButtons(RequestParts &parts)
{
    params::wireRequestRows(parts, params::mainWindowRequests());
    params::wireRequestRows(parts, params::measurementCalibrationRequests());
    // This runs on clicks only; until the first one, the resistor boxes are as the form set them
    // up.
    parts.controls.whenClicked(names::mainwindow::dividerCheck, nullptr,
                               [&parts] { params::followDividerCheckBox(parts); });
}

} // namespace bms
