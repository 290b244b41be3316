#pragma once

#include <QString>

// The texts stand in report.cpp beside this file. Defined there once, they cost one
// initialiser at start, where inline definitions here cost one in every file that
// includes this header. Being in another file, they may not be ready yet when a
// namespace-scope object elsewhere is initialised: such a table keeps pointers to
// the names (const QString *), not copies.

// The object names of the commissioning report window's controls.
namespace bms::names::report {

extern const QString window;

extern const QString templateEdit;
extern const QString templateButton;
extern const QString technicianEdit;
extern const QString siteEdit;
extern const QString secondsSpin;
extern const QString folderEdit;
extern const QString folderButton;
extern const QString recordCheck;
extern const QString makeButton;
extern const QString cancelButton;
extern const QString openButton;
extern const QString closeButton;
extern const QString progressBar;
extern const QString statusLabel;
extern const QString resultLabel;
extern const QString checksTable;
extern const QString templateDialog;
extern const QString folderDialog;

// The checks table's columns.
inline constexpr int checkColumn = 0;
inline constexpr int thresholdColumn = 1;
inline constexpr int measuredColumn = 2;
inline constexpr int resultColumn = 3;

} // namespace bms::names::report
