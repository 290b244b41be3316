#pragma once

#include <QByteArray>
#include <QList>

#include <functional>

struct RouteRow;

class Tool;

// Takes every received line: logs it, writes the BMC number back, acts on the
// link-level line types and routes each CAN reply to the decoder that owns it.
class ReplyDispatcher
{
public:
    explicit ReplyDispatcher(Tool &tool) : m_tool(tool) {}

    void dispatchReplyLine(const QByteArray &line);

    // Called with every routing row that fires, before its decoder runs; lets a
    // benchmark or a test see where a line went.
    void setRouteObserver(std::function<void(const RouteRow &)> observer) { m_observer = std::move(observer); }

    // Field n (from 1) of a line as the protocol reads it: the line's own fields
    // first, the terminator staying on the last one, then "0" for any further field.
    static QByteArray field(const QList<QByteArray> &fields, int n);
    // Eight hex digits, either case.
    static bool isHexWord(const QByteArray &text);

private:
    void handleLineType(const QList<QByteArray> &fields);
    void handleCanReply(const QByteArray &replyId, const QByteArray &word1, const QByteArray &word2);
    bool cellFrameIsForSelectedBic(const QByteArray &replyId) const;
    void completeRunInfoSet();

    Tool &m_tool;
    std::function<void(const RouteRow &)> m_observer;
};
