// A keystroke a box refuses beeps and says at the box what the box takes, in the
// language chosen; the box keeps its text and its input kind.
#include "app/tool.h"
#include "support/toolfixture.h"
#include "ui/names/factorycalibration.h"
#include "ui/windows/secondarywindow.h"

#include <QLineEdit>
#include <QTest>
#include <QToolTip>

using namespace bms;

// Each row types into one box of a fresh fixture and checks two results: the text that stays and
// the hint that shows.
class TestKeystrokeHints : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusedKeystrokeIsHinted_data();
    void refusedKeystrokeIsHinted();
};

void TestKeystrokeHints::refusedKeystrokeIsHinted_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("hint");

    const auto row = [](const char *name, bool chinese, const char *box, const char *typed, const char *kept,
                        const char *hint) {
        QTest::newRow(name) << chinese << QString::fromUtf8(box) << QString::fromUtf8(typed) << QString::fromUtf8(kept)
                            << QString::fromUtf8(hint);
    };
    // Only the refused key is lost: the point is dropped and the digits around it stay, so "3.55"
    // leaves "355". The hint must outlast the two accepted digits typed after it.
    row("a point in a whole-number box", false, "充电终止电压设定编辑框", "3.55", "355", "Whole numbers only");
    row("the same in Chinese", true, "充电终止电压设定编辑框", "5.2", "52", "只能输入整数");
    row("an e in a decimal box", false, "重新尝试启动确认码编辑框", "1e5", "15",
        "Numbers only: digits and one decimal point");
    row("a letter in the port box", false, "服务器端口编辑框", "80a", "80", "Whole numbers from 0 to 65535 only");
    // Twelve letters are typed and the first eleven stay, so the limit refuses the last key
    // without touching earlier text.
    row("a twelfth password character", false, "远程密码编辑框", "abcdefghijkl", "abcdefghijk",
        "At most 11 characters");
    row("a sign in a factory digit box", true, "出厂标定窗口/编号1至3位编辑框", "+12", "12", "只能输入数字");
}

void TestKeystrokeHints::refusedKeystrokeIsHinted()
{
    QFETCH(bool, chinese);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, hint);

    ToolFixture f;
    // The language is chosen before typing, since the hint is expected in the language then in
    // force.
    f.click(chinese ? QStringLiteral("简体中文单选框") : QStringLiteral("英文单选框"));
    QString name = box;
    // A slash marks a box in the factory window, which must be open before its controls can be
    // found. Only the part after the slash is the control's name.
    if (box.contains(QLatin1Char('/'))) {
        f.open(names::factorycalibration::window);
        name = box.section(QLatin1Char('/'), 1);
    }
    auto *edit = qobject_cast<QLineEdit *>(f.controls().widget(name));
    QVERIFY(edit);
    edit->clear();
    edit->setFocus();
    // Tooltips are shared by the whole application; hiding one left by an earlier row keeps it
    // from passing as this row's hint.
    QToolTip::hideText();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
    QTRY_COMPARE(QToolTip::text(), hint);
}

QTEST_MAIN(TestKeystrokeHints)
#include "tst_keystrokehints.moc"
