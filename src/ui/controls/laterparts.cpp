#include "ui/controls/laterparts.h"

#include <QSet>

namespace bms {

int LaterParts::add(QWidget *root, const QStringList &names, std::function<void()> build)
{
    const int part = m_nextPart++;
    m_parts.insert(part, Part{root, std::move(build), {}});
    for (const QString &name : names)
        m_partOfName.insert(name, part);
    m_partOfRoot.insert(root->objectName(), part);
    return part;
}

void LaterParts::wireWhenBuilt(int part, const QString &name, Wire wire)
{
    auto it = m_parts.find(part);
    if (it != m_parts.end())
        it->wiring.append({name, std::move(wire)});
}

LaterParts::Part LaterParts::take(int part)
{
    Part taken = m_parts.take(part);
    m_partOfName.removeIf([part](const auto &entry) { return entry.value() == part; });
    m_partOfRoot.removeIf([part](const auto &entry) { return entry.value() == part; });
    return taken;
}

void LaterParts::forget(const QWidget *window)
{
    // One pass over the names for all the window's parts: a window that closes with a
    // dozen pages never opened is forgotten at once, not page by page.
    QSet<int> gone;
    for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it) {
        if (!it->root || it->root->window() == window)
            gone.insert(it.key());
    }
    if (gone.isEmpty())
        return;
    m_partOfName.removeIf([&](const auto &entry) { return gone.contains(entry.value()); });
    m_partOfRoot.removeIf([&](const auto &entry) { return gone.contains(entry.value()); });
    for (const int part : std::as_const(gone))
        m_parts.remove(part);
}

} // namespace bms
