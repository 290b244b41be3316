#include "core/params/parameterreplies.h"

#include <QTest>

using namespace bms;

// Parameter replies to label texts without a window: what each kind of catalogue
// row gives, the language-following texts, and what writes nothing.
using replies::LabelText;

class TestCoreParameterReplies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void repliesGiveTheirLabelTexts();
    void repliesWithNoApplyingAnswerGiveNothing();
};

void TestCoreParameterReplies::repliesGiveTheirLabelTexts()
{
    // A family read: selector 00, then the rated capacity as a single (100.0 Ah).
    QList<LabelText> texts = replies::labelTextsOf({"09A10131", "00FFFFFF", "42C80000"});
    QCOMPARE(texts.size(), 1);
    QCOMPARE(QString::fromUtf8(texts[0].label), QStringLiteral("额定容量Ah显示标签"));
    QCOMPARE(texts[0].text, QStringLiteral("100.000"));
    QCOMPARE(texts[0].after, replies::AfterStep::RatedEnergy);

    // A family save: the selector followed by "AA".
    texts = replies::labelTextsOf({"09A10133", "01AAFFFF", "FFFFFFFF"});
    QCOMPARE(texts.size(), 1);
    QCOMPARE(QString::fromUtf8(texts[0].label), QStringLiteral("额定总电压显示标签"));
    QCOMPARE(texts[0].text, QStringLiteral("Done"));

    // One reply, two rows: the setting-mode answer follows the language and raises
    // the alert when refused; the restart row has no answer for it.
    texts = replies::labelTextsOf({"09A1001F", "00BBFFFF", "FFFFFFFF"});
    QCOMPARE(texts.size(), 1);
    QVERIFY(texts[0].raisesError);
    QCOMPARE(texts[0].textIn(Language::English),
             QStringLiteral("Failed to enter the setting mode. Please check the BMC status,etc."));
    QCOMPARE(texts[0].textIn(Language::Chinese), QStringLiteral("未能进入设定模式，请检查BMC状态等。"));

    // A factory calibration answer belongs to its window.
    texts = replies::labelTextsOf({"09A13005", "AAFFFFFF", "FFFFFFFF"});
    QCOMPARE(texts.size(), 1);
    QCOMPARE(QString::fromUtf8(texts[0].window), QStringLiteral("出厂标定窗口"));
}

void TestCoreParameterReplies::repliesWithNoApplyingAnswerGiveNothing()
{
    QVERIFY(replies::labelTextsOf({"09A1FFFF", "00000000", "00000000"}).isEmpty());
    // A save the BMC did not acknowledge leaves "Wait".
    QVERIFY(replies::labelTextsOf({"09A10133", "0155FFFF", "FFFFFFFF"}).isEmpty());
    // A family read with a selector no member has.
    QVERIFY(replies::labelTextsOf({"09A10131", "7FFFFFFF", "42C80000"}).isEmpty());
}

QTEST_APPLESS_MAIN(TestCoreParameterReplies)
#include "tst_parameterreplies.moc"
