#include "ui/controls/laterparts.h"

#include <QSet>

#include <algorithm>

namespace bms {

int LaterParts::add(QWidget *root, const QStringList &names, std::function<void()> build,
                    const QHash<QString, QString> &captions)
{
    const int part = m_nextPart++;
    m_parts.insert(part, Part{root, std::move(build), {}, {}});
    m_captions.insert(captions);
    for (const QString &name : names)
        m_partOfName.insert(name, part);
    m_partOfRoot.insert(root->objectName(), part);
    return part;
}

void LaterParts::keep(int part, const QString &name, const QString &kind, Write write)
{
    auto it = m_parts.find(part);
    if (it == m_parts.end())
        return;
    // A value shown several times a second replaces its kept write in place.
    QList<KeptWrite> &kept = it->writes[name];
    for (KeptWrite &earlier : kept) {
        if (earlier.kind == kind) {
            earlier.order = m_nextWrite++;
            earlier.write = std::move(write);
            return;
        }
    }
    kept.append({kind, m_nextWrite++, std::move(write)});
}

void LaterParts::wireWhenBuilt(int part, const QString &name, Wire wire)
{
    auto it = m_parts.find(part);
    if (it != m_parts.end())
        it->wiring.append({name, std::move(wire)});
}

LaterParts::Part LaterParts::take(int part, QList<Write> *writesInOrder)
{
    Part taken = m_parts.take(part);
    m_captions.removeIf([this, part](const auto &entry) { return m_partOfName.value(entry.key(), -1) == part; });
    m_partOfName.removeIf([part](const auto &entry) { return entry.value() == part; });
    m_partOfRoot.removeIf([part](const auto &entry) { return entry.value() == part; });
    QList<KeptWrite> writes;
    for (const QList<KeptWrite> &kept : std::as_const(taken.writes))
        writes.append(kept);
    std::sort(writes.begin(), writes.end(), [](const auto &a, const auto &b) { return a.order < b.order; });
    for (KeptWrite &write : writes)
        writesInOrder->append(std::move(write.write));
    taken.writes.clear();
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
    m_captions.removeIf([&](const auto &entry) { return gone.contains(m_partOfName.value(entry.key(), -1)); });
    m_partOfName.removeIf([&](const auto &entry) { return gone.contains(entry.value()); });
    m_partOfRoot.removeIf([&](const auto &entry) { return gone.contains(entry.value()); });
    for (const int part : std::as_const(gone))
        m_parts.remove(part);
}

} // namespace bms
