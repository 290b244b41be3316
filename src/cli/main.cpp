// bms-cli: the tool's parameter and monitoring functions for production lines and
// scripts, on the core alone, without a window.

#include "cli/clilink.h"
#include "cli/commandline.h"
#ifdef BMS_HAS_MQTT
#include "cli/site.h"
#endif

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>

#include <memory>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace bms::cli;

QtMessageHandler passOnMessage = nullptr;

// Qt looks for a Flatpak's runtime folder while it sets up a Gui application and
// warns when XDG_RUNTIME_DIR is not set, as in a service or a shell without a
// desktop session; bms-cli shows no window and needs no such folder.
void withoutRuntimeFolderWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    passOnMessage(type, context, message);
}

// The command line as the program got it, before an application object exists to
// decode it; enough to tell which application the command needs.
QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// The commissioning record draws its PDF with Qt Gui, which needs a Gui application;
// bms-cli never shows a window, so it draws on the offscreen platform. Every other
// command runs on the core application alone.
std::unique_ptr<QCoreApplication> applicationFor(int &argc, char *argv[])
{
    const CommandLine line = readCommandLine(argumentsOf(argc, argv));
    if (line.outcome != CommandLine::Outcome::Run || !line.command->draws)
        return std::make_unique<QCoreApplication>(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q_OS_WIN
    // The offscreen platform reads the fonts of a folder; on Windows, the system's.
    if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", QFile::encodeName(qEnvironmentVariable("WINDIR") + QStringLiteral("\\Fonts")));
#endif
    passOnMessage = qInstallMessageHandler(withoutRuntimeFolderWarning);
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Runs the command once the link is ready (or at once for one that works on files);
// the exit code.
int runCommand(const CommandLine &line)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    LinkOptions link = line.link;
    if (line.passwordFromStdin)
        link.password = in.readLine();
    CliLink cliLink(link);
    Run run{line.operands,
            line.flags,
            line.values,
            cliLink,
            out,
            err,
            [&in] { return in.readLine(); },
            [](int code) { QCoreApplication::exit(code); }};
    const Subcommand &command = *line.command;
    const auto flushed = [&](int code) {
        out.flush();
        err.flush();
        return code;
    };
    if (command.prepare) {
        const int code = command.prepare(run);
        if (code >= 0)
            return flushed(code);
    }
    if (!command.needsLink) {
        QTimer::singleShot(0, &cliLink, [&] { command.run(run); });
        return flushed(QCoreApplication::exec());
    }
    QObject::connect(&cliLink, &CliLink::ready, &cliLink, [&] { command.run(run); });
    QObject::connect(&cliLink, &CliLink::failed, &cliLink, [&](const QString &message) {
        err << "bms-cli: " << message << "\n";
        err.flush();
        QCoreApplication::exit(exitLink);
    });
    QTimer::singleShot(0, &cliLink, &CliLink::open);
    return flushed(QCoreApplication::exec());
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    // "\n" line ends as on other systems, not the C library's "\r\n": the CSV rows,
    // the messages and what scripts compare are the same bytes everywhere.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const std::unique_ptr<QCoreApplication> application = applicationFor(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bms-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BMS_TOOL_VERSION));
#ifdef BMS_HAS_MQTT
    // A site takes its links from its file, not from the command line.
    if (const std::optional<int> site = runSiteIfAsked(QCoreApplication::arguments()))
        return *site;
#endif
    const CommandLine line = readCommandLine(QCoreApplication::arguments());
    switch (line.outcome) {
    case CommandLine::Outcome::ShowText:
        QTextStream(stdout) << line.text;
        return exitOk;
    case CommandLine::Outcome::Refuse:
        QTextStream(stderr) << line.text;
        return exitUsage;
    case CommandLine::Outcome::Run:
        break;
    }
    return runCommand(line);
}
