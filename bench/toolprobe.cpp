// The tool as main.cpp starts it, with a probe attached (see probe.h). The run
// directory is a fresh temporary folder, so no settings file of the user's is read
// or written; idle mode opens a direct network link to bms-sim on the given port.
#include "probe.h"

#include "app/tool.h"
#include "app/toolconfig.h"
#include "ui/connectioncolumn.h"
#include "ui/layout/mainwindow.h"
#include "ui/layout/toolstyle.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace bms;

namespace {

constexpr int directNetworkItem = 1;

void openDirectLink(Tool &tool, const QString &port)
{
    Controls &c = tool.controls();
    c.setChecked(QStringLiteral("网络通信单选框"), true);
    c.setText(QStringLiteral("服务器地址编辑框"), QStringLiteral("127.0.0.1"));
    c.setText(QStringLiteral("服务器端口编辑框"), port);
    c.setText(QStringLiteral("BMC编号编辑框"), QStringLiteral("100000000"));
    c.setSelectedIndex(QStringLiteral("网络模式选择框"), directNetworkItem);
    tool.link().toggleLink();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bms-tool"));
    QApplication::setOrganizationName(QStringLiteral("ORVELT"));
    installToolStyle();

    QTemporaryDir runDirectory;
    Tool tool(ToolConfig::load(ToolConfig::defaultPath()));
    tool.setRunDirectory(runDirectory.path());
    tool.mainWindow().show();
    tool.start();

    const QStringList arguments = QApplication::arguments().mid(1);
    const QString port = arguments.value(2);
    probe::Hooks hooks;
    if (!port.isEmpty())
        hooks.settle = [&tool, port] { openDirectLink(tool, port); };
    hooks.receivedLines = [&tool] { return tool.link().controller().rxCount(); };
    if (!probe::arm(tool.mainWindow(), arguments, hooks))
        return 2;
    return QApplication::exec();
}
