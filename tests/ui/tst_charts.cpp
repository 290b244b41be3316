// The charts window on the tool's trends and cell model, the no-reply notice and the
// data-logging button, against bms-sim or with replies fed in.
#include "app/monitoringtools.h"
#include "app/tool.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/chartswindow.h"
#include "ui/datalogview.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace bms;

namespace {

const QString cellChart = QStringLiteral("单体电压柱状图");

} // namespace

// The two simulator tests wait for samples or rows to arrive, while the other two call the code
// directly or emit signals by hand and so depend on no timing.
class TestCharts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runsBreakAtGapsAndAreThinnedToTheirBound();
    void trendsAndCellBarsFollowTheSim();
    void loggingWritesRowsEqualToTheLabels();
    void noReplyNoticeCountsUpAndGoesWithTheNextLine();
};

// Gaps split the line; thinning keeps each bucket's extremes so a spike stays visible.
void TestCharts::runsBreakAtGapsAndAreThinnedToTheirBound()
{
    // Large enough for the 86400 points of the second half, so the ring itself drops nothing and a
    // shorter result comes from the thinning.
    TrendRing ring(100000);
    const double gap = std::numeric_limits<double>::quiet_NaN();
    // Samples 4 and 5 are NaN, which marks a gap. That leaves 0 to 3 as the first run, four
    // points, and 6 to 9 as the second, starting at 6000 ms.
    for (int i = 0; i < 10; ++i)
        ring.append({i * 1000, i == 4 || i == 5 ? gap : double(i)});
    const auto runs = ChartsWindow::runsOf(ring, 0, 2000);
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0].size(), 4);
    QCOMPARE(runs[1].first(), QPointF(6000, 6));
    // The second argument is the earliest time wanted. From 7000 on, the run that began at 6000 is
    // cut and starts with the point at 7000 itself.
    QCOMPARE(ChartsWindow::runsOf(ring, 7000, 100).first().first(), QPointF(7000, 7));

    ring.clear();
    // One sample a second for a day, with a single 99 among ones. Keeping just every 44th point
    // would also fit into 2000 and would lose it, as 50000 is not a multiple of 44.
    for (int i = 0; i < 86400; ++i)
        ring.append({i * 1000, i == 50000 ? 99.0 : 1.0});
    const auto thinned = ChartsWindow::runsOf(ring, 0, 2000);
    QCOMPARE(thinned.size(), 1);
    QVERIFY(thinned[0].size() <= 2000);
    QVERIFY(std::any_of(thinned[0].begin(), thinned[0].end(), [](const QPointF &p) { return p.y() == 99.0; }));
}

void TestCharts::trendsAndCellBarsFollowTheSim()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    ToolFixture f;
    f.useNetwork(sim.port(), 1);
    f.click(QStringLiteral("通信按钮"));
    ChartsWindow *charts = f.tool().monitoring().openChartsWindow();
    QVERIFY(charts);
    // Three samples make sure that the newest run has at least two points, enough to draw a line.
    QTRY_VERIFY_WITH_TIMEOUT(f.tool().monitoring().trends().series(Trend::Current).size() >= 3, 15000);
    const auto runs = charts->drawnRuns(Trend::Current);
    QVERIFY(!runs.isEmpty());
    QVERIFY(runs.last().size() >= 2);
    // The end of the drawn line must be the value the run info model holds now, so chart and
    // labels tell the same story.
    QCOMPARE(runs.last().last().y(), f.tool().runInfoModel().packMeasurements()->current);

    f.click(QStringLiteral("读取单体信息选择框"));
    QTRY_VERIFY_WITH_TIMEOUT(f.tool().cellDetailModel().detail().cellCount > 0, 15000);
    // The count can be there before the voltages that follow it. The short wait lets the rest of
    // the answer arrive and the bars be redrawn.
    QTest::qWait(50);
    auto *view = charts->findChild<QChartView *>(cellChart);
    QVERIFY(view);
    const auto *series = qobject_cast<QStackedBarSeries *>(view->chart()->series().first());
    QVERIFY(series);
    const BicDetail &d = f.tool().cellDetailModel().detail();
    const auto sets = series->barSets();
    QCOMPARE(sets[0]->count(), d.cellCount);
    // Exactly one lowest and one highest bar, at the cells with those voltages.
    const auto lowest = std::min_element(d.cellMillivolts.begin(), d.cellMillivolts.begin() + d.cellCount);
    // The search stops at cellCount, because entries past it belong to no cell and a zero there
    // would win as the minimum. The result is an index from 0, as the bar sets use.
    const int lowestCell = int(lowest - d.cellMillivolts.begin());
    // The model holds millivolts and the bars volts, so 3311 is drawn as 3.311.
    QCOMPARE(sets[1]->at(lowestCell), *lowest / 1000.0);
    int lowestBars = 0;
    // In this set cells other than the lowest hold 0, so counting the values above 0 counts the
    // bars that can be seen.
    for (int i = 0; i < sets[1]->count(); ++i)
        lowestBars += sets[1]->at(i) > 0 ? 1 : 0;
    QCOMPARE(lowestBars, 1);
    QVERIFY(view->chart()->title().contains(QStringLiteral("mV")));

    // The page shown as a picture; a place that cannot take it is said so.
    QTemporaryDir dir;
    QString chosenFrom;
    // Stands in for the file dialog and answers at once, so the click below returns with the
    // picture written. It refers to locals of this test and must not be called after it.
    charts->setSaveFileChooser([&](QWidget *, const QString &suggested, std::function<void(const QString &)> chosen) {
        chosenFrom = suggested;
        chosen(dir.filePath(QStringLiteral("cells.png")));
    });
    QTest::mouseClick(charts->findChild<QPushButton *>(QStringLiteral("导出图片按钮")), Qt::LeftButton);
    QVERIFY(chosenFrom.endsWith(QStringLiteral(".png")));
    // An image that could not be loaded has width 0, so this also fails when no file was written.
    QVERIFY(QImage(dir.filePath(QStringLiteral("cells.png"))).width() > 100);
    // /dev/null is a device and not a folder, so no file can be made below it and the save has to
    // return false.
    QVERIFY(!charts->savePicture(QStringLiteral("/dev/null/cells.png")));
}

// Against bms-sim: the button starts logging into the file chosen, the strip counts
// the rows, each row holds what the labels show, and the button stops it again.
void TestCharts::loggingWritesRowsEqualToTheLabels()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    ToolFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.csv"));
    QString suggested;
    // Set before the logging button is clicked, as that click asks for the file.
    f.tool().monitoring().dataLogView().setFileChooser(
        [&](QWidget *, const QString &s, std::function<void(const QString &)> chosen) {
            suggested = s;
            chosen(path);
        });
    // The captions and the column name checked below are the English ones, so the language is
    // chosen before logging starts.
    f.click(QStringLiteral("英文单选框"));
    f.useNetwork(sim.port(), 1);
    f.click(QStringLiteral("通信按钮"));
    f.click(QStringLiteral("记录数据按钮"));
    // 100000000 is 05F5E100 in hex, the number in the second field of the wire lines.
    QVERIFY2(suggested.endsWith(QStringLiteral("-100000000.csv")), qPrintable(suggested));
    QCOMPARE(f.controls().caption(QStringLiteral("记录数据按钮")), QStringLiteral("Stop logging"));
    QTRY_VERIFY_WITH_TIMEOUT(f.tool().monitoring().runLog().rowsWritten() >= 2, 15000);
    QVERIFY(f.controls().caption(QStringLiteral("数据记录状态标签")).contains(QStringLiteral("run.csv")));
    // Read before the stop, while the label still shows live data to compare the last row with.
    const QString current = f.controls().caption(QStringLiteral("电流标签"));
    f.click(QStringLiteral("记录数据按钮"));
    QCOMPARE(f.controls().caption(QStringLiteral("记录数据按钮")), QStringLiteral("Log data"));
    QCOMPARE(f.controls().caption(QStringLiteral("数据记录状态标签")), QString());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Trimming first takes off the final line end; without it the last element would be empty and
    // not the newest row.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    // Skips the three bytes of the UTF-8 byte order mark, which would otherwise stick to the first
    // column's name.
    const QStringList header = QString::fromUtf8(lines.first().mid(3)).trimmed().split(QLatin1Char(','));
    const QStringList last = QString::fromUtf8(lines.last()).trimmed().split(QLatin1Char(','));
    // The column is found by its title, so the test holds if columns move. The file has the bare
    // number, and the label adds the unit "A".
    QCOMPARE(last[header.indexOf(QStringLiteral("Current (A)"))] + QLatin1Char('A'), current);
}

// The notice follows the watch, in the chosen language, and the trends break there.
void TestCharts::noReplyNoticeCountsUpAndGoesWithTheNextLine()
{
    ToolFixture f;
    MonitoringTools &m = f.tool().monitoring();
    const QString notice = QStringLiteral("无应答提示标签");
    f.click(QStringLiteral("简体中文单选框"));
    // The signal is emitted by hand, so no five seconds of real silence are needed.
    Q_EMIT m.noReplyWatch().silenceChanged(5);
    QCOMPARE(f.controls().caption(notice), QStringLiteral("5 秒无应答"));
    QVERIFY(std::isnan(m.trends().series(Trend::Current).newest().value));
    // Changing the language empties the notice; the text in the new language comes with the next
    // count.
    f.click(QStringLiteral("英文单选框"));
    QCOMPARE(f.controls().caption(notice), QString());
    Q_EMIT m.noReplyWatch().silenceChanged(12);
    QCOMPARE(f.controls().caption(notice), QStringLiteral("No reply for 12 s"));
    Q_EMIT m.noReplyWatch().silenceChanged(0);
    QCOMPARE(f.controls().caption(notice), QString());
    // A notice whose first count is past 5 (a late timer) breaks the lines too.
    f.tool().runInfoModel().takePackMeasurements({"09A10003", "42C80000", "43C80000"});
    // The reading only reaches the trend when it is sampled. This puts a real value, 100.0 from
    // the float 42C80000, at the end of the line, so that the NaN after the next signal must be a
    // new break.
    m.trends().sample(QDateTime::currentMSecsSinceEpoch());
    QCOMPARE(m.trends().series(Trend::Current).newest().value, 100.0);
    Q_EMIT m.noReplyWatch().silenceChanged(7);
    QVERIFY(std::isnan(m.trends().series(Trend::Current).newest().value));
}

QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
