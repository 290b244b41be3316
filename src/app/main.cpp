#include "app/commandline.h"
#include "app/tool.h"
#include "app/toolconfig.h"
#include "ui/layout/mainwindow.h"
#include "ui/layout/toolstyle.h"

#include <QApplication>

#include <cstdio>

namespace {

// The arguments as QCoreApplication would give them, read before QApplication
// connects to the window system: --help and --version need no display.
QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    const bms::CommandLine line = bms::readCommandLine(argumentsOf(argc, argv));
    switch (line.outcome) {
    case bms::CommandLine::Outcome::ShowText:
        std::fputs(line.text.toLocal8Bit().constData(), stdout);
        return 0;
    case bms::CommandLine::Outcome::Refuse:
        std::fputs(line.text.toLocal8Bit().constData(), stderr);
        return 2;
    case bms::CommandLine::Outcome::Run:
        break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bms-tool"));
    QApplication::setOrganizationName(QStringLiteral("ORVELT"));
    QApplication::setApplicationVersion(QStringLiteral(BMS_TOOL_VERSION));
    bms::installToolStyle();

    const QString configPath = line.configPath.isEmpty() ? bms::ToolConfig::defaultPath() : line.configPath;
    bms::Tool tool(bms::ToolConfig::load(configPath));
    tool.mainWindow().show();
    tool.start();
    if (line.chinese)
        tool.setLanguageForThisRun(*line.chinese);
    return QApplication::exec();
}
