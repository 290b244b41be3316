// What the fuzzers (fuzz/) found, kept as ordinary cases once understood. Each row
// names the fuzzer whose input showed it.
#include "core/params/inputchecks.h"
#include "core/params/requestcatalogue.h"
#include "support/toolfixture.h"

#include <QTest>

using namespace bms;

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Types the value into the button's box as a user does, ticks the BIC target box when
// a target is given, clicks the button and returns what went out, or nothing.
QString clickSave(ToolFixture &f, const QString &button, const QString &box, const QString &value,
                  const QString &target = QString())
{
    f.openDebugWindow();
    f.controls().setEnabled(text(params::bicTargetCheck), true);
    f.controls().setChecked(text(params::bicTargetCheck), !target.isEmpty());
    f.type(text(params::bicTargetEdit), target);
    if (!box.isEmpty())
        f.type(box, value);
    f.controls().setText(QStringLiteral("发送数据编辑框"), QString());
    f.tool().state().txActivity = false;
    f.tool().alert().clear();
    f.click(button);
    return f.tool().state().txActivity ? f.txLog() : QString();
}

} // namespace

class TestFuzzFindings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void longDecimalTextsReadExactly_data();
    void longDecimalTextsReadExactly();
    void valuesTooWideForTheirDigitsAreRefused_data();
    void valuesTooWideForTheirDigitsAreRefused();
    void widestValuesStillGoOut_data();
    void widestValuesStillGoOut();
};

// fuzz_codecs stopped on decimal texts of some hundred digits: its reference reading,
// QString::toDouble, gives up on them, while the tool must read them like any other
// typed value (a user may paste one). The tool was right; the reference is now the
// C library's reading, and the texts stay here.
void TestFuzzFindings::longDecimalTextsReadExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("wide");
    QTest::addColumn<float>("single");
    QTest::addColumn<QByteArray>("singleHex");

    const QString zeros = QString(400, QLatin1Char('0'));
    QTest::newRow("fuzz_codecs: 400 zeros after the point, then 1, is zero")
        << QStringLiteral("0.") + zeros + QStringLiteral("1") << 0.0 << 0.0f << QByteArray("00000000");
    QTest::newRow("fuzz_codecs: a minus and 400 leading zeros")
        << QStringLiteral("-") + zeros + QStringLiteral("12.5") << -12.5 << -12.5f << QByteArray("C1480000");
    QTest::newRow("fuzz_codecs: 400 trailing zeros")
        << QStringLiteral("3.2") + zeros << 3.2 << 3.2f << QByteArray("404CCCCD");
    QTest::newRow("fuzz_codecs: a double too small for a single")
        << QStringLiteral("0.") + QString(299, QLatin1Char('0')) + QStringLiteral("5") << 5e-300 << 0.0f
        << QByteArray("00000000");
}

void TestFuzzFindings::longDecimalTextsReadExactly()
{
    QFETCH(QString, text);
    QFETCH(double, wide);
    QFETCH(float, single);
    QFETCH(QByteArray, singleHex);

    QVERIFY(params::isDecimalText(text));
    QCOMPARE(params::textToDouble(text), wide);
    QCOMPARE(params::textToSingle(text), single);
    QCOMPARE(params::floatHex8(text), singleHex);
}

// fuzz_requests: a save passed its check with a value wider than the byte or 16-bit
// word it goes out in, and the controller got the low bits, another value: a charge
// end voltage typed as 70000 mV reached it as 4464 mV. Such a value is now refused like
// a failed check: the error signal, nothing sent.
void TestFuzzFindings::valuesTooWideForTheirDigitsAreRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("target");
    const auto row = [](const char *name, const char *button, const char *box, const char *value,
                        const char *target = "") {
        QTest::newRow(name) << text(button) << text(box) << text(value) << text(target);
    };
    row("V3 70000 mV in a 16-bit word", "保存充电终止电压按钮", "充电终止电压设定编辑框", "70000");
    row("V1 65536 mV in a 16-bit word", "保存最高极限电压按钮", "最高极限电压设定编辑框", "65536");
    row("C11 300 in a byte", "保存温度恢复回差按钮", "温度恢复回差设定编辑框", "300");
    row("S5 256 in a byte", "保存热敏电阻类型按钮", "热敏电阻类型设定编辑框", "256");
    row("Q1 address 256 in a byte", "保存BIC地址按钮", "BIC地址设定编辑框", "256");
    row("Q3 256 sensors in a byte", "保存BIC温感数量按钮", "BIC温度传感器数量设定编辑框", "256");
    row("Q3 read for BIC 300", "读BIC温感数量按钮", "", "", "300");
}

void TestFuzzFindings::valuesTooWideForTheirDigitsAreRefused()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QString, target);
    ToolFixture f;
    QCOMPARE(clickSave(f, button, box, value, target), QString());
    QVERIFY(f.tool().alert().isPending());
}

// The refusal stops at what the digits hold: the widest values still go out.
void TestFuzzFindings::widestValuesStillGoOut_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("line");
    const auto row = [](const char *name, const char *button, const char *box, const char *value, const char *target,
                        const char *line) {
        QTest::newRow(name) << text(button) << text(box) << text(value) << text(target) << text(line);
    };
    row("V3 65535 mV", "保存充电终止电压按钮", "充电终止电压设定编辑框", "65535", "",
        "T,00000000,6,09A00182,00FFFFFF,FFFFFFFF,");
    row("C11 255", "保存温度恢复回差按钮", "温度恢复回差设定编辑框", "255", "",
        "T,00000000,6,09A00192,0AFFFFFF,FFFFFFFF,");
    row("Q3 255 sensors on BIC 255", "保存BIC温感数量按钮", "BIC温度传感器数量设定编辑框", "255", "255",
        "T,00000000,6,09A02AFF,FFFFFFFF,FFFFFFFF,");
}

void TestFuzzFindings::widestValuesStillGoOut()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QString, target);
    QFETCH(QString, line);
    ToolFixture f;
    QVERIFY(clickSave(f, button, box, value, target).contains(line));
    QVERIFY(!f.tool().alert().isPending());
}

QTEST_MAIN(TestFuzzFindings)
#include "tst_fuzzfindings.moc"
