#pragma once

#include <QString>

// The texts stand in biccalibration.cpp beside this file. Defined there once, they cost one
// initialiser at start, where inline definitions here cost one in every file that
// includes this header. Being in another file, they may not be ready yet when a
// namespace-scope object elsewhere is initialised: such a table keeps pointers to
// the names (const QString *), not copies.

// The object names of the BIC calibration window's controls that code reaches by
// name. The BIC number labels and the stepping buttons share their names with the
// main window's cell panel; Controls reaches these as "<window>/<name>".
namespace bms::names::biccalibration {

extern const QString window;

// Method 1 (REF) and method 2 (a measured cell): the number boxes.
extern const QString referenceVoltageEdit;
extern const QString cellNumberEdit;
extern const QString cellVoltageEdit;

// The BIC numbers mirrored from the cell panel, and the way to it.
extern const QString liveBicLabel;
extern const QString previousBicButton;
extern const QString plannedBicLabel;
extern const QString nextBicButton;
extern const QString cellViewButton;

// The mirroring timer.
extern const QString syncTimer;

} // namespace bms::names::biccalibration
