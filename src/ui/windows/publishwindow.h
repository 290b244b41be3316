#pragma once

#include "ui/binders/publishsettings.h"
#include "ui/windows/secondarywindow.h"

#include <functional>

namespace bms {

class Publishing;

// What the publish window works with: the publishing it starts and stops, the
// settings the tool config keeps, and the broker's password in the credential store
// (which answers later, or says it is not there).
struct PublishParts {
    Publishing &publishing;
    std::function<PublishSettings()> settings;
    std::function<bool(const PublishSettings &, QString *failure)> keepSettings;
    using Unavailable = std::function<void(const QString &reason)>;
    std::function<void(std::function<void(const QString &)> done, Unavailable unavailable)> readPassword;
    std::function<void(const QString &password, Unavailable unavailable)> keepPassword;
};

// "发布" / "Publish": the broker's settings, Start and Stop, and what the publishing
// is doing. Closing it leaves the publishing as it is; the main window's bottom strip
// goes on showing its state.
class PublishWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    PublishWindow(Controls &controls, PublishParts parts, QWidget *mainWindow);

    void applyLanguage();
    void startPublishing();
    void stopPublishing();
    PublishSettings typedSettings() const;

private:
    void buildControls();
    void showSettings(const PublishSettings &settings);
    void pickFile(const QString &edit, const char *chinese, const char *english);
    void showState();
    void setMessage(const QString &chinese, const QString &english);
    void storeUnavailable(const QString &reason);
    QString bilingual(const char *chinese, const char *english) const;

    PublishParts m_parts;
    QString m_messageEnglish;
    QString m_messageChinese;
    QString m_storeProblem;
    bool m_brokerProblemShown = false;
};

} // namespace bms
