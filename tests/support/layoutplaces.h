#pragma once

#include <QRect>
#include <QString>

class QTabWidget;
class QWidget;

namespace bms {

// Reading window layouts back the way the layout rows give them.
namespace layoutplaces {

// The tab control whose page `w` is, if it is one.
QTabWidget *tabControlOfPage(const QWidget *w);
// The nearest tab control that `w` stands in.
QTabWidget *enclosingTabControl(const QWidget *w);
// A control's place as the layout gives it: relative to its parent, and for a
// control on a tab page relative to the page's tab control, tab bar included.
QRect layoutPlace(const QWidget *w);
// Brings every page of `tabs` and of the tab controls on them to the front once,
// so that each gets its size, then goes back to the first pages.
void layOutEveryPage(QTabWidget *tabs);
// The first direct child of `container` that sticks out of it or overlaps a sibling,
// said in a line ("A overlaps B"); empty when every child stands apart inside it.
QString firstMisplacedChild(const QWidget *container);

} // namespace layoutplaces

} // namespace bms
