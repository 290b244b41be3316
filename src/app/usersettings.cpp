/*
 * Turns the connection controls into one comma-separated run of GBK bytes and back, and picks the
 * folder such a file can live in. Loading reads the bytes, splits them and sets the controls by
 * position, running the caller's two steps along the way. Saving builds the same eight positions
 * from the controls and swaps the file in whole. Nothing is kept between calls, so
 * applySettingsText and settingsText must agree on the field order.
 */
#include "app/usersettings.h"

#include "core/protocol/gatewaylines.h"
#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace bms {

namespace usersettings {

namespace {

namespace mw = names::mainwindow;

// Settings files are tiny; anything bigger is not ours and is read only this far.
constexpr qint64 maxSettingsBytes = 64 * 1024;

// The numeric value of a field, fraction cut off, a non-number counting as 0.
int itemIndex(const QByteArray &field)
{
    bool ok = false;
    const double value = field.trimmed().toDouble(&ok);
    // Tested before the cast, since converting NaN or a double beyond int's range is undefined
    // behaviour. "2.9" gives 2, "abc" gives 0 and "2000000" gives -1.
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
    // The padding guarantees that indexes 0 to 7 exist however short the content is: an empty file
    // selects English, serial and index 0 in both combos. Splitting comes before decoding, which
    // works because the second byte of a GBK character is never a comma.
    const QList<QByteArray> fields = (content + ",0,0,0,0,0,0,0,0,0,0,0,0,0,").split(',');
    const auto text = [&](int n) { return gateway::fromGbk(fields[n - 1]); };

    c.setText(mw::serverAddressEdit, text(1));
    c.setText(mw::serverPortEdit, text(2));
    // A password left in the file by an older version is taken; the next save moves
    // it into the credential store. The store is asked once the link is known (below).
    c.setText(mw::passwordEdit, text(3));
    c.setText(mw::bmcNumberEdit, text(4));

    const bool english = fields[4] == "0";
    c.setChecked(mw::englishRadio, english);
    c.setChecked(mw::chineseRadio, !english);
    // Runs after both radios are set, so the step sees the new language. It is called
    // unconditionally, and an empty std::function would throw here.
    steps.applyLanguage();

    c.setSelectedIndex(mw::serialPortCombo, itemIndex(fields[5]));
    c.setSelectedIndex(mw::networkModeCombo, itemIndex(fields[6]));

    const bool serial = fields[7] == "0";
    c.setChecked(mw::serialRadio, serial);
    c.setChecked(mw::networkRadio, !serial);
    if (fields[2].isEmpty())
        steps.restorePassword();
}

QByteArray settingsText(const Controls &c, std::optional<Language> languageKept)
{
    QByteArray out;
    const auto add = [&out](const QByteArray &field) { out += field + ','; };
    add(gateway::gbkBytes(c.text(mw::serverAddressEdit)));
    add(gateway::gbkBytes(c.text(mw::serverPortEdit)));
    add(QByteArray()); // the password lives in the credential store
    add(gateway::gbkBytes(c.text(mw::bmcNumberEdit)));
    add(languageKept.value_or(selectedLanguage(c)) == Language::Chinese ? "1" : "0");
    add(QByteArray::number(c.selectedIndex(mw::serialPortCombo)));
    add(QByteArray::number(c.selectedIndex(mw::networkModeCombo)));
    add(c.isChecked(mw::serialRadio) ? "0" : "1");
    return out;
}

void loadUserSettings(Controls &controls, const QString &path, const LoadSteps &steps)
{
    applySettingsText(controls, readWholeFile(path), steps);
}

bool saveUserSettings(const Controls &controls, const QString &path, QString *failure,
                      std::optional<Language> languageKept)
{
    QSaveFile file(path);
    const QByteArray content = settingsText(controls, languageKept);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // open, short write or failed commit leaves the previous settings in place.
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
