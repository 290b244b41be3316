#pragma once

#include "ui/windows/secondarywindow.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace bms {

class Controls;

// The secondary windows of the main window, by their object names: each is made by
// its factory the first time it opens, brought forward while it is open, and closed
// with the main window. The factories come from whoever knows what the windows act
// with; the registry only holds them.
class WindowRegistry : public QObject
{
    Q_OBJECT
public:
    // Makes the window; none where it does not exist in this build.
    using Factory = std::function<SecondaryWindow *()>;

    explicit WindowRegistry(QObject *parent = nullptr);
    ~WindowRegistry() override;

    void add(const QString &window, Factory make);
    // The button `button` opens `window`.
    void openOnClick(Controls &controls, const QString &button, const QString &window);
    // Also closed when closeAll() runs: windows that are not secondary windows.
    void closeAlso(std::function<void()> close);

    // Opens `window`, or brings it forward if it is open already.
    SecondaryWindow *open(const QString &window);
    // The window when it is open, else none.
    SecondaryWindow *find(const QString &window) const;
    template<typename W>
    W *find(const QString &window) const
    {
        return qobject_cast<W *>(find(window));
    }

    void closeAll();

private:
    struct Entry {
        Factory make;
        QPointer<SecondaryWindow> window;
    };
    std::map<QString, Entry> m_entries;
    // Every reply asks for the windows that take replies: while none is open (as
    // nearly always), no name is looked up.
    int m_openWindows = 0;
    std::vector<std::function<void()>> m_alsoClosed;
};

} // namespace bms
