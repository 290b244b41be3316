#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace bms {

class LinkSession;

// Every line the windows send goes out here, to the link session, which sends it as
// its settings say and logs it.
class LineSender
{
public:
    explicit LineSender(LinkSession &session) : m_session(session) {}

    void sendLine(const QByteArray &line);
    void sendCanRequest(QByteArrayView requestId, QByteArrayView word1, QByteArrayView word2);

    // The session's BMC number as eight hex digits.
    QByteArray bmcHex() const;

private:
    LinkSession &m_session;
};

} // namespace bms
