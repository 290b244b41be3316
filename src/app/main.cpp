#include "app/tool.h"
#include "app/toolconfig.h"
#include "ui/layout/mainwindow.h"
#include "ui/layout/toolstyle.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bms-tool"));
    QApplication::setOrganizationName(QStringLiteral("ORVELT"));
    bms::installToolStyle();

    bms::Tool tool(bms::ToolConfig::load(bms::ToolConfig::defaultPath()));
    tool.mainWindow().show();
    tool.start();
    return QApplication::exec();
}
