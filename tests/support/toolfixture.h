#pragma once

#include "app/tool.h"

#include <QByteArrayList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace bms {

class MainWindow;

class GatewayPeer;

// The real tool with its main window, on the offscreen platform, for GUI tests.
class ToolFixture
{
public:
    // The tool starts with its run directory in a fresh temporary folder, so no
    // settings file of the user's is read or written; `settings` is written there first,
    // and `factoryMarker` as the factory marker file BMS_Factory.txt.
    // The serial port list shows what `serialPorts` lists.
    explicit ToolFixture(const ToolConfig &config = ToolConfig::defaults(), const QByteArray &settings = QByteArray(),
                         const QByteArray &factoryMarker = {}, Tool::SerialPortLister serialPorts = systemSerialPorts);
    ~ToolFixture();

    Tool &tool() { return *m_tool; }
    Controls &controls() { return m_tool->controls(); }
    MainWindow &mainWindow();

    // Clicks the named button (or check box, radio button) like a user does.
    void click(const QString &name);
    // Clicks `button` and gives the window named `window` that it opened.
    template<typename W = SecondaryWindow>
    W *openWith(const QString &button, const QString &window)
    {
        click(button);
        return qobject_cast<W *>(this->window(window));
    }
    // Opens the window named `window` as its button does, where the button is hidden
    // in this run (the calibration windows without the factory marker).
    SecondaryWindow *open(const QString &window);
    // The open window of this tool named `name` (a secondary window, the error prompt).
    QWidget *window(const QString &name);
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
    // One poll, as the poll timer's tick runs it.
    void pollOnce();

    // Stops the status refresh and flash timers, for tests that run those ticks by hand.
    void holdTicks();

    // Opens a direct network link to a gateway peer of the fixture's own, as
    // startDirectLink does, and holds the poll: the tool then reads only the lines
    // feed() gives it. With the ticks held too, nothing but those lines and the test's
    // own ticks changes what it shows. False if the link did not open.
    enum class Ticks { Held, Running };
    bool openPeerLink(Ticks ticks = Ticks::Held, const QString &bmcNumber = QStringLiteral("100000000"));
    // The peer writes `lines` in one block, each ended as the gateway ends it (CR LF;
    // a line that brings its own CR or CR LF keeps it), and the tool's transport reads
    // them until the link session has handled every one. False if it did not within a
    // generous bound.
    bool feed(const QByteArrayList &lines);
    bool feed(const QByteArray &line) { return feed(QByteArrayList{line}); }

    // Sends a CAN request as a user does in the command debug boxes.
    void sendRequest(const QByteArray &requestId, const QByteArray &word1, const QByteArray &word2);

    // Opens the debug message window so that logging runs; the areas' texts.
    void openDebugWindow();
    QString rxLog();
    QString txLog();
    QString runDirectory() const { return m_runDirectory.path(); }

private:
    bool waitUntilHandled(quint64 lines);

    QTemporaryDir m_runDirectory;
    std::unique_ptr<Tool> m_tool;
    std::unique_ptr<GatewayPeer> m_peer;
    // Every line the link session has handled since the tool started.
    quint64 m_handledLines = 0;
};

} // namespace bms
