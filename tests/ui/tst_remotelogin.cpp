#include "app/tool.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/layout/mainwindow.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace bms;

// The relay's password exchange against bms-sim: the login answer to "B", the
// password change, their messages, and the password words kept out of the log.
namespace {

const QString startStop = QStringLiteral("通信按钮");
const QString passwordBox = QStringLiteral("远程密码编辑框");
const QString newPasswordBox = QStringLiteral("新密码编辑框");
const QString repeatBox = QStringLiteral("重复输入密码编辑框");
const QString changeButton = QStringLiteral("修改密码按钮");
const QString changeStatus = QStringLiteral("修改密码状态标签");
const QString statusTimer = QStringLiteral("系统状态刷新定时器");

// Three groups of eight stars, the same shape as the three words of eight hex digits that carry a
// password on the wire.
const QString maskedWords = QStringLiteral("********,********,********,");

// The question an empty new password asks, when it is open.
QMessageBox *emptyPasswordQuestion(ToolFixture &f)
{
    auto *box = f.mainWindow().findChild<QMessageBox *>(QStringLiteral("空密码确认框"));
    return box && box->isVisible() ? box : nullptr;
}

QStringList relayWith(const QStringList &options)
{
    return QStringList{QStringLiteral("--mode"), QStringLiteral("relay")} + options;
}

// The fixture with English messages and the debug log running.
void prepare(ToolFixture &f)
{
    // The expected texts are the English ones, so the language has to be chosen before any message
    // is produced.
    f.click(QStringLiteral("英文单选框"));
    f.openDebugWindow();
}

// A direct link to bms-sim with English messages, the polls and the status tick held,
// so that only what the test sends goes out.
bool openQuietDirectLink(ToolFixture &f, const SimProcess &sim)
{
    prepare(f);
    if (!f.startDirectLink(sim.port()))
        return false;
    // Polling is held once the link is open; what the tool sent while connecting may already be in
    // the simulator's list, so tests look for particular lines and not for an empty list.
    f.holdPolling();
    f.controls().setTimerPeriod(statusTimer, 0);
    return true;
}

void startRelayLink(ToolFixture &f, const SimProcess &sim, const QString &password)
{
    // Mode 0 is the remote one, the same index that everythingSentHasArrived() tests for.
    f.useNetwork(sim.port(), 0);
    // The password has to be in its box before Start, because the tool answers the relay's login
    // request by itself, with no further step in the test.
    f.controls().setText(passwordBox, password);
    f.click(startStop);
}

void typeNewPassword(ToolFixture &f, const QString &password, const QString &repeated)
{
    f.controls().setText(newPasswordBox, password);
    f.controls().setText(repeatBox, repeated);
}

// Lines reach the far side in order: once a marker line sent now has arrived, every
// line sent before it has too.
bool everythingSentHasArrived(ToolFixture &f, SimProcess &sim)
{
    const QByteArray marker = "T,05F5E100,6,09A00012,FFFFFFFF,FFFFFFFF,";
    const bool remote = f.controls().selectedIndex(QStringLiteral("网络模式选择框")) == 0;
    f.tool().session().sendCanRequest("09A00012", "FFFFFFFF", "FFFFFFFF");
    return sim.waitForReceived(remote ? LinkController::withRemoteMarker(marker) : marker);
}

bool containsLineOfType(const QByteArrayList &lines, const QByteArray &type)
{
    for (const QByteArray &line : lines) {
        // The type is the third comma-separated field: "T,05F5E100,SC,..." gives "SC". The whole
        // field is compared, so "E" does not match "SE", and value() gives an empty field for a
        // line that is too short.
        if (line.split(',').value(2) == type)
            return true;
    }
    return false;
}

// The messages appear in the RX log in this order.
bool logShowsInOrder(const QString &log, const QStringList &messages)
{
    qsizetype from = 0;
    for (const QString &message : messages) {
        from = log.indexOf(message, from);
        // indexOf() gives -1 for a message that is absent or appears only before the previous one.
        // An empty list of messages passes.
        if (from < 0)
            return false;
        // The search goes on behind the text just found, so a message listed twice must also be
        // logged twice.
        from += message.size();
    }
    return true;
}

} // namespace

class TestRemoteLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loginAgainstTheRelay_data();
    void loginAgainstTheRelay();
    void unsendableLoginPasswordIsNotAnswered_data();
    void unsendableLoginPasswordIsNotAnswered();
    void typingStopsAtElevenCharacters();
    void passwordChangeDoneThenNextLoginWithTheNewPassword();
    void passwordChangeRefusedKeepsTheLink();
    void newPasswordIsCheckedBeforeSending_data();
    void newPasswordIsCheckedBeforeSending();
    void changeWithTheLinkClosed();
    void emptyNewPasswordIsSentOnlyAfterYes();
    void resultLinesLeaveAClosedLinkClosed_data();
    void resultLinesLeaveAClosedLinkClosed();
};

void TestRemoteLogin::loginAgainstTheRelay_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QString>("password");
    // A password travels as twelve bytes: its length, its GBK bytes, then the character 0 (30) as
    // filler, cut into three words of four bytes. "abc" becomes 03 61 62 63 and eight times 30.
    QTest::addColumn<QByteArray>("wireWords");
    QTest::addColumn<bool>("accepted");

    // clang-format off
    QTest::newRow("accepted") << QStringList{"--password", "abc"} << "abc"
                              << QByteArray("03616263,30303030,30303030") << true;
    // The longest password that fits: five characters of two bytes and one of a single byte make
    // 11, or 0B, and leave no room for filler. Characters are split across words, as B6 ends the
    // first word and FE begins the second.
    QTest::newRow("accepted, eleven GBK bytes")
        << QStringList{"--password", "一二三四五a"} << "一二三四五a"
        << QByteArray("0BD2BBB6,FEC8FDCB,C4CEE561") << true;
    // An empty password is still answered: length 00 and eleven filler bytes.
    QTest::newRow("accepted, empty") << QStringList{"--password", ""} << ""
                                     << QByteArray("00303030,30303030,30303030") << true;
    QTest::newRow("wrong password") << QStringList{"--password", "abc"} << "abd"
                                    << QByteArray("03616264,30303030,30303030") << false;
    // The password is right here and the relay refuses all the same, so the tool has to act on the
    // relay's answer.
    QTest::newRow("relay refuses every login")
        << QStringList{"--password", "abc", "--fault-wrong-password"} << "abc"
        << QByteArray("03616263,30303030,30303030") << false;
    // clang-format on
}

void TestRemoteLogin::loginAgainstTheRelay()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QString, password);
    QFETCH(QByteArray, wireWords);
    QFETCH(bool, accepted);

    SimProcess sim;
    QVERIFY(sim.start(relayWith(simOptions)));
    ToolFixture f;
    prepare(f);
    startRelayLink(f, sim, password);

    QVERIFY(sim.waitForReceived("T,05F5E100,SC," + wireWords + ","));
    if (accepted) {
        QTRY_VERIFY_WITH_TIMEOUT(f.tool().session().relaySession().loginConfirmed, 10000);
        QVERIFY(f.tool().link().isLinkOpen());
        QVERIFY(!f.rxLog().contains(QStringLiteral("Password error!")));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!f.tool().link().isLinkOpen(), 10000);
        QVERIFY(f.rxLog().contains(QStringLiteral("Password error!")));
        QVERIFY(!f.tool().session().relaySession().loginConfirmed);
    }
    QVERIFY(f.txLog().contains(QStringLiteral("T,05F5E100,SC,") + maskedWords));
    QVERIFY(!f.txLog().contains(QString::fromLatin1(wireWords.left(8))));
}

void TestRemoteLogin::unsendableLoginPasswordIsNotAnswered_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("twelve GBK bytes") << "一二三四五六" << "The password is too long";
    // Typing stops at eleven characters, but a stored password may be longer.
    QTest::newRow("twelve characters") << "abcdefghijkl" << "The password is too long";
    QTest::newRow("character outside GBK") << "ab\U0001F600"
                                           << "The password contains characters that cannot be sent";
    // clang-format on
}

void TestRemoteLogin::unsendableLoginPasswordIsNotAnswered()
{
    QFETCH(QString, password);
    QFETCH(QString, message);

    SimProcess sim;
    QVERIFY(sim.start(relayWith({})));
    ToolFixture f;
    prepare(f);
    f.controls().setTimerPeriod(statusTimer, 0);
    startRelayLink(f, sim, password);

    QTRY_VERIFY_WITH_TIMEOUT(f.rxLog().contains(message), 10000);
    QVERIFY(f.tool().alert().isPending());
    QVERIFY(everythingSentHasArrived(f, sim));
    QVERIFY(!containsLineOfType(sim.received(), "SC"));
    // Nothing was answered, so nothing closed the link.
    QVERIFY(f.tool().link().isLinkOpen());
    QVERIFY(!f.tool().session().relaySession().loginConfirmed);
}

void TestRemoteLogin::typingStopsAtElevenCharacters()
{
    ToolFixture f;
    // type() goes through the input limit of the box, while setText() gets round it, as the row
    // with twelve characters above relies on. Of the 14 characters typed, a to k stay.
    f.type(passwordBox, QStringLiteral("abcdefghijklmn"));
    QCOMPARE(f.controls().text(passwordBox), QStringLiteral("abcdefghijk"));
}

void TestRemoteLogin::passwordChangeDoneThenNextLoginWithTheNewPassword()
{
    SimProcess sim;
    QVERIFY(sim.start(relayWith({}))); // relay password "0"
    ToolFixture f;
    prepare(f);
    startRelayLink(f, sim, QStringLiteral("0"));
    QTRY_VERIFY_WITH_TIMEOUT(f.tool().session().relaySession().loginConfirmed, 10000);

    typeNewPassword(f, QStringLiteral("新pw1"), QStringLiteral("新pw1"));
    f.click(changeButton);
    QCOMPARE(f.controls().caption(changeStatus), QStringLiteral("Wait"));
    QVERIFY(sim.waitForReceived("T,05F5E100,SE,05D0C270,77313030,30303030,"));
    QTRY_VERIFY_WITH_TIMEOUT(!f.tool().link().isLinkOpen(), 10000);
    QCOMPARE(f.controls().caption(changeStatus), QStringLiteral("Done"));
    QCOMPARE(f.controls().text(newPasswordBox), QString());
    QCOMPARE(f.controls().text(repeatBox), QString());
    QVERIFY(f.txLog().contains(QStringLiteral("T,05F5E100,SE,") + maskedWords));
    QVERIFY(!f.txLog().contains(QStringLiteral("05D0C270")));
    // The login box is not changed by the change.
    QCOMPARE(f.controls().text(passwordBox), QStringLiteral("0"));

    // The relay keeps the new password: the old one is refused, the new one accepted.
    f.click(startStop);
    QTRY_VERIFY_WITH_TIMEOUT(!f.tool().link().isLinkOpen(), 10000);
    QVERIFY(f.rxLog().contains(QStringLiteral("Password error!")));

    f.controls().setText(passwordBox, QStringLiteral("新pw1"));
    f.click(startStop);
    QTRY_VERIFY_WITH_TIMEOUT(f.tool().session().relaySession().loginConfirmed, 10000);
    QVERIFY(f.tool().link().isLinkOpen());
}

void TestRemoteLogin::passwordChangeRefusedKeepsTheLink()
{
    // A login password that cannot be sent leaves the link open without a login;
    // the relay refuses a change before a login.
    SimProcess sim;
    QVERIFY(sim.start(relayWith({})));
    ToolFixture f;
    prepare(f);
    startRelayLink(f, sim, QStringLiteral("一二三四五六"));
    // Waits until the login has been given up, so that the change below surely goes out on a link
    // without one.
    QTRY_VERIFY_WITH_TIMEOUT(f.rxLog().contains(QStringLiteral("The password is too long")), 10000);

    typeNewPassword(f, QStringLiteral("xyz"), QStringLiteral("xyz"));
    f.click(changeButton);
    // The tool does not hold the change back for want of a login: the line goes out (03, then 78
    // 79 7A for xyz) and the refusal comes from the relay.
    QVERIFY(sim.waitForReceived("T,05F5E100,SE,0378797A,30303030,30303030,"));
    QTRY_COMPARE_WITH_TIMEOUT(f.controls().caption(changeStatus), QStringLiteral("Error"), 10000);
    QVERIFY(f.rxLog().contains(QStringLiteral("Failed to change the password!")));
    // Unlike a completed change, a refused one must not close the link.
    QVERIFY(f.tool().link().isLinkOpen());
    QVERIFY(!f.txLog().contains(QStringLiteral("0378797A")));
}

void TestRemoteLogin::newPasswordIsCheckedBeforeSending_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeated");
    // Messages are listed in the order they must appear in the log: first the reason, where there
    // is one, then the general request to type again. Boxes that differ give the general one
    // alone.
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("wireWords"); // empty: nothing may be sent

    const QString again = QStringLiteral("Please input correctly!");
    const QString tooLong = QStringLiteral("The password is too long");
    const QString notGbk = QStringLiteral("The password contains characters that cannot be sent");

    // clang-format off
    QTest::newRow("eleven GBK bytes are sent") << "一二三四五a" << "一二三四五a" << QStringList()
                                               << QByteArray("0BD2BBB6,FEC8FDCB,C4CEE561");
    // Two empty boxes are equal and thus valid input. The tool asks before sending, and the test
    // below answers Yes.
    QTest::newRow("equal empty boxes send an empty password")
        << "" << "" << QStringList() << QByteArray("00303030,30303030,30303030");
    QTest::newRow("boxes differ") << "abc" << "abd" << QStringList{again} << QByteArray();
    QTest::newRow("twelve bytes") << "abcdefghijkl" << "abcdefghijkl" << QStringList{tooLong, again}
                                  << QByteArray();
    QTest::newRow("twelve GBK bytes") << "一二三四五六" << "一二三四五六" << QStringList{tooLong, again}
                                      << QByteArray();
    QTest::newRow("character outside GBK") << "ab\U0001F600" << "ab\U0001F600" << QStringList{notGbk, again}
                                           << QByteArray();
    // clang-format on
}

void TestRemoteLogin::newPasswordIsCheckedBeforeSending()
{
    QFETCH(QString, password);
    QFETCH(QString, repeated);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, wireWords);

    SimProcess sim;
    // On a direct link the change has type E, without the S that it has through the relay.
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    ToolFixture f;
    QVERIFY(openQuietDirectLink(f, sim));

    typeNewPassword(f, password, repeated);
    f.click(changeButton);
    // Opens just for the row with two empty boxes; for the others the function gives null and
    // nothing is pressed.
    if (QMessageBox *question = emptyPasswordQuestion(f))
        question->button(QMessageBox::Yes)->click();
    // Rows with wire words end inside this block; those without go on to the checks for a refusal.
    if (!wireWords.isEmpty()) {
        QVERIFY(sim.waitForReceived("T,05F5E100,E," + wireWords + ","));
        QCOMPARE(f.controls().caption(changeStatus), QStringLiteral("Wait"));
        QVERIFY(!f.tool().alert().isPending());
        QVERIFY(f.txLog().contains(QStringLiteral("T,05F5E100,E,") + maskedWords));
        return;
    }
    QVERIFY2(logShowsInOrder(f.rxLog(), messages), qPrintable(f.rxLog()));
    QVERIFY(f.tool().alert().isPending());
    // The status keeps its placeholder, because "Wait" belongs to a change that has been sent.
    QCOMPARE(f.controls().caption(changeStatus), QStringLiteral("*"));
    // Proves the silence: the marker arrives after anything the click could have sent, so the
    // search below sees the complete list.
    QVERIFY(everythingSentHasArrived(f, sim));
    QVERIFY(!containsLineOfType(sim.received(), "E"));
}

// An empty new password removes the relay's protection: it is asked about first, in
// the chosen language, No being the default; No sends nothing.
void TestRemoteLogin::emptyNewPasswordIsSentOnlyAfterYes()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    ToolFixture f;
    QVERIFY(openQuietDirectLink(f, sim));

    typeNewPassword(f, QString(), QString());
    f.click(changeButton);
    // The click returns with the question still open, which lets the test look at it and press its
    // buttons.
    QMessageBox *question = emptyPasswordQuestion(f);
    QVERIFY(question);
    QVERIFY(question->text().startsWith(QStringLiteral("The new password is empty")));
    // defaultButton() gives a QPushButton and button() a QAbstractButton; the cast is needed
    // because QCOMPARE wants both sides of one type.
    QCOMPARE(static_cast<QAbstractButton *>(question->defaultButton()), question->button(QMessageBox::No));
    question->button(QMessageBox::No)->click();
    QVERIFY(!emptyPasswordQuestion(f));
    QVERIFY(everythingSentHasArrived(f, sim));
    QVERIFY(!containsLineOfType(sim.received(), "E"));
    // Saying No is a choice and not an error, so there is neither a status change nor an alert.
    QCOMPARE(f.controls().caption(changeStatus), QStringLiteral("*"));
    QVERIFY(!f.tool().alert().isPending());

    // The same click asks again: the earlier No is not remembered, and the empty boxes are still
    // as they were.
    f.click(changeButton);
    question = emptyPasswordQuestion(f);
    QVERIFY(question);
    question->button(QMessageBox::Yes)->click();
    QVERIFY(sim.waitForReceived("T,05F5E100,E,00303030,30303030,30303030,"));
    QCOMPARE(f.controls().caption(changeStatus), QStringLiteral("Wait"));
}

void TestRemoteLogin::changeWithTheLinkClosed()
{
    ToolFixture f;
    prepare(f);
    f.controls().setTimerPeriod(statusTimer, 0);
    // The passwords are equal and short enough, so the closed link is the one thing left that can
    // stop the change.
    typeNewPassword(f, QStringLiteral("abc"), QStringLiteral("abc"));
    f.click(changeButton);
    QVERIFY(f.rxLog().contains(QStringLiteral("BMS not connected!\r\n")));
    QVERIFY(f.tool().alert().isPending());
    // Lines to the BMS begin with "T,", so the log must not hold even an attempt to send.
    QVERIFY2(!f.txLog().contains(QStringLiteral("T,")), qPrintable(f.txLog()));
    QCOMPARE(f.controls().caption(changeStatus), QStringLiteral("*"));
}

void TestRemoteLogin::resultLinesLeaveAClosedLinkClosed_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("status");
    // A refused login (D with 0) has nothing to do with the change status, which stays "*"; a
    // completed change (F with 1) still sets it to "Done" although the link is closed.
    QTest::newRow("login refused") << QByteArray("T,05F5E100,D,0,\r") << "*";
    QTest::newRow("change done") << QByteArray("T,05F5E100,F,1,\r") << "Done";
}

void TestRemoteLogin::resultLinesLeaveAClosedLinkClosed()
{
    // A result line that comes after the link has closed (later in the same block)
    // must not run Start/Stop again: here it would open a link to a far side that is
    // ready to accept it.
    QFETCH(QByteArray, line);
    QFETCH(QString, status);

    ToolFixture f;
    prepare(f);
    QVERIFY(f.openPeerLink());
    // The refused login ends the link; `line` follows it in the same block.
    QVERIFY(f.feed({"T,05F5E100,D,0,\r", line}));
    QVERIFY(!f.tool().link().isLinkOpen());
    QCOMPARE(f.controls().caption(changeStatus), status);
}

QTEST_MAIN(TestRemoteLogin)
#include "tst_remotelogin.moc"
