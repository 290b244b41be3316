#pragma once

#include <span>

class Tool;

namespace params {
struct RequestRow;
struct FactoryCalibrationRow;
}

// Connects every parameter, record, calibration and command button of the main window
// to the action its catalogue row names.
void wireRequestButtons(Tool &tool);

namespace params {

// Runs the action shape of a row, as a click on its button does. Each shape runs to
// completion: it checks, writes "Wait" and sends, or refuses and sends nothing.
void runRequest(Tool &tool, const RequestRow &row);

// Connects the button of each row that exists now to runRequest. A window created
// later wires its own rows when it opens; the rows must live as long as the program.
void wireRequestRows(Tool &tool, std::span<const RequestRow> rows);

// A factory calibration: checks the row's boxes and the request ID made from the
// factory marker text, then "Wait" and send; a failure shows "Error" in the row's
// answer label, raises the error signal and sends nothing.
void runFactoryCalibration(Tool &tool, const FactoryCalibrationRow &row);

// Connects the factory calibration window's buttons; runs when the window opens.
void wireFactoryCalibrationRows(Tool &tool);

} // namespace params
