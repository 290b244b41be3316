#pragma once

#include "ui/layout/mainwindow.h"

#include <QSize>

namespace bms {

// The scale of the whole layout (tool config ui/scale, bms-tool --scale): Qt's own
// scale factor, chosen before the application starts. At start the largest choice
// not above the wanted one at which the main window fits the screen is taken, so
// that a scale meant for a large screen does not push the window off a small one.
namespace uiscale {

inline constexpr int choices[] = {100, 125, 150, 200};

bool isChoice(int percent);

// The scale the application runs at, in percent: Qt's scale factor, 100 when none is
// set.
int inEffect();

// The largest choice not above `wanted` at which `needed` (scaled) fits `available`;
// 100 when none larger does.
int fittingScale(int wanted, QSize available, QSize needed);

// The main window with room for its frame, as it must fit at 100 %.
inline constexpr QSize mainWindowWithFrame(MainWindow::windowWidth + 16, MainWindow::windowHeight + 48);

// Sets Qt's scale factor for the application about to be made, unless the user set
// one already (QT_SCALE_FACTOR). Above 100 % it first looks at the screen through a
// short-lived application object, which is why it runs before QApplication exists.
// Returns the scale taken.
int applyBeforeStart(int wanted, int argc, char *argv[]);

} // namespace uiscale

} // namespace bms
