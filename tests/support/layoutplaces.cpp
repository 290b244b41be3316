#include "support/layoutplaces.h"

#include <QCoreApplication>
#include <QStackedWidget>
#include <QTabWidget>

namespace bms {

namespace layoutplaces {

QTabWidget *tabControlOfPage(const QWidget *w)
{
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
    if (QTabWidget *tabs = tabControlOfPage(w->parentWidget()))
        return QRect(w->mapTo(tabs, QPoint(0, 0)), w->size());
    return w->geometry();
}

void layOutEveryPage(QTabWidget *tabs)
{
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::sendPostedEvents();
        for (QTabWidget *nested : tabs->widget(i)->findChildren<QTabWidget *>()) {
            if (enclosingTabControl(nested) == tabs)
                layOutEveryPage(nested);
        }
    }
    tabs->setCurrentIndex(0);
    QCoreApplication::sendPostedEvents();
}

} // namespace layoutplaces

} // namespace bms
