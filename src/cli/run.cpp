/*
 * Builds what the subcommands share: the text for a wrong command line, the check of a file's
 * folder and the link settings of a recording's header.
 */
#include "cli/run.h"

#include <QDir>
#include <QFileInfo>

namespace bms::cli {

recording::Header recordingSettings(const CliLink &link)
{
    recording::Header settings = link.options().settings().recordingHeader();
    settings.insert(QStringLiteral("by"), QStringLiteral("bms-cli"));
    return settings;
}

QString usageProblemText(const QString &why, const QString &helpCommand)
{
    const QString help = helpCommand.isEmpty() ? QStringLiteral("bms-cli --help")
                                               : QStringLiteral("bms-cli %1 --help").arg(helpCommand);
    return QStringLiteral("bms-cli: %1\nTry '%2'.\n").arg(why, help);
}

QString folderProblem(const QString &path)
{
    // absolutePath() drops the file name and resolves a relative path against the working
    // directory, so "out.csv" checks the current folder.
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isDir())
        return QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder.filePath()));
    return {};
}

} // namespace bms::cli
