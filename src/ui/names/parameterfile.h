#pragma once

#include <QString>

// The texts stand in parameterfile.cpp beside this file. Defined there once, they cost one
// initialiser at start, where inline definitions here cost one in every file that
// includes this header. Being in another file, they may not be ready yet when a
// namespace-scope object elsewhere is initialised: such a table keeps pointers to
// the names (const QString *), not copies.

// The object names of the parameter file window's controls.
namespace bms::names::parameterfile {

extern const QString window;

extern const QString readAllButton;
extern const QString cancelButton;
extern const QString saveButton;
extern const QString loadButton;
extern const QString writeButton;
extern const QString closeButton;
extern const QString anyBmcCheck;
extern const QString onlyDifferencesCheck;
extern const QString progressBar;
extern const QString statusLabel;
extern const QString table;
extern const QString fileDialog;
extern const QString settingModeQuestion;
extern const QString writeQuestion;
extern const QString incompleteSaveQuestion;

// The table's columns.
inline constexpr int tickColumn = 0;
// Columns 1 to 5 are filled from one list of texts, list index 0 going to column 1, so these
// numbers, that list and the header labels have to change together.
inline constexpr int parameterColumn = 1;
inline constexpr int unitColumn = 2;
inline constexpr int bmcColumn = 3;
inline constexpr int fileColumn = 4;
inline constexpr int resultColumn = 5;

} // namespace bms::names::parameterfile
