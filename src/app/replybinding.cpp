#include "app/replybinding.h"

#include "app/tool.h"
#include "core/monitor/replydispatcher.h"
#include "core/protocol/gatewaylines.h"
#include "ui/commanddebug.h"
#include "ui/connectioncolumn.h"
#include "ui/names/mainwindow.h"
#include "ui/parameterrepliesview.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>

namespace bms {

namespace {

namespace mw = names::mainwindow;

// A refused login and a confirmed password change end the link. Start/Stop on a
// link that is already closed would open it again, so a late result line (one that
// followed in the same block) leaves a closed link closed.
void closeOpenLink(Tool &tool)
{
    if (tool.link().isLinkOpen())
        tool.link().toggleLink();
}

} // namespace

void bindReplyDispatcher(Tool &tool, ReplyDispatcher &dispatcher)
{
    ToolState &s = tool.state();
    Controls &c = tool.controls();
    // Both run for every cell frame or every line: the controls are looked up once,
    // at the first frame (the window is registered after this binding).
    dispatcher.setCellFrameFilter(
        [&tool, cellReadCheck = QPointer<QAbstractButton>()](QByteArrayView bicDigits) mutable {
            if (!cellReadCheck)
                cellReadCheck = qobject_cast<QAbstractButton *>(tool.controls().widget(mw::cellReadCheck));
            return cellReadCheck && cellReadCheck->isChecked()
                   && bicDigits == gateway::hexByte(tool.bicNavigation().selected());
        });
    QObject::connect(&dispatcher, &ReplyDispatcher::bmcNumberReceived, &tool,
                     [&c, bmcNumberEdit = QPointer<QLineEdit>()](quint64 number) mutable {
                         if (!bmcNumberEdit)
                             bmcNumberEdit = qobject_cast<QLineEdit *>(c.widget(mw::bmcNumberEdit));
                         if (!bmcNumberEdit)
                             return;
                         const QString text = QString::number(number);
                         if (bmcNumberEdit->text() != text)
                             bmcNumberEdit->setText(text);
                     });
    QObject::connect(&dispatcher, &ReplyDispatcher::helloReceived, &tool,
                     [&tool](const QByteArray &bmc) { tool.sendLine("T," + bmc + ",2,1,\r\n"); });
    RelaySession &relay = tool.link().controller().relaySession();
    QObject::connect(&dispatcher, &ReplyDispatcher::relayHelloAnswered, &tool,
                     [&relay] { relay.helloPending = false; });
    QObject::connect(&dispatcher, &ReplyDispatcher::passwordRequested, &tool, [&tool] { tool.sendLoginPassword(); });
    QObject::connect(&dispatcher, &ReplyDispatcher::loginRefused, &tool, [&tool] {
        tool.alert().raise();
        tool.logReceived(QStringLiteral("Password error!"));
        closeOpenLink(tool);
    });
    QObject::connect(&dispatcher, &ReplyDispatcher::loginAccepted, &tool, [&relay] { relay.loginConfirmed = true; });
    QObject::connect(&dispatcher, &ReplyDispatcher::passwordChangeRefused, &tool, [&tool, &c] {
        tool.alert().raise();
        tool.logReceived(QStringLiteral("Failed to change the password!"));
        c.setCaption(mw::passwordStatusLabel, QStringLiteral("Error"));
    });
    QObject::connect(&dispatcher, &ReplyDispatcher::passwordChanged, &tool, [&tool, &c] {
        c.setCaption(mw::passwordStatusLabel, QStringLiteral("Done"));
        closeOpenLink(tool);
    });
    QObject::connect(&dispatcher, &ReplyDispatcher::canReplyReceived, &tool,
                     [&tool](const ReplyWords &reply) { tool.commandDebug().showEcho(reply); });
    QObject::connect(&dispatcher, &ReplyDispatcher::parameterReply, &tool,
                     [&tool](const ReplyWords &reply) { tool.parameterReplies().show(reply); });
    QObject::connect(&dispatcher, &ReplyDispatcher::runInfoSetCompleted, &tool, [&s] { s.runInfoComplete = true; });
}

} // namespace bms
