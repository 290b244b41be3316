#pragma once

#include <QString>

// The texts stand in debugwindow.cpp beside this file. Defined there once, they cost one
// initialiser at start, where inline definitions here cost one in every file that
// includes this header. Being in another file, they may not be ready yet when a
// namespace-scope object elsewhere is initialised: such a table keeps pointers to
// the names (const QString *), not copies.

// The object names of the debug window's controls that code reaches by name.
namespace bms::names::debugwindow {

extern const QString window;

// The tab control and its note.
extern const QString tabs;
extern const QString noteLabel;

// The received lines on the left, the sent lines on the right.
extern const QString rxArea;
extern const QString txArea;

// Buttons.
extern const QString clearRxButton;
extern const QString clearTxButton;
extern const QString clearBothButton;
extern const QString pauseButton;
extern const QString stretchButton;

} // namespace bms::names::debugwindow
