/*
 * These functions read widget geometry back from live Qt widgets so that a test can compare or
 * check it. The sizes are real only after layOutEveryPage has shown each page, so it comes before
 * any reading of controls on tabs. tabControlOfPage and enclosingTabControl walk up the parent
 * chain, and the other functions use them to tell a page's own controls from deeper ones.
 */
#include "support/layoutplaces.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

namespace bms {

namespace layoutplaces {

QTabWidget *tabControlOfPage(const QWidget *w)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab control is the page's
    // grandparent. A stacked widget standing elsewhere fails the second cast and gives null.
    const QWidget *stack = w ? w->parentWidget() : nullptr;
    if (!qobject_cast<const QStackedWidget *>(stack))
        return nullptr;
    return qobject_cast<QTabWidget *>(stack->parentWidget());
}

QTabWidget *enclosingTabControl(const QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(p))
            return tabs;
    }
    return nullptr;
}

QRect layoutPlace(const QWidget *w)
{
    // Only a control directly on a page is mapped: at (10, 10) on a page that starts at (0, 30) it
    // gives (10, 40).
    if (QTabWidget *tabs = tabControlOfPage(w->parentWidget()))
        return QRect(w->mapTo(tabs, QPoint(0, 0)), w->size());
    return w->geometry();
}

void layOutEveryPage(QTabWidget *tabs)
{
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::sendPostedEvents();
        // findChildren goes to any depth, so the check keeps only tab controls directly under this
        // one; the recursion reaches the deeper ones while their page is in front.
        for (QTabWidget *nested : tabs->widget(i)->findChildren<QTabWidget *>()) {
            if (enclosingTabControl(nested) == tabs)
                layOutEveryPage(nested);
        }
    }
    tabs->setCurrentIndex(0);
    QCoreApplication::sendPostedEvents();
}

namespace {

// A control by its name, an unnamed label by its text, anything else by its class.
QString describe(const QWidget *w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return QStringLiteral("\"%1\"").arg(l->text());
    return QString::fromLatin1(w->metaObject()->className());
}

} // namespace

QString firstMisplacedChild(const QWidget *container)
{
    const auto children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QWidget *a = children[i];
        if (!container->rect().contains(a->geometry()))
            return describe(a) + QStringLiteral(" sticks out of ") + container->objectName();
        // Starting at i + 1 tests each pair once. Rectangles that merely touch do not intersect: x
        // 0 to 9 and x 10 to 19 pass.
        for (qsizetype j = i + 1; j < children.size(); ++j) {
            const QWidget *b = children[j];
            if (a->geometry().intersects(b->geometry()))
                return describe(a) + QStringLiteral(" overlaps ") + describe(b);
        }
    }
    return {};
}

} // namespace layoutplaces

} // namespace bms
