/*
 * Queues work for controls that do not exist yet. A part is registered under a fresh number,
 * writes and wiring gather under it, and taking it hands them over and clears its lookup entries.
 */
#include "ui/layout/laterparts.h"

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

// A repeated key replaces the earlier write and moves it to the back: keys a, b, a numbered 0, 1,
// 2 replay as b, a.
void LaterParts::keep(int part, const QString &key, Write write)
{
    auto it = m_parts.find(part);
    if (it != m_parts.end())
        it->writes.insert(key, {m_nextWrite++, std::move(write)});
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
    // Must precede the next line, which erases the name entries this test reads.
    m_captions.removeIf([this, part](const auto &entry) { return m_partOfName.value(entry.key(), -1) == part; });
    m_partOfName.removeIf([part](const auto &entry) { return entry.value() == part; });
    m_partOfRoot.removeIf([part](const auto &entry) { return entry.value() == part; });
    QList<std::pair<quint64, Write>> writes(taken.writes.begin(), taken.writes.end());
    // The hash has no order, so the write numbers restore it.
    std::sort(writes.begin(), writes.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &write : writes)
        writesInOrder->append(std::move(write.second));
    taken.writes.clear();
    return taken;
}

void LaterParts::forget(const QWidget *window)
{
    // parts() returns a copy of the keys, so take() can erase while looping.
    for (const int part : parts()) {
        const QWidget *root = m_parts.value(part).root;
        // A null root means the widget is already destroyed, so its part goes whichever window is
        // named.
        if (!root || root->window() == window) {
            QList<Write> ignored;
            take(part, &ignored);
        }
    }
}

} // namespace bms
