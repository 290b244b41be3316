#pragma once

#include <QByteArray>

#include <functional>
#include <span>

namespace bms {

class Alert;
class Controls;
class DebugLog;
class LineSender;

namespace params {
struct RequestRow;
struct FactoryCalibrationRow;
} // namespace params

// What the request buttons use: the controls they read and mark, the alert a refusal
// raises, the sender of their lines, the log of their notes, and the factory marker
// text the factory calibration IDs begin with.
struct RequestParts {
    Controls &controls;
    Alert &alert;
    LineSender &sender;
    DebugLog &log;
    std::function<QByteArray()> factoryMarker;
};

// Connects every parameter, record, calibration and command button of the main window
// to the action its catalogue row names.
void wireRequestButtons(RequestParts &parts);

namespace params {

// Runs the action shape of a row, as a click on its button does. Each shape runs to
// completion: it checks, writes "Wait" and sends, or refuses and sends nothing.
void runRequest(RequestParts &parts, const RequestRow &row);

// Connects the button of each row that exists now to runRequest. A window created
// later wires its own rows when it opens; the rows must live as long as the program.
void wireRequestRows(RequestParts &parts, std::span<const RequestRow> rows);

// A factory calibration: checks the row's boxes and the request ID made from the
// factory marker text, then "Wait" and send; a failure shows "Error" in the row's
// answer label, raises the alert and sends nothing.
void runFactoryCalibration(RequestParts &parts, const FactoryCalibrationRow &row);

// Connects the factory calibration window's buttons; runs when the window opens.
void wireFactoryCalibrationRows(RequestParts &parts);

} // namespace params

} // namespace bms
