/*
 * Turns an INI file into a ToolConfig and writes single settings back to it. Loading starts from
 * the built-in defaults and lays over them what the file holds, so a missing or unusable value
 * leaves its default in place. The setters change the struct first and the file second, so a new
 * value holds for this run even when writing fails. They write to the path that loading
 * remembered; a config made from the defaults alone has none and can't be saved.
 */
#include "app/toolconfig.h"

#include "app/uiscale.h"

#include <QSettings>
#include <QStandardPaths>

namespace bms {

namespace {

constexpr int serialItemCount = 32;

QString defaultSerialDevice(int index)
{
#ifdef Q_OS_WIN
    // Windows numbers its ports from 1 and the other systems from 0: item 2 is COM3 here but
    // /dev/ttyUSB2 on Linux.
    return QStringLiteral("COM%1").arg(index + 1);
#elif defined(Q_OS_MACOS)
    return QStringLiteral("/dev/cu.usbserial-%1").arg(index);
#else
    return QStringLiteral("/dev/ttyUSB%1").arg(index);
#endif
}

} // namespace

QString ToolConfig::serialDevice(int index) const
{
    // An empty entry counts as unmapped, so clearing a device brings back the system's default
    // name for that item.
    if (index >= 0 && index < serialDevices.size() && !serialDevices[index].isEmpty())
        return serialDevices[index];
    return defaultSerialDevice(index);
}

QString ToolConfig::title(Language language) const
{
    return inLanguage(language, QStringLiteral("电池管理系统调试软件 - 适用于 ORVELT 系列部件 - 技术支持："),
                      QStringLiteral("Battery management system debugging software - For ORVELT series "
                                     "parts - technical support: "))
           + supportWeb;
}

QString ToolConfig::aboutText(Language language) const
{
    // The arg() call with several strings fills all places in one pass, so a "%2" inside a contact
    // text stays as it is.
    return inLanguage(language, QStringLiteral("ORVELT 系列产品  VANTREL\n%1\nTel/Wechat:%2\nEmail:%3\n\n版本：%4"),
                      QStringLiteral("ORVELT series products  VANTREL\n%1\nTel/Wechat:%2\nEmail:%3\n\nVersion: %4"))
        .arg(supportWeb, supportPhone, supportEmail, QStringLiteral(BMS_TOOL_VERSION));
}

ToolConfig ToolConfig::defaults()
{
    ToolConfig config;
    // Fills every slot, because load() assigns by index and relies on the list already having its
    // full length.
    for (int i = 0; i < serialItemCount; ++i)
        config.serialDevices << defaultSerialDevice(i);
    return config;
}

QString ToolConfig::defaultPath()
{
    // A variable that is set but empty counts as not set.
    const QString fromEnvironment = qEnvironmentVariable("BMS_TOOL_CONFIG");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // Qt builds this folder from the application's and organization's names, so both must be set
    // before the call.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/bms-tool.ini");
}

namespace {

// Writes one key into the config file; false with the reason when it cannot.
bool writeKey(const QString &path, const QString &key, const QVariant &value, QString *failure)
{
    if (path.isEmpty()) {
        *failure = QStringLiteral("no config file");
        return false;
    }
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(key, value);
    // setValue() only changes the copy in memory; sync() does the writing, and status() tells of a
    // failure only after it.
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        *failure = QStringLiteral("%1 cannot be written").arg(path);
        return false;
    }
    return true;
}

} // namespace

bool ToolConfig::setSerialDevice(int index, const QString &device, QString *failure)
{
    if (index < 0 || index >= serialDevices.size())
        return false;
    serialDevices[index] = device;
    // The key counts from 1 as the item names do: index 0 is kept as serial/COM1, the same key
    // load() reads.
    return writeKey(path, QStringLiteral("serial/COM%1").arg(index + 1), device, failure);
}

bool ToolConfig::setUiScale(int percent, QString *failure)
{
    if (!uiscale::isChoice(percent))
        return false;
    uiScale = percent;
    return writeKey(path, QStringLiteral("ui/scale"), percent, failure);
}

bool ToolConfig::setReconnect(bool ticked, QString *failure)
{
    reconnect = ticked;
    return writeKey(path, QStringLiteral("link/reconnect"), ticked, failure);
}

bool ToolConfig::setPublishSettings(const PublishSettings &settings, QString *failure)
{
    publish = settings;
    if (path.isEmpty()) {
        *failure = QStringLiteral("no config file");
        return false;
    }
    // One QSettings object serves the whole group, so all the keys reach the file with a single
    // sync().
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("mqtt"));
    ini.setValue(QStringLiteral("url"), settings.url);
    ini.setValue(QStringLiteral("topicPrefix"), settings.topicPrefix);
    ini.setValue(QStringLiteral("discovery"), settings.discovery);
    ini.setValue(QStringLiteral("user"), settings.user);
    ini.setValue(QStringLiteral("caFile"), settings.caFile);
    ini.setValue(QStringLiteral("certFile"), settings.certFile);
    ini.setValue(QStringLiteral("keyFile"), settings.keyFile);
    ini.setValue(QStringLiteral("version"), settings.version);
    ini.endGroup();
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        *failure = QStringLiteral("%1 cannot be written").arg(path);
        return false;
    }
    return true;
}

QString ToolConfig::recordingsFolderOrDefault() const
{
    if (!recordingsFolder.isEmpty())
        return recordingsFolder;
    // Only the path is put together; the folder isn't created here.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/bms-tool/recordings");
}

ToolConfig ToolConfig::load(const QString &path)
{
    ToolConfig config = defaults();
    config.path = path;
    QSettings ini(path, QSettings::IniFormat);
    config.supportWeb = ini.value("support/web", config.supportWeb).toString();
    config.supportPhone = ini.value("support/phone", config.supportPhone).toString();
    config.supportEmail = ini.value("support/email", config.supportEmail).toString();
    // Trimmed so that a host of blanks becomes empty, which turns the update check off.
    config.updateHost = ini.value("update/host", config.updateHost).toString().trimmed();
    bool ok = false;
    const int port = ini.value("update/port", config.updatePort).toInt(&ok);
    // Text that is no number, or a port such as 70000, keeps the default. The range matters
    // because the update check narrows the port to 16 bits, where 70000 would become 4464.
    if (ok && port > 0 && port < 65536)
        config.updatePort = port;
    const int timeout = ini.value("link/connectTimeoutMs", config.connectTimeoutMs).toInt(&ok);
    // Limits how long the blocking connect can hold the tool up: 90000 becomes 60000, while 0 or a
    // negative value keeps the default.
    if (ok && timeout > 0)
        config.connectTimeoutMs = qMin(timeout, 60000);
    const int scale = ini.value("ui/scale", config.uiScale).toInt(&ok);
    // A percentage between the choices, such as 110, isn't rounded but ignored.
    if (ok && uiscale::isChoice(scale))
        config.uiScale = scale;
    config.reconnect = ini.value("link/reconnect", config.reconnect).toBool();
    config.recordingsFolder = ini.value("record/folder", config.recordingsFolder).toString().trimmed();
    PublishSettings &p = config.publish;
    p.url = ini.value("mqtt/url", p.url).toString().trimmed();
    p.topicPrefix = ini.value("mqtt/topicPrefix", p.topicPrefix).toString().trimmed();
    p.discovery = ini.value("mqtt/discovery", p.discovery).toBool();
    p.user = ini.value("mqtt/user", p.user).toString();
    p.caFile = ini.value("mqtt/caFile", p.caFile).toString();
    p.certFile = ini.value("mqtt/certFile", p.certFile).toString();
    p.keyFile = ini.value("mqtt/keyFile", p.keyFile).toString();
    // Only this exact text selects 3.1.1; anything else leaves the version PublishSettings starts
    // with.
    if (ini.value("mqtt/version").toString() == QLatin1String("3.1.1"))
        p.version = QStringLiteral("3.1.1");
    for (int i = 0; i < serialItemCount; ++i) {
        const QString key = QStringLiteral("serial/COM%1").arg(i + 1);
        // Only keys present in the file replace a default. One present but empty clears its slot,
        // and serialDevice() then falls back to the default name.
        if (ini.contains(key))
            config.serialDevices[i] = ini.value(key).toString();
    }
    return config;
}

} // namespace bms
