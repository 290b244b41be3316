#include "app/commandline.h"
#include "app/tool.h"
#include "app/toolconfig.h"
#include "app/uiscale.h"
#include "ui/layout/mainwindow.h"
#include "ui/widgets/toolstyle.h"

#include <QApplication>

#include <cstdio>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
// bms-tool is a window program on Windows, started without a console of its own: a
// text for the command line goes to the console it was started from, unless its
// stream is already redirected to a file or a pipe.
void printIntoStartingConsole(DWORD handle, FILE *stream)
{
    if (GetFileType(GetStdHandle(handle)) != FILE_TYPE_UNKNOWN)
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED)
        std::freopen("CONOUT$", "w", stream);
}
#endif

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
#ifdef Q_OS_WIN
        printIntoStartingConsole(STD_OUTPUT_HANDLE, stdout);
#endif
        std::fputs(line.text.toLocal8Bit().constData(), stdout);
        return 0;
    case bms::CommandLine::Outcome::Refuse:
#ifdef Q_OS_WIN
        printIntoStartingConsole(STD_ERROR_HANDLE, stderr);
#endif
        std::fputs(line.text.toLocal8Bit().constData(), stderr);
        return 2;
    case bms::CommandLine::Outcome::Run:
        break;
    }

    // The names place the config and data folders; they are set before any
    // application object, since the scale is chosen from the config before one exists.
    QCoreApplication::setApplicationName(QStringLiteral("bms-tool"));
    QCoreApplication::setOrganizationName(QStringLiteral("ORVELT"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BMS_TOOL_VERSION));
    const QString configPath = line.configPath.isEmpty() ? bms::ToolConfig::defaultPath() : line.configPath;
    const bms::ToolConfig config = bms::ToolConfig::load(configPath);
    bms::uiscale::applyBeforeStart(line.scale.value_or(config.uiScale), argc, argv);

    QApplication app(argc, argv);
    bms::installToolStyle();

    bms::Tool tool(config);
    tool.start();
    if (line.language)
        tool.setLanguageForThisRun(*line.language);
    if (!line.replayPath.isEmpty())
        tool.startReplay(bms::recording::readFile(line.replayPath), line.replaySpeed);
    return QApplication::exec();
}
