#include "app/tool.h"
#include "core/params/replycatalogue.h"
#include "support/toolfixture.h"
#include "ui/controls/language.h"
#include "ui/names/biccalibration.h"
#include "ui/names/factorycalibration.h"

#include <QLabel>
#include <QMap>
#include <QTest>

using namespace bms;

namespace {

using Shown = QMap<QString, QString>;

const QString ratedEnergyLabel = QStringLiteral("额定kWh显示标签");
const QString cellReading = QStringLiteral("读取单体信息选择框");
const QString settingModeLabel = QStringLiteral("BMC响应设定模式命令的标签");
const QString bicWindowLabel = QStringLiteral("BIC基准电压显示标签");

// Joins an ID and two words of hex digits into one line: "09A10023" and "00000E10" give
// "T,05F5E100,7,09A10023,00000E10,FFFFFFFF,\r". A reply whose second word plays no part leaves w2
// at its all-F default.
QByteArray replyLine(const QByteArray &id, const QByteArray &w1, const QByteArray &w2 = "FFFFFFFF")
{
    return "T,05F5E100,7," + id + ',' + w1 + ',' + w2 + ",\r";
}

QString name(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Every label the catalogue writes, and the rated energy that follows two of them.
QStringList catalogueLabels()
{
    QStringList labels{ratedEnergyLabel};
    for (const replies::ReplyRow &row : replies::replyRows())
        labels << name(row.label);
    for (const replies::ReplyFamily &family : replies::replyFamilies()) {
        for (const replies::FamilyMember &member : family.members)
            labels << name(member.label);
    }
    // Different replies write the same label, as 09A10101 and 09A10103 do. With repeats left in,
    // catalogueLabelsExist could not match its list of missing labels against a list without
    // repeats.
    labels.removeDuplicates();
    return labels;
}

// As after every request went out: each label shows "Wait".
void waitEverywhere(Controls &c)
{
    for (const QString &label : catalogueLabels())
        c.setCaption(label, QStringLiteral("Wait"));
}

// The labels that no longer show "Wait", with what they show.
Shown changedLabels(Controls &c)
{
    Shown changed;
    for (const QString &label : catalogueLabels()) {
        // Labels of closed windows do not exist and are skipped. An emptied label counts as
        // changed, but a reply that wrote "Wait" itself would go unseen.
        if (c.exists(label) && c.caption(label) != QLatin1String("Wait"))
            changed.insert(label, c.caption(label));
    }
    return changed;
}

Shown shows(const char *label, const char *text)
{
    return {{name(label), name(text)}};
}

// For a reply that writes two labels. The map sorts by label name, so the order of the pairs does
// not matter to the comparison.
Shown shows(const char *label1, const char *text1, const char *label2, const char *text2)
{
    return {{name(label1), name(text1)}, {name(label2), name(text2)}};
}

// A stand-in for a label of a calibration window's content.
// The window's answer label as a request leaves it; a window without one gets one.
void addLabel(Controls &c, QWidget *window, const QString &labelName)
{
    if (!c.exists(labelName)) {
        // The window is the label's parent, so deleting the window deletes the label too;
        // calibrationWindowAnswersOnlyWhileOpen relies on this at its end.
        auto *label = new QLabel(window);
        label->setObjectName(labelName);
        c.addWindow(window);
    }
    c.setCaption(labelName, QStringLiteral("Wait"));
}

// Must run before the first newRow of a table. The names and types here have to match the QFETCH
// lines in verifyReplyRow.
void addReplyColumns()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<bool>("raisesError");
}

// With every label waiting, the line changes exactly the labels of `shown`, and
// raises the error prompt only where the row says so.
void verifyReplyRow()
{
    QFETCH(QByteArray, line);
    QFETCH(Shown, shown);
    QFETCH(bool, raisesError);
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    waitEverywhere(f.controls());
    QVERIFY(f.feed(line));
    QCOMPARE(changedLabels(f.controls()), shown);
    QCOMPARE(f.tool().alert().isPending(), raisesError);
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the table
// of its namesake, so the two names must change together.
class TestParameterReplies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void catalogueLabelsExist();
    void replyShowsInItsLabels_data();
    void replyShowsInItsLabels();
    void refusedUnknownAndOutOfRangeReplies_data();
    void refusedUnknownAndOutOfRangeReplies();
    void settingModeAnswerFollowsTheLanguage_data();
    void settingModeAnswerFollowsTheLanguage();
    void ratedEnergyFollowsCapacityAndVoltage();
    void installedBicCountUnlocksCellReading();
    void calibrationWindowAnswersOnlyWhileOpen();
};

// Finds the catalogue labels absent from a tool with no calibration window open, and expects
// exactly those whose row names a window. A misspelt label in a row without a window, or in a
// family, ends up in the missing list and fails the test.
void TestParameterReplies::catalogueLabelsExist()
{
    ToolFixture f;
    QStringList missing;
    for (const QString &label : catalogueLabels()) {
        if (!f.controls().exists(label))
            missing << label;
    }
    // The calibration windows' labels exist only while those windows are open.
    QStringList inSecondaryWindows;
    for (const replies::ReplyRow &row : replies::replyRows()) {
        if (row.window)
            inSecondaryWindows << name(row.label);
    }
    inSecondaryWindows.removeDuplicates();
    // The comparison is sensitive to order. It works because catalogueLabels also walks the reply
    // rows in their own order, before the families.
    QCOMPARE(missing, inSecondaryWindows);
}

void TestParameterReplies::replyShowsInItsLabels_data()
{
    addReplyColumns();

    // Values of single replies.
    QTest::newRow("hex value, seconds")
        << replyLine("09A10023", "00000E10") << shows("本次运行时间显示", "3600") << false;
    // 4294967295 is 2^32 - 1, so the word must be read as unsigned; a signed 32-bit reading would
    // show -1.
    QTest::newRow("hex value, all 32 bits")
        << replyLine("09A10025", "FFFFFFFF") << shows("BMS累计运行时间显示", "4294967295") << false;
    // Only the first four digits count: 0E74 is 3700, and the FFFF after them must not enter the
    // value.
    QTest::newRow("hex value, w1 1-4")
        << replyLine("09A10175", "0E74FFFF") << shows("最高极限电压显示标签", "3700") << false;
    // The word holds the bits of an IEEE 754 single: 42C80000 is 100.0. The number of decimals
    // belongs to the label, as the next row shows with two.
    QTest::newRow("single value, 3 decimals")
        << replyLine("09A10021", "42C80000") << shows("剩余电量显示标签", "100.000") << false;
    QTest::newRow("single value, 2 decimals")
        << replyLine("09A1FA27", "41480000") << shows("充电机12V供电电压显示标签", "12.50") << false;
    // The first word is a whole number and the second a single counting thousandths: 10 + 500.0 /
    // 1000 gives 10.500.
    QTest::newRow("energy value")
        << replyLine("09A1002F", "0000000A", "43FA0000") << shows("总累计充电电量显示", "10.500") << false;
    // The two digits are copied, not converted, so the leading zero stays.
    QTest::newRow("raw digits") << replyLine("09A1012D", "03FFFFFF") << shows("电池类型显示标签", "03") << false;
    QTest::newRow("raw digits FF") << replyLine("09A1012D", "FFFFFFFF") << shows("电池类型显示标签", "FF") << false;
    QTest::newRow("BIC prefix, any BIC digits")
        << replyLine("09A12507", "10FFFFFF") << shows("BIC安装单体数量显示标签", "16") << false;
    QTest::newRow("installed BIC count in both labels")
        << replyLine("09A10101", "04FFFFFF")
        << shows("参数标定界面安装BIC数量显示标签", "4", "监视界面的安装BIC数量显示标签", "4") << false;

    // Family values.
    QTest::newRow("cell voltage family")
        << replyLine("09A10181", "000E10FF") << shows("充电终止电压显示标签", "3600") << false;
    QTest::newRow("cell voltage family, last selector")
        << replyLine("09A10181", "070D48FF") << shows("开始均衡电压显示标签", "3400") << false;
    // The value is one signed byte: F6 is 246, and 246 - 256 gives -10.
    QTest::newRow("temperature family, negative")
        << replyLine("09A10191", "0AF6FFFF") << shows("温度恢复回差显示标签", "-10") << false;
    QTest::newRow("temperature family, positive")
        << replyLine("09A10191", "0A1EFFFF") << shows("温度恢复回差显示标签", "30") << false;
    // This family selects with the first pair of word 1 but takes its value from word 2, with
    // decimals that depend on the selector: three for 00, one for 05.
    QTest::newRow("pack family, capacity")
        << replyLine("09A10131", "00FFFFFF", "42C80000") << shows("额定容量Ah显示标签", "100.000") << false;
    QTest::newRow("pack family, 1 decimal")
        << replyLine("09A10131", "05FFFFFF", "424CCCCD") << shows("最低放电总电压显示标签", "51.2") << false;
    QTest::newRow("signal family, NO/YES")
        << replyLine("09A10161", "0501FFFF") << shows("是否打开蜂鸣器显示标签", "YES") << false;
    // Selector 01 has its own pair of texts, so value 00 does not show "NO" here.
    QTest::newRow("signal family, wake-up mode")
        << replyLine("09A10161", "0100FFFF") << shows("放电唤醒信号显示标签", "Turn ON/OFF") << false;
    QTest::newRow("GB/T current source")
        << replyLine("09A1FA11", "0001FFFF") << shows("测量电流值来源显示标签", "独立的电流检测") << false;
    // An unlisted source still writes a text, unlike an unlisted signal option, which leaves its
    // label alone.
    QTest::newRow("GB/T current source not listed")
        << replyLine("09A1FA11", "0005FFFF") << shows("测量电流值来源显示标签", "未设置") << false;
    QTest::newRow("GB/T signed value")
        << replyLine("09A1FA11", "0102FFFF") << shows("报告给充电机最高的SOC显示标签", "2") << false;
    QTest::newRow("charger value present")
        << replyLine("09A1FA21", "0201FFFF", "42C80000") << shows("充电机最大输出电流显示标签", "100.0") << false;
    // The second pair tells whether a value is present. With 00 the label shows "Not read", even
    // though word 2 holds a valid 100.0.
    QTest::newRow("charger value absent") << replyLine("09A1FA21", "0400FFFF", "42C80000")
                                          << shows("充电机报告当前输出电压显示标签", "Not read") << false;

    // Marks.
    QTest::newRow("done mark") << replyLine("09A10029", "AAFFFFFF") << shows("运行时间小计1显示", "Done") << false;
    QTest::newRow("done-or-error, accepted")
        << replyLine("09A10103", "AAFFFFFF") << shows("参数标定界面安装BIC数量显示标签", "Done") << false;
    QTest::newRow("family mark") << replyLine("09A10193", "0AAAFFFF") << shows("温度恢复回差显示标签", "Done") << false;
    QTest::newRow("family mark, last pack selector")
        << replyLine("09A10133", "07AAFFFF") << shows("最小放电电流显示标签", "Done") << false;
    QTest::newRow("BIC done mark")
        << replyLine("09A12B03", "AAFFFFFF") << shows("BIC温度传感器数量显示标签", "Done") << false;

    // Enumerated texts and messages.
    QTest::newRow("charging fault reset")
        << replyLine("09A1FA0F", "00AAFFFF") << shows("复位充电故障状态显示标签", "Module is received") << false;
    QTest::newRow("restart acknowledged")
        << replyLine("09A1001F", "01AAFFFF") << shows("重新尝试启动回应显示标签", "BMS is received") << false;
    QTest::newRow("charger continues")
        << replyLine("09A1FA23", "0101FFFF") << shows("充电机报告当前暂停状态显示标签", "Continue") << false;
    QTest::newRow("charger paused")
        << replyLine("09A1FA23", "0100FFFF") << shows("充电机报告当前暂停状态显示标签", "Pause") << false;
    // The second pair is read as the state when the first is 01, as in the two rows above; with 02
    // the label shows "Not read".
    QTest::newRow("charger pause state not read")
        << replyLine("09A1FA23", "02FFFFFF") << shows("充电机报告当前暂停状态显示标签", "Not read") << false;
    // The first pair is the number of sensors, followed by one signed byte for each: 02, then 1E
    // is 30 and 23 is 35.
    QTest::newRow("two socket sensors")
        << replyLine("09A1FA31", "021E23FF") << shows("直流充电插座温度值显示标签", "1: 30,  2: 35") << false;
    QTest::newRow("one socket sensor")
        << replyLine("09A1FA31", "01F6FFFF") << shows("直流充电插座温度值显示标签", "1: -10,  2: No Sensor") << false;
    QTest::newRow("no socket sensor")
        << replyLine("09A1FA31", "00FFFFFF") << shows("直流充电插座温度值显示标签", "No Sensor") << false;
    // The first pair affects only the first label. The calibration page's label shows the current
    // from word 2 either way, 41200000 being 10.0, with four decimals.
    QTest::newRow("DC port current not used") << replyLine("09A1FA33", "00FFFFFF", "41200000")
                                              << shows("直流充电口电流检测值显示标签", "Not used",
                                                       "独立的直流充电口电流检测标定界面_实时电流值显示标签", "10.0000")
                                              << false;
    QTest::newRow("DC port current in use") << replyLine("09A1FA33", "01FFFFFF", "41200000")
                                            << shows("直流充电口电流检测值显示标签", "10.000",
                                                     "独立的直流充电口电流检测标定界面_实时电流值显示标签", "10.0000")
                                            << false;
}

void TestParameterReplies::replyShowsInItsLabels()
{
    verifyReplyRow();
}

void TestParameterReplies::refusedUnknownAndOutOfRangeReplies_data()
{
    addReplyColumns();
    // An empty map means that all existing catalogue labels must still show "Wait".
    const Shown nothing;

    QTest::newRow("clear refused") << replyLine("09A10029", "55FFFFFF") << nothing << false;
    // Whether a refusal is visible depends on the reply: this one writes "Error" and raises the
    // prompt, while the refused clear above leaves "Wait" and raises nothing.
    QTest::newRow("BIC count save refused")
        << replyLine("09A10103", "55FFFFFF") << shows("参数标定界面安装BIC数量显示标签", "Error") << true;
    // The mark here is 00 rather than 55, and it still counts as a refusal.
    QTest::newRow("thermistor type save refused")
        << replyLine("09A10107", "00FFFFFF") << shows("热敏电阻类型显示标签", "Error") << true;
    QTest::newRow("family save refused") << replyLine("09A10193", "0A55FFFF") << nothing << false;
    QTest::newRow("family save of an unknown selector") << replyLine("09A10193", "0CAAFFFF") << nothing << false;
    QTest::newRow("restart refused") << replyLine("09A1001F", "0155FFFF") << nothing << false;
    QTest::newRow("charging fault reset refused") << replyLine("09A1FA0F", "0055FFFF") << nothing << false;

    // One past 07, the last selector accepted in replyShowsInItsLabels_data.
    QTest::newRow("cell voltage selector 08") << replyLine("09A10181", "080E10FF") << nothing << false;
    QTest::newRow("temperature selector 0C") << replyLine("09A10191", "0C1EFFFF") << nothing << false;
    QTest::newRow("pack selector 08") << replyLine("09A10131", "08FFFFFF", "42C80000") << nothing << false;
    QTest::newRow("charger selector 06") << replyLine("09A1FA21", "0601FFFF", "42C80000") << nothing << false;
    QTest::newRow("setting-mode answer of an unknown selector")
        << replyLine("09A1001F", "02AAFFFF") << nothing << false;

    QTest::newRow("signal option value 02") << replyLine("09A10161", "0002FFFF") << nothing << false;
    QTest::newRow("battery type 0A") << replyLine("09A1012D", "0AFFFFFF") << nothing << false;
    QTest::newRow("three socket sensors") << replyLine("09A1FA31", "031E23FF") << nothing << false;
    // The unknown use code leaves the first label alone, but the current itself is still shown on
    // the calibration page.
    QTest::newRow("DC port current use 03")
        << replyLine("09A1FA33", "03FFFFFF", "41200000")
        << shows("独立的直流充电口电流检测标定界面_实时电流值显示标签", "10.0000") << false;
    // 7FC00000 is a NaN. The label shows "*" and no prompt is raised.
    QTest::newRow("single value not a number")
        << replyLine("09A10119", "7FC00000") << shows("总电压量程显示标签", "*") << false;
    // The whole part, 1, is valid, but infinite thousandths (7F800000) turn the entire text into
    // "*".
    QTest::newRow("energy thousandths infinite")
        << replyLine("09A10039", "00000001", "7F800000") << shows("总累计放电电量显示", "*") << false;

    QTest::newRow("BIC calibration reply, window closed") << replyLine("09A12D01", "0E10FFFF") << nothing << false;
    QTest::newRow("factory reply, window closed") << replyLine("09A13001", "AAFFFFFF") << nothing << false;
}

void TestParameterReplies::refusedUnknownAndOutOfRangeReplies()
{
    verifyReplyRow();
}

void TestParameterReplies::settingModeAnswerFollowsTheLanguage_data()
{
    QTest::addColumn<bool>("chinese");
    // Qt Test stores a bare string literal as a QString, so the words below are wrapped in
    // QByteArray to match this column.
    QTest::addColumn<QByteArray>("word1");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("raisesError");
    QTest::newRow("entered, English")
        << false << QByteArray("00AAFFFF") << "The setting mode has been entered" << false;
    QTest::newRow("entered, Chinese") << true << QByteArray("00AAFFFF") << "已经进入设定模式" << false;
    // Under ID 09A1001F a refusal raises the prompt for selector 00; for 01, the restart, it
    // changes nothing.
    QTest::newRow("refused, English") << false << QByteArray("0055FFFF")
                                      << "Failed to enter the setting mode. Please check the BMC status,etc." << true;
    QTest::newRow("refused, Chinese")
        << true << QByteArray("0055FFFF") << "未能进入设定模式，请检查BMC状态等。" << true;
}

void TestParameterReplies::settingModeAnswerFollowsTheLanguage()
{
    QFETCH(bool, chinese);
    QFETCH(QByteArray, word1);
    QFETCH(QString, text);
    QFETCH(bool, raisesError);
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    f.click(chinese ? QStringLiteral("简体中文单选框") : QStringLiteral("英文单选框"));
    QCOMPARE(selectedLanguage(f.controls()) == Language::Chinese, chinese);
    f.tool().alert().clear();

    QVERIFY(f.feed(replyLine("09A1001F", word1)));
    QCOMPARE(f.controls().caption(settingModeLabel), text);
    QCOMPARE(f.tool().alert().isPending(), raisesError);
}

void TestParameterReplies::ratedEnergyFollowsCapacityAndVoltage()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    Controls &c = f.controls();
    waitEverywhere(c);
    const auto kWh = [&] { return c.caption(ratedEnergyLabel); };

    QVERIFY(f.feed(replyLine("09A10131", "00FFFFFF", "42C80000"))); // 100 Ah
    QCOMPARE(kWh(), QStringLiteral("Wait"));                        // the voltage is not known yet
    QVERIFY(f.feed(replyLine("09A10131", "01FFFFFF", "424CCCCD"))); // 51.2 V
    QCOMPARE(kWh(), QStringLiteral("5.120"));
    QVERIFY(f.feed(replyLine("09A10131", "00FFFFFF", "43480000"))); // 200 Ah
    QCOMPARE(kWh(), QStringLiteral("10.240"));

    // A saved capacity shows "Done", which is no number: the rated energy stays.
    QVERIFY(f.feed(replyLine("09A10133", "00AAFFFF")));
    QVERIFY(f.feed(replyLine("09A10131", "01FFFFFF", "42480000"))); // 50 V
    QCOMPARE(c.caption(QStringLiteral("额定总电压显示标签")), QStringLiteral("50.0"));
    QCOMPARE(kWh(), QStringLiteral("10.240"));

    // The same replies to a page never opened do not build it (it is built when first
    // opened); built, it shows the same.
    ToolFixture unopened;
    QVERIFY(unopened.openPeerLink());
    Controls &u = unopened.controls();
    QVERIFY(unopened.feed({replyLine("09A10131", "00FFFFFF", "42C80000"), replyLine("09A10131", "01FFFFFF", "424CCCCD"),
                           replyLine("09A10131", "00FFFFFF", "43480000"), replyLine("09A10133", "00AAFFFF"),
                           replyLine("09A10131", "01FFFFFF", "42480000")}));
    QVERIFY(!u.isBuilt(ratedEnergyLabel));
    QVERIFY(u.widget(ratedEnergyLabel));
    QCOMPARE(u.caption(ratedEnergyLabel), QStringLiteral("10.240"));
    QCOMPARE(u.caption(QStringLiteral("额定总电压显示标签")), QStringLiteral("50.0"));
}

void TestParameterReplies::installedBicCountUnlocksCellReading()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    QVERIFY(!f.tool().bicNavigation().isCountKnown());
    QVERIFY(!f.controls().isEnabled(cellReading));

    QVERIFY(f.feed(replyLine("09A10101", "04FFFFFF")));
    QCOMPARE(f.tool().bicNavigation().installedCount(), 4);
    QVERIFY(f.tool().bicNavigation().isCountKnown());
    QVERIFY(f.controls().isEnabled(cellReading));

    QVERIFY(f.feed(replyLine("09A10101", "FFFFFFFF")));
    QCOMPARE(f.tool().bicNavigation().installedCount(), 255);
}

void TestParameterReplies::calibrationWindowAnswersOnlyWhileOpen()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    Controls &c = f.controls();
    const QStringList factoryLabels = {
        QStringLiteral("标定BMC编号回应显示标签"), QStringLiteral("标定累计工作时间回应显示标签"),
        QStringLiteral("标定累计充电电量回应显示标签"), QStringLiteral("标定累计放电电量回应显示标签")};
    QWidget *factory = f.open(names::factorycalibration::window);
    for (const QString &label : factoryLabels)
        addLabel(c, factory, label);
    QWidget *bic = f.open(names::biccalibration::window);
    addLabel(c, bic, bicWindowLabel);

    // Character 8 of the reply ID names the item; 2 names none.
    QVERIFY(f.feed(replyLine("09A13002", "AAFFFFFF")));
    QVERIFY(f.feed(replyLine("09A13005", "AAFFFFFF")));
    QVERIFY(f.feed(replyLine("09A13007", "55FFFFFF")));
    QStringList captions;
    for (const QString &label : factoryLabels)
        captions << c.caption(label);
    QCOMPARE(captions, (QStringList{"Wait", "Wait", "Done", "Wait"}));

    QVERIFY(f.feed(replyLine("09A12D05", "0E10FFFF")));
    QCOMPARE(c.caption(bicWindowLabel), QStringLiteral("3600"));
    QVERIFY(f.feed(replyLine("09A12F05", "AAFFFFFF")));
    QCOMPARE(c.caption(bicWindowLabel), QStringLiteral("Done"));

    delete factory;
    delete bic;
    QVERIFY(f.feed(replyLine("09A13001", "AAFFFFFF")));
    QVERIFY(f.feed(replyLine("09A12D05", "0E10FFFF")));
    QVERIFY(!c.exists(bicWindowLabel));
}

// Supplies main() with an application object, which the widgets need. The moc output is included
// below because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestParameterReplies)
#include "tst_parameterreplies.moc"
