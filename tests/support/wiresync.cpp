/*
 * Brackets a stretch of traffic between two numbered marker requests and cuts out the lines
 * between them; it needs the poll held, or poll lines land in the count. A further helper reads a
 * version label to learn that earlier answers were handled.
 */
#include "support/wiresync.h"

#include "support/simprocess.h"
#include "support/toolfixture.h"

#include <QTest>

namespace bms {

int WireSync::mark(ToolFixture &fixture, SimProcess &sim)
{
    const QByteArray word = QByteArray::number(++m_markers, 16).toUpper().rightJustified(8, '0');
    // Straight to the link session: the command debug boxes and their echo stay as the
    // test left them.
    LinkSession &session = fixture.tool().session();
    const QByteArray bmc = session.bmcHex();
    session.sendCanRequest("1FFFFFFF", word, "FFFFFFFF");
    if (!sim.waitForReceived("T," + bmc + ",6,1FFFFFFF," + word + ",FFFFFFFF,"))
        return -1;
    return int(sim.received().size());
}

QByteArrayList WireSync::linesSince(ToolFixture &fixture, SimProcess &sim, int count)
{
    const int synced = mark(fixture, sim);
    if (count < 0 || synced <= count)
        return {"(bms-sim did not answer the sync line)"};
    // With mark() at 10 and one request sent, the new marker makes 12: mid(10, 1) is that request.
    return sim.received().mid(count, synced - count - 1);
}

bool WireSync::allAnswersHandled(ToolFixture &fixture)
{
    const QString probe = QStringLiteral("BMC主机版本显示");
    fixture.controls().setCaption(probe, QStringLiteral("*"));
    fixture.click(QStringLiteral("读BMC主机版本按钮"));
    return QTest::qWaitFor([&] { return fixture.controls().caption(probe) != QStringLiteral("Wait"); }, 10000);
}

} // namespace bms
