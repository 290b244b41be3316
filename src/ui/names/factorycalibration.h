#pragma once

#include <QString>

// The texts stand in factorycalibration.cpp beside this file. Defined there once, they cost one
// initialiser at start, where inline definitions here cost one in every file that
// includes this header. Being in another file, they may not be ready yet when a
// namespace-scope object elsewhere is initialised: such a table keeps pointers to
// the names (const QString *), not copies.

// The object names of the factory calibration window's controls that code reaches by
// name. The answer labels and the buttons are named by the calibration catalogue.
namespace bms::names::factorycalibration {

extern const QString window;

// The three parts of the BMC number.
extern const QString bmcNumberPart1Edit;
extern const QString bmcNumberPart2Edit;
extern const QString bmcNumberPart3Edit;

// The cumulative values; the energies have an integer and a fraction box each.
extern const QString workingTimeEdit;
extern const QString chargeEnergyIntegerEdit;
extern const QString dischargeEnergyIntegerEdit;

// The note about the power meter parameters.
extern const QString noteLabel;

} // namespace bms::names::factorycalibration
