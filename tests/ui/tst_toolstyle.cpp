// The tool's style places the parts of a group box (frame, title, contents) exactly
// where Fusion places them, for every box of the main window, and again after a
// box's title or font changed.
#include "support/toolfixture.h"
#include "ui/controls/controls.h"
#include "ui/layout/mainwindow.h"

#include <QGroupBox>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <memory>

using namespace bms;

namespace {

// The check box part is compared for every box, even one that is not checkable; both styles get
// the same option, so their answers must still agree.
constexpr QStyle::SubControl parts[] = {QStyle::SC_GroupBoxFrame, QStyle::SC_GroupBoxLabel, QStyle::SC_GroupBoxContents,
                                        QStyle::SC_GroupBoxCheckBox};

// QGroupBox::initStyleOption() is protected, so the option is put together from public getters. It
// is a snapshot: after a change of title or font it has to be built again.
QStyleOptionGroupBox optionsOf(const QGroupBox &box)
{
    QStyleOptionGroupBox option;
    // Copies the box's rectangle, font metrics and layout direction, from which a style works out
    // the places.
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame;
    if (!box.title().isEmpty())
        option.subControls |= QStyle::SC_GroupBoxLabel;
    if (box.isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    return option;
}

// Where the tool's style and plain Fusion place a part differently, for the message.
QString placedDifferently(const QGroupBox &box, const QStyle &fusion)
{
    const QStyleOptionGroupBox option = optionsOf(box);
    for (int asked = 0; asked < 2; ++asked) { // the second answer is the remembered one
        for (QStyle::SubControl part : parts) {
            const QRect tool = box.style()->subControlRect(QStyle::CC_GroupBox, &option, part, &box);
            const QRect plain = fusion.subControlRect(QStyle::CC_GroupBox, &option, part, &box);
            if (tool != plain) {
                // With the tool at 8,0 60x15 and Fusion at 8,0 64x15 the text ends in "8,0 60x15
                // instead of 8,0 64x15"; the part is printed as its enum number.
                return QStringLiteral("%1 part %2: %3,%4 %5x%6 instead of %7,%8 %9x%10")
                    .arg(box.objectName())
                    .arg(int(part))
                    .arg(tool.x())
                    .arg(tool.y())
                    .arg(tool.width())
                    .arg(tool.height())
                    .arg(plain.x())
                    .arg(plain.y())
                    .arg(plain.width())
                    .arg(plain.height());
            }
        }
    }
    // An empty string means that every part matched in both rounds; the tests rely on this.
    return {};
}

} // namespace

class TestToolStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupBoxPartsAreFusions();
    void groupBoxPartsFollowTitleAndFont();
};

void TestToolStyle::groupBoxPartsAreFusions()
{
    ToolFixture f;
    // Comes before the search, because findChildren() returns only widgets that already exist.
    f.controls().buildAll();
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QList<QGroupBox *> boxes = f.mainWindow().findChildren<QGroupBox *>();
    // Without this, an empty list would skip the loop and the test would pass with nothing
    // compared.
    QVERIFY(boxes.size() > 10);
    for (const QGroupBox *box : boxes) {
        const QString difference = placedDifferently(*box, *fusion);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
}

void TestToolStyle::groupBoxPartsFollowTitleAndFont()
{
    ToolFixture f;
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QGroupBox *box = f.mainWindow().findChild<QGroupBox *>();
    QVERIFY(box);
    QVERIFY(!box->title().isEmpty());
    // Measured before any change, so a rectangle remembered for the old title or font would show
    // up in the comparisons below.
    const QStyleOptionGroupBox before = optionsOf(*box);
    const QRect titleBefore = box->style()->subControlRect(QStyle::CC_GroupBox, &before, QStyle::SC_GroupBoxLabel, box);

    box->setTitle(box->title() + QStringLiteral(" — a longer title"));
    QCOMPARE(placedDifferently(*box, *fusion), QString());
    QFont larger = box->font();
    // Needs a font sized in points, for example 9 becoming 18; pointSize() is -1 for one sized in
    // pixels.
    larger.setPointSize(larger.pointSize() * 2);
    box->setFont(larger);
    QCOMPARE(placedDifferently(*box, *fusion), QString());

    const QStyleOptionGroupBox after = optionsOf(*box);
    const QRect titleAfter = box->style()->subControlRect(QStyle::CC_GroupBox, &after, QStyle::SC_GroupBoxLabel, box);
    // Agreement with Fusion alone would not show that the title's place changed at all. The longer
    // text and larger font widen it, and the font makes it taller.
    QVERIFY(titleAfter.width() > titleBefore.width());
    QVERIFY(titleAfter.height() > titleBefore.height());
}

QTEST_MAIN(TestToolStyle)
#include "tst_toolstyle.moc"
