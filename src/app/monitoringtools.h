#pragma once

#include "core/link/noreplywatch.h"
#include "core/logging/runlog.h"
#include "core/monitor/trends.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace bms {

class Controls;
class ConnectionColumn;
class DataLogView;
class ReplyDispatcher;
class SecondaryWindow;

// Watching the pack over time: the trends behind the charts window, the CSV log and
// the no-reply notice, fed by the dispatcher and the link, and the buttons that open
// and start them.
class MonitoringTools : public QObject
{
    Q_OBJECT
public:
    struct Parts {
        Controls &controls;
        ReplyDispatcher &dispatcher;
        const RunInfoModel &runInfo;
        const CellDetailModel &cells;
        ConnectionColumn &link;
        QWidget *mainWindow;
        std::function<void(const QString &)> showError;
    };

    explicit MonitoringTools(Parts parts, QObject *parent = nullptr);
    ~MonitoringTools() override;

    RunTrends &trends() { return m_trends; }
    RunLog &runLog() { return m_runLog; }
    DataLogView &dataLogView() { return *m_dataLogView; }
    NoReplyWatch &noReplyWatch() { return m_noReply; }

    // The charts window opened or brought forward; null (and the reason shown) where it
    // cannot be opened.
    SecondaryWindow *openChartsWindow();
    void closeWindows();
    void retranslate();

private:
    void onSilenceChanged(int seconds);

    Parts m_parts;
    RunTrends m_trends;
    RunLog m_runLog;
    NoReplyWatch m_noReply;
    std::unique_ptr<DataLogView> m_dataLogView;
    QPointer<SecondaryWindow> m_chartsWindow;
    int m_shownSilence = 0;
};

} // namespace bms
