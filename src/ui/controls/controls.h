#pragma once

#include "ui/controls/laterparts.h"
#include "ui/widgets/signalcompressor.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QWidget;

namespace bms {

class Controls;

// A window that builds some of its parts when they are first needed offers them to
// the control layer as it is added (see Controls::addLater).
class BuiltOnNeed
{
public:
    virtual ~BuiltOnNeed() = default;
    virtual void offerLaterParts(Controls &controls) = 0;
};

// The one layer through which the logic reads and writes controls. Controls are
// addressed by their object names; decoders and actions never include widget headers.
//
// A write that would change nothing (same text, same colour, same state) is skipped,
// so the 100 ms status tick costs no repaint while the tool is idle.
// A name that is not (or no longer) present reads as empty and ignores writes: a
// secondary window that is closed simply has no controls.
class Controls
{
public:
    // Registers every named descendant of the window (and the window itself).
    // A name that another open window already holds keeps pointing at that window's
    // control (the main window comes first); this window's control of the same name
    // is reached as "<window object name>/<name>", see qualifiedName().
    void addWindow(QWidget *window);
    static QString qualifiedName(const QWidget *window, const QString &name);
    void removeWindow(QWidget *window);

    bool exists(const QString &name) const;
    // Whether the control is built: it exists and is not waiting in a part built later,
    // nor is it the root of one (whose children are not there yet).
    bool isBuilt(const QString &name) const;
    // Whether the control is built and is `part` or inside it: what a view renders
    // when `part` is built (another part's controls may show other texts by now).
    bool isBuiltIn(const QString &name, const QWidget *part) const;
    QWidget *widget(const QString &name) const;
    QObject *object(const QString &name) const;

    // Parts built on first need. `root` (a tab page, say) exists; `build` creates the
    // controls `names` inside it. The part is built when `root` is shown or when one of
    // its names is looked up, read or written. Nothing is kept for a part meanwhile:
    // the views that show values on it write them with showCaption() and
    // showBackground(), which leave a control not built yet alone, and render the
    // part from their models when it is built (whenPartBuilt), so that a value that
    // arrived for a page not opened yet is there when it opens and no page is built
    // on the receive path.
    void addLater(QWidget *root, const QStringList &names, std::function<void()> build);
    // Builds every part still waiting (for code that walks a window's widgets).
    void buildAll();
    // `wire` runs with the named control once it is built: now, if it is.
    void whenBuilt(const QString &name, std::function<void(QObject *)> wire);
    // `onClick` runs at each click of the named button, connected once the button is
    // built (now, if it is); the connection ends with `context`, or with the button
    // when `context` is null.
    void whenClicked(const QString &name, QObject *context, std::function<void()> onClick);
    // `wire` runs with the root of each part built from now on, once its controls are
    // registered: a view renders what its model holds for the part.
    void whenPartBuilt(std::function<void(QWidget *root)> wire);

    // Caption of labels, buttons, group boxes, check and radio buttons, windows (title);
    // for edit boxes the caption is their text.
    QString caption(const QString &name) const;
    void setCaption(const QString &name, const QString &caption);
    // As setCaption, for a view that renders from its model when a part is built: a
    // control not built yet is left as it is.
    void showCaption(const QString &name, const QString &caption);
    // As caption and setCaption, for a label a view has looked up once and writes on
    // every frame.
    QString caption(const QLabel *label) const;
    void setCaption(QLabel *label, const QString &caption);

    // While captions are held (a block of received lines is handled), a label keeps
    // the last caption written to it and gets it when the hold ends, or at the next
    // turn of an event loop if one runs first: a block rewrites the same labels once
    // per reply it holds. The caption reads as written at once.
    void holdCaptions();
    void releaseCaptions();
    class CaptionHold
    {
    public:
        explicit CaptionHold(Controls &controls) : m_controls(controls) { m_controls.holdCaptions(); }
        ~CaptionHold() { m_controls.releaseCaptions(); }
        CaptionHold(const CaptionHold &) = delete;
        CaptionHold &operator=(const CaptionHold &) = delete;

    private:
        Controls &m_controls;
    };

    // The labels and buttons without a name directly inside the named control, in
    // creation order: no name reaches them, so a caption of theirs is found by its text.
    QStringList unnamedCaptions(const QString &parent) const;
    // Each of those whose caption is `from` gets the caption `to`.
    void replaceUnnamedCaptions(const QString &parent, const QString &from, const QString &to);

    // Text of edit boxes (single or multi-line).
    QString text(const QString &name) const;
    void setText(const QString &name, const QString &text);

    QColor background(const QString &name) const;
    void setBackground(const QString &name, const QColor &colour);
    // As showCaption, for the background.
    void showBackground(const QString &name, const QColor &colour);
    // As setBackground and setTextColour, for a widget a view has looked up once and
    // writes on every frame.
    static void setBackground(QWidget *widget, const QColor &colour);
    static void setTextColour(QWidget *widget, const QColor &colour);
    QColor textColour(const QString &name) const;
    void setTextColour(const QString &name, const QColor &colour);

    // Fill of a lamp shape.
    QColor fill(const QString &name) const;
    void setFill(const QString &name, const QColor &colour);

    bool isEnabled(const QString &name) const;
    void setEnabled(const QString &name, bool enabled);
    bool isVisible(const QString &name) const;
    void setVisible(const QString &name, bool visible);
    bool isChecked(const QString &name) const;
    void setChecked(const QString &name, bool checked);

    // Combo boxes: -1 when nothing is selected.
    int selectedIndex(const QString &name) const;
    void setSelectedIndex(const QString &name, int index);
    int itemCount(const QString &name) const;
    // An item's text by its index from 0; the selection stays where it is.
    QString itemText(const QString &name, int index) const;
    void setItemText(const QString &name, int index, const QString &text);

    // Tab controls: pages counted from 0 for the current page, titles by page number from 1.
    int currentPage(const QString &name) const;
    void setCurrentPage(const QString &name, int page);
    QString pageTitle(const QString &name, int pageNumber) const;
    void setPageTitle(const QString &name, int pageNumber, const QString &title);

    int progress(const QString &name) const;
    void setProgress(const QString &name, int position);

    // What an indicator shows, for the pointer (tooltip) and for screen readers:
    // `name` becomes the accessible name unless empty (a control with a caption keeps
    // its caption as its name), `description` the tooltip and the accessible
    // description.
    void describe(const QString &control, const QString &name, const QString &description);

    // Timers: period 0 stops; setting the period it already has does not restart it.
    int timerPeriod(const QString &name) const;
    void setTimerPeriod(const QString &name, int milliseconds);

private:
    void registerObject(QObject *object, const QWidget *window);
    // The control if it is built; no part is built for it.
    QObject *found(const QString &name) const { return m_objects.value(name).data(); }
    void setCaption(QWidget *w, const QString &caption);
    void setText(QWidget *w, const QString &text);
    void buildPart(int part);
    void writeWaitingCaptions();

    struct WaitingCaption {
        QPointer<QLabel> label;
        QString caption;
    };

    QHash<QString, QPointer<QObject>> m_objects;
    // Mutable: a lookup builds the part that holds the name.
    mutable LaterParts m_later;
    QList<std::function<void(QWidget *)>> m_partBuiltWiring;
    // Label captions written while held, for the end of the hold.
    QHash<const QLabel *, WaitingCaption> m_waitingCaptions;
    int m_captionHolds = 0;
    // Writes them at the next turn of an event loop run inside a hold (a dialog).
    SignalCompressor m_nextTurn{0, [this] { writeWaitingCaptions(); }};
};

} // namespace bms
