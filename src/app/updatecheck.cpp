#include "app/updatecheck.h"

#include "app/languages.h"
#include "app/toolconfig.h"
#include "ui/binders/toolstate.h"
#include "ui/controls/controls.h"
#include "ui/names/mainwindow.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QWidget>

#include <algorithm>

namespace bms {

namespace {

namespace mw = names::mainwindow;

// The answer is one character; a server flooding the client is read this much at a
// time and judged block by block like any other answer.
constexpr qint64 maxBlockBytes = 256;

constexpr int connectStep = 2;
constexpr int queryStep = 4;
constexpr int lastStep = 6;

constexpr int tickMs = 1000;
// Tick n of a run leaves step n + 1: the ticks that act connect, query and, the sixth,
// stop.
constexpr int lastTick = lastStep;
constexpr int actingTicks[] = {connectStep - 1, queryStep - 1, lastTick};

} // namespace

UpdateCheck::UpdateCheck(Controls &controls, const ToolConfig &config, ToolState &state, QWidget *owner)
    : QObject(owner), m_controls(controls), m_config(config), m_state(state), m_client(new QTcpSocket(owner)),
      m_clock([] { return QDeadlineTimer::current().deadline(); })
{
    m_client->setObjectName(mw::updateClient);
    m_client->setReadBufferSize(maxBlockBytes);
    connect(m_client, &QTcpSocket::readyRead, this, &UpdateCheck::onUpdateData);
}

QByteArray UpdateCheck::queryLine()
{
    return QByteArray(productName) + ',' + versionText + ",\r\n";
}

void UpdateCheck::updateTick()
{
    if (m_updateStep < 1)
        m_updateStep = 1;
    ++m_updateStep;
    if (m_updateStep == connectStep)
        connectToServer();
    if (m_updateStep == queryStep)
        sendQuery();
    if (m_updateStep > lastStep) {
        m_updateStep = lastStep;
        m_controls.setTimerPeriod(mw::updateTimer, 0);
        disconnectFromServer();
    }
}

void UpdateCheck::timerTick()
{
    // The sixth tick of the first run, or a later run's tick: it only stops the timer.
    if (m_updateStep >= lastStep) {
        updateTick();
        return;
    }
    const qint64 now = m_clock();
    if (m_updateStep == 0)
        m_firstTickMs = now;
    const int due = m_config.updateHost.isEmpty() ? lastTick : ticksDueAt(now);
    while (m_updateStep < lastStep && ticksRun() < due)
        updateTick();
    if (m_updateStep == lastStep && due >= lastTick)
        updateTick();
    if (m_controls.timerPeriod(mw::updateTimer) > 0)
        m_controls.setTimerPeriod(mw::updateTimer, msUntilNextActingTick(now));
}

int UpdateCheck::ticksRun() const
{
    return std::max(0, m_updateStep - 1);
}

int UpdateCheck::ticksDueAt(qint64 now) const
{
    // To the nearest tick: a timer may fire a little early as well as late.
    return 1 + int((now - m_firstTickMs + tickMs / 2) / tickMs);
}

int UpdateCheck::msUntilNextActingTick(qint64 now) const
{
    const int run = ticksRun();
    const int *next = std::find_if(std::begin(actingTicks), std::end(actingTicks),
                                   [run](int tick) { return tick > run; });
    const int tick = next == std::end(actingTicks) ? run + 1 : *next;
    return int(std::max<qint64>(1, m_firstTickMs + qint64(tick - 1) * tickMs - now));
}

void UpdateCheck::connectToServer()
{
    // Not waited for: the window stays live, and a failure is simply never noticed.
    const QString host = m_config.updateHost;
    if (!host.isEmpty())
        m_client->connectToHost(host, static_cast<quint16>(m_config.updatePort));
}

void UpdateCheck::sendQuery()
{
    if (m_client->state() == QAbstractSocket::ConnectedState)
        m_client->write(queryLine());
}

void UpdateCheck::disconnectFromServer()
{
    // A connect still under way would otherwise complete after the check is over.
    if (m_client->state() == QAbstractSocket::ConnectedState)
        m_client->disconnectFromHost();
    else
        m_client->abort();
}

void UpdateCheck::onUpdateData()
{
    QByteArray block = m_client->read(maxBlockBytes);
    const qsizetype zero = block.indexOf('\0');
    if (zero >= 0)
        block.truncate(zero);
    m_state.newVersionAvailable = block == "1";
    if (m_state.newVersionAvailable)
        m_controls.setCaption(mw::updateNoticeLabel, languages::newVersionNotice(m_controls));
}

} // namespace bms
