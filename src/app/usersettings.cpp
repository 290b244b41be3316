#include "app/usersettings.h"

#include "core/protocol/gatewaylines.h"
#include "ui/layout/controls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace bms {

namespace usersettings {

namespace {

const QString serverAddressEdit = QStringLiteral("服务器地址编辑框");
const QString serverPortEdit = QStringLiteral("服务器端口编辑框");
const QString passwordEdit = QStringLiteral("远程密码编辑框");
const QString bmcNumberEdit = QStringLiteral("BMC编号编辑框");
const QString chineseRadio = QStringLiteral("简体中文单选框");
const QString englishRadio = QStringLiteral("英文单选框");
const QString serialCombo = QStringLiteral("串口号选择框");
const QString networkModeCombo = QStringLiteral("网络模式选择框");
const QString serialRadio = QStringLiteral("串口通信单选框");
const QString networkRadio = QStringLiteral("网络通信单选框");

// Settings files are tiny; anything bigger is not ours and is read only this far.
constexpr qint64 maxSettingsBytes = 64 * 1024;

// The numeric value of a field, fraction cut off, a non-number counting as 0.
int itemIndex(const QByteArray &field)
{
    bool ok = false;
    const double value = field.trimmed().toDouble(&ok);
    if (!ok || value != value || value > 1e6 || value < -1e6)
        return ok ? -1 : 0;
    return static_cast<int>(value);
}

} // namespace

QString runDirectory()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(programDir).isWritable())
        return programDir;
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataDir);
    return dataDir;
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray content = file.read(maxSettingsBytes);
    const qsizetype zero = content.indexOf('\0');
    if (zero >= 0)
        content.truncate(zero);
    return content;
}

void applySettingsText(Controls &c, const QByteArray &content, const LoadSteps &steps)
{
    const QList<QByteArray> fields = (content + ",0,0,0,0,0,0,0,0,0,0,0,0,0,").split(',');
    const auto text = [&](int n) { return gateway::fromGbk(fields[n - 1]); };

    c.setText(serverAddressEdit, text(1));
    c.setText(serverPortEdit, text(2));
    // A password left in the file by an older version is taken; the next save moves
    // it into the credential store.
    c.setText(passwordEdit, text(3));
    if (fields[2].isEmpty())
        steps.restorePassword();
    c.setText(bmcNumberEdit, text(4));

    const bool english = fields[4] == "0";
    c.setChecked(englishRadio, english);
    c.setChecked(chineseRadio, !english);
    steps.applyLanguage();

    c.setSelectedIndex(serialCombo, itemIndex(fields[5]));
    c.setSelectedIndex(networkModeCombo, itemIndex(fields[6]));

    const bool serial = fields[7] == "0";
    c.setChecked(serialRadio, serial);
    c.setChecked(networkRadio, !serial);
}

QByteArray settingsText(const Controls &c)
{
    QByteArray out;
    const auto add = [&out](const QByteArray &field) { out += field + ','; };
    add(gateway::gbkBytes(c.text(serverAddressEdit)));
    add(gateway::gbkBytes(c.text(serverPortEdit)));
    add(QByteArray());  // the password lives in the credential store
    add(gateway::gbkBytes(c.text(bmcNumberEdit)));
    add(c.isChecked(chineseRadio) ? "1" : "0");
    add(QByteArray::number(c.selectedIndex(serialCombo)));
    add(QByteArray::number(c.selectedIndex(networkModeCombo)));
    add(c.isChecked(serialRadio) ? "0" : "1");
    return out;
}

void loadUserSettings(Controls &controls, const QString &path, const LoadSteps &steps)
{
    applySettingsText(controls, readWholeFile(path), steps);
}

bool saveUserSettings(const Controls &controls, const QString &path, QString *failure)
{
    QSaveFile file(path);
    const QByteArray content = settingsText(controls);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit())
        return true;
    if (failure) {
        *failure = QStringLiteral("Could not save the settings file %1: %2\r\n")
                       .arg(QDir::toNativeSeparators(path), file.errorString());
    }
    return false;
}

} // namespace usersettings

} // namespace bms
