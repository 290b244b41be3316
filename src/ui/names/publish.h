#pragma once

#include <QString>

// The texts stand in publish.cpp beside this file. Defined there once, they cost one
// initialiser at start, where inline definitions here cost one in every file that
// includes this header. Being in another file, they may not be ready yet when a
// namespace-scope object elsewhere is initialised: such a table keeps pointers to
// the names (const QString *), not copies.

// The object names of the publish window's controls.
namespace bms::names::publish {

extern const QString window;

extern const QString urlEdit;
extern const QString prefixEdit;
extern const QString discoveryCheck;
extern const QString versionCombo;
extern const QString userEdit;
extern const QString passwordEdit;
extern const QString caEdit;
extern const QString caButton;
extern const QString certEdit;
extern const QString certButton;
extern const QString keyEdit;
extern const QString keyButton;
extern const QString startButton;
extern const QString stopButton;
extern const QString closeButton;
extern const QString stateLabel;
extern const QString messageLabel;
extern const QString fileDialog;

} // namespace bms::names::publish
