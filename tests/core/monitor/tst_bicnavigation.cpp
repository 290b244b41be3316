#include "core/monitor/bicnavigation.h"

#include <QSignalSpy>
#include <QTest>

using namespace bms;

// Stepping between the BICs the BMC reports, without a window.
class TestBicNavigation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stepsStayWithinTheInstalledBics();
};

void TestBicNavigation::stepsStayWithinTheInstalledBics()
{
    BicNavigation nav;
    QSignalSpy changed(&nav, &BicNavigation::selectionChanged);
    QCOMPARE(nav.selected(), 1);
    QVERIFY(!nav.isCountKnown());

    nav.setInstalledCount(3);
    QVERIFY(nav.isCountKnown());
    for (int i = 0; i < 4; ++i)
        nav.selectNext();
    QCOMPARE(nav.selected(), 3);
    for (int i = 0; i < 4; ++i)
        nav.selectPrevious();
    QCOMPARE(nav.selected(), 1);
    QCOMPARE(changed.size(), 8);

    // No BIC installed: the next one is 0, and "<" goes back to 1.
    nav.setInstalledCount(0);
    nav.selectNext();
    QCOMPARE(nav.selected(), 0);
    nav.selectPrevious();
    QCOMPARE(nav.selected(), 1);

    // Start/Stop asks for the count again but keeps the last one meanwhile.
    nav.setInstalledCount(5);
    nav.forgetCount();
    QVERIFY(!nav.isCountKnown());
    QCOMPARE(nav.installedCount(), 5);
}

QTEST_APPLESS_MAIN(TestBicNavigation)
#include "tst_bicnavigation.moc"
