#pragma once

#include <QString>

// The texts stand in serialports.cpp beside this file. Defined there once, they cost one
// initialiser at start, where inline definitions here cost one in every file that
// includes this header. Being in another file, they may not be ready yet when a
// namespace-scope object elsewhere is initialised: such a table keeps pointers to
// the names (const QString *), not copies.

// The object names of the serial port list window's controls.
namespace bms::names::serialports {

extern const QString window;

extern const QString itemLabel;
extern const QString table;
extern const QString useButton;
extern const QString closeButton;

} // namespace bms::names::serialports
