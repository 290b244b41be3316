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

QString failureText(const Controls &controls, const QString &reason)
{
    return inSelectedLanguage(controls, "图表窗口无法打开：%1。", "The charts window cannot be opened: %1.")
        .arg(reason);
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
        const QString places = folders.join(inSelectedLanguage(controls, "、", ", "));
        return {nullptr, failureText(controls, inSelectedLanguage(controls, "找不到图表模块 %1（查找了 %2）",
                                                                  "the charts module %1 was not found (looked in %2)")
                                                   .arg(moduleFile, places))};
    }
    // Every symbol bound now: a module that does not fit this tool fails here, not on a
    // later call. A refused module stays loaded: Qt Charts, once in, may have
    // registered types whose code must not go away.
    QLibrary library(path);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        return {nullptr, failureText(controls, inSelectedLanguage(controls, "图表模块 %1 无法加载（%2）",
                                                                  "the charts module %1 could not be loaded (%2)")
                                                   .arg(path, library.errorString()))};
    }
    decltype(&bmsChartsModuleBuild) moduleBuild = nullptr;
    ChartsModule module;
    const char *lacking = !resolveFunction(library, "bmsChartsModuleBuild", moduleBuild) ? "bmsChartsModuleBuild"
                          : !resolveFunction(library, "bmsChartsModuleMakeWindow", module.makeWindow)
                              ? "bmsChartsModuleMakeWindow"
                              : nullptr;
    if (lacking) {
        return {nullptr, failureText(controls, inSelectedLanguage(controls, "图表模块 %1 缺少函数 %2",
                                                                  "the charts module %1 lacks the function %2")
                                                   .arg(path, QLatin1String(lacking)))};
    }
    if (QByteArray(moduleBuild()) != build) {
        return {nullptr,
                failureText(controls, inSelectedLanguage(controls, "图表模块 %1 属于另一次构建（%2，本工具为 %3）",
                                                         "the charts module %1 is from another build (%2, this "
                                                         "tool is %3)")
                                          .arg(path, QString::fromUtf8(moduleBuild()), QString::fromUtf8(build)))};
    }
    return module;
}

} // namespace bms
