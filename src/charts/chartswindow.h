#pragma once

#include "core/monitor/celldetailmodel.h"
#include "core/monitor/trends.h"
#include "core/monitor/trendthinning.h"
#include "ui/windows/savefiledialog.h"
#include "ui/windows/secondarywindow.h"

#include <QDateTime>

#include <array>
#include <functional>
#include <vector>

class QChart;
class QChartView;
class QBarSet;
class QBarCategoryAxis;
class QValueAxis;
class QDateTimeAxis;
class QLabel;
class QGridLayout;
class QGraphicsSimpleTextItem;

namespace bms {

class TrendLineItem;

// "图表" / "Charts": the run values over time (trends) and the watched BIC's cells
// and sensors as bars, live, in both languages. Resizable; the trends can be paused
// (sampling goes on), and the page shown can be saved as a PNG picture.
class ChartsWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    ChartsWindow(Controls &controls, const RunTrends &trends, const CellDetailModel &cells, QWidget *mainWindow);

    // Captions and titles in the language the main window shows now.
    void retranslate() override;
    // Asks where to save the picture.
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseFile = std::move(chooser); }
    // Tests hold the time axis still.
    void setClock(std::function<qint64()> nowMs) { m_nowMs = std::move(nowMs); }

    // The points a trend's line is drawn with now: one list per unbroken run.
    QList<QList<QPointF>> drawnRuns(Trend trend) const;
    // Saves the page shown; false with the reason in the window's note line.
    bool savePicture(const QString &path);

    // A line gets about two points per pixel of its chart's width, never fewer than this.
    static constexpr int minPointsPerLine = 200;
    // Runs of samples from `from` on, without the gaps, thinned to about `maxPoints`
    // points by keeping each bucket's lowest and highest value.
    static QList<QList<QPointF>> runsOf(const TrendRing &ring, qint64 fromMs, int maxPoints);
    // The distance of a value axis's ticks: 1, 2 or 5 times a power of ten, the
    // smallest that cuts `span` into no more than `maxTicks` steps.
    static double roundStep(double span, int maxTicks);
    // The name the picture of the page is offered under: BMC number and time.
    static QString pictureName(const QString &bmcNumber, const QDateTime &at);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TrendLine {
        std::vector<TrendLineItem *> segments; // one per unbroken run, same colour
        bool shown = true;
        TrendThinning thinning;
    };
    struct TrendChart {
        QChart *chart = nullptr;
        QChartView *view = nullptr;
        QDateTimeAxis *time = nullptr;
        QValueAxis *values = nullptr;
    };

    void buildTrendsPage(QWidget *page);
    void buildCellsPage(QWidget *page);
    TrendLineItem *addSegment(int trend);
    void refreshTrends();
    bool trendsSeen() const;
    void catchUpTrends();
    QList<QList<QPointF>> runsToDraw(int trend, qint64 fromMs);
    void showRuns(int trend, const QList<QList<QPointF>> &runs);
    void fitAxes(qint64 fromMs, qint64 toMs, const std::array<QList<QList<QPointF>>, trendCount> &runs);
    void placeLines(std::size_t chart);
    void placeTrendCharts();
    void placeCellValues();
    QString bmcNumber() const;
    void scheduleCellRefresh();
    void refreshCells();
    void togglePause();
    void exportPicture();
    qint64 spanMs() const;
    qint64 now() const { return m_nowMs(); }

    const RunTrends &m_trends;
    const CellDetailModel &m_cells;
    std::array<TrendLine, trendCount> m_lines;
    std::vector<TrendChart> m_charts;
    QChart *m_cellChart = nullptr;
    std::array<QBarSet *, 4> m_cellSets{};
    QBarCategoryAxis *m_cellCategories = nullptr;
    QValueAxis *m_cellValues = nullptr;
    QGridLayout *m_trendGrid = nullptr;
    QWidget *m_trendsPage = nullptr;
    // Samples came while the trends page was not seen.
    bool m_trendsBehind = false;
    // The cell's voltage in mV above each bar.
    std::vector<QGraphicsSimpleTextItem *> m_cellValueTexts;
    QChart *m_sensorChart = nullptr;
    QBarSet *m_sensorSet = nullptr;
    QBarCategoryAxis *m_sensorCategories = nullptr;
    QValueAxis *m_sensorValues = nullptr;
    QLabel *m_note = nullptr;
    bool m_paused = false;
    bool m_cellRefreshPending = false;
    SaveFileChooser m_chooseFile;
    std::function<qint64()> m_nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
};

} // namespace bms
