/*
 * Gives the logic access to widgets and timers through their object names, held in one table of
 * guarded pointers. addWindow fills the table and removeWindow clears it; parts offered for later
 * stay in a separate store until a lookup or their first showing builds them, after which their
 * controls are registered and the waiting callbacks run. Named reads and writes go through
 * object(), which may build a part, while the show functions use found(), which does not. Label
 * captions pass through a further stage: during a hold they wait in a table and are written when
 * the outermost hold ends or an event loop turns.
 */
#include "ui/controls/controls.h"

#include "ui/widgets/firstevent.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/logarea.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace bms {

namespace {

// The window an object belongs to: controls of a secondary window (a child window
// of the main window) belong to that window, not to the main window.
const QObject *windowOf(const QObject *object)
{
    // The walk begins at the parent, so a nested window counts as part of the outer one while its
    // own children stop at it. It follows object parents rather than widget parents, which lets it
    // place timers as well.
    for (const QObject *o = object->parent(); o; o = o->parent()) {
        if (auto *w = qobject_cast<const QWidget *>(o); w && w->isWindow())
            return w;
    }
    return nullptr;
}

QList<QWidget *> unnamedLabelsAndButtons(const QWidget *parent)
{
    QList<QWidget *> out;
    if (!parent)
        return out;
    // Direct children only: a label inside a group box on the page is not found through the page,
    // only through the group box.
    for (QWidget *w : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->objectName().isEmpty() && (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)))
            out << w;
    }
    return out;
}

QString labelOrButtonCaption(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    return {};
}

void setLabelOrButtonCaption(QWidget *w, const QString &caption)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(caption);
}

} // namespace

void Controls::addWindow(QWidget *window)
{
    registerObject(window, window);
    const auto children = window->findChildren<QObject *>();
    for (QObject *child : children) {
        if (windowOf(child) == window)
            registerObject(child, window);
    }
    // Parts are offered last, when the window and the controls it already has are in the table.
    if (auto *later = dynamic_cast<BuiltOnNeed *>(window))
        later->offerLaterParts(*this);
}

void Controls::addLater(QWidget *root, const QStringList &names, std::function<void()> build)
{
    // Each name is entered both plain and qualified, so a lookup of "x" or of "w/x" for a window
    // named "w" leads to the same part.
    QStringList all = names;
    for (const QString &name : names)
        all << qualifiedName(root->window(), name);
    const int part = m_later.add(root, all, std::move(build));
    onFirstEvent(root, QEvent::Show, [this, part] { buildPart(part); });
}

void Controls::buildPart(int part)
{
    // The part leaves the waiting store before its build runs; a lookup made from inside the build
    // then cannot start the same build again. Without a live root there is nothing to build into.
    LaterParts::Part taken = m_later.take(part);
    QWidget *root = taken.root;
    if (!root)
        return;
    taken.build();
    const QWidget *window = root->window();
    registerObject(root, window);
    for (QObject *child : root->findChildren<QObject *>()) {
        if (windowOf(child) == window)
            registerObject(child, window);
    }
    // Callbacks run only after every control of the part is registered, so they can look up its
    // other controls. Those for a single name come before those for the whole part.
    for (const auto &[name, wire] : taken.wiring) {
        if (QObject *o = found(name))
            wire(o);
    }
    for (const auto &wire : m_partBuiltWiring)
        wire(root);
}

void Controls::buildAll()
{
    // The first part is fetched anew on each round instead of looping over the list, because a
    // build or its callbacks may build or add parts themselves.
    while (!m_later.isEmpty())
        buildPart(m_later.parts().constFirst());
}

void Controls::whenBuilt(const QString &name, std::function<void(QObject *)> wire)
{
    // A built control is wired now and one in a waiting part later; for a name known to neither
    // table the callback is dropped.
    if (QObject *o = found(name)) {
        wire(o);
        return;
    }
    const int part = m_later.partOf(name);
    if (part >= 0)
        m_later.wireWhenBuilt(part, name, std::move(wire));
}

void Controls::whenClicked(const QString &name, QObject *context, std::function<void()> onClick)
{
    // The guarded pointer alone cannot tell "no context was given" from "the context has died
    // since". The separate flag does: in the second case no connection is made when the part is
    // finally built.
    whenBuilt(name, [context = QPointer<QObject>(context), hasContext = context != nullptr,
                     onClick = std::move(onClick)](QObject *control) {
        auto *button = qobject_cast<QAbstractButton *>(control);
        if (!button || (hasContext && !context))
            return;
        QObject::connect(button, &QAbstractButton::clicked, hasContext ? context.data() : button, onClick);
    });
}

void Controls::whenPartBuilt(std::function<void(QWidget *root)> wire)
{
    m_partBuiltWiring.append(std::move(wire));
}

bool Controls::isBuilt(const QString &name) const
{
    // The root of a waiting part can already be in the table, so finding the name is not enough.
    return found(name) != nullptr && m_later.partRootedAt(name) < 0;
}

bool Controls::isBuiltIn(const QString &name, const QWidget *part) const
{
    if (!isBuilt(name))
        return false;
    // The part itself is compared separately because isAncestorOf() does not count a widget as its
    // own ancestor. `part` must not be null.
    const auto *w = qobject_cast<const QWidget *>(found(name));
    return w && (w == part || part->isAncestorOf(w));
}

QString Controls::qualifiedName(const QWidget *window, const QString &name)
{
    return window->objectName() + QLatin1Char('/') + name;
}

void Controls::removeWindow(QWidget *window)
{
    m_later.forget(window);
    // Drops entries whose object is gone, is the window or lies anywhere below it. The whole
    // parent chain is walked, unlike in windowOf(), so the controls of windows nested in this one
    // go too.
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        QObject *o = it.value();
        bool inside = o == nullptr || o == window;
        for (QObject *p = o; p && !inside; p = p->parent())
            inside = p == window;
        it = inside ? m_objects.erase(it) : std::next(it);
    }
}

void Controls::registerObject(QObject *object, const QWidget *window)
{
    // Names starting with "qt_" belong to Qt's own inner widgets and would repeat from one control
    // to the next.
    const QString name = object->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        return;
    // The qualified entry is written regardless of who holds the plain name. If window "A" already
    // has "x" and "B" registers its own, "B/x" reaches the new control and "x" stays with A.
    if (object != window)
        m_objects.insert(qualifiedName(window, name), object);
    // The holder is a guarded pointer, so a plain name whose control has been destroyed counts as
    // free and can be taken over.
    const QPointer<QObject> holder = m_objects.value(name);
    if (holder && holder != object)
        return;
    // A part of another window not built yet holds the name already.
    if (!holder && m_later.partOf(name) >= 0 && m_later.partOf(qualifiedName(window, name)) < 0)
        return;
    m_objects.insert(name, object);
}

bool Controls::exists(const QString &name) const
{
    // Asking whether a name exists does not build the part that holds it.
    return found(name) != nullptr || m_later.partOf(name) >= 0;
}

QObject *Controls::object(const QString &name) const
{
    if (QObject *o = found(name))
        return o;
    const int part = m_later.partOf(name);
    if (part < 0)
        return nullptr;
    // Building fills the tables but is not a change the caller asked for, hence the cast in a
    // const lookup. The name is looked up again afterwards and gives null if the build did not
    // create it.
    const_cast<Controls *>(this)->buildPart(part);
    return found(name);
}

QWidget *Controls::widget(const QString &name) const
{
    return qobject_cast<QWidget *>(object(name));
}

QString Controls::caption(const QString &name) const
{
    QWidget *w = widget(name);
    if (auto *label = qobject_cast<QLabel *>(w))
        return caption(label);
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return group->title();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (qobject_cast<QPlainTextEdit *>(w))
        return text(name);
    if (w && w->isWindow())
        return w->windowTitle();
    return {};
}

void Controls::setCaption(const QString &name, const QString &caption)
{
    setCaption(widget(name), caption);
}

void Controls::showCaption(const QString &name, const QString &caption)
{
    // Uses found() instead of widget(), which would build the part just to write a caption.
    setCaption(qobject_cast<QWidget *>(found(name)), caption);
}

void Controls::setCaption(QWidget *w, const QString &caption)
{
    // A null widget fails every cast and is ignored, which is how writes to absent names end.
    // Labels go to their own overload, the only one that honours a hold.
    if (auto *label = qobject_cast<QLabel *>(w)) {
        setCaption(label, caption);
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        if (button->text() != caption)
            button->setText(caption);
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
        if (group->title() != caption)
            group->setTitle(caption);
    } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)) {
        setText(w, caption);
    } else if (w && w->isWindow()) {
        if (w->windowTitle() != caption)
            w->setWindowTitle(caption);
    }
}

QString Controls::caption(const QLabel *label) const
{
    if (!label)
        return {};
    // A waiting caption is reported in place of the shown one, so code inside a hold reads back
    // what it wrote. The guarded label is checked because the key is a bare address that a newer
    // label may have reused.
    const auto waiting = m_waitingCaptions.constFind(label);
    return waiting != m_waitingCaptions.cend() && waiting->label ? waiting->caption : label->text();
}

void Controls::setCaption(QLabel *label, const QString &caption)
{
    if (!label)
        return;
    // A waiting caption must be replaced before the shown text is compared. With "5" shown and "6"
    // waiting, writing "5" would otherwise look like no change and the label would end up at "6".
    if (const auto waiting = m_waitingCaptions.find(label); waiting != m_waitingCaptions.end()) {
        if (waiting->label) {
            waiting->caption = caption;
            return;
        }
        // A label that is gone left it; this one was made where it was.
        m_waitingCaptions.erase(waiting);
    }
    if (label->text() == caption)
        return;
    if (m_captionHolds == 0) {
        label->setText(caption);
        return;
    }
    // Asks for a write at the next event loop turn, so a dialog opened during the hold does not
    // leave the label stale.
    m_nextTurn.request();
    m_waitingCaptions.insert(label, WaitingCaption{label, caption});
}

void Controls::holdCaptions()
{
    ++m_captionHolds;
}

void Controls::releaseCaptions()
{
    // Holds nest: going from 2 to 1 writes nothing, from 1 to 0 writes everything. Each release
    // needs its own earlier hold, which CaptionHold ensures by scope.
    if (--m_captionHolds == 0)
        writeWaitingCaptions();
}

void Controls::writeWaitingCaptions()
{
    // The table is emptied before writing, so a caption set as a consequence of these writes
    // cannot alter the table being looped over. Text is compared again because a label may have
    // been set back to what it already shows.
    const QHash<const QLabel *, WaitingCaption> waiting = std::exchange(m_waitingCaptions, {});
    for (const WaitingCaption &w : waiting) {
        if (w.label && w.label->text() != w.caption)
            w.label->setText(w.caption);
    }
}

QStringList Controls::unnamedCaptions(const QString &parent) const
{
    // The unnamed captions right on a page built later come with the page.
    if (const int part = m_later.partRootedAt(parent); part >= 0)
        const_cast<Controls *>(this)->buildPart(part);
    QStringList out;
    for (const QWidget *w : unnamedLabelsAndButtons(widget(parent)))
        out << labelOrButtonCaption(w);
    return out;
}

void Controls::replaceUnnamedCaptions(const QString &parent, const QString &from, const QString &to)
{
    // Besides saving the search, this keeps a replacement without effect from building the page.
    if (from == to)
        return;
    // The unnamed captions right on a page built later come with the page.
    if (const int part = m_later.partRootedAt(parent); part >= 0)
        buildPart(part);
    for (QWidget *w : unnamedLabelsAndButtons(widget(parent))) {
        if (labelOrButtonCaption(w) == from)
            setLabelOrButtonCaption(w, to);
    }
}

QString Controls::text(const QString &name) const
{
    QWidget *w = widget(name);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    // The log area is tested ahead of the plain text edit so that its text comes from exactText().
    if (auto *log = qobject_cast<LogArea *>(w))
        return log->exactText();
    if (auto *area = qobject_cast<QPlainTextEdit *>(w))
        return area->toPlainText();
    return caption(name);
}

void Controls::setText(const QString &name, const QString &text)
{
    setText(widget(name), text);
}

void Controls::setText(QWidget *w, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto *log = qobject_cast<LogArea *>(w)) {
        log->setExactText(text);
    } else if (auto *area = qobject_cast<QPlainTextEdit *>(w)) {
        if (area->toPlainText() != text) {
            area->setPlainText(text);
            // Replacing the whole text puts the cursor at the start; moving it to the end keeps
            // the last lines in view.
            area->moveCursor(QTextCursor::End);
        }
    } else {
        setCaption(w, text);
    }
}

QColor Controls::background(const QString &name) const
{
    QWidget *w = widget(name);
    if (!w)
        return {};
    if (auto *lamp = qobject_cast<Lamp *>(w))
        return lamp->fill();
    return w->palette().color(w->backgroundRole());
}

void Controls::setBackground(const QString &name, const QColor &colour)
{
    setBackground(widget(name), colour);
}

void Controls::showBackground(const QString &name, const QColor &colour)
{
    setBackground(qobject_cast<QWidget *>(found(name)), colour);
}

void Controls::setBackground(QWidget *w, const QColor &colour)
{
    if (!w)
        return;
    if (auto *lamp = qobject_cast<Lamp *>(w)) {
        lamp->setFill(colour);
        return;
    }
    // Both conditions are needed: a palette can already hold the colour while the widget does not
    // paint its background, and then the fill still has to be switched on.
    if (w->autoFillBackground() && w->palette().color(w->backgroundRole()) == colour)
        return;
    QPalette p = w->palette();
    p.setColor(w->backgroundRole(), colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QColor Controls::textColour(const QString &name) const
{
    QWidget *w = widget(name);
    return w ? w->palette().color(w->foregroundRole()) : QColor();
}

void Controls::setTextColour(const QString &name, const QColor &colour)
{
    setTextColour(widget(name), colour);
}

void Controls::setTextColour(QWidget *w, const QColor &colour)
{
    if (!w || w->palette().color(w->foregroundRole()) == colour)
        return;
    QPalette p = w->palette();
    p.setColor(w->foregroundRole(), colour);
    w->setPalette(p);
}

QColor Controls::fill(const QString &name) const
{
    if (auto *lamp = qobject_cast<Lamp *>(widget(name)))
        return lamp->fill();
    return background(name);
}

void Controls::setFill(const QString &name, const QColor &colour)
{
    if (auto *lamp = qobject_cast<Lamp *>(widget(name)))
        lamp->setFill(colour);
    else
        setBackground(name, colour);
}

bool Controls::isEnabled(const QString &name) const
{
    QWidget *w = widget(name);
    return w && w->isEnabled();
}

void Controls::setEnabled(const QString &name, bool enabled)
{
    QWidget *w = widget(name);
    if (w && w->isEnabled() != enabled)
        w->setEnabled(enabled);
}

bool Controls::isVisible(const QString &name) const
{
    // The control's own state, whether or not its window is on screen.
    QWidget *w = widget(name);
    return w && !w->isHidden();
}

void Controls::describe(const QString &control, const QString &name, const QString &description)
{
    QWidget *w = widget(control);
    if (!w)
        return;
    if (!name.isEmpty())
        w->setAccessibleName(name);
    w->setToolTip(description);
    w->setAccessibleDescription(description);
}

void Controls::setVisible(const QString &name, bool visible)
{
    QWidget *w = widget(name);
    // Equal values mean the states differ: a hidden control (true) asked to be visible (true)
    // needs the change.
    if (w && w->isHidden() == visible)
        w->setVisible(visible);
}

bool Controls::isChecked(const QString &name) const
{
    auto *button = qobject_cast<QAbstractButton *>(widget(name));
    return button && button->isChecked();
}

void Controls::setChecked(const QString &name, bool checked)
{
    auto *button = qobject_cast<QAbstractButton *>(widget(name));
    if (button && button->isChecked() != checked)
        button->setChecked(checked);
}

int Controls::selectedIndex(const QString &name) const
{
    auto *combo = qobject_cast<QComboBox *>(widget(name));
    // -1 stands both for no selection and for a name that is not a combo box.
    return combo ? combo->currentIndex() : -1;
}

void Controls::setSelectedIndex(const QString &name, int index)
{
    auto *combo = qobject_cast<QComboBox *>(widget(name));
    if (!combo)
        return;
    // An index outside the list clears the selection: with three items, 3 becomes -1.
    if (index < 0 || index >= combo->count())
        index = -1;
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

int Controls::itemCount(const QString &name) const
{
    auto *combo = qobject_cast<QComboBox *>(widget(name));
    return combo ? combo->count() : 0;
}

QString Controls::itemText(const QString &name, int index) const
{
    auto *combo = qobject_cast<QComboBox *>(widget(name));
    return combo ? combo->itemText(index) : QString();
}

void Controls::setItemText(const QString &name, int index, const QString &text)
{
    auto *combo = qobject_cast<QComboBox *>(widget(name));
    if (combo && index < combo->count() && combo->itemText(index) != text)
        combo->setItemText(index, text);
}

int Controls::currentPage(const QString &name) const
{
    auto *tabs = qobject_cast<QTabWidget *>(widget(name));
    return tabs ? tabs->currentIndex() : -1;
}

void Controls::setCurrentPage(const QString &name, int page)
{
    auto *tabs = qobject_cast<QTabWidget *>(widget(name));
    if (tabs && tabs->currentIndex() != page)
        tabs->setCurrentIndex(page);
}

QString Controls::pageTitle(const QString &name, int pageNumber) const
{
    auto *tabs = qobject_cast<QTabWidget *>(widget(name));
    return tabs ? tabs->tabText(pageNumber - 1) : QString();
}

void Controls::setPageTitle(const QString &name, int pageNumber, const QString &title)
{
    auto *tabs = qobject_cast<QTabWidget *>(widget(name));
    // Page numbers start at 1 and tab indexes at 0, so page 1 is tab 0 and the last valid number
    // equals the tab count.
    if (tabs && pageNumber >= 1 && pageNumber <= tabs->count() && tabs->tabText(pageNumber - 1) != title)
        tabs->setTabText(pageNumber - 1, title);
}

int Controls::progress(const QString &name) const
{
    auto *bar = qobject_cast<QProgressBar *>(widget(name));
    return bar ? bar->value() : 0;
}

void Controls::setProgress(const QString &name, int position)
{
    auto *bar = qobject_cast<QProgressBar *>(widget(name));
    if (!bar)
        return;
    // The state of charge reaches 102.3 %: the bar shows it full.
    position = std::clamp(position, bar->minimum(), bar->maximum());
    if (bar->value() != position)
        bar->setValue(position);
}

int Controls::timerPeriod(const QString &name) const
{
    // Timers are no widgets, so they are fetched through object(). A stopped timer reads as 0, the
    // same value that stops it in setTimerPeriod().
    auto *timer = qobject_cast<QTimer *>(object(name));
    return timer && timer->isActive() ? timer->interval() : 0;
}

void Controls::setTimerPeriod(const QString &name, int milliseconds)
{
    auto *timer = qobject_cast<QTimer *>(object(name));
    if (!timer)
        return;
    if (milliseconds <= 0) {
        timer->stop();
        return;
    }
    // Starting a running timer begins its period again. A caller that set 1000 ms every 100 ms
    // would keep it from ever firing without this check.
    if (timer->isActive() && timer->interval() == milliseconds)
        return;
    timer->start(milliseconds);
}

} // namespace bms
