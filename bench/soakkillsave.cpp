/*
 * Runs both sides of the kill test from one program: killMidSave seeds the settings file and
 * starts child processes, and saveLoop is what each child runs. They share only the file's path
 * and one line on stdout, which tells the parent that saving is about to begin. The two contents
 * differ in every field that is not empty, so a mixture of them matches neither.
 */
#include "soakkillsave.h"

#include "app/settingskeeper.h"
#include "app/tool.h"
#include "app/usersettings.h"
#include "support/toolfixture.h"
#include "ui/controls/controls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace bms::soak {

namespace {

// The settings files the child writes in turn, as the settings file holds them.
const QByteArray contentA = "host-a,1111,,100000000,1,0,0,1,";
const QByteArray contentB = "host-b,2222,,200000000,0,5,1,0,";
// Bounds for a hang, not for speed: a loaded two-core machine may take seconds to
// start the child.
constexpr int startTimeoutMs = 60000;

// These values and contentA and contentB must change together: killMidSave compares byte for byte,
// so a value changed only here makes whole files count as torn.
void showContent(Controls &c, bool b)
{
    c.setText(QStringLiteral("服务器地址编辑框"), b ? QStringLiteral("host-b") : QStringLiteral("host-a"));
    c.setText(QStringLiteral("服务器端口编辑框"), b ? QStringLiteral("2222") : QStringLiteral("1111"));
    c.setText(QStringLiteral("BMC编号编辑框"), b ? QStringLiteral("200000000") : QStringLiteral("100000000"));
    c.setChecked(QStringLiteral("英文单选框"), b);
    c.setChecked(QStringLiteral("简体中文单选框"), !b);
    c.setSelectedIndex(QStringLiteral("串口号选择框"), b ? 5 : 0);
    c.setSelectedIndex(QStringLiteral("网络模式选择框"), b ? 1 : 0);
    c.setChecked(b ? QStringLiteral("串口通信单选框") : QStringLiteral("网络通信单选框"), true);
}

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

int saveLoop(const QString &path)
{
    ToolFixture f;
    f.tool().settings().setRunDirectory(QFileInfo(path).absolutePath());
    std::fputs("saving\n", stdout);
    // Stdout is a pipe here and would hold the line back; the parent would then wait until its
    // timeout.
    std::fflush(stdout);
    // Starting with b true makes the first save replace the seeded contentA.
    for (bool b = true;; b = !b) {
        showContent(f.controls(), b);
        usersettings::saveUserSettings(f.controls(), path, nullptr);
    }
}

QStringList killMidSave(const QString &program, int kills)
{
    QStringList failures;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bms_user.txt"));
    {
        // A kill before the first save has finished must still find a valid content. The block
        // closes the file before a child opens it.
        QFile seed(path);
        if (!seed.open(QIODevice::WriteOnly) || seed.write(contentA) != contentA.size())
            return {QStringLiteral("cannot write %1").arg(path)};
    }
    for (int kill = 1; kill <= kills; ++kill) {
        QProcess child;
        child.start(program, {QStringLiteral("--save-loop"), path});
        if (!child.waitForStarted(startTimeoutMs) || !child.waitForReadyRead(startTimeoutMs)) {
            failures << QStringLiteral("kill %1: the saving tool did not start").arg(kill);
            child.kill();
            child.waitForFinished();
            continue;
        }
        // Waits 1 to 30 ms, since bounded(30) gives 0 to 29.
        QTest::qWait(1 + QRandomGenerator::global()->bounded(30));
        child.kill();
        child.waitForFinished();
        const QByteArray content = readWhole(path);
        if (content != contentA && content != contentB)
            failures << QStringLiteral("kill %1: the settings file holds \"%2\"")
                            .arg(kill)
                            .arg(QString::fromLatin1(content.left(80)));
    }
    return failures;
}

} // namespace bms::soak
