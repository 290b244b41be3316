#include "app/chartsmoduleloader.h"

#include "core/libraryfunction.h"
#include "ui/controls/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace bms {

namespace {

const QString moduleFile = QStringLiteral(BMS_CHARTS_MODULE_FILE);

// The module not opened: `reason`, in the language shown, as why the window cannot be.
ChartsModule notOpened(const Controls &controls, const QString &reason)
{
    return {
        nullptr,
        inSelectedLanguage(controls, "图表窗口无法打开：%1。", "The charts window cannot be opened: %1.").arg(reason)};
}

QString firstHolder(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(moduleFile);
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

// The entry point the module lacks, or null when it has both (then resolved).
const char *lackingEntryPoint(QLibrary &library, ChartsModule &module, decltype(&bmsChartsModuleBuild) &build)
{
    if (!resolveFunction(library, "bmsChartsModuleBuild", build))
        return "bmsChartsModuleBuild";
    if (!resolveFunction(library, "bmsChartsModuleMakeWindow", module.makeWindow))
        return "bmsChartsModuleMakeWindow";
    return nullptr;
}

} // namespace

QStringList chartsModuleFolders()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {programFolder.path(), QDir::cleanPath(programFolder.filePath(QStringLiteral(BMS_CHARTS_MODULE_FROM_BIN)))};
}

ChartsModule openChartsModule(const Controls &controls, const QStringList &folders, const QByteArray &build)
{
    const QString path = firstHolder(folders);
    if (path.isEmpty()) {
        return notOpened(controls, inSelectedLanguage(controls, "找不到图表模块 %1（查找了 %2）",
                                                      "the charts module %1 was not found (looked in %2)")
                                       .arg(moduleFile, folders.join(inSelectedLanguage(controls, "、", ", "))));
    }
    // Every symbol bound now: a module that does not fit this tool fails here, not on a
    // later call. A refused module stays loaded: Qt Charts, once in, may have
    // registered types whose code must not go away.
    QLibrary library(path);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        return notOpened(controls, inSelectedLanguage(controls, "图表模块 %1 无法加载（%2）",
                                                      "the charts module %1 could not be loaded (%2)")
                                       .arg(path, library.errorString()));
    }
    ChartsModule module;
    decltype(&bmsChartsModuleBuild) moduleBuild = nullptr;
    if (const char *lacking = lackingEntryPoint(library, module, moduleBuild)) {
        return notOpened(controls, inSelectedLanguage(controls, "图表模块 %1 缺少函数 %2",
                                                      "the charts module %1 lacks the function %2")
                                       .arg(path, QLatin1String(lacking)));
    }
    if (QByteArray(moduleBuild()) != build) {
        return notOpened(controls,
                         inSelectedLanguage(controls, "图表模块 %1 属于另一次构建（%2，本工具为 %3）",
                                            "the charts module %1 is from another build (%2, this tool is %3)")
                             .arg(path, QString::fromUtf8(moduleBuild()), QString::fromUtf8(build)));
    }
    return module;
}

} // namespace bms
