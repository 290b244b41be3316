#include "ui/controls/controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace bms;

// The control layer reaches controls by name across windows.
class TestControls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aSecondWindowDoesNotTakeOverNames();
    void writesThatChangeNothingAreSkipped();
    void unnamedCaptionsAreFoundByTheirText();
    void partBuiltLaterShowsWhatItsViewHeldBefore();
    void partBuiltLaterIsBuiltWhenShown();
    void heldCaptionsReachTheLabelsWhenTheHoldEnds();
};

// A plain name belongs to the window registered first. A later window keeps its own copy reachable
// through a qualified name, while names that nobody else holds resolve plainly.
void TestControls::aSecondWindowDoesNotTakeOverNames()
{
    Controls controls;
    QWidget main;
    main.setObjectName(QStringLiteral("主窗口"));
    auto *mainLabel = new QLabel(QStringLiteral("main"), &main);
    mainLabel->setObjectName(QStringLiteral("实时返回的BIC编号标签"));
    controls.addWindow(&main);

    // The second window is a Qt child of the first but carries Qt::Window, so it is a window of
    // its own. Its label must not be mistaken for a descendant of the main window.
    auto *second = new QWidget(&main, Qt::Window);
    second->setObjectName(QStringLiteral("BIC校准窗口"));
    auto *copy = new QLabel(QStringLiteral("copy"), second);
    copy->setObjectName(QStringLiteral("实时返回的BIC编号标签"));
    auto *own = new QLabel(QStringLiteral("own"), second);
    own->setObjectName(QStringLiteral("BIC基准电压显示标签"));
    controls.addWindow(second);

    QCOMPARE(controls.caption(QStringLiteral("实时返回的BIC编号标签")), QStringLiteral("main"));
    // qualifiedName joins the window and the label name, which is how the copy stays reachable
    // although the plain name gives "main".
    QCOMPARE(controls.caption(Controls::qualifiedName(second, QStringLiteral("实时返回的BIC编号标签"))),
             QStringLiteral("copy"));
    QCOMPARE(controls.caption(QStringLiteral("BIC基准电压显示标签")), QStringLiteral("own"));

    // The window is taken out of the registry while its widgets still exist, and deleted after
    // that. The plain name must still give the main label, and the name that lived only in the
    // second window must be gone.
    controls.removeWindow(second);
    delete second;
    QCOMPARE(controls.caption(QStringLiteral("实时返回的BIC编号标签")), QStringLiteral("main"));
    QVERIFY(!controls.exists(QStringLiteral("BIC基准电压显示标签")));
    // A control that is gone reads as empty and ignores writes.
    controls.setCaption(QStringLiteral("BIC基准电压显示标签"), QStringLiteral("x"));
}

void TestControls::writesThatChangeNothingAreSkipped()
{
    Controls controls;
    QWidget main;
    auto *label = new QLabel(&main);
    label->setObjectName(QStringLiteral("TX标签"));
    controls.addWindow(&main);
    controls.setBackground(QStringLiteral("TX标签"), QColor(255, 0, 0));
    // Holding this copy keeps the palette data shared, so a real change to the label's palette
    // would have to detach and show a different cacheKey.
    const QPalette before = label->palette();
    const qint64 key = before.cacheKey();
    controls.setBackground(QStringLiteral("TX标签"), QColor(255, 0, 0));
    // An equal key shows that the second, identical write did not touch the palette. Comparing
    // colours alone could not tell a skipped write from a repeated one.
    QCOMPARE(label->palette().cacheKey(), key);
    QCOMPARE(controls.background(QStringLiteral("TX标签")), QColor(255, 0, 0));
}

// Only the unnamed labels and buttons right inside the named control, and only
// those reading the text: a named control and another group's captions stay.
void TestControls::unnamedCaptionsAreFoundByTheirText()
{
    Controls controls;
    QWidget main;
    auto *group = new QGroupBox(&main);
    group->setObjectName(QStringLiteral("控制页"));
    new QLabel(QStringLiteral("读取"), group);
    new QPushButton(QStringLiteral("读取"), group);
    new QLabel(QStringLiteral("保存"), group);
    auto *named = new QPushButton(QStringLiteral("读取"), group);
    named->setObjectName(QStringLiteral("读取额定容量按钮"));
    // This group sits inside the named group, so its label is a grandchild of the control searched
    // and must keep its text.
    auto *inner = new QGroupBox(group);
    auto *innerLabel = new QLabel(QStringLiteral("读取"), inner);
    controls.addWindow(&main);

    controls.replaceUnnamedCaptions(QStringLiteral("控制页"), QStringLiteral("读取"), QStringLiteral("Read"));
    // The captions come back in the order the children were made: the label and the button that
    // read the old text, then the one with another text. The named button is missing from the list
    // although it shows the old text too.
    QCOMPARE(controls.unnamedCaptions(QStringLiteral("控制页")),
             QStringList({QStringLiteral("Read"), QStringLiteral("Read"), QStringLiteral("保存")}));
    QCOMPARE(named->text(), QStringLiteral("读取"));
    QCOMPARE(innerLabel->text(), QStringLiteral("读取"));
}

// A part built later (a page not opened yet): a view's value shown before it is
// built is there when it is, rendered as the part is built; any write, read or lookup
// builds it, once; its name stays the main window's even when a secondary window
// holding the same name opens first.
void TestControls::partBuiltLaterShowsWhatItsViewHeldBefore()
{
    Controls controls;
    QWidget main;
    main.setObjectName(QStringLiteral("主窗口"));
    auto *page = new QWidget(&main);
    page->setObjectName(QStringLiteral("控制页"));
    controls.addWindow(&main);
    int builds = 0;
    const QString label = QStringLiteral("实时返回的BIC编号标签");
    const QString button = QStringLiteral("读取额定容量按钮");
    controls.addLater(page, {label, button}, [&] {
        ++builds;
        new QLabel(QStringLiteral("读取"), page);
        (new QLabel(QStringLiteral("*"), page))->setObjectName(label);
        (new QPushButton(QStringLiteral("读取"), page))->setObjectName(button);
    });
    // A view: its model and what it shows of it.
    QString shown;
    const auto show = [&](const QString &value) {
        shown = value;
        controls.showCaption(label, shown);
    };
    controls.whenPartBuilt([&](QWidget *root) {
        if (root == page && !shown.isEmpty())
            controls.showCaption(label, shown);
    });
    show(QStringLiteral("1"));
    show(QStringLiteral("2"));
    controls.showBackground(label, QColor(255, 0, 0));
    int clicks = 0;
    controls.whenBuilt(button, [&](QObject *control) {
        connect(qobject_cast<QPushButton *>(control), &QPushButton::clicked, [&] { ++clicks; });
    });
    auto *second = new QWidget(&main, Qt::Window);
    second->setObjectName(QStringLiteral("BIC校准窗口"));
    (new QLabel(QStringLiteral("copy"), second))->setObjectName(label);
    controls.addWindow(second);
    QVERIFY(controls.exists(label));
    QVERIFY(!controls.isBuilt(label));
    QVERIFY(!controls.isBuilt(QStringLiteral("控制页")));
    QCOMPARE(builds, 0);

    controls.replaceUnnamedCaptions(QStringLiteral("控制页"), QStringLiteral("读取"), QStringLiteral("Read"));
    QCOMPARE(builds, 1);
    QVERIFY(controls.isBuilt(label));
    QCOMPARE(controls.caption(label), QStringLiteral("2"));
    QVERIFY(controls.background(label) != QColor(255, 0, 0));
    QCOMPARE(controls.unnamedCaptions(QStringLiteral("控制页")), QStringList{QStringLiteral("Read")});
    QCOMPARE(controls.text(button), QStringLiteral("读取"));
    controls.setEnabled(button, false);
    QVERIFY(!controls.isEnabled(button));
    QCOMPARE(controls.caption(Controls::qualifiedName(second, label)), QStringLiteral("copy"));
    show(QStringLiteral("3"));
    QCOMPARE(controls.caption(label), QStringLiteral("3"));
    controls.setEnabled(button, true);
    qobject_cast<QPushButton *>(controls.widget(button))->click();
    QCOMPARE(clicks, 1);
    controls.buildAll();
    QCOMPARE(builds, 1);
}

void TestControls::partBuiltLaterIsBuiltWhenShown()
{
    Controls controls;
    QWidget main;
    auto *page = new QWidget(&main);
    page->setObjectName(QStringLiteral("控制页"));
    // Qt shows children together with their parent unless they were hidden explicitly. Without
    // this call main.show() would show the page too and run the builder early.
    page->hide();
    controls.addWindow(&main);
    bool built = false;
    // The builder only sets a flag and makes no button, which is enough here because the case asks
    // when it runs and never looks the name up.
    controls.addLater(page, {QStringLiteral("读取额定容量按钮")}, [&] { built = true; });
    main.show();
    QVERIFY(!built);
    page->show();
    QVERIFY(built);
}

QTEST_MAIN(TestControls)
// A block of received lines holds the captions: each label gets the last one written
// once, when the outer hold ends or an event loop turns first; reads see it at once.
void TestControls::heldCaptionsReachTheLabelsWhenTheHoldEnds()
{
    Controls controls;
    QWidget main;
    auto *label = new QLabel(QStringLiteral("*"), &main);
    label->setObjectName(QStringLiteral("总电压值显示标签"));
    auto *gone = new QLabel(QStringLiteral("*"), &main);
    gone->setObjectName(QStringLiteral("总电流值显示标签"));
    controls.addWindow(&main);
    const QString name = label->objectName();

    controls.setCaption(name, QStringLiteral("1"));
    QCOMPARE(label->text(), QStringLiteral("1"));
    {
        const Controls::CaptionHold block(controls);
        controls.setCaption(name, QStringLiteral("2"));
        controls.setCaption(gone->objectName(), QStringLiteral("9"));
        {
            const Controls::CaptionHold inner(controls);
            controls.setCaption(name, QStringLiteral("3"));
        }
        QCOMPARE(label->text(), QStringLiteral("1"));
        QCOMPARE(controls.caption(name), QStringLiteral("3"));
        QCOMPARE(controls.caption(label), QStringLiteral("3"));
        delete gone;
    }
    QCOMPARE(label->text(), QStringLiteral("3"));

    {
        const Controls::CaptionHold block(controls);
        controls.setCaption(label, QStringLiteral("4"));
        // A dialog's event loop in the middle of a block: the label shows behind it.
        QCoreApplication::processEvents();
        QCOMPARE(label->text(), QStringLiteral("4"));
        controls.setCaption(label, QStringLiteral("5"));
        controls.setCaption(label, QStringLiteral("4"));
    }
    QCOMPARE(label->text(), QStringLiteral("4"));
}

#include "tst_controls.moc"
