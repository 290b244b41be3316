#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>

namespace bms {

// The parts of a window that are built when first needed (a tab page the user has
// not opened), as the control layer keeps them until then: which names each part
// will hold and the wiring that waits for the controls.
class LaterParts
{
public:
    using Wire = std::function<void(QObject *)>;

    struct Part {
        QPointer<QWidget> root; // exists already, empty until `build` fills it
        std::function<void()> build;
        QList<std::pair<QString, Wire>> wiring;
    };

    // Returns the part's number.
    int add(QWidget *root, const QStringList &names, std::function<void()> build);
    bool isEmpty() const { return m_parts.isEmpty(); }
    // The number of the part that will hold `name`, -1 when no part waiting does.
    int partOf(const QString &name) const { return m_partOfName.isEmpty() ? -1 : m_partOfName.value(name, -1); }
    // The number of the part whose root is named `name`, -1 when none waiting.
    int partRootedAt(const QString &name) const { return m_partOfRoot.isEmpty() ? -1 : m_partOfRoot.value(name, -1); }
    QList<int> parts() const { return m_parts.keys(); }

    void wireWhenBuilt(int part, const QString &name, Wire wire);

    // The part, no longer waiting.
    Part take(int part);
    // Forgets the parts of a window that goes away.
    void forget(const QWidget *window);

private:
    QHash<int, Part> m_parts;
    QHash<QString, int> m_partOfName;
    QHash<QString, int> m_partOfRoot;
    int m_nextPart = 0;
};

} // namespace bms
