#include "charts/chartswindow.h"

#include "charts/trendlineitem.h"
#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/charts.h"
#include "ui/names/mainwindow.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QDir>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace bms {

namespace {

namespace ch = names::charts;

// The trend charts, one per unit.
struct ChartRow {
    const char *chinese;
    const char *english;
};
constexpr ChartRow chartRows[] = {
    {"电量 (%)", "SOC (%)"},
    {"电流 (A)", "Current (A)"},
    {"总电压 (V)", "Pack voltage (V)"},
    {"单体电压 (V)", "Cell voltage (V)"},
    {"单体温度 (°C)", "Cell temperature (°C)"},
    {"功率 (kW)", "Power (kW)"},
};

// The series, in the order of Trend, each on its chart in its colour.
struct TrendRow {
    Trend trend;
    const char *chinese;
    const char *english;
    int chart;
    QRgb colour;
};
// clang-format off
constexpr TrendRow trendRows[] = {
    // trend, Chinese, English, chart, colour
    {Trend::StateOfCharge, "电量 (%)", "SOC (%)", 0, 0x1f77b4},
    {Trend::Current, "电流 (A)", "Current (A)", 1, 0x2ca02c},
    {Trend::Voltage, "总电压 (V)", "Pack voltage (V)", 2, 0x9467bd},
    {Trend::MaxCellVoltage, "最高单体电压 (V)", "Highest cell voltage (V)", 3, 0xd62728},
    {Trend::MinCellVoltage, "最低单体电压 (V)", "Lowest cell voltage (V)", 3, 0x1f77b4},
    {Trend::MaxCellTemperature, "最高单体温度 (°C)", "Highest cell temperature (°C)", 4, 0xd62728},
    {Trend::MinCellTemperature, "最低单体温度 (°C)", "Lowest cell temperature (°C)", 4, 0x1f77b4},
    {Trend::Power, "功率 (kW)", "Power (kW)", 5, 0xff7f0e},
};
// clang-format on
static_assert(std::size(trendRows) == std::size_t(trendCount));

// The time spans to choose from; 0 is everything kept.
struct SpanRow {
    qint64 ms;
    const char *chinese;
    const char *english;
};
constexpr SpanRow spanRows[] = {
    {60'000, "1 分钟", "1 min"},
    {300'000, "5 分钟", "5 min"},
    {1'800'000, "30 分钟", "30 min"},
    {0, "全部", "All"},
};

// The cell bars: one set per mark, a cell's bar in exactly one of them.
enum CellMark { Normal, Lowest, Highest, Balancing };
struct CellSetRow {
    const char *chinese;
    const char *english;
    QRgb colour;
};
constexpr CellSetRow cellSetRows[] = {
    {"单体电压", "Cell voltage", 0x7fbf3f},
    {"最低", "Lowest", 0x1f77b4},
    {"最高", "Highest", 0xd62728},
    {"均衡", "Balancing", 0xff7f0e},
};

// A value axis gives each of its labels an equal share of its height and cuts a label
// taller than that share down to "...": more than six labels no longer fit a trend
// chart of the window's default size.
constexpr int maxValueLabels = 6;

// The labels a value axis over `min`..`max` shows with ticks `step` apart from 0,
// counted as the axis places them: from the lowest on, a step at a time while not
// past `max` (so rounding can leave out a tick standing on `max` itself).
int valueLabels(double min, double max, double step)
{
    int labels = 0;
    for (double value = -std::floor(-min / step) * step; value <= max; value += step)
        ++labels;
    return labels;
}

// A value axis over `low`..`high` (widened to the neighbouring ticks) whose ticks
// stand on round values, labelled with as many decimals as the step has. Only what
// differs is set: each change of the format lays the whole chart out again, and
// each change of range or step makes the axis's labels anew.
void setRoundRange(QValueAxis *axis, double low, double high, double minStep = 0)
{
    double step = std::max(minStep, ChartsWindow::roundStep(high - low, maxValueLabels - 1));
    double min = 0;
    double max = 0;
    // Widened to whole steps the range can hold up to two steps more; the next round
    // step then brings it back to the labels the axis has room for.
    for (;;) {
        min = std::floor(low / step + 1e-9) * step;
        max = std::ceil(high / step - 1e-9) * step;
        if (valueLabels(min, max, step) <= maxValueLabels)
            break;
        step = ChartsWindow::roundStep(step * 1.5, 1);
    }
    const auto setRange = [axis, min, max] {
        if (axis->min() != min || axis->max() != max)
            axis->setRange(min, max);
    };
    if (axis->tickType() != QValueAxis::TicksDynamic) {
        axis->setTickInterval(step);
        axis->setTickAnchor(0);
        axis->setTickType(QValueAxis::TicksDynamic);
    }
    // A label item stands at each tick: the new range under the old step, or the old
    // range under the new step, whichever has fewer, comes in between.
    const double oldSpan = axis->max() - axis->min();
    if ((max - min) / axis->tickInterval() <= oldSpan / step) {
        setRange();
        axis->setTickInterval(step);
    } else {
        axis->setTickInterval(step);
        setRange();
    }
    const int decimals = std::clamp(int(-std::floor(std::log10(step) + 1e-9)), 0, 6);
    const QString format = QStringLiteral("%.") + QString::number(decimals) + QStringLiteral("f");
    if (axis->labelFormat() != format)
        axis->setLabelFormat(format);
}

// The chart's background, a rounded shape as large as the chart beneath all else, is
// filled antialiased at each paint, and the raster engine spreads a fill that large
// over the thread pool: a dozen threads woken per chart at each sample. Kept as a
// picture of the same pixels, it is copied instead; the copy stays one plain blend
// only while the view repaints all of itself (under a clip of several rectangles a
// picture is drawn span by span, on the pool again).
void keepBackgroundAsPicture(QChart *chart, QChartView *view)
{
    for (QGraphicsItem *item : chart->childItems()) {
        if (item->zValue() < 0 && qgraphicsitem_cast<QGraphicsRectItem *>(item))
            item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    }
    view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
}

// A label with no room is left out rather than cut to "...": where a chart is too
// low for all of them, the labels shown still say their values.
QValueAxis *valueAxis(QObject *chart)
{
    auto *axis = new QValueAxis(chart);
    axis->setTruncateLabels(false);
    return axis;
}

QChartView *chartView(QChart *chart, const QString &objectName, QWidget *parent)
{
    auto *view = new QChartView(chart, parent);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(200, 150);
    keepBackgroundAsPicture(chart, view);
    return view;
}

} // namespace

ChartsWindow::ChartsWindow(Controls &controls, const RunTrends &trends, const CellDetailModel &cells,
                           QWidget *mainWindow)
    : SecondaryWindow(controls, ch::window, QString(), QSize(960, 640), mainWindow), m_trends(trends), m_cells(cells)
{
    // The time axes turn each label and range into local time, and the C library reads
    // the zone file's status again at each conversion while TZ is unset (some hundred
    // times a second here). Naming the file it reads anyway keeps that zone.
#ifdef Q_OS_LINUX
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
    m_chooseFile = [this](QWidget *parent, const QString &suggested, std::function<void(const QString &)> chosen) {
        openSaveFileDialog(parent, inSelectedLanguage(m_controls, "保存为PNG", "Save as PNG"),
                           QStringLiteral("PNG (*.png)"), QStringLiteral("png"), suggested, std::move(chosen));
    };
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(ch::tabs);
    auto *trendsPage = new QWidget(tabs);
    trendsPage->setObjectName(ch::trendsPage);
    auto *cellsPage = new QWidget(tabs);
    cellsPage->setObjectName(ch::cellsPage);
    m_trendsPage = trendsPage;
    trendsPage->installEventFilter(this);
    tabs->addTab(trendsPage, QString());
    tabs->addTab(cellsPage, QString());
    buildTrendsPage(trendsPage);
    buildCellsPage(cellsPage);

    m_note = new QLabel(this);
    auto *exportButton = new QPushButton(this);
    exportButton->setObjectName(ch::exportButton);
    connect(exportButton, &QPushButton::clicked, this, &ChartsWindow::exportPicture);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_note, 1);
    bottom->addWidget(exportButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(bottom);

    connect(&trends, &RunTrends::sampled, this, &ChartsWindow::refreshTrends);
    connect(&cells, &CellDetailModel::summaryChanged, this, &ChartsWindow::scheduleCellRefresh);
    connect(&cells, &CellDetailModel::cellVoltagesChanged, this, &ChartsWindow::scheduleCellRefresh);
    connect(&cells, &CellDetailModel::sensorTemperaturesChanged, this, &ChartsWindow::scheduleCellRefresh);
    connect(&cells, &CellDetailModel::valuesCleared, this, &ChartsWindow::scheduleCellRefresh);

    retranslate();
    refreshTrends();
    refreshCells();
}

void ChartsWindow::showEvent(QShowEvent *event)
{
    SecondaryWindow::showEvent(event);
    // The charts have their size once shown.
    QTimer::singleShot(0, this, &ChartsWindow::refreshTrends);
}

void ChartsWindow::changeEvent(QEvent *event)
{
    SecondaryWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        catchUpTrends();
}

bool ChartsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_trendsPage && event->type() == QEvent::Show)
        catchUpTrends();
    return SecondaryWindow::eventFilter(watched, event);
}

// The lines of a page behind the cells page or of a minimized window are drawn by no
// one: they are brought up to date when they can be seen again, before they are painted.
bool ChartsWindow::trendsSeen() const
{
    return m_trendsPage->isVisible() && !isMinimized();
}

void ChartsWindow::catchUpTrends()
{
    if (m_trendsBehind && trendsSeen())
        refreshTrends();
}

void ChartsWindow::buildTrendsPage(QWidget *page)
{
    auto *side = new QVBoxLayout;
    for (int t = 0; t < trendCount; ++t) {
        auto *check = new QCheckBox(page);
        check->setObjectName(ch::seriesCheckPattern.arg(t));
        check->setChecked(true);
        QPalette palette = check->palette();
        palette.setColor(QPalette::WindowText, QColor(trendRows[t].colour));
        check->setPalette(palette);
        connect(check, &QCheckBox::toggled, this, [this, t](bool on) {
            m_lines[std::size_t(t)].shown = on;
            for (TrendLineItem *segment : m_lines[std::size_t(t)].segments)
                segment->setVisible(on);
            placeTrendCharts();
            refreshTrends();
        });
        side->addWidget(check);
    }
    side->addSpacing(12);
    auto *span = new QComboBox(page);
    span->setObjectName(ch::spanCombo);
    for (std::size_t i = 0; i < std::size(spanRows); ++i)
        span->addItem(QString());
    span->setCurrentIndex(0);
    connect(span, &QComboBox::currentIndexChanged, this, &ChartsWindow::refreshTrends);
    side->addWidget(span);
    auto *pause = new QPushButton(page);
    pause->setObjectName(ch::pauseButton);
    connect(pause, &QPushButton::clicked, this, &ChartsWindow::togglePause);
    side->addWidget(pause);
    side->addStretch(1);

    m_trendGrid = new QGridLayout;
    // Equal columns whatever the charts' own size hints.
    m_trendGrid->setColumnStretch(0, 1);
    m_trendGrid->setColumnStretch(1, 1);
    for (std::size_t c = 0; c < std::size(chartRows); ++c) {
        TrendChart chart;
        chart.chart = new QChart;
        chart.chart->legend()->setVisible(false);
        chart.chart->setMargins(QMargins(4, 4, 4, 4));
        chart.time = new QDateTimeAxis(chart.chart);
        chart.time->setFormat(QStringLiteral("HH:mm:ss"));
        chart.time->setTickCount(4);
        chart.values = valueAxis(chart.chart);
        chart.values->setTickCount(5);
        chart.chart->addAxis(chart.time, Qt::AlignBottom);
        chart.chart->addAxis(chart.values, Qt::AlignLeft);
        // The axes lay themselves out from the series on them: an empty one holds
        // them, the lines are drawn beside it.
        auto *axesHolder = new QLineSeries(chart.chart);
        chart.chart->addSeries(axesHolder);
        axesHolder->attachAxis(chart.time);
        axesHolder->attachAxis(chart.values);
        chart.view = chartView(chart.chart, ch::trendChartPattern.arg(c), page);
        connect(chart.chart, &QChart::plotAreaChanged, this, [this, c] { placeLines(c); });
        m_charts.push_back(chart);
    }
    for (int t = 0; t < trendCount; ++t)
        addSegment(t);
    placeTrendCharts();

    auto *layout = new QHBoxLayout(page);
    layout->addLayout(side);
    layout->addLayout(m_trendGrid, 1);
}

// A chart none of whose series is ticked goes; the others, in their order, two to a
// row, share its room (a last one alone takes the whole row).
void ChartsWindow::placeTrendCharts()
{
    std::vector<QChartView *> shown;
    for (std::size_t c = 0; c < m_charts.size(); ++c) {
        bool any = false;
        for (int t = 0; t < trendCount; ++t)
            any = any || (trendRows[t].chart == int(c) && m_lines[std::size_t(t)].shown);
        QChartView *view = m_charts[c].view;
        m_trendGrid->removeWidget(view);
        view->setVisible(any);
        if (any)
            shown.push_back(view);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool alone = i % 2 == 0 && i + 1 == shown.size();
        m_trendGrid->addWidget(shown[i], int(i / 2), int(i % 2), 1, alone ? 2 : 1);
    }
    for (int row = 0; row < m_trendGrid->rowCount(); ++row)
        m_trendGrid->setRowStretch(row, row < int(shown.size() + 1) / 2 ? 1 : 0);
}

TrendLineItem *ChartsWindow::addSegment(int trend)
{
    const TrendChart &chart = m_charts[std::size_t(trendRows[trend].chart)];
    QPen pen(QColor(trendRows[trend].colour));
    pen.setWidthF(1.5);
    auto *segment = new TrendLineItem(pen, chart.chart);
    segment->setVisible(m_lines[std::size_t(trend)].shown);
    m_lines[std::size_t(trend)].segments.push_back(segment);
    return segment;
}

void ChartsWindow::buildCellsPage(QWidget *page)
{
    m_cellChart = new QChart;
    auto *cellSeries = new QStackedBarSeries(m_cellChart);
    for (std::size_t i = 0; i < m_cellSets.size(); ++i) {
        m_cellSets[i] = new QBarSet(QString(), cellSeries);
        m_cellSets[i]->setColor(QColor(cellSetRows[i].colour));
        m_cellSets[i]->setBorderColor(QColor(cellSetRows[i].colour));
        cellSeries->append(m_cellSets[i]);
    }
    cellSeries->setBarWidth(0.7);
    m_cellChart->addSeries(cellSeries);
    m_cellCategories = new QBarCategoryAxis(m_cellChart);
    m_cellValues = valueAxis(m_cellChart);
    m_cellValues->setLabelFormat(QStringLiteral("%.3f"));
    m_cellChart->addAxis(m_cellCategories, Qt::AlignBottom);
    m_cellChart->addAxis(m_cellValues, Qt::AlignLeft);
    cellSeries->attachAxis(m_cellCategories);
    cellSeries->attachAxis(m_cellValues);
    m_cellChart->legend()->setAlignment(Qt::AlignBottom);
    connect(m_cellChart, &QChart::plotAreaChanged, this, &ChartsWindow::placeCellValues);

    m_sensorChart = new QChart;
    auto *sensorSeries = new QBarSeries(m_sensorChart);
    m_sensorSet = new QBarSet(QString(), sensorSeries);
    m_sensorSet->setColor(QColor(0xf4a460));
    sensorSeries->append(m_sensorSet);
    m_sensorChart->addSeries(sensorSeries);
    m_sensorCategories = new QBarCategoryAxis(m_sensorChart);
    m_sensorValues = valueAxis(m_sensorChart);
    m_sensorValues->setLabelFormat(QStringLiteral("%d"));
    m_sensorChart->addAxis(m_sensorCategories, Qt::AlignBottom);
    m_sensorChart->addAxis(m_sensorValues, Qt::AlignLeft);
    sensorSeries->attachAxis(m_sensorCategories);
    sensorSeries->attachAxis(m_sensorValues);
    m_sensorChart->legend()->setVisible(false);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(chartView(m_cellChart, ch::cellChart, page), 3);
    layout->addWidget(chartView(m_sensorChart, ch::sensorChart, page), 2);
}

void ChartsWindow::retranslate()
{
    const Controls &c = m_controls;
    setWindowTitle(inSelectedLanguage(c, "图表", "Charts"));
    if (auto *tabs = findChild<QTabWidget *>(ch::tabs)) {
        tabs->setTabText(0, inSelectedLanguage(c, "趋势", "Trends"));
        tabs->setTabText(1, inSelectedLanguage(c, "单体", "Cells"));
    }
    for (int t = 0; t < trendCount; ++t) {
        if (auto *check = findChild<QCheckBox *>(ch::seriesCheckPattern.arg(t)))
            check->setText(inSelectedLanguage(c, trendRows[t].chinese, trendRows[t].english));
    }
    for (std::size_t i = 0; i < m_charts.size(); ++i)
        m_charts[i].chart->setTitle(inSelectedLanguage(c, chartRows[i].chinese, chartRows[i].english));
    if (auto *span = findChild<QComboBox *>(ch::spanCombo)) {
        span->setAccessibleName(inSelectedLanguage(c, "时间跨度", "Time span"));
        for (std::size_t i = 0; i < std::size(spanRows); ++i)
            span->setItemText(int(i), inSelectedLanguage(c, spanRows[i].chinese, spanRows[i].english));
    }
    if (auto *pause = findChild<QPushButton *>(ch::pauseButton))
        pause->setText(m_paused ? inSelectedLanguage(c, "继续", "Resume") : inSelectedLanguage(c, "暂停", "Pause"));
    if (auto *exportButton = findChild<QPushButton *>(ch::exportButton))
        exportButton->setText(inSelectedLanguage(c, "保存为PNG…", "Save as PNG…"));
    for (std::size_t i = 0; i < m_cellSets.size(); ++i)
        m_cellSets[i]->setLabel(inSelectedLanguage(c, cellSetRows[i].chinese, cellSetRows[i].english));
    m_sensorSet->setLabel(inSelectedLanguage(c, "温度 (°C)", "Temperature (°C)"));
    m_sensorChart->setTitle(inSelectedLanguage(c, "传感器温度 (°C)", "Sensor temperatures (°C)"));
    if (auto *view = findChild<QChartView *>(ch::cellChart))
        view->setAccessibleName(inSelectedLanguage(c, "单体电压", "Cell voltages"));
    if (auto *view = findChild<QChartView *>(ch::sensorChart))
        view->setAccessibleName(inSelectedLanguage(c, "传感器温度", "Sensor temperatures"));
    for (std::size_t i = 0; i < m_charts.size(); ++i) {
        if (auto *view = findChild<QChartView *>(ch::trendChartPattern.arg(i)))
            view->setAccessibleName(inSelectedLanguage(c, chartRows[i].chinese, chartRows[i].english));
    }
    refreshCells();
}

qint64 ChartsWindow::spanMs() const
{
    auto *span = findChild<QComboBox *>(ch::spanCombo);
    const int i = span ? span->currentIndex() : 1;
    return i >= 0 && i < int(std::size(spanRows)) ? spanRows[i].ms : 0;
}

QList<QList<QPointF>> ChartsWindow::runsOf(const TrendRing &ring, qint64 fromMs, int maxPoints)
{
    return TrendThinning().runs(ring, fromMs, maxPoints);
}

QList<QList<QPointF>> ChartsWindow::drawnRuns(Trend trend) const
{
    QList<QList<QPointF>> runs;
    for (const TrendLineItem *segment : m_lines[std::size_t(trend)].segments) {
        if (!segment->points().isEmpty())
            runs << segment->points();
    }
    return runs;
}

void ChartsWindow::refreshTrends()
{
    if (m_paused)
        return;
    m_trendsBehind = !trendsSeen();
    if (m_trendsBehind)
        return;
    const qint64 to = now();
    const qint64 span = spanMs();
    qint64 from = span > 0 ? to - span : to;
    if (span == 0) {
        for (int t = 0; t < trendCount; ++t) {
            const TrendRing &ring = m_trends.series(Trend(t));
            if (ring.size() > 0)
                from = std::min(from, ring.at(0).atMs);
        }
    }
    std::array<QList<QList<QPointF>>, trendCount> runs;
    for (int t = 0; t < trendCount; ++t)
        runs[std::size_t(t)] = runsToDraw(t, from);
    fitAxes(from, to, runs);
    for (int t = 0; t < trendCount; ++t)
        showRuns(t, runs[std::size_t(t)]);
    // The new axis labels move the plot areas; laid out now, each chart is painted once
    // for the sample rather than once before its layout and once after.
    for (std::size_t c = 0; c < m_charts.size(); ++c) {
        if (QGraphicsLayout *layout = m_charts[c].chart->layout())
            layout->activate();
        placeLines(c);
    }
}

// The lines of a chart on its plot area as its axes range now.
void ChartsWindow::placeLines(std::size_t chart)
{
    const TrendChart &on = m_charts[chart];
    const QRectF area = on.chart->plotArea();
    const double minX = double(on.time->min().toMSecsSinceEpoch());
    const double maxX = double(on.time->max().toMSecsSinceEpoch());
    for (int t = 0; t < trendCount; ++t) {
        if (trendRows[t].chart != int(chart))
            continue;
        for (TrendLineItem *segment : m_lines[std::size_t(t)].segments)
            segment->place(area, minX, maxX, on.values->min(), on.values->max());
    }
}

QList<QList<QPointF>> ChartsWindow::runsToDraw(int trend, qint64 fromMs)
{
    TrendLine &line = m_lines[std::size_t(trend)];
    if (!line.shown)
        return {};
    // More points than pixels draw the same line at a higher cost.
    const QChart *chart = m_charts[std::size_t(trendRows[trend].chart)].chart;
    const int maxPoints = std::max(minPointsPerLine, 2 * int(chart->plotArea().width()));
    return line.thinning.runs(m_trends.series(Trend(trend)), fromMs, maxPoints);
}

void ChartsWindow::showRuns(int trend, const QList<QList<QPointF>> &runs)
{
    TrendLine &line = m_lines[std::size_t(trend)];
    while (line.segments.size() < std::size_t(runs.size()))
        addSegment(trend);
    for (std::size_t i = 0; i < line.segments.size(); ++i)
        line.segments[i]->setPoints(i < std::size_t(runs.size()) ? runs[qsizetype(i)] : QList<QPointF>());
}

void ChartsWindow::fitAxes(qint64 fromMs, qint64 toMs, const std::array<QList<QList<QPointF>>, trendCount> &runs)
{
    for (std::size_t c = 0; c < m_charts.size(); ++c) {
        TrendChart &chart = m_charts[c];
        chart.time->setRange(QDateTime::fromMSecsSinceEpoch(fromMs),
                             QDateTime::fromMSecsSinceEpoch(std::max(toMs, fromMs + 1000)));
        double low = INFINITY;
        double high = -INFINITY;
        for (int t = 0; t < trendCount; ++t) {
            if (trendRows[t].chart != int(c))
                continue;
            for (const QList<QPointF> &run : runs[std::size_t(t)]) {
                for (const QPointF &p : run) {
                    low = std::min(low, p.y());
                    high = std::max(high, p.y());
                }
            }
        }
        if (!std::isfinite(low)) {
            setRoundRange(chart.values, 0, 1);
            continue;
        }
        const double margin = std::max((high - low) * 0.1, std::max(std::abs(high) * 0.001, 0.001));
        setRoundRange(chart.values, low - margin, high + margin);
    }
}

void ChartsWindow::togglePause()
{
    m_paused = !m_paused;
    retranslate();
    refreshTrends();
}

void ChartsWindow::scheduleCellRefresh()
{
    // A round brings seven frames; the bars are drawn once for them.
    if (m_cellRefreshPending)
        return;
    m_cellRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_cellRefreshPending = false;
        refreshCells();
    });
}

void ChartsWindow::refreshCells()
{
    const BicDetail &d = m_cells.detail();
    const Controls &c = m_controls;
    const int cellCount = std::clamp(d.cellCount, 0, cellsPerBic);
    QStringList categories;
    std::array<QList<qreal>, 4> values;
    int lowest = -1;
    int highest = -1;
    double sum = 0;
    for (int i = 0; i < cellCount; ++i) {
        const quint16 mv = d.cellMillivolts[std::size_t(i)];
        if (lowest < 0 || mv < d.cellMillivolts[std::size_t(lowest)])
            lowest = i;
        if (highest < 0 || mv > d.cellMillivolts[std::size_t(highest)])
            highest = i;
        sum += mv;
    }
    for (int i = 0; i < cellCount; ++i) {
        const bool balancing = d.isBalancing(i + 1);
        categories << (balancing ? QString::number(i + 1) + inSelectedLanguage(c, "均", "B") : QString::number(i + 1));
        CellMark mark = Normal;
        if (i == lowest)
            mark = Lowest;
        else if (i == highest)
            mark = Highest;
        else if (balancing)
            mark = Balancing;
        for (int m = 0; m < 4; ++m)
            values[std::size_t(m)] << (m == mark ? d.cellMillivolts[std::size_t(i)] / 1000.0 : 0.0);
    }
    for (std::size_t m = 0; m < m_cellSets.size(); ++m) {
        m_cellSets[m]->remove(0, m_cellSets[m]->count());
        m_cellSets[m]->append(values[m]);
    }
    m_cellCategories->setCategories(categories);
    while (m_cellValueTexts.size() < std::size_t(cellCount)) {
        auto *value = new QGraphicsSimpleTextItem(m_cellChart);
        value->setZValue(10);
        m_cellValueTexts.push_back(value);
    }
    for (std::size_t i = 0; i < m_cellValueTexts.size(); ++i) {
        m_cellValueTexts[i]->setVisible(int(i) < cellCount);
        if (int(i) < cellCount)
            m_cellValueTexts[i]->setText(QString::number(d.cellMillivolts[i]));
    }
    const QString bic = d.bic ? QStringLiteral("BIC %1").arg(*d.bic) : QStringLiteral("BIC");
    if (cellCount == 0) {
        // Cells are read only while the main window's check box is ticked.
        m_cellChart->setTitle(
            bic + QStringLiteral(": ")
            + inSelectedLanguage(c, "未读取单体：请在主窗口勾选“%1”", "no cells read: tick “%1” in the main window")
                  .arg(c.caption(names::mainwindow::cellReadCheck)));
        setRoundRange(m_cellValues, 0, 1);
    } else {
        const double low = d.cellMillivolts[std::size_t(lowest)] / 1000.0;
        const double high = d.cellMillivolts[std::size_t(highest)] / 1000.0;
        const QString spread = QString::number(d.cellMillivolts[std::size_t(highest)]
                                               - d.cellMillivolts[std::size_t(lowest)]);
        const QString mean = QString::number(sum / cellCount / 1000.0, 'f', 3);
        m_cellChart->setTitle(
            bic + QStringLiteral(" — ")
            + inSelectedLanguage(c, "压差 %1 mV，平均 %2 V", "spread %1 mV, mean %2 V").arg(spread, mean));
        const double margin = std::max((high - low) * 0.5, 0.005);
        setRoundRange(m_cellValues, std::max(0.0, low - margin), high + margin);
    }
    placeCellValues();
    // A screen reader gets what the title says now.
    if (auto *view = findChild<QChartView *>(ch::cellChart))
        view->setAccessibleDescription(m_cellChart->title());

    const int sensorCount = std::clamp(d.sensorCount, 0, sensorsPerBic);
    QStringList sensorCategories;
    QList<qreal> temperatures;
    int coldest = 0;
    int hottest = 0;
    for (int i = 0; i < sensorCount; ++i) {
        const int t = d.sensorTemperatures[std::size_t(i)];
        sensorCategories << QString::number(i + 1);
        temperatures << t;
        coldest = i == 0 ? t : std::min(coldest, t);
        hottest = i == 0 ? t : std::max(hottest, t);
    }
    m_sensorSet->remove(0, m_sensorSet->count());
    m_sensorSet->append(temperatures);
    m_sensorCategories->setCategories(sensorCategories);
    setRoundRange(m_sensorValues, std::min(0, coldest - 5), std::max(1, hottest + 5), 1);
}

void ChartsWindow::placeCellValues()
{
    const BicDetail &d = m_cells.detail();
    QAbstractSeries *series = m_cellChart->series().value(0);
    for (std::size_t i = 0; i < m_cellValueTexts.size(); ++i) {
        QGraphicsSimpleTextItem *value = m_cellValueTexts[i];
        if (!value->isVisible() || !series)
            continue;
        const QPointF top = m_cellChart->mapToPosition(QPointF(double(i), d.cellMillivolts[i] / 1000.0), series);
        const QRectF box = value->boundingRect();
        value->setPos(top.x() - box.width() / 2, top.y() - box.height() - 1);
    }
}

double ChartsWindow::roundStep(double span, int maxTicks)
{
    const double raw = span / std::max(maxTicks, 1);
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * power >= raw * (1 - 1e-9))
            return m * power;
    }
    return 10 * power;
}

QString ChartsWindow::pictureName(const QString &bmcNumber, const QDateTime &at)
{
    // Only the digits of the box go into the name.
    QString digits;
    for (const QChar ch : bmcNumber) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9') && digits.size() < 10)
            digits += ch;
    }
    const QString time = at.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return digits.isEmpty() ? QStringLiteral("bms-%1.png").arg(time)
                            : QStringLiteral("bms-%1-%2.png").arg(digits, time);
}

QString ChartsWindow::bmcNumber() const
{
    return m_controls.text(names::mainwindow::bmcNumberEdit);
}

void ChartsWindow::exportPicture()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString suggested = folder + QLatin1Char('/')
                              + pictureName(bmcNumber(), QDateTime::fromMSecsSinceEpoch(now()));
    m_chooseFile(this, suggested, [this](const QString &path) {
        if (!path.isEmpty())
            savePicture(path);
    });
}

bool ChartsWindow::savePicture(const QString &path)
{
    auto *tabs = findChild<QTabWidget *>(ch::tabs);
    const Controls &c = m_controls;
    bool saved = false;
    if (tabs) {
        // Below the page a line names the BMC and the time, which the file's text
        // fields carry as well: a picture passed on still says what it shows.
        QWidget *page = tabs->currentWidget();
        const QImage shot = page->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const QFontMetrics metrics(page->font());
        const int strip = metrics.height() + 8;
        const QString bmc = bmcNumber();
        const QString at = QDateTime::fromMSecsSinceEpoch(now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QImage picture(shot.width(), shot.height() + qRound(strip * ratio), QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            painter.drawImage(QPointF(0, 0), shot);
            painter.setFont(page->font());
            painter.setPen(Qt::black);
            const QRectF line(8, shot.height() / ratio, shot.width() / ratio - 16, strip);
            painter.drawText(line, Qt::AlignVCenter | Qt::AlignLeft,
                             QStringLiteral("BMC %1    %2    %3").arg(bmc, at, tabs->tabText(tabs->currentIndex())));
        }
        picture.setText(QStringLiteral("BMC"), bmc);
        picture.setText(QStringLiteral("Creation Time"), at);
        saved = picture.save(path, "PNG");
    }
    m_note->setText(
        saved ? inSelectedLanguage(c, "已保存 %1", "Saved %1").arg(QDir::toNativeSeparators(path))
              : inSelectedLanguage(c, "无法保存 %1", "Could not save %1").arg(QDir::toNativeSeparators(path)));
    return saved;
}

} // namespace bms
