/*
 * Turns signals from the reply dispatcher, the cell model and the link into trend samples, log
 * input and a no-reply notice. The constructor makes the connections, after which the work is
 * driven by signals and button clicks. Samples and gap marks go into the same trends object, which
 * the charts window is built on. The objects referred to in Parts must outlive this one, since the
 * references are kept and used in later callbacks.
 */
#include "app/monitoringtools.h"

#include "app/chartswindowfactory.h"
#include "core/monitor/replydispatcher.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/binders/datalogview.h"
#include "ui/binders/noreplynotice.h"
#include "ui/controls/controls.h"
#include "ui/names/mainwindow.h"
#include "ui/windows/secondarywindow.h"

#include <QAbstractButton>
#include <QDateTime>

namespace bms {

namespace {

namespace mw = names::mainwindow;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

MonitoringTools::MonitoringTools(Parts parts, QObject *parent)
    : QObject(parent), m_parts(parts), m_trends(parts.runInfo), m_runLog(parts.runInfo, parts.cells)
{
    // One slot serves both, so the trends take their sample before the log takes the same
    // completed set.
    connect(&parts.dispatcher, &ReplyDispatcher::runInfoSetCompleted, this, [this] {
        m_trends.sample(nowMs());
        m_runLog.takeRunInfoSet();
    });
    connect(&parts.cells, &CellDetailModel::summaryChanged, &m_runLog, &RunLog::takeCellSummary);
    connect(&parts.cells, &CellDetailModel::sensorTemperaturesChanged, &m_runLog, &RunLog::takeCellGroup);

    LinkController &controller = parts.link.controller();
    connect(&parts.link, &ConnectionColumn::opened, &m_noReply, &NoReplyWatch::linkOpened);
    connect(&controller, &LinkController::closed, &m_noReply, &NoReplyWatch::linkClosed);
    connect(&controller, &LinkController::lineReceived, &m_noReply, &NoReplyWatch::lineReceived);
    connect(&m_noReply, &NoReplyWatch::silenceChanged, this, &MonitoringTools::onSilenceChanged);
    // A Start or Stop breaks the lines too: what comes after is another run.
    connect(&parts.link, &ConnectionColumn::linkReset, this, [this] { m_trends.markGap(nowMs()); });

    // The number is read from the edit at each call, through m_parts because the parameter `parts`
    // is gone once the constructor returns.
    m_dataLogView = std::make_unique<DataLogView>(
        parts.controls, m_runLog, [this] { return m_parts.controls.text(mw::bmcNumberEdit); }, parts.mainWindow);
    connect(m_dataLogView.get(), &DataLogView::errorMessage, this, [this](const QString &text) {
        if (m_parts.showError)
            m_parts.showError(text);
    });

    // The cast gives null for a control that is not a button, and the click is then left
    // unconnected.
    if (auto *button = qobject_cast<QAbstractButton *>(parts.controls.widget(mw::chartsButton)))
        connect(button, &QAbstractButton::clicked, this, [this] { openChartsWindow(); });
    if (auto *button = qobject_cast<QAbstractButton *>(parts.controls.widget(mw::logDataButton)))
        connect(button, &QAbstractButton::clicked, m_dataLogView.get(), &DataLogView::toggle);
}

// Defined here because unique_ptr needs the complete DataLogView to delete it, and the header only
// declares that class.
MonitoringTools::~MonitoringTools() = default;

void MonitoringTools::onSilenceChanged(int seconds)
{
    // The notice appearing is where the lines stop, whatever count it first shows (a
    // late timer may skip 5).
    if (seconds > 0 && m_shownSilence == 0)
        m_trends.markGap(nowMs());
    // Stored after the test above, so counts of 6, 7, 0, 5 mark gaps at 6 and at 5 only.
    m_shownSilence = seconds;
    showNoReplyNotice(m_parts.controls, seconds);
}

SecondaryWindow *MonitoringTools::openChartsWindow()
{
    return SecondaryWindow::open(m_chartsWindow, [this]() -> SecondaryWindow * {
        ChartsWindowMade made = makeChartsWindow(m_parts.controls, m_trends, m_parts.cells, m_parts.mainWindow);
        if (!made.window && m_parts.showError)
            m_parts.showError(made.failure);
        return made.window;
    });
}

void MonitoringTools::closeWindows()
{
    // The QPointer turns null when the window is destroyed, so a stale pointer is not followed.
    if (m_chartsWindow)
        m_chartsWindow->close();
}

void MonitoringTools::retranslate()
{
    if (m_chartsWindow)
        m_chartsWindow->retranslate();
    m_dataLogView->retranslate();
    // Redraws the notice without going through onSilenceChanged, so a language switch marks no
    // gap.
    showNoReplyNotice(m_parts.controls, m_noReply.silentSeconds());
}

} // namespace bms
