#pragma once

#include "app/tool.h"

#include <QString>

#include <memory>

// The real tool with its main window, on the offscreen platform, for GUI tests.
class ToolFixture
{
public:
    explicit ToolFixture(const ToolConfig &config = ToolConfig::defaults());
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

private:
    std::unique_ptr<Tool> m_tool;
};
