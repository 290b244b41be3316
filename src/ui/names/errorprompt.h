#pragma once

#include <QString>

// The texts stand in errorprompt.cpp beside this file. Defined there once, they cost one
// initialiser at start, where inline definitions here cost one in every file that
// includes this header. Being in another file, they may not be ready yet when a
// namespace-scope object elsewhere is initialised: such a table keeps pointers to
// the names (const QString *), not copies.

// The object names of the error prompt window's controls that code reaches by name.
namespace bms::names::errorprompt {

extern const QString window;

extern const QString contentLabel;
extern const QString closeButton;
extern const QString reasonLabel;

} // namespace bms::names::errorprompt
