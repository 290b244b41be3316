#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace bms {

class Controls;
class LinkController;
struct ToolState;

// Every line the windows send goes out here: as the connection column's settings say
// (on the serial transport unchanged, on the network "S"-marked in remote mode), to
// the link controller, which logs it; TX activity is raised for the status tick. The
// BMC number is read from its box for every line.
class LineSender
{
public:
    LineSender(Controls &controls, LinkController &link, ToolState &state)
        : m_controls(controls), m_link(link), m_state(state)
    {
    }

    void sendLine(const QByteArray &line);
    void sendCanRequest(QByteArrayView requestId, QByteArrayView word1, QByteArrayView word2);

    // The BMC number box as eight hex digits.
    QByteArray bmcHex() const;

private:
    Controls &m_controls;
    LinkController &m_link;
    ToolState &m_state;
};

} // namespace bms
