#include "ui/layout/toolstyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QProxyStyle>

namespace bms {

namespace {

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
};

// The layout is in pixels for a 9-point Song face; on Linux a CJK face of the same
// metrics keeps every caption inside its control.
void useLayoutFont()
{
    const QStringList families = QFontDatabase::families();
    for (const char *family : {"SimSun", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "PingFang SC"}) {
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
