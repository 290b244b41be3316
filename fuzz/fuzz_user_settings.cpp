// Any content of the settings file bms_user.txt through loadUserSettings into the
// real main window. The settings the tool then writes must read back unchanged: a
// setting that shifts from one start to the next would be corrupted a little more
// at every Start.
#include "toolharness.h"

#include "app/settingskeeper.h"
#include "app/tool.h"
#include "app/usersettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace bms;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzzharness;
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    Tool &t = tool();
    static QTemporaryDir directory;
    const QString path = directory.filePath(QString::fromLatin1(usersettings::fileName));
    {
        QFile file(path);
        expect(file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                   && file.write(input.data(), input.size()) == input.size(),
               "could not write the settings file", input);
    }

    beginInput(InputSetup{});
    usersettings::loadUserSettings(t.controls(), path, t.settings().loadSteps());
    const QByteArray written = usersettings::settingsText(t.controls());
    usersettings::applySettingsText(t.controls(), written, t.settings().loadSteps());
    expect(usersettings::settingsText(t.controls()) == written, "the written settings do not read back the same",
           input);
    finishInput();
    return 0;
}
