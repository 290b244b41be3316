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
// will hold, the writes made to those names meanwhile (the last write of each kind,
// replayed in the order they were made) and the wiring that waits for the controls.
class LaterParts
{
public:
    using Write = std::function<void()>;
    using Wire = std::function<void(QObject *)>;
    struct KeptWrite {
        QString kind;
        quint64 order;
        Write write;
    };

    struct Part {
        QPointer<QWidget> root; // exists already, empty until `build` fills it
        std::function<void()> build;
        // The last write of each kind, by name: few kinds are written to one name.
        QHash<QString, QList<KeptWrite>> writes;
        QList<std::pair<QString, Wire>> wiring;
    };

    // Returns the part's number. `captions`: the captions some of the names start with.
    int add(QWidget *root, const QStringList &names, std::function<void()> build,
            const QHash<QString, QString> &captions = {});
    bool isEmpty() const { return m_parts.isEmpty(); }
    // The number of the part that will hold `name`, -1 when no part waiting does.
    int partOf(const QString &name) const { return m_partOfName.isEmpty() ? -1 : m_partOfName.value(name, -1); }
    // The number of the part whose root is named `name`, -1 when none waiting.
    int partRootedAt(const QString &name) const { return m_partOfRoot.isEmpty() ? -1 : m_partOfRoot.value(name, -1); }
    QList<int> parts() const { return m_parts.keys(); }

    // Keeps `write` as the last write of its kind to `name`.
    void keep(int part, const QString &name, const QString &kind, Write write);
    // The caption a control not built yet shows when built: the last one written to it,
    // else the one it starts with; nullptr when neither is known.
    const QString *caption(const QString &name) const
    {
        const auto it = m_captions.constFind(name);
        return it == m_captions.cend() ? nullptr : &*it;
    }
    void keepCaption(const QString &name, const QString &caption) { m_captions.insert(name, caption); }
    void wireWhenBuilt(int part, const QString &name, Wire wire);

    // The part, no longer waiting; its writes in the order they were made.
    Part take(int part, QList<Write> *writesInOrder);
    // Forgets the parts of a window that goes away.
    void forget(const QWidget *window);

private:
    QHash<int, Part> m_parts;
    QHash<QString, int> m_partOfName;
    QHash<QString, int> m_partOfRoot;
    QHash<QString, QString> m_captions;
    int m_nextPart = 0;
    quint64 m_nextWrite = 0;
};

} // namespace bms
