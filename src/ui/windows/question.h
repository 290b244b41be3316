#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace bms {

// A Yes/No question over `parent`, window-modal without a nested event loop (the
// timers and the link keep running); `onYes` runs when Yes is chosen. No is the
// default button, so Enter or Escape answers No.
void askYesNo(QWidget *parent, const QString &objectName, const QString &title, const QString &text,
              std::function<void()> onYes);

} // namespace bms
