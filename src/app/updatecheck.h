#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

class QTcpSocket;
class QWidget;

namespace bms {

class Controls;
struct ToolConfig;
struct ToolState;

// Once per run of the program, a few seconds after the first successful Start, asks
// the update server whether a newer version exists. A "1" from the server turns on
// the flashing hint `新版提示`; nothing else happens, and a server that cannot be
// reached or does not answer goes unnoticed. The host is the tool's configured
// update host; with none configured no connection is ever made.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    // Identity texts of the query.
    static constexpr char versionText[] = "20230112";
    static constexpr char productName[] = "NERIDA-Windows";

    // The client `升级查询客户端` is created as a component of `owner`, the main window.
    // `state` carries whether a newer version is known, for the hint's flashing.
    UpdateCheck(Controls &controls, const ToolConfig &config, ToolState &state, QWidget *owner);

    // Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;

    // One tick of `升级查询控制定时器` (1000 ms from every successful Start): connects on
    // the first tick of the run, sends the query on the third, disconnects and stops
    // the timer on the sixth; later Starts only stop the timer again.
    void updateTick();
    // The timer's handler. The ticks between those three do nothing, so the timer
    // sleeps over them: each time it fires it runs the ticks a 1000 ms beat from the
    // first tick would have run by now, then waits for the next one that acts. With no
    // update host none acts, and the first tick ends the run's check.
    void timerTick();
    // Tests drive the clock of timerTick() themselves.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The query line, productName "," versionText "," CR LF.
    static QByteArray queryLine();

    // Stays at 6 once the run's check is over.
    int updateStep() const { return m_updateStep; }

    QTcpSocket &client() { return *m_client; }

private:
    void onUpdateData();
    void connectToServer();
    void sendQuery();
    void disconnectFromServer();
    int ticksRun() const;
    // Ticks of this run's check that a 1000 ms beat has made by `now`, from the first.
    int ticksDueAt(qint64 now) const;
    // Ms from `now` until the next tick that acts.
    int msUntilNextActingTick(qint64 now) const;

    Controls &m_controls;
    const ToolConfig &m_config;
    ToolState &m_state;
    QTcpSocket *m_client;
    int m_updateStep = 0;
    Clock m_clock;
    qint64 m_firstTickMs = 0;
};

} // namespace bms
