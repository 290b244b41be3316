/*
 * Keeps one slot per window name, filled by the factory on the first open() and watched by a
 * guarded pointer, so a destroyed window empties its slot and the next open() makes a new one. A
 * name without a factory gives null, so add() has to come first.
 */
#include "ui/windows/windowregistry.h"

#include "ui/controls/controls.h"

namespace bms {

WindowRegistry::WindowRegistry(QObject *parent) : QObject(parent)
{
}

WindowRegistry::~WindowRegistry() = default;

void WindowRegistry::add(const QString &window, Factory make)
{
    // Adding a name again replaces its factory and leaves a window already made in place.
    m_entries[window].make = std::move(make);
}

void WindowRegistry::openOnClick(Controls &controls, const QString &button, const QString &window)
{
    controls.whenClicked(button, this, [this, window] { open(window); });
}

void WindowRegistry::closeAlso(std::function<void()> close)
{
    m_alsoClosed.push_back(std::move(close));
}

SecondaryWindow *WindowRegistry::open(const QString &window)
{
    const auto entry = m_entries.find(window);
    if (entry == m_entries.end() || !entry->second.make)
        return nullptr;
    QPointer<SecondaryWindow> &slot = entry->second.window;
    if (slot) {
        slot->show();
        slot->raise();
        slot->activateWindow();
        return slot;
    }
    slot = entry->second.make();
    if (!slot)
        return nullptr;
    ++m_openWindows;
    // The count falls on destruction, not on closing, so a window that is merely hidden still
    // counts and find() still returns it.
    connect(slot, &QObject::destroyed, this, [this] { --m_openWindows; });
    slot->show();
    return slot;
}

SecondaryWindow *WindowRegistry::find(const QString &window) const
{
    if (m_openWindows == 0)
        return nullptr;
    const auto entry = m_entries.find(window);
    return entry == m_entries.end() ? nullptr : entry->second.window.data();
}

void WindowRegistry::closeAll()
{
    for (auto &[name, entry] : m_entries) {
        if (entry.window)
            entry.window->close();
    }
    for (const auto &close : m_alsoClosed)
        close();
}

} // namespace bms
