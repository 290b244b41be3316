#pragma once

#include "app/tool.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace bms {

// The real tool with its main window, on the offscreen platform, for GUI tests.
class ToolFixture
{
public:
    // The tool starts with its run directory in a fresh temporary folder, so no
    // settings file of the user's is read or written; `settings` is written there first,
    // and `factoryMarker` as the factory marker file BMS_Factory.txt.
    explicit ToolFixture(const ToolConfig &config = ToolConfig::defaults(), const QByteArray &settings = QByteArray(),
                         const QByteArray &factoryMarker = {});
    ~ToolFixture();

    Tool &tool() { return *m_tool; }
    Controls &controls() { return m_tool->controls(); }

    // Clicks the named button (or check box, radio button) like a user does.
    void click(const QString &name);
    // Types into the named edit box, replacing its text.
    void type(const QString &name, const QString &text);
    // Closes open message boxes; returns the text of the last one closed.
    QString closeMessageBoxes();

    // Points the connection column at bms-sim over TCP (mode 0 remote, 1 direct).
    void useNetwork(quint16 port, int networkMode, const QString &bmcNumber = QStringLiteral("100000000"));
    void useSerial(int comIndex);
    // Points the connection column at bms-sim in direct network mode and clicks Start;
    // whether the link is open then.
    bool startDirectLink(quint16 port);

    // Stops the poll timer, for tests that count the answers to their own requests.
    void holdPolling();

    // Opens the debug message window so that logging runs; the areas' texts.
    void openDebugWindow();
    QString rxLog();
    QString txLog();
    QString runDirectory() const { return m_runDirectory.path(); }

private:
    QTemporaryDir m_runDirectory;
    std::unique_ptr<Tool> m_tool;
};

} // namespace bms
