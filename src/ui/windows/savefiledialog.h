#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace bms {

// Asks where to save, starting from a suggested path, and calls `chosen` with the path
// when one is chosen (not at all when cancelled), without holding up the event loop:
// the link goes on meanwhile. Tests put a chooser of their own in its place.
using SaveFileChooser =
    std::function<void(QWidget *parent, const QString &suggested, std::function<void(const QString &path)> chosen)>;

// The tool's save dialog: Qt's own (it speaks the language the tool shows), not modal,
// gone when closed, offering `filter`'s files and adding `suffix` to a name typed
// without one; `chosen` gets the path.
void openSaveFileDialog(QWidget *parent, const QString &title, const QString &filter, const QString &suffix,
                        const QString &suggested, std::function<void(const QString &path)> chosen);

} // namespace bms
