// bms-tool's command line, read before any window exists.
#include "app/commandline.h"

#include <QTemporaryFile>
#include <QTest>

using namespace bms;

// Lets the enum pass through QVariant, which addColumn and QFETCH use to carry test data.
Q_DECLARE_METATYPE(CommandLine::Outcome)

class TestCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void outcomes_data();
    void outcomes();
    void configFileIsTaken();
    void replayTakesItsFileAndSpeed_data();
    void replayTakesItsFileAndSpeed();
};

void TestCommandLine::outcomes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Outcome>("outcome");
    QTest::addColumn<QString>("textHas");
    QTest::addColumn<int>("chinese"); // -1 unset, 0 English, 1 Chinese

    using O = CommandLine::Outcome;
    // Puts a program path in front, since the reader takes the whole argument list with the
    // program name first. The default of -1 makes rows that are not about the language check that
    // it stays unset.
    const auto row = [](const char *name, QStringList args, O outcome, const char *textHas, int chinese = -1) {
        QTest::newRow(name) << (QStringList{QStringLiteral("/usr/bin/bms-tool")} + args) << outcome
                            << QString::fromUtf8(textHas) << chinese;
    };
    row("nothing", {}, O::Run, "");
    row("help", {"--help"}, O::ShowText, "Usage: bms-tool [options]");
    row("help short", {"-h"}, O::ShowText, "--lang <zh|en>");
    row("version", {"--version"}, O::ShowText, "bms-tool " BMS_TOOL_VERSION "\n");
    row("lang zh", {"--lang", "zh"}, O::Run, "", 1);
    // The value may follow as its own argument, as in the row above, or after an equals sign.
    row("lang en", {"--lang=en"}, O::Run, "", 0);
    row("lang other", {"--lang", "fr"}, O::Refuse, "--lang takes zh or en, not 'fr'.");
    row("lang without value", {"--lang"}, O::Refuse, "Missing value after '--lang'.");
    row("unknown option", {"--bogus"}, O::Refuse, "Unknown option 'bogus'.");
    row("stray argument", {"file.txt"}, O::Refuse, "unexpected argument 'file.txt'.");
    row("scale", {"--scale", "150"}, O::Run, "");
    row("scale not offered", {"--scale", "130"}, O::Refuse, "--scale takes 100, 125, 150 or 200, not '130'.");
    row("missing config", {"--config", "/no/such/bms-tool.ini"}, O::Refuse,
        "cannot read the config file '/no/such/bms-tool.ini'.");
    // QApplication's own options pass through to it.
    row("window system options", {"-platform", "offscreen", "-style", "fusion", "-reverse"}, O::Run, "");
}

void TestCommandLine::outcomes()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Outcome, outcome);
    QFETCH(QString, textHas);
    QFETCH(int, chinese);

    const CommandLine line = readCommandLine(arguments);
    QCOMPARE(line.outcome, outcome);
    // An empty textHas is contained in any text, so the rows that run put no condition on the text
    // here.
    QVERIFY2(line.text.contains(textHas), qPrintable(line.text));
    if (outcome == CommandLine::Outcome::Refuse)
        QVERIFY2(line.text.startsWith(QStringLiteral("bms-tool: ")), qPrintable(line.text));
    // Folds the optional language into the column's numbers: unset gives -1, Chinese gives 1, a
    // language other than Chinese gives 0.
    QCOMPARE(line.language.has_value() ? int(*line.language == Language::Chinese) : -1, chinese);
    // Holds for every row: neither the help text nor a refusal may mention the platform option,
    // which belongs to QApplication.
    QVERIFY(!line.text.contains(QStringLiteral("platform")));
}

void TestCommandLine::configFileIsTaken()
{
    QTemporaryFile config;
    // The file has no name and does not exist on disk until open() creates it.
    QVERIFY(config.open());
    const CommandLine line = readCommandLine(
        {QStringLiteral("bms-tool"), QStringLiteral("--config"), config.fileName()});
    QCOMPARE(line.outcome, CommandLine::Outcome::Run);
    QCOMPARE(line.configPath, config.fileName());
}

void TestCommandLine::replayTakesItsFileAndSpeed_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("refusal"); // empty: runs
    QTest::addColumn<double>("speed");
    const auto row = [](const char *name, QStringList options, const char *refusal, double speed = 1) {
        QTest::newRow(name) << options << QString::fromUtf8(refusal) << speed;
    };
    // The "@" stands for the recording's path, which is not known until the test function creates
    // the file.
    row("replay at recorded speed", {"--replay", "@"}, "");
    row("ten times faster", {"--replay", "@", "--speed", "10"}, "", 10);
    row("half speed", {"--replay", "@", "--speed=0.5"}, "", 0.5);
    // The word max comes back as speed 0, while a typed 0 is refused in the next row.
    row("as fast as taken", {"--replay", "@", "--speed", "max"}, "", 0);
    row("speed zero", {"--replay", "@", "--speed", "0"}, "--speed takes a number above 0 or max, not '0'.");
    row("speed word", {"--replay", "@", "--speed", "fast"}, "--speed takes a number above 0 or max, not 'fast'.");
    row("speed without replay", {"--speed", "2"}, "--speed goes with --replay.");
    row("missing recording", {"--replay", "/no/such/rec.txt"}, "cannot read the recording '/no/such/rec.txt'.");
}

void TestCommandLine::replayTakesItsFileAndSpeed()
{
    QFETCH(QStringList, options);
    QFETCH(QString, refusal);
    QFETCH(double, speed);
    QTemporaryFile recording;
    QVERIFY(recording.open());
    // Replaces "@" inside each string, so options without it, such as "--speed=0.5", stay as they
    // are.
    options.replaceInStrings(QStringLiteral("@"), recording.fileName());
    const CommandLine line = readCommandLine(QStringList{QStringLiteral("bms-tool")} + options);
    if (!refusal.isEmpty()) {
        QCOMPARE(line.outcome, CommandLine::Outcome::Refuse);
        QVERIFY2(line.text.contains(refusal), qPrintable(line.text));
        // Path and speed are not compared after a refusal; the speed column of such a row is just
        // the default of 1.
        return;
    }
    QCOMPARE(line.outcome, CommandLine::Outcome::Run);
    QCOMPARE(line.replayPath, recording.fileName());
    QCOMPARE(line.replaySpeed, speed);
}

// Runs with a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
