// The charts window as the tool on Linux opens it: from the module beside the program,
// Qt Charts loaded only then, the window bound to the program's own code; and what
// the user is told where the module cannot be opened.
#include "app/chartsmoduleloader.h"
#include "support/toolfixture.h"
#include "ui/names/charts.h"
#include "ui/names/mainwindow.h"
#include "ui/windows/secondarywindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace bms;

namespace {

const QString moduleFile = QStringLiteral("libbms-charts.so");

// Looks for the library among the files mapped into this process, which shows whether it is really
// loaded and not just installed. The list is read anew on each call; false also comes back when it
// cannot be read.
bool qtChartsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Charts");
}

QString moduleBesideProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(moduleFile);
}

} // namespace

class TestChartsModule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Has to stay first: the slots run in the order declared, and once another test has opened the
    // module, Qt Charts is in the process and the check that it is not loaded would fail.
    void missingModuleIsSaidAndTheToolGoesOn();
    void chartsButtonOpensTheWindowFromTheModule();
    void unopenedModuleIsNamedWithTheReason_data();
    void unopenedModuleIsNamedWithTheReason();
};

void TestChartsModule::missingModuleIsSaidAndTheToolGoesOn()
{
    // The module is moved aside, not deleted, because the later tests need it again.
    const QString hidden = moduleBesideProgram() + QStringLiteral(".hidden");
    QVERIFY(QFile::rename(moduleBesideProgram(), hidden));
    // QVERIFY leaves the function on failure, and without the guard the remaining tests would then
    // find no module. After a normal run the file is already back, so the guard's rename finds
    // nothing to move and does no harm.
    const auto restore = qScopeGuard([&] { QFile::rename(hidden, moduleBesideProgram()); });
    ToolFixture f;
    f.click(QStringLiteral("英文单选框"));
    f.click(names::mainwindow::chartsButton);
    QVERIFY(!f.window(names::charts::window));
    QVERIFY(!qtChartsLoaded());
    const QString text = f.closeMessageBoxes();
    // Compared only up to the comma after the program's folder; the further folders named there
    // are left open.
    QVERIFY2(text.startsWith(QStringLiteral("The charts window cannot be opened: the charts module libbms-charts.so "
                                            "was not found (looked in %1, ")
                                 .arg(QCoreApplication::applicationDirPath())),
             qPrintable(text));

    // Put back, it is taken on the next click.
    QVERIFY(QFile::rename(hidden, moduleBesideProgram()));
    // The same tool is used again without a restart, so the earlier failure must not be
    // remembered.
    QVERIFY(f.openWith(names::mainwindow::chartsButton, names::charts::window));
    QVERIFY(qtChartsLoaded());
}

void TestChartsModule::chartsButtonOpensTheWindowFromTheModule()
{
    ToolFixture f;
    f.click(QStringLiteral("英文单选框"));
    auto *charts = f.openWith(names::mainwindow::chartsButton, names::charts::window);
    // A SecondaryWindow of the program's (a copy of it in the module would not cast).
    QVERIFY(charts);
    QCOMPARE(charts->metaObject()->className(), "bms::ChartsWindow");
    QCOMPARE(charts->windowTitle(), QStringLiteral("Charts"));
    // The window is already open here, so code that came from the module has to follow a language
    // change made in the program.
    f.click(QStringLiteral("简体中文单选框"));
    QCOMPARE(charts->windowTitle(), QStringLiteral("图表"));
    // The program's lookup by name must give this very window, not another one of the same name.
    QCOMPARE(f.controls().widget(names::charts::window), charts);
}

// "holds" says what lies in the searched folder: nothing, a text file under the module's name, or
// a copy of the real module. "build" is the build identity asked for. The expected texts are
// beginnings; those that stop at an opening bracket leave out the reason, which the loader words
// itself.
void TestChartsModule::unopenedModuleIsNamedWithTheReason_data()
{
    QTest::addColumn<QString>("holds");
    QTest::addColumn<QByteArray>("build");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("said");
    // %1: the folder looked in.
    QTest::newRow("missing") << QString() << QByteArray() << false
                             << QStringLiteral("图表窗口无法打开：找不到图表模块 libbms-charts.so（查找了 %1）。");
    QTest::newRow("missing, English") << QString() << QByteArray() << true
                                      << QStringLiteral("The charts window cannot be opened: the charts module "
                                                        "libbms-charts.so was not found (looked in %1).");
    QTest::newRow("not a library") << QStringLiteral("text") << QByteArray() << true
                                   << QStringLiteral("The charts window cannot be opened: the charts module "
                                                     "%1/libbms-charts.so could not be loaded (");
    QTest::newRow("another build") << QStringLiteral("module") << QByteArray("0.9 other") << false
                                   << QStringLiteral("图表窗口无法打开：图表模块 %1/libbms-charts.so 属于另一次构建（");
    QTest::newRow("another build, English")
        << QStringLiteral("module") << QByteArray("0.9 other") << true
        << QStringLiteral("The charts window cannot be opened: the charts module %1/libbms-charts.so is from another "
                          "build (");
}

void TestChartsModule::unopenedModuleIsNamedWithTheReason()
{
    QFETCH(QString, holds);
    QFETCH(QByteArray, build);
    QFETCH(bool, english);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString path = folder.filePath(moduleFile);
    if (holds == QLatin1String("text")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file has the right name but is no shared library, so it is found and then refused on
        // loading. That is a different message from the one for a missing file.
        file.write("not a library\n");
    } else if (holds == QLatin1String("module")) {
        // A real, loadable module, so only the build identity "0.9 other" can be the ground for
        // refusing it.
        QVERIFY(QFile::copy(moduleBesideProgram(), path));
    }
    ToolFixture f;
    f.click(english ? QStringLiteral("英文单选框") : QStringLiteral("简体中文单选框"));
    // Called directly with a single folder, so the good module beside the program is not found in
    // its place.
    const ChartsModule module = openChartsModule(f.controls(), {folder.path()}, build);
    // An empty makeWindow is how the caller learns that there is no window to build; failure then
    // holds the text for the user.
    QVERIFY(!module.makeWindow);
    QVERIFY2(module.failure.startsWith(said.arg(folder.path())), qPrintable(module.failure));
    // The reason has to name the build that was asked for, so that the user can tell which one is
    // expected.
    if (holds == QLatin1String("module"))
        QVERIFY2(module.failure.contains(QLatin1String(build)), qPrintable(module.failure));
}

QTEST_MAIN(TestChartsModule)
#include "tst_chartsmodule.moc"
