/*
 * Starts a simulator process, points the tool at its port and compares label captions with fixed
 * texts, one data row per label. The first row to run brings up the link through startLinkOnce;
 * later rows find the fixture in place and only read from it. No row changes the tool, so their
 * order does not matter.
 */
#include "app/tool.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"

#include <QTest>

using namespace bms;

// End to end: the run-information frames of bms-sim's deterministic profile, read
// over loopback, show as the run page's texts.
class TestRunMonitor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void simulatorFramesShowOnTheRunPage_data();
    void simulatorFramesShowOnTheRunPage();

private:
    void startLinkOnce();

    // Declared before the fixture and so destroyed after it: the tool goes away while the
    // simulator object still exists.
    SimProcess m_sim;
    std::unique_ptr<ToolFixture> m_fixture;
};

void TestRunMonitor::startLinkOnce()
{
    if (m_fixture)
        return;
    QVERIFY(m_sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    m_fixture = std::make_unique<ToolFixture>();
    m_fixture->useNetwork(m_sim.port(), 1);
    m_fixture->click(QStringLiteral("通信按钮"));
    // The rows compare at once, without waiting, so the wait for received data happens here, for
    // up to 15 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->controls().caption(QStringLiteral("低压供电12V值显示标签")),
                              QStringLiteral("13.5V"), 15000);
}

void TestRunMonitor::simulatorFramesShowOnTheRunPage_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *label, const char *text) {
        QTest::newRow(label) << QString::fromUtf8(label) << QString::fromUtf8(text);
    };
    // The limits multiply out: 100 A x 403.2 V = 40.320 kW, and 150 A gives 60.480 kW.
    row("充电控制标签", "100.000A");
    row("最大充电功率标签", "x403.2V=40.320kW");
    row("放电控制标签", "150.000A");
    row("最大放电功率标签", "x403.2V=60.480kW");
    row("总电压标签", "400.0V");
    row("电流标签", "100.000A");
    row("功率标签", "40.000kW");
    row("电量标签", "45.9%");
    row("最高单体电压标签", "3.333V");
    row("最低单体电压标签", "3.300V");
    row("最高单体温度标签", "25");
    row("最低单体温度标签", "-5");
    row("分压继电器指示灯", "ON");
    row("管理器主机温度标签", "30");
    row("最高BIC温度显示标签", "28");
    row("最低BIC温度显示标签", "21");
    row("低压供电12V值显示标签", "13.5V");
    row("充放电预计时间标签", "Estimated discharge time: 2 hours 5 minutes");
    row("监视界面的安装BIC数量显示标签", "4");
}

void TestRunMonitor::simulatorFramesShowOnTheRunPage()
{
    startLinkOnce();
    QFETCH(QString, label);
    QFETCH(QString, text);
    QCOMPARE(m_fixture->controls().caption(label), text);
    // The bar holds whole percents: 45.9 is cut to 45, not rounded to 46.
    if (label == QLatin1String("电量标签"))
        QCOMPARE(m_fixture->controls().progress(QStringLiteral("电量进度条")), 45);
}

QTEST_MAIN(TestRunMonitor)
#include "tst_runmonitor.moc"
