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

QString folderProblem(const QString &path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isDir())
        return QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder.filePath()));
    return {};
}

} // namespace bms::cli
