#include "app/updatecheck.h"

#include "app/languages.h"
#include "app/toolconfig.h"
#include "ui/binders/toolstate.h"
#include "ui/controls/controls.h"
#include "ui/names/mainwindow.h"

#include <QTcpSocket>
#include <QWidget>

namespace bms {

namespace {

namespace mw = names::mainwindow;

// The answer is one character; a server flooding the client is read this much at a
// time and judged block by block like any other answer.
constexpr qint64 maxBlockBytes = 256;

constexpr int connectStep = 2;
constexpr int queryStep = 4;
constexpr int lastStep = 6;

} // namespace

UpdateCheck::UpdateCheck(Controls &controls, const ToolConfig &config, ToolState &state, QWidget *owner)
    : QObject(owner), m_controls(controls), m_config(config), m_state(state), m_client(new QTcpSocket(owner))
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
