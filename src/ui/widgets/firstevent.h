#pragma once

#include <QEvent>

#include <functional>

class QObject;

namespace bms {

// Runs `then` once, when `watched` first gets an event of `type` (a page's first Show,
// a window's first Paint), before the event is handled; the watch goes with `watched`.
void onFirstEvent(QObject *watched, QEvent::Type type, std::function<void()> then);

} // namespace bms
