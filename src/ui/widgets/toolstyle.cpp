#include "ui/widgets/toolstyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>

namespace bms {

namespace {

// Everything the base style reads from a group box's options to place its parts.
// The font metrics compare by the font they share, which the key keeps alive.
struct GroupBoxPartKey {
    QStyle::SubControl part;
    QRect rect;
    QString title;
    int alignment;
    QStyleOptionFrame::FrameFeatures features;
    int lineWidth;
    int midLineWidth;
    QStyle::SubControls subControls;
    QStyle::State state;
    Qt::LayoutDirection direction;
    QFontMetrics metrics;

    bool operator==(const GroupBoxPartKey &other) const = default;
};

size_t qHash(const GroupBoxPartKey &key, size_t seed = 0)
{
    return qHashMulti(seed, int(key.part), key.rect, key.title);
}

class ToolStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // Fusion measures a group box's title again, shaping its text, for each part of
    // each paint (three times per paint): a count or lamp that changes on the box
    // repaints the box behind it. Its parts are remembered for the options asked.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        const auto *box = control == CC_GroupBox ? qstyleoption_cast<const QStyleOptionGroupBox *>(option) : nullptr;
        if (!box)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const GroupBoxPartKey key{part,          box->rect,      box->text,         int(box->textAlignment),
                                  box->features, box->lineWidth, box->midLineWidth, box->subControls,
                                  box->state,    box->direction, box->fontMetrics};
        if (const auto found = m_groupBoxParts.constFind(key); found != m_groupBoxParts.cend())
            return *found;
        if (m_groupBoxParts.size() >= maxGroupBoxParts)
            m_groupBoxParts.clear();
        const QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        m_groupBoxParts.insert(key, rect);
        return rect;
    }

private:
    // Each box has four parts; more than the tool's windows hold, and bounded.
    static constexpr qsizetype maxGroupBoxParts = 1024;
    mutable QHash<GroupBoxPartKey, QRect> m_groupBoxParts;
};

// The layout is in pixels for a 9-point Song face; on Linux a CJK face of the same
// metrics keeps every caption inside its control. SimSun is on every Chinese Windows
// but optional elsewhere, where Windows always has Microsoft YaHei UI.
void useLayoutFont()
{
    const QStringList families = QFontDatabase::families();
    for (const char *family :
         {"SimSun", "Microsoft YaHei UI", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "PingFang SC"}) {
        if (families.contains(QString::fromLatin1(family))) {
            QApplication::setFont(QFont(QString::fromLatin1(family), 9));
            return;
        }
    }
}

} // namespace

void installToolStyle()
{
    QApplication::setStyle(new ToolStyle);
    useLayoutFont();
}

} // namespace bms
