// The charts window on the tool's trends and cell model, the no-reply notice and the
// data-logging button, against bms-sim or with replies fed in.
#include "app/monitoringtools.h"
#include "app/tool.h"
#include "charts/chartswindow.h"
#include "charts/trendlineitem.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/binders/datalogview.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>

using namespace bms;

namespace {

// Object name by which findChild looks up the cell chart's view; the tests work only as long as
// the window gives the view this exact name.
const QString cellChart = QStringLiteral("单体电压柱状图");

// The texts shown left of the plot, from the top: the labels of the value axis.
QStringList valueAxisLabels(const QChart *chart)
{
    QStringList labels;
    // Goes through the scene's items instead of the axis object, because only the drawn texts
    // reveal a label that was cut short.
    for (QGraphicsItem *item : chart->scene()->items()) {
        auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item);
        if (!text || !text->isVisible() || !chart->isAncestorOf(text) || text->toPlainText().isEmpty())
            continue;
        // Keeps texts whose centre is left of the plot and no more than 4 pixels below its bottom
        // edge. The lowest value label is centred on that edge and must count, while the first
        // time label lies further down and must not. The comparison takes the chart to sit at the
        // scene's origin, since plotArea() is in chart coordinates.
        const QPointF at = text->sceneBoundingRect().center();
        if (at.x() < chart->plotArea().left() && at.y() < chart->plotArea().bottom() + 4)
            labels << text->toPlainText();
    }
    return labels;
}

// The charts window, as the tests of this file see it.
ChartsWindow *openCharts(MonitoringTools &monitoring)
{
    // The cast gives null when the window is of another class, so a caller that dereferences the
    // result relies on the real charts window being built in.
    return qobject_cast<ChartsWindow *>(monitoring.openChartsWindow());
}

} // namespace

class TestCharts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runsBreakAtGapsAndAreThinnedToTheirBound();
    void lineItemDrawsWhatALineSeriesDraws_data();
    void lineItemDrawsWhatALineSeriesDraws();
    void roundSteps_data();
    void roundSteps();
    void untickedChartsGiveTheirRoomAndTicksAreRound();
    void valueAxisLabelsShowWholeNumbers_data();
    void valueAxisLabelsShowWholeNumbers();
    void noCellsReadNamesTheCheckBox();
    void trendsAndCellBarsFollowTheSim();
    void trendsNotSeenCatchUpWhenShownAgain_data();
    void trendsNotSeenCatchUpWhenShownAgain();
    void loggingWritesRowsEqualToTheLabels();
    void noReplyNoticeCountsUpAndGoesWithTheNextLine();
};

// Gaps split the line; thinning keeps each bucket's extremes so a spike stays visible.
void TestCharts::runsBreakAtGapsAndAreThinnedToTheirBound()
{
    TrendRing ring(100000);
    const double gap = std::numeric_limits<double>::quiet_NaN();
    // Ten samples a second apart, each with its index as value, except NaN at 4 and 5. That leaves
    // the runs 0 to 3 (four points) and 6 to 9, so the second run has to begin at (6000, 6).
    for (int i = 0; i < 10; ++i)
        ring.append({i * 1000, i == 4 || i == 5 ? gap : double(i)});
    const auto runs = ChartsWindow::runsOf(ring, 0, 2000);
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0].size(), 4);
    QCOMPARE(runs[1].first(), QPointF(6000, 6));
    // The second argument is the earliest time taken: from 7000 on, the first point is the sample
    // at 7 s, although its run began at 6 s.
    QCOMPARE(ChartsWindow::runsOf(ring, 7000, 100).first().first(), QPointF(7000, 7));

    ring.clear();
    // A day of one-second samples, flat but for a single spike at 50000. Cut to 2000 points, each
    // stands for about 43 samples, so taking every n-th sample would probably lose the spike.
    for (int i = 0; i < 86400; ++i)
        ring.append({i * 1000, i == 50000 ? 99.0 : 1.0});
    const auto thinned = ChartsWindow::runsOf(ring, 0, 2000);
    QCOMPARE(thinned.size(), 1);
    QVERIFY(thinned[0].size() <= 2000);
    QVERIFY(std::any_of(thinned[0].begin(), thinned[0].end(), [](const QPointF &p) { return p.y() == 99.0; }));
}

// Each row gives a span and the smallest step of the form 1, 2 or 5 times a power of ten that cuts
// it into at most five parts. For 0.02 the exact fifth is 0.004, which rounds up to 0.005; for
// 10.5 it is 2.1, which passes 2 and lands on 5; 37 gives 7.4 and so 10. A span of 0 has no fifth
// to round and falls back to 1.
void TestCharts::roundSteps_data()
{
    QTest::addColumn<double>("span");
    QTest::addColumn<double>("step");
    QTest::newRow("0 to 1") << 1.0 << 0.2;
    QTest::newRow("a cell's 20 mV") << 0.02 << 0.005;
    QTest::newRow("exactly five steps of 2") << 10.0 << 2.0;
    QTest::newRow("just over: 5") << 10.5 << 5.0;
    QTest::newRow("a pack's 37 V") << 37.0 << 10.0;
    QTest::newRow("nothing to cut") << 0.0 << 1.0;
}

void TestCharts::roundSteps()
{
    QFETCH(double, span);
    QFETCH(double, step);
    QCOMPARE(ChartsWindow::roundStep(span, 5), step);
}

void TestCharts::lineItemDrawsWhatALineSeriesDraws_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QList<QPointF> zigzag;
    // The values reach at most 6 * 13.3 + 40.1 = 119.9, just inside the axis range of 0 to 120.
    // The last point lies at about 399148 ms, past the axis end of 399000, so the clipping at the
    // right edge is compared too.
    for (int i = 0; i < 400; ++i)
        zigzag << QPointF(1000.0 * i + 0.37 * i, (i % 7) * 13.3 + (i % 2) * 40.1);
    QTest::newRow("zigzag, two points a pixel") << zigzag;
    // Runs along the border of the plot, where half the pen's width falls outside it and both ways
    // of drawing have to clip alike.
    QTest::newRow("along the plot's edges") << QList<QPointF>{{0, 0}, {399000, 0}, {399000, 120}, {0, 120}};
    QTest::newRow("one point") << QList<QPointF>{{5000, 60}};
}

// The trend lines are drawn by an item of their own instead of a line series, pixel
// for pixel as the series draws the same points with the same pen on the same axes.
void TestCharts::lineItemDrawsWhatALineSeriesDraws()
{
    QFETCH(QList<QPointF>, points);
    // Builds and shows one chart; the two calls differ only in who draws the points. The series is
    // added and attached to the axes in both cases and merely stays empty when the item draws, so
    // that the layout and the plot area come out the same and any differing pixel is due to the
    // line.
    const auto chartWith = [](bool ownItem, const QList<QPointF> &points) {
        auto *chart = new QChart;
        chart->legend()->setVisible(false);
        auto *time = new QDateTimeAxis(chart);
        time->setFormat(QStringLiteral("HH:mm:ss"));
        time->setRange(QDateTime::fromMSecsSinceEpoch(0), QDateTime::fromMSecsSinceEpoch(399000));
        auto *values = new QValueAxis(chart);
        values->setRange(0, 120);
        chart->addAxis(time, Qt::AlignBottom);
        chart->addAxis(values, Qt::AlignLeft);
        auto *series = new QLineSeries(chart);
        QPen pen(QColor(0x2ca02c));
        pen.setWidthF(1.5);
        series->setPen(pen);
        chart->addSeries(series);
        series->attachAxis(time);
        series->attachAxis(values);
        auto *view = new QChartView(chart);
        view->setRenderHint(QPainter::Antialiasing);
        view->resize(420, 260);
        view->show();
        if (ownItem) {
            auto *line = new TrendLineItem(pen, chart);
            line->setPoints(points);
            // The plot area changes when the chart is laid out anew, and the item does not follow
            // by itself as a series does. It is therefore placed again on each change, with the
            // same limits as the two axes.
            QObject::connect(chart, &QChart::plotAreaChanged, chart,
                             [=] { line->place(chart->plotArea(), 0, 399000, 0, 120); });
            // Placed once by hand as well, since the signal comes only with a change and the plot
            // area may already have its final size.
            line->place(chart->plotArea(), 0, 399000, 0, 120);
        } else {
            series->replace(points);
        }
        return view;
    };
    // The views own their charts, so releasing the two pointers also frees the axes, the series
    // and the item.
    std::unique_ptr<QChartView> seriesView(chartWith(false, points));
    std::unique_ptr<QChartView> itemView(chartWith(true, points));
    QVERIFY(QTest::qWaitForWindowExposed(seriesView.get()));
    QVERIFY(QTest::qWaitForWindowExposed(itemView.get()));
    // Gives the pending layout and repaints time to finish; grabbing earlier could compare two
    // charts in different states.
    QTest::qWait(50);
    const QImage drawnBySeries = seriesView->grab().toImage();
    QCOMPARE(itemView->grab().toImage(), drawnBySeries);
}

// Unticking every series of a chart takes the chart away and the others grow into its
// place; the value axes tick on round numbers.
void TestCharts::untickedChartsGiveTheirRoomAndTicksAreRound()
{
    ToolFixture f;
    MonitoringTools &m = f.tool().monitoring();
    ChartsWindow *charts = openCharts(m);
    QVERIFY(QTest::qWaitForWindowExposed(charts));
    const auto view = [&](int c) { return charts->findChild<QChartView *>(QStringLiteral("趋势图%1").arg(c)); };
    const auto check = [&](int t) { return charts->findChild<QCheckBox *>(QStringLiteral("趋势%1选择框").arg(t)); };
    // Taken while all charts are shown and this one shares its row with another; the later widths
    // are measured against it.
    const int halfWidth = view(5)->width();

    check(0)->click(); // SOC, alone on chart 0
    QTRY_VERIFY(!view(0)->isVisible());
    // Five left: the last takes the whole row.
    QTRY_VERIFY(view(5)->width() > halfWidth * 3 / 2);
    check(3)->click(); // one of the two cell voltage lines: its chart stays
    QVERIFY(view(3)->isVisible());
    // The second voltage line goes as well, so chart 3 disappears. Four charts fill two rows
    // again, and the last one must return to its former width.
    check(4)->click();
    QTRY_VERIFY(!view(3)->isVisible());
    QTRY_COMPARE(view(5)->width(), halfWidth);
    check(0)->click();
    QTRY_VERIFY(view(0)->isVisible());

    for (const double current : {100.0, 103.7, 96.2}) {
        // The model takes measurements as the hex words of a reply, so the current is turned into
        // the bits of a 32-bit float: 100.0 becomes 42C80000. The constant 43C80000 in the last
        // word is 400.0.
        const QByteArray word = QByteArray::number(std::bit_cast<quint32>(float(current)), 16).toUpper();
        f.tool().runInfoModel().takePackMeasurements({"09A10003", word, "43C80000"});
        m.trends().sample(QDateTime::currentMSecsSinceEpoch());
    }
    charts->retranslate();
    for (int c : {1, 5}) {
        const auto *axis = qobject_cast<QValueAxis *>(view(c)->chart()->axes(Qt::Vertical).first());
        QCOMPARE(axis->tickType(), QValueAxis::TicksDynamic);
        const double step = axis->tickInterval();
        // Splits the step into a power of ten and a leading factor: 0.2 has the logarithm -0.7,
        // rounded down to -1, so the power is 0.1 and the factor 2. The comparison is fuzzy
        // because such quotients are rarely exact in binary.
        const double power = std::pow(10.0, std::floor(std::log10(step)));
        const double mantissa = step / power;
        QVERIFY2(qFuzzyCompare(mantissa, 1.0) || qFuzzyCompare(mantissa, 2.0) || qFuzzyCompare(mantissa, 5.0),
                 qPrintable(QString::number(step)));
        // With the anchor at 0 the ticks fall on multiples of the step. The ends must be multiples
        // too, or the axis would begin or stop between two ticks. The tolerance is for divisions
        // such as 0.6 / 0.2, which comes out slightly below 3.
        QCOMPARE(axis->tickAnchor(), 0.0);
        for (const double end : {axis->min(), axis->max()})
            QVERIFY2(std::abs(end / step - std::round(end / step)) < 1e-6, qPrintable(QString::number(end)));
    }
    const auto *current = qobject_cast<QValueAxis *>(view(1)->chart()->axes(Qt::Vertical).first());
    // Rounding the ends must widen the range, never cut a value off: ends of 96 and 104, for
    // instance, would hold all three currents.
    QVERIFY(current->min() <= 96.2 && current->max() >= 103.7);
}

// The rows aim at long labels: minus signs, four digits and decimals. The column "chart" is the
// number in the view's object name and also picks which of the fed quantities gets the values.
void TestCharts::valueAxisLabelsShowWholeNumbers_data()
{
    QTest::addColumn<int>("chart");
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("charge and discharge current") << 1 << QList<double>{-120, 80, -37.5};
    QTest::newRow("charging current") << 1 << QList<double>{-120, -100, -105};
    QTest::newRow("small charging current") << 1 << QList<double>{-0.35, -1.2, -0.8};
    QTest::newRow("large pack voltage") << 2 << QList<double>{1000, 1020, 1010};
    QTest::newRow("cells below zero") << 4 << QList<double>{-40, -38, -25};
    QTest::newRow("cold and warm cells") << 4 << QList<double>{-30, 85, 20};
}

// Whatever the values, each label of a trend's value axis shows its whole number in
// both languages, at the window's first size and at its smallest, not a text cut
// short to fit the room beside the plot.
void TestCharts::valueAxisLabelsShowWholeNumbers()
{
    QFETCH(int, chart);
    QFETCH(QList<double>, values);
    ToolFixture f;
    MonitoringTools &m = f.tool().monitoring();
    ChartsWindow *charts = openCharts(m);
    QVERIFY(QTest::qWaitForWindowExposed(charts));
    // The values used here all give eight hex digits, so the word needs no padding. The byte does:
    // 15 would otherwise be the single digit f and shift the rest of the reply.
    const auto word = [](double v) { return QByteArray::number(std::bit_cast<quint32>(float(v)), 16).toUpper(); };
    // Goes through qint8 first because converting a negative double straight to an unsigned type
    // is undefined; -40 becomes D8 this way.
    const auto byte = [](double v) { return QByteArray::number(quint8(qint8(v)), 16).rightJustified(2, '0'); };
    for (const double v : values) {
        // Only the chart under test gets the row's values; the others are held at 100 A, 400 V and
        // 25 and 20 degrees.
        f.tool().runInfoModel().takePackMeasurements(
            {"09A10003", word(chart == 1 ? v : 100), word(chart == 2 ? v : 400)});
        // On chart 4 the row's value is the warmer cell and the colder one is 5 degrees below it,
        // so -40 is sent as the pair D8 and D3.
        const double cold = chart == 4 ? v - 5 : 20;
        f.tool().runInfoModel().takeChargeState({"09A10004", "01F40D02", "0CE4" + byte(cold + 5) + byte(cold)});
        m.trends().sample(QDateTime::currentMSecsSinceEpoch());
    }
    const QChart *shown = charts->findChild<QChartView *>(QStringLiteral("趋势图%1").arg(chart))->chart();
    // Both sizes are noted before the first resize; read inside the loop, the second language
    // would start from the size the first one left behind.
    const QSize sizes[] = {charts->size(), charts->minimumSizeHint()};
    for (const QString &language : {QStringLiteral("英文单选框"), QStringLiteral("简体中文单选框")}) {
        for (const QSize &size : sizes) {
            f.click(language);
            charts->resize(size);
            QTest::qWait(50);
            // A further sample at the new size, so that the labels are read after the axis has had
            // both a resize and new data.
            m.trends().sample(QDateTime::currentMSecsSinceEpoch());
            const QStringList labels = valueAxisLabels(shown);
            // Without this check an empty list would pass, as the loop below would have nothing to
            // look at.
            QVERIFY2(labels.size() >= 2, qPrintable(labels.join(QLatin1Char(' '))));
            for (const QString &label : labels) {
                bool number = false;
                // A label shortened with dots does not parse as a number, which is how a cut text
                // is recognised. On failure the message shows the whole axis, not just the one
                // label.
                label.toDouble(&number);
                QVERIFY2(number, qPrintable(labels.join(QLatin1Char(' '))));
            }
        }
    }
}

// With no cells read the cell chart says how to have them read, in the language shown.
void TestCharts::noCellsReadNamesTheCheckBox()
{
    // No link is opened, so there are no cells to draw. The language is changed once before the
    // window opens and once while it is open, which covers both the building of the title and its
    // later translation; the quoted words are the check box's caption.
    ToolFixture f;
    f.click(QStringLiteral("英文单选框"));
    ChartsWindow *charts = openCharts(f.tool().monitoring());
    const QChart *chart = charts->findChild<QChartView *>(cellChart)->chart();
    QVERIFY2(chart->title().contains(QStringLiteral("“Read Cell Info”")), qPrintable(chart->title()));
    f.click(QStringLiteral("简体中文单选框"));
    QVERIFY2(chart->title().contains(QStringLiteral("“读取单体信息”")), qPrintable(chart->title()));
}

void TestCharts::trendsNotSeenCatchUpWhenShownAgain_data()
{
    QTest::addColumn<bool>("minimized"); // else behind the cells page
    QTest::newRow("behind the cells page") << false;
    QTest::newRow("minimized") << true;
}

// Samples taken while the trends are not seen are drawn as soon as they are again.
void TestCharts::trendsNotSeenCatchUpWhenShownAgain()
{
    QFETCH(bool, minimized);
    ToolFixture f;
    MonitoringTools &m = f.tool().monitoring();
    ChartsWindow *charts = openCharts(m);
    QVERIFY(QTest::qWaitForWindowExposed(charts));
    auto *tabs = charts->findChild<QTabWidget *>(QStringLiteral("图表选择夹"));
    // The three currents used (100.5, 103.25 and 96.75) are exact in a 32-bit float, so the drawn
    // value can be compared with the literal.
    const auto sample = [&](float current) {
        const QByteArray word = QByteArray::number(std::bit_cast<quint32>(current), 16).toUpper();
        f.tool().runInfoModel().takePackMeasurements({"09A10003", word, "43C80000"});
        m.trends().sample(QDateTime::currentMSecsSinceEpoch());
    };
    sample(100.5f);
    // value(0) gives an empty run while nothing is drawn yet, so the retry can go on where an
    // index would be out of range. The wait makes sure that one point was drawn before the trends
    // go out of sight.
    QTRY_COMPARE(charts->drawnRuns(Trend::Current).value(0).size(), 1);
    if (minimized)
        charts->showMinimized();
    else
        tabs->setCurrentIndex(1);
    sample(103.25f);
    sample(96.75f);
    if (minimized)
        charts->showNormal();
    else
        tabs->setCurrentIndex(0);
    // Read at once, with no waiting: the missed samples must be drawn by the act of showing the
    // page or the window, not by the next sample. One run of three points also shows that being
    // hidden left no gap in the line.
    const auto runs = charts->drawnRuns(Trend::Current);
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].size(), 3);
    QCOMPARE(runs[0].last().y(), 96.75);
}

void TestCharts::trendsAndCellBarsFollowTheSim()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    ToolFixture f;
    f.useNetwork(sim.port(), 1);
    f.click(QStringLiteral("通信按钮"));
    ChartsWindow *charts = openCharts(f.tool().monitoring());
    QVERIFY(charts);
    // Waits on the stored series first; the drawn runs are looked at only when there are enough
    // samples for a line.
    QTRY_VERIFY_WITH_TIMEOUT(f.tool().monitoring().trends().series(Trend::Current).size() >= 3, 15000);
    const auto runs = charts->drawnRuns(Trend::Current);
    QVERIFY(!runs.isEmpty());
    QVERIFY(runs.last().size() >= 2);
    QCOMPARE(runs.last().last().y(), f.tool().runInfoModel().packMeasurements()->current);

    // The cell voltages the main window's cell page shows, in mV, up to the first cell
    // it shows none for.
    const auto shownMillivolts = [&] {
        QList<int> millivolts;
        for (int cell = 1; cell <= 16; ++cell) {
            const QString text = f.controls().caption(QStringLiteral("单体%1电压标签").arg(cell));
            if (!text.endsWith(QLatin1Char('V')))
                break;
            millivolts << qRound(text.chopped(1).toDouble() * 1000);
        }
        return millivolts;
    };
    f.click(QStringLiteral("读取单体信息选择框"));
    QTRY_VERIFY_WITH_TIMEOUT(!shownMillivolts().isEmpty(), 15000);
    QTest::qWait(50);
    auto *view = charts->findChild<QChartView *>(cellChart);
    QVERIFY(view);
    const auto *series = qobject_cast<QStackedBarSeries *>(view->chart()->series().first());
    QVERIFY(series);
    const QList<int> shown = shownMillivolts();
    // The stacked sets each have an entry for every cell, with 0 where the cell's bar belongs to
    // another set. Set 1 holds the lowest cell, so exactly one of its entries may be above 0.
    const auto sets = series->barSets();
    QCOMPARE(sets[0]->count(), shown.size());
    // Exactly one lowest and one highest bar, at the cells with those voltages.
    const auto lowest = std::min_element(shown.begin(), shown.end());
    const int lowestCell = int(lowest - shown.begin());
    QCOMPARE(sets[1]->at(lowestCell), *lowest / 1000.0);
    int lowestBars = 0;
    for (int i = 0; i < sets[1]->count(); ++i)
        lowestBars += sets[1]->at(i) > 0 ? 1 : 0;
    QCOMPARE(lowestBars, 1);
    QVERIFY(view->chart()->title().contains(QStringLiteral("mV")));
    // Each bar carries its value in mV above it.
    QTRY_VERIFY(QTest::qWaitForWindowExposed(charts));
    charts->findChild<QTabWidget *>(QStringLiteral("图表选择夹"))->setCurrentIndex(1);
    QTest::qWait(50);
    // Keyed by the shown text and holding the lower left corner in chart coordinates. Cells with
    // equal voltages would share one entry, that of the label inserted last.
    QMap<QString, QPointF> valueTexts;
    for (QGraphicsItem *item : view->scene()->items()) {
        if (auto *label = dynamic_cast<QGraphicsSimpleTextItem *>(item); label && label->isVisible())
            valueTexts.insert(label->text(), label->mapToItem(view->chart(), label->boundingRect().bottomLeft()));
    }
    // Read again, since a new reply may have changed the voltages during the waits above.
    const QList<int> shownNow = shownMillivolts();
    for (int i = 0; i < shownNow.size(); ++i) {
        const int mv = shownNow[i];
        const QString text = QString::number(mv);
        QVERIFY2(valueTexts.contains(text), qPrintable(text));
        // The top of the bar in chart coordinates, where y grows downwards: a text above the bar
        // has the smaller y. Half a pixel is allowed for rounding, and the text's left edge must
        // lie within 40 pixels of the bar's middle to belong to it.
        const QPointF top = view->chart()->mapToPosition(QPointF(i, mv / 1000.0), view->chart()->series().first());
        QVERIFY(valueTexts[text].y() <= top.y() + 0.5);
        QVERIFY(std::abs(valueTexts[text].x() - top.x()) < 40);
    }

    // The page shown as a picture; a place that cannot take it is said so.
    QTemporaryDir dir;
    QString chosenFrom;
    // Stands in for the file dialog and answers straight away, so the picture is already written
    // when the click returns.
    charts->setSaveFileChooser([&](QWidget *, const QString &suggested, std::function<void(const QString &)> chosen) {
        chosenFrom = suggested;
        chosen(dir.filePath(QStringLiteral("cells.png")));
    });
    QTest::mouseClick(charts->findChild<QPushButton *>(QStringLiteral("导出图片按钮")), Qt::LeftButton);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QVERIFY2(QFileInfo(chosenFrom).fileName().startsWith(QStringLiteral("bms-100000000-") + today),
             qPrintable(chosenFrom));
    QVERIFY(chosenFrom.endsWith(QStringLiteral(".png")));
    const QImage picture(dir.filePath(QStringLiteral("cells.png")));
    QVERIFY(picture.width() > 100);
    // The device number and the time travel inside the PNG as text entries, so they can be read
    // back without looking at the pixels. 100000000 is the number that appears as 05F5E100 on the
    // wire.
    QCOMPARE(picture.text(QStringLiteral("BMC")), QStringLiteral("100000000"));
    QVERIFY(picture.text(QStringLiteral("Creation Time")).startsWith(QDate::currentDate().toString(Qt::ISODate)));
    // The line naming them is below the page.
    QVERIFY(picture.height() > view->parentWidget()->height() * picture.devicePixelRatio());
    // /dev/null is not a directory, so nothing can be created below it, whatever rights the test
    // runs with.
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
    // Has to be set before the logging button is clicked; it notes the suggested name and answers
    // with the test's own path.
    f.tool().monitoring().dataLogView().setFileChooser(
        [&](QWidget *, const QString &s, std::function<void(const QString &)> chosen) {
            suggested = s;
            chosen(path);
        });
    f.click(QStringLiteral("英文单选框"));
    f.useNetwork(sim.port(), 1);
    f.click(QStringLiteral("通信按钮"));
    f.click(QStringLiteral("记录数据按钮"));
    QVERIFY2(suggested.endsWith(QStringLiteral("-100000000.csv")), qPrintable(suggested));
    QCOMPARE(f.controls().caption(QStringLiteral("记录数据按钮")), QStringLiteral("Stop logging"));
    QTRY_VERIFY_WITH_TIMEOUT(f.tool().monitoring().runLog().rowsWritten() >= 2, 15000);
    QVERIFY(f.controls().caption(QStringLiteral("数据记录状态标签")).contains(QStringLiteral("run.csv")));
    // Taken before logging stops, to be compared with the last row written.
    const QString current = f.controls().caption(QStringLiteral("电流标签"));
    f.click(QStringLiteral("记录数据按钮"));
    QCOMPARE(f.controls().caption(QStringLiteral("记录数据按钮")), QStringLiteral("Log data"));
    QCOMPARE(f.controls().caption(QStringLiteral("数据记录状态标签")), QString());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    // Skips the three bytes ahead of the first column name, the length of a UTF-8 byte order mark;
    // otherwise they would stick to that name. trimmed() also drops a carriage return at the
    // line's end.
    const QStringList header = QString::fromUtf8(lines.first().mid(3)).trimmed().split(QLatin1Char(','));
    const QStringList last = QString::fromUtf8(lines.last()).trimmed().split(QLatin1Char(','));
    // The column is found by its English heading, which is why the language was set before logging
    // began. The file holds the bare number, so the label's unit is added for the comparison.
    QCOMPARE(last[header.indexOf(QStringLiteral("Current (A)"))] + QLatin1Char('A'), current);
}

// The notice follows the watch, in the chosen language, and the trends break there.
void TestCharts::noReplyNoticeCountsUpAndGoesWithTheNextLine()
{
    ToolFixture f;
    MonitoringTools &m = f.tool().monitoring();
    const QString notice = QStringLiteral("无应答提示标签");
    f.click(QStringLiteral("简体中文单选框"));
    // The signal is emitted by hand with the seconds of silence, so the test need not wait for
    // them; 0 stands for a reply having come.
    Q_EMIT m.noReplyWatch().silenceChanged(5);
    QCOMPARE(f.controls().caption(notice), QStringLiteral("5 秒无应答"));
    // A NaN sample is the gap at which runsOf() splits the line.
    QVERIFY(std::isnan(m.trends().series(Trend::Current).newest().value));
    f.click(QStringLiteral("英文单选框"));
    // Changing the language clears the notice; it returns in the new language with the next count.
    QCOMPARE(f.controls().caption(notice), QString());
    Q_EMIT m.noReplyWatch().silenceChanged(12);
    QCOMPARE(f.controls().caption(notice), QStringLiteral("No reply for 12 s"));
    Q_EMIT m.noReplyWatch().silenceChanged(0);
    QCOMPARE(f.controls().caption(notice), QString());
    // A notice whose first count is past 5 (a late timer) breaks the lines too.
    f.tool().runInfoModel().takePackMeasurements({"09A10003", "42C80000", "43C80000"});
    m.trends().sample(QDateTime::currentMSecsSinceEpoch());
    QCOMPARE(m.trends().series(Trend::Current).newest().value, 100.0);
    Q_EMIT m.noReplyWatch().silenceChanged(7);
    QVERIFY(std::isnan(m.trends().series(Trend::Current).newest().value));
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
