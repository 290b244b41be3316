#include "ui/layout/formbuilder.h"

#include "ui/widgets/lamp.h"
#include "ui/widgets/logarea.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QHash>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>
#include <QTimer>

namespace bms {

namespace {

// A tab control that can tell where its pages sit inside it before it has been
// shown: the layout tables place a page's controls in the coordinates of the tab
// control itself, tab bar included, and the builder moves them onto the page.
class TabControl : public QTabWidget
{
public:
    using QTabWidget::QTabWidget;

    // The page area in the tab control's coordinates.
    QRect pageArea() const
    {
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
    }
};

// The tab control of which `w` is a page, if it is one.
const TabControl *tabControlOfPage(const QWidget *w)
{
    const QWidget *stack = w->parentWidget();
    if (!qobject_cast<const QStackedWidget *>(stack))
        return nullptr;
    const auto *tabs = dynamic_cast<const TabControl *>(stack->parentWidget());
    return tabs && tabs->indexOf(const_cast<QWidget *>(w)) >= 0 ? tabs : nullptr;
}

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QLineEdit *makeEdit(QWidget *parent, bool centred)
{
    auto *edit = new QLineEdit(parent);
    if (centred)
        edit->setAlignment(Qt::AlignCenter);
    return edit;
}

// Whole numbers: an optional sign and digits, as the integer checks expect.
QValidator *integerValidator(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), parent);
}

QValidator *decimalValidator(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), parent);
}

QValidator *digitsValidator(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

QObject *createControl(const ControlSpec &row, QWidget *parent, QWidget *window)
{
    const QString caption = fromUtf8(row.caption);
    switch (row.kind) {
    case ControlKind::Label:
        return new QLabel(caption, parent);
    case ControlKind::Display: {
        auto *label = new QLabel(caption.isEmpty() ? QStringLiteral("*") : caption, parent);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    case ControlKind::Button:
        return new QPushButton(caption, parent);
    case ControlKind::Edit: {
        auto *edit = makeEdit(parent, true);
        edit->setText(caption);
        return edit;
    }
    case ControlKind::IntegerEdit: {
        auto *edit = makeEdit(parent, true);
        edit->setValidator(integerValidator(edit));
        edit->setText(caption);
        return edit;
    }
    case ControlKind::DecimalEdit: {
        auto *edit = makeEdit(parent, true);
        edit->setValidator(decimalValidator(edit));
        edit->setText(caption);
        return edit;
    }
    case ControlKind::PasswordEdit: {
        auto *edit = makeEdit(parent, true);
        edit->setEchoMode(QLineEdit::Password);
        edit->setText(caption);
        return edit;
    }
    case ControlKind::ReadOnlyEdit: {
        auto *edit = makeEdit(parent, false);
        edit->setReadOnly(true);
        edit->setText(caption);
        return edit;
    }
    case ControlKind::MultiLine: {
        auto *area = new QPlainTextEdit(parent);
        area->setReadOnly(true);
        area->setPlainText(caption);
        return area;
    }
    case ControlKind::LogArea: {
        auto *area = new LogArea(parent);
        area->setExactText(caption);
        return area;
    }
    case ControlKind::Combo: {
        auto *combo = new QComboBox(parent);
        if (!caption.isEmpty())
            combo->addItems(caption.split(QLatin1Char('|')));
        return combo;
    }
    case ControlKind::Check:
        return new QCheckBox(caption, parent);
    case ControlKind::Radio:
        return new QRadioButton(caption, parent);
    case ControlKind::Group:
    case ControlKind::Frame:
        return new QGroupBox(caption, parent);
    case ControlKind::Tabs:
        return new TabControl(parent);
    case ControlKind::Page: {
        auto *tabs = qobject_cast<QTabWidget *>(parent);
        if (!tabs)
            return nullptr;
        auto *page = new QWidget;
        tabs->addTab(page, caption);
        return page;
    }
    case ControlKind::Lamp:
        return new Lamp(parent);
    case ControlKind::UnitCelsius:
        return new UnitSign(QStringLiteral("°C"), parent);
    case ControlKind::UnitKiloOhm:
        return new UnitSign(QStringLiteral("kΩ"), parent);
    case ControlKind::Progress: {
        auto *bar = new QProgressBar(parent);
        bar->setOrientation(Qt::Vertical);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
    }
    case ControlKind::Timer:
        return new QTimer(window);
    }
    return nullptr;
}

// A control on a tab page is given in the tab control's coordinates; it is moved
// onto the page and cut to the page area, so that a frame drawn right at the edge
// of the tab bar or of the tab control's border stays visible. `parentShift` is how
// far the parent's own cut moved its top left corner: the control is moved back by
// as much, so that it stays where the layout puts it in the window. Returns how far
// the cut moved this control's corner.
QPoint place(QWidget *w, const ControlSpec &row, QPoint parentShift)
{
    QSize size(row.w, row.h);
    // A label's size hint lays its text out; most rows give both sides.
    if (size.width() <= 0 || size.height() <= 0) {
        const QSize natural = w->sizeHint();
        if (size.width() <= 0)
            size.setWidth(natural.width());
        if (size.height() <= 0)
            size.setHeight(natural.height());
    }
    const QRect given = QRect(QPoint(row.x, row.y), size).translated(-parentShift);
    QRect rect = given;
    QPoint shift;
    if (const TabControl *tabs = tabControlOfPage(w->parentWidget())) {
        const QRect area = tabs->pageArea();
        rect = given.intersected(area);
        shift = rect.topLeft() - given.topLeft();
        rect.translate(-area.topLeft());
    }
    w->setGeometry(rect);
    // Nothing lays the window out, so a label keeps this size whatever it shows. Held
    // fixed, a new text does not ask its parent for a layout each time it is written,
    // which values arriving several times a second would.
    if (qobject_cast<QLabel *>(w))
        w->setFixedSize(rect.size());
    return shift;
}

} // namespace

bool buildControls(QWidget *window, std::span<const ControlSpec> rows)
{
    QHash<QString, QWidget *> built;
    QHash<const QWidget *, QPoint> cutShifts;
    const auto findParent = [&](const char *name) -> QWidget * {
        if (!name || !*name)
            return window;
        const QString key = QString::fromUtf8(name);
        if (QWidget *w = built.value(key))
            return w;
        return window->findChild<QWidget *>(key);
    };

    for (const ControlSpec &row : rows) {
        QWidget *parent = findParent(row.parent);
        if (!parent) {
            qWarning("layout: parent %s of %s is missing", row.parent, row.name);
            return false;
        }
        QObject *object = createControl(row, parent, window);
        if (!object)
            return false;
        const QString name = fromUtf8(row.name);
        object->setObjectName(name);
        if (auto *w = qobject_cast<QWidget *>(object)) {
            if (row.kind != ControlKind::Page) {
                const QPoint shift = place(w, row, cutShifts.value(parent));
                if (!shift.isNull())
                    cutShifts.insert(w, shift);
            }
            if (!name.isEmpty())
                built.insert(name, w);
        }
    }
    return true;
}

void acceptDigitsOnly(QWidget *window, std::span<const QString *const> boxes)
{
    for (const QString *box : boxes) {
        if (auto *edit = window->findChild<QLineEdit *>(*box))
            edit->setValidator(digitsValidator(edit));
    }
}

} // namespace bms
