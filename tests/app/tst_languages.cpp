/*
 * Checks that a running tool shows its captions, titles, combo items, descriptions and messages in
 * the language chosen, and that texts written while it runs are left alone. Most tests click the
 * two language radio buttons and read the widgets back, through Controls or by walking the widget
 * tree, against the language tables or against literals. Several share one tool, built in Chinese
 * on first use and handed on in whatever state the last test left it, so a test that depends on
 * the language clicks it first. The others build their own.
 */
#include "app/indicatortexts.h"
#include "app/languages.h"
#include "app/monitoringtools.h"
#include "app/tool.h"
#include "support/toolfixture.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/binders/datalogview.h"
#include "ui/binders/statustick.h"
#include "ui/controls/language.h"
#include "ui/layout/mainwindow.h"
#include "ui/names/biccalibration.h"
#include "ui/names/errorprompt.h"
#include "ui/names/factorycalibration.h"
#include "ui/names/mainwindow.h"
#include "ui/widgets/lamp.h"
#include "ui/windows/debugwindow.h"
#include "ui/windows/errorprompt.h"
#include "ui/windows/question.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace bms;

namespace {

// Settings with which a fixture starts in Chinese; given none, it starts in English.
const QByteArray chineseSettings = ",8000,,100000000,1,0,0,0,";
const QString chineseRadio = QStringLiteral("简体中文单选框");
const QString englishRadio = QStringLiteral("英文单选框");
const QString startStop = QStringLiteral("通信按钮");
const QString notice = QStringLiteral("新版提示");
const QString note = QString::fromUtf8(languages::englishNote);

// Rows whose Chinese text is not the form text.
// clang-format off
const QStringList rewrittenInChinese = {
    QStringLiteral("服务器地址标签"),     QStringLiteral("恢复默认密码提示标签"), QStringLiteral("总累计充电电量标题"),
    QStringLiteral("充电电量小计1标题"),  QStringLiteral("充电电量小计2标题"),    QStringLiteral("安装BIC数量标记标签"),
    QStringLiteral("BIC检测周期标记标签"), QStringLiteral("选择BMC型号标记"),      QStringLiteral("额定容量标记标签"),
};
// clang-format on

// Areas whose captions stay as they are in English mode, everything inside them
// included. A control named in the caption table is never kept, even inside one.
const char *const keptInEnglish[] = {
    "分组框2", // the language group: each language's name in its own script
};

// Stops at the first UTF-16 unit that is CJK punctuation, an ideograph or a full-width form.
// Punctuation counts, so an English caption that still ends in a full-width colon is taken as
// Chinese. The ellipsis "…" lies outside these ranges and does not count.
bool hasCjk(const QString &text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// A row stands for one caption, not one control, so a name can come up more than once. That does
// no harm, as the list is only asked whether it contains a name.
QStringList tableControlNames()
{
    QStringList names;
    for (const languages::CaptionRow &row : languages::captionRows())
        names << QString::fromUtf8(row.control);
    for (const languages::ButtonWord &word : languages::buttonWords()) {
        for (const char *button : word.buttons)
            names << QString::fromUtf8(button);
    }
    return names;
}

bool isKept(const QWidget *w)
{
    // The walk begins at the widget itself, so the title of a kept group is covered along with
    // what stands inside it.
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        for (const char *area : keptInEnglish) {
            if (p->objectName() == QString::fromUtf8(area))
                return true;
        }
    }
    return false;
}

// Every caption of a window as "name (kind): text", tab titles under their page.
QStringList captionsOf(const QWidget *window)
{
    // The title comes first, then labels, buttons and group boxes in the order of the child tree,
    // then the tab titles. Two lists taken from the same window can therefore be compared entry by
    // entry.
    QStringList out{QStringLiteral("title: ") + window->windowTitle()};
    const auto widgets = window->findChildren<QWidget *>();
    for (const QWidget *w : widgets) {
        QString text;
        if (auto *label = qobject_cast<const QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<const QAbstractButton *>(w))
            text = button->text();
        else if (auto *group = qobject_cast<const QGroupBox *>(w))
            text = group->title();
        else
            continue;
        // All three values go in with one call, so a caption that itself holds "%1" is not filled
        // in by a later one. The class name is that of the actual object, so a subclass of QLabel
        // appears under its own name.
        out << QStringLiteral("%1 (%2): %3").arg(w->objectName(), QLatin1String(w->metaObject()->className()), text);
    }
    for (const QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        // Pages are numbered from 1, as in the caption table, where page 0 means the control's own
        // caption.
        for (int i = 0; i < tabs->count(); ++i)
            out << QStringLiteral("%1 page %2: %3").arg(tabs->objectName()).arg(i + 1).arg(tabs->tabText(i));
    }
    return out;
}

// The controls of the caption table that do not show the given column. The unnamed
// captions of a row must show its text, and none of them the other language's.
QStringList rowsNotIn(Controls &c, bool english)
{
    QStringList wrong;
    const auto check = [&](const QString &name, const QString &got, const char *expected) {
        if (got != QString::fromUtf8(expected))
            wrong << QStringLiteral("%1: \"%2\" instead of \"%3\"").arg(name, got, QString::fromUtf8(expected));
    };
    for (const languages::CaptionRow &row : languages::captionRows()) {
        const QString name = QString::fromUtf8(row.control);
        const QString expected = QString::fromUtf8(english ? row.english : row.chinese);
        const QString other = QString::fromUtf8(english ? row.chinese : row.english);
        // Such a row names the page or group around the caption, so all unnamed captions in it are
        // searched. As the other language's text must be absent, a row whose two columns were
        // equal would be reported in both languages.
        if (row.property.unnamed) {
            const QStringList shown = c.unnamedCaptions(name);
            if (!shown.contains(expected) || shown.contains(other))
                wrong << QStringLiteral("%1: %2 instead of \"%3\"").arg(name, shown.join(QLatin1Char('|')), expected);
            continue;
        }
        // A row with page 3, for example, is checked against the title of the third tab of the
        // control, one with page 0 against the control's own caption.
        const QString got = row.property.page == 0 ? c.caption(name) : c.pageTitle(name, row.property.page);
        check(name, got, english ? row.english : row.chinese);
    }
    // One word serves several buttons, and each of them is checked, so a single button left behind
    // is reported by its name.
    for (const languages::ButtonWord &word : languages::buttonWords()) {
        for (const char *button : word.buttons)
            check(QString::fromUtf8(button), c.caption(QString::fromUtf8(button)),
                  english ? word.english : word.chinese);
    }
    // Empty when everything matches; the callers print the list, so one run names all the controls
    // that are wrong.
    return wrong;
}

// A deleteLater() waits for the event loop, which does not run between two lines of a test.
// Sending the pending deletions here, for every object, destroys a closed window at once.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Any name other than the three tested for leads to the error prompt, so a new window in a data
// table needs its own branch here.
QWidget *openWindow(ToolFixture &f, const QString &which)
{
    if (which == QLatin1String("debug")) {
        f.openDebugWindow();
        return f.tool().debugLog().window();
    }
    if (which == QLatin1String("factory"))
        return f.open(names::factorycalibration::window);
    if (which == QLatin1String("bic"))
        return f.open(names::biccalibration::window);
    f.tool().alert().raise();
    // The tick is called directly, so no event loop has to run before the prompt is looked up.
    f.tool().statusTick().statusRefreshTick();
    return f.window(names::errorprompt::window);
}

// Lists the entries in the order captionsOf() gives them, title first. The whole lists are
// compared, so a label, button or group added to the prompt needs an entry here too.
QStringList errorPromptTexts(bool english)
{
    const char *content =
        english ? "1. Please check whether the input parameters, values and passwords meet the requirements;\r\n"
                  "2, communication connection problems, such as serial port, network, etc.;\r\n"
                  "3. This prompt window will close automatically after a few seconds"
                : "1、请检查输入的参数、数值、密码等是否符合要求；\r\n2、通信连接出现了问题，比如串口、网络等；\r\n"
                  "3、几秒后本提示窗自动关闭";
    return {QStringLiteral("title: ")
                + (english ? QStringLiteral("An error has occurred") : QStringLiteral("出现了错误")),
            QStringLiteral("错误提示内容标签 (QLabel): ") + QString::fromUtf8(content),
            QStringLiteral("关闭错误提示窗口的按钮 (QPushButton): ")
                + (english ? QStringLiteral("Close prompt") : QStringLiteral("关闭提示")),
            // The reason line stays empty for an error raised without a message.
            QStringLiteral("错误原因标签 (QLabel): ")};
}

// The debug window's note, the caption that follows the language there.
const QString debugNote = QStringLiteral("标签52 (QLabel): ");
// Has to match the window's text to the last character, because withEnglishDebugNote() replaces a
// line only when it is exactly equal.
const QString chineseDebugNote = QStringLiteral(
    "本页显示软件运行过程中，出现的部分提示信息，方便排查使用中的问题；同时显示与BMS系统通信的数据包，"
    "对于需要二次开发的客户，可以帮助对通信协议的理解。");
const QString englishDebugNote = QStringLiteral(
    "This page shows some of the messages that come up while the software runs, to help track down "
    "problems in use; it also shows the data packets exchanged with the BMS, which helps customers "
    "doing their own development understand the communication protocol.");

// Derives the expected English captions from those seen in Chinese: the note changes, every other
// line has to stay the same. If the note is not found, the list comes back unchanged and the
// caller's comparison shows the difference.
QStringList withEnglishDebugNote(QStringList captions)
{
    for (QString &line : captions) {
        if (line == debugNote + chineseDebugNote)
            line = debugNote + englishDebugNote;
    }
    return captions;
}

// The text of a captionsOf line, after "title: " or "name (kind): ".
QString textOf(const QString &line)
{
    // Takes everything after the first separator, so a text with a colon of its own stays whole:
    // "x (QLabel): a: b" gives "a: b". A line with nothing after the separator gives an empty
    // string.
    return line.section(QStringLiteral(": "), 1);
}

// The English captions of a calibration window, checked against its Chinese ones:
// the same controls in the same order, no Chinese text left, and a text without
// Chinese ("*", "<", an edit's number) kept as it is.
QStringList englishCalibrationCaptions(const QStringList &chinese, const QStringList &english)
{
    QStringList wrong;
    // Lists of different length cannot be paired by position, and indexing the Chinese list by the
    // English one could run past its end, so the count alone is reported.
    if (english.size() != chinese.size())
        return {QStringLiteral("%1 captions instead of %2").arg(english.size()).arg(chinese.size())};
    for (qsizetype i = 0; i < english.size(); ++i) {
        // What is left once the text is cut off the end: for "title: 标定", whose text has two
        // characters, that is "title: ". The English line must begin with the same control and
        // kind.
        const QString control = chinese[i].left(chinese[i].size() - textOf(chinese[i]).size());
        // The wording of a translation is not judged here, only that it is free of Chinese and
        // belongs to the same control.
        if (!english[i].startsWith(control) || hasCjk(textOf(english[i]))
            || (!hasCjk(textOf(chinese[i])) && english[i] != chinese[i]))
            wrong << english[i];
    }
    return wrong;
}

// A stand-in relay server for links that only need to open.
struct Relay {
    QTcpServer server;
    // Port 0 lets the system pick a free port, so the test does not depend on a fixed one. A
    // client can connect while the server only listens, before the test takes the connection.
    Relay() { server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server.serverPort(); }
};

// Gets a port from the system and closes it again, so nothing listens there and a connection on
// the local host is refused at once instead of running into a timeout.
quint16 refusedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

class TestLanguages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once after the last test function, so the shared tool and its windows go
    // while the application object still exists.
    void cleanupTestCase() { m_shared.reset(); }
    void tableControlExistsWithItsKind_data();
    void tableControlExistsWithItsKind();
    void chineseColumnIsTheFormTextBarTheMarkedRows();
    void startsInEnglishWithoutSettingsFile();
    void bothLanguagesThroughTheRadioButtons();
    void noCaptionLeftInChineseInEnglishMode_data();
    void noCaptionLeftInChineseInEnglishMode();
    void startStopIsTranslatedNotReset();
    void newVersionHintFollowsOnlyWhileKnown();
    void writtenTextsKeepTheirLanguage();
    void englishNoteGoesToTheDebugWindow();
    void comboItemsAndNoticeFollowTheLanguage();
    void secondaryWindowsOpenedBeforeAndAfterTheSwitch_data();
    void secondaryWindowsOpenedBeforeAndAfterTheSwitch();
    void indicatorsAreDescribedInTheChosenLanguage();
    void changingTextsAreWhatAScreenReaderReads();
    void qtOwnTextsFollowTheLanguage();
    void messagesFollowTheLanguage_data();
    void messagesFollowTheLanguage();

private:
    // Builds the tool on first use and again after a reset, so a test may drop it without harm to
    // those that follow. The reference is valid until the next reset.
    ToolFixture &shared()
    {
        if (!m_shared)
            m_shared = std::make_unique<ToolFixture>(ToolConfig::defaults(), chineseSettings);
        return *m_shared;
    }

    std::unique_ptr<ToolFixture> m_shared;
};

void TestLanguages::tableControlExistsWithItsKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("unnamed");
    for (const languages::CaptionRow &row : languages::captionRows()) {
        // Tags have to tell the rows apart in the test output. A control with several rows gets
        // the page number added, or the Chinese text where the captions in it have no names.
        QByteArray tag = row.control;
        if (row.property.page)
            tag += " page " + QByteArray::number(row.property.page);
        if (row.property.unnamed)
            tag += QByteArray(" unnamed ") + row.chinese;
        QTest::newRow(tag.constData()) << QString::fromUtf8(row.control) << row.property.page << row.property.unnamed;
    }
    for (const languages::ButtonWord &word : languages::buttonWords()) {
        for (const char *button : word.buttons)
            QTest::newRow(button) << QString::fromUtf8(button) << 0 << false;
    }
    // Added by hand because its text depends on whether a new version is known, as
    // newVersionHintFollowsOnlyWhileKnown() shows.
    QTest::newRow("新版提示") << notice << 0 << false;
}

void TestLanguages::tableControlExistsWithItsKind()
{
    QFETCH(QString, name);
    QFETCH(int, page);
    QFETCH(bool, unnamed);
    QWidget *w = shared().controls().widget(name);
    QVERIFY2(w, qPrintable(name + QStringLiteral(" is missing")));
    // The tables address controls by name, so a second widget with the same name would leave open
    // which of the two a row means.
    QCOMPARE(shared().mainWindow().findChildren<QWidget *>(name).size(), 1);
    // A page or a group: what the row writes stands in it.
    if (unnamed) {
        // The name belongs to the surroundings and not to the caption, so the suffix rules below
        // do not apply.
        QVERIFY(!shared().controls().unnamedCaptions(name).isEmpty());
        return;
    }

    // The kind follows from the name's suffix, a number after it counting the
    // control; the connection group is named like a radio button but is a group box.
    QString stem = name;
    // For example "分组框2" becomes "分组框" and is then known as a group box. back() needs at least one
    // character, so a name must not consist of digits alone.
    while (stem.back().isDigit())
        stem.chop(1);
    // A name with no known suffix is expected to be a label. The order of the tests counts: a row
    // with a page is a tab widget whatever its suffix, and the connection group must be caught
    // before the radio button suffix that it also ends with.
    const char *kind = "QLabel";
    if (page > 0 || stem.endsWith(QStringLiteral("选择夹")))
        kind = "QTabWidget";
    else if (stem.endsWith(QStringLiteral("按钮")))
        kind = "QPushButton";
    else if (stem.endsWith(QStringLiteral("分组框")) || name == QStringLiteral("连接设置单选框"))
        kind = "QGroupBox";
    else if (stem.endsWith(QStringLiteral("单选框")))
        kind = "QRadioButton";
    else if (stem.endsWith(QStringLiteral("选择框")))
        kind = "QCheckBox";
    else if (stem.endsWith(QStringLiteral("编辑框")))
        kind = "QPlainTextEdit"; // the GB/T notice, whose text is its caption
    // inherits() accepts subclasses too, so a control may be a class derived from the kind named
    // here.
    QVERIFY2(w->inherits(kind),
             qPrintable(name + QStringLiteral(" is a ") + QLatin1String(w->metaObject()->className())));
    // Pages count from 1, so a row for page 9 needs a tab widget with at least nine tabs.
    if (page > 0)
        QVERIFY(qobject_cast<QTabWidget *>(w)->count() >= page);
}

// Works without a ToolFixture, because a running tool writes the chosen language over the captions
// and the form's own texts would be gone.
void TestLanguages::chineseColumnIsTheFormTextBarTheMarkedRows()
{
    // A bare main window shows the form texts.
    MainWindow form;
    Controls c;
    c.addWindow(&form);
    for (const languages::CaptionRow &row : languages::captionRows()) {
        const QString name = QString::fromUtf8(row.control);
        if (row.property.unnamed) {
            QVERIFY2(c.unnamedCaptions(name).contains(QString::fromUtf8(row.chinese)), row.chinese);
            continue;
        }
        const QString formText = row.property.page == 0 ? c.caption(name) : c.pageTitle(name, row.property.page);
        // The list is checked both ways: a row on it must differ from the form text, and a row not
        // on it must match. When a form text is changed to agree with the table, the name has to
        // leave the list.
        if (rewrittenInChinese.contains(name))
            QVERIFY2(formText != QString::fromUtf8(row.chinese), qPrintable(name));
        else
            QVERIFY2(formText == QString::fromUtf8(row.chinese), qPrintable(name + QStringLiteral(": ") + formText));
    }
    for (const languages::ButtonWord &word : languages::buttonWords()) {
        for (const char *button : word.buttons)
            QCOMPARE(c.caption(QString::fromUtf8(button)), QString::fromUtf8(word.chinese));
    }
    // Combo items have no list of exceptions, so the form and the table must agree on each one.
    for (const languages::ComboItemRow &row : languages::comboItemRows())
        QCOMPARE(c.itemText(QString::fromUtf8(row.combo), row.index), QString::fromUtf8(row.chinese));
    c.removeWindow(&form);
}

void TestLanguages::startsInEnglishWithoutSettingsFile()
{
    ToolFixture f;
    QVERIFY(f.controls().isChecked(englishRadio));
    QVERIFY(!f.controls().isChecked(chineseRadio));
    const QStringList wrong = rowsNotIn(f.controls(), true);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    // Only the beginning is compared here; bothLanguagesThroughTheRadioButtons() checks the whole
    // title with the support address.
    QVERIFY(f.mainWindow().windowTitle().startsWith(
        QStringLiteral("Battery management system debugging software - For ORVELT series parts")));
    QCOMPARE(f.controls().caption(startStop), QStringLiteral("Start"));
    const QString about = f.controls().text(QStringLiteral("关于本软件说明信息编辑框"));
    QVERIFY2(about.startsWith(QStringLiteral("ORVELT series products")), qPrintable(about));
    QVERIFY2(about.contains(QStringLiteral("Version: " BMS_TOOL_VERSION)), qPrintable(about));
    // The description is rewritten by the switch as well, with the same version number in the
    // Chinese wording.
    f.click(chineseRadio);
    QVERIFY(f.controls()
                .text(QStringLiteral("关于本软件说明信息编辑框"))
                .contains(QStringLiteral("版本：" BMS_TOOL_VERSION)));
}

// Each lamp and indicator tells the pointer and a screen reader what it shows, in the
// language chosen; no lamp of the main window is left without.
void TestLanguages::indicatorsAreDescribedInTheChosenLanguage()
{
    ToolFixture &f = shared();
    // English comes first because the shared tool starts in Chinese, so a fresh tool goes through
    // a real switch in each direction.
    for (const bool chinese : {false, true}) {
        f.click(chinese ? chineseRadio : englishRadio);
        for (const indicatortexts::IndicatorText &row : indicatortexts::rows()) {
            const QWidget *w = f.controls().widget(QString::fromUtf8(row.control));
            QVERIFY2(w, row.control);
            const QString description = QString::fromUtf8(chinese ? row.chinese : row.english);
            QCOMPARE(w->toolTip(), description);
            QCOMPARE(w->accessibleDescription(), description);
            const QString name = QString::fromUtf8(chinese ? row.chineseName : row.englishName);
            // A row may leave the name empty, and then it is not compared here. If the control is
            // a lamp, the loop below still requires that it has one.
            if (!name.isEmpty())
                QCOMPARE(w->accessibleName(), name);
        }
        const auto lamps = f.mainWindow().findChildren<Lamp *>();
        // A lower bound, so that the loop below cannot pass merely because no lamps were found.
        QVERIFY(lamps.size() >= 20);
        for (const Lamp *lamp : lamps) {
            QVERIFY2(!lamp->toolTip().isEmpty(), qPrintable(lamp->objectName()));
            QVERIFY2(!lamp->accessibleName().isEmpty(), qPrintable(lamp->objectName()));
        }
    }
}

// A label whose text changes is read out as what it says now, whole, not as a fixed
// name; what it is stays its description.
void TestLanguages::changingTextsAreWhatAScreenReaderReads()
{
    ToolFixture f;
    Controls &c = f.controls();
    // Asks the accessibility interface, as a screen reader does, instead of the widget's
    // properties. A QLabel reports its accessible name if one is set and its text otherwise, so a
    // fixed name would hide the changes this test looks for. An object without an interface yields
    // a text that no comparison here expects.
    const auto readOut = [](QObject *o, QAccessible::Text kind = QAccessible::Name) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(o);
        return a ? a->text(kind) : QStringLiteral("(no interface)");
    };
    for (const bool chinese : {false, true}) {
        f.click(chinese ? chineseRadio : englishRadio);
        const QString noReply = QStringLiteral("无应答提示标签");
        // Qt signals can be emitted from outside, so the test reports seven silent seconds without
        // waiting for them.
        Q_EMIT f.tool().monitoring().noReplyWatch().silenceChanged(7);
        QCOMPARE(readOut(c.widget(noReply)),
                 chinese ? QStringLiteral("7 秒无应答") : QStringLiteral("No reply for 7 s"));
        QVERIFY(!readOut(c.widget(noReply), QAccessible::Description).isEmpty());
        // Each label gets a text of neither language, which must be read out exactly as written.
        // "ERR" also differs from what the label showed before, so a stale name would be noticed.
        for (const char *label :
             {"链路状态说明标签", "错误指示灯标签", "数据记录状态标签", "录制状态标签", "新版提示"}) {
            const QString name = QString::fromUtf8(label);
            c.setCaption(name, QStringLiteral("ERR"));
            QCOMPARE(readOut(c.widget(name)), QStringLiteral("ERR"));
        }
        QVERIFY(!readOut(c.widget(QStringLiteral("录制状态标签")), QAccessible::Description).isEmpty());
    }

    // Lines cut to their label's width are read out whole.
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("a-file-name-far-too-long-for-the-strip-below-the-tabs.csv"));
    // Takes the place of the file dialog and answers at once with the long path, so the click
    // below starts recording without any window to operate. The loop above ended in Chinese, so
    // the texts from here on are Chinese.
    f.tool().monitoring().dataLogView().setFileChooser(
        [&](QWidget *, const QString &, std::function<void(const QString &)> chosen) { chosen(log); });
    f.click(QStringLiteral("记录数据按钮"));
    // The ellipsis proves that the visible line really was cut; without it the next check would
    // not show that the full line is read out.
    QVERIFY(c.caption(QStringLiteral("数据记录状态标签")).contains(QStringLiteral("…")));
    QCOMPARE(readOut(c.widget(QStringLiteral("数据记录状态标签"))),
             QStringLiteral("记录中：a-file-name-far-too-long-for-the-strip-below-the-tabs.csv，0 行"));
    f.click(QStringLiteral("记录数据按钮"));
    // The second click ends the recording, and then nothing is left to read out, neither the old
    // line nor a fixed name.
    QCOMPARE(readOut(c.widget(QStringLiteral("数据记录状态标签"))), QString());

    f.click(names::mainwindow::parameterFileButton);
    const QString status = QStringLiteral("参数文件状态标签");
    // Written straight to the label, so no parameter file has to be read.
    c.setCaption(status, QStringLiteral("已读取 44 个参数"));
    QCOMPARE(readOut(c.widget(status)), QStringLiteral("已读取 44 个参数"));
    QVERIFY(!readOut(c.widget(status), QAccessible::Description).isEmpty());

    QWidget *charts = f.tool().monitoring().openChartsWindow();
    auto *cells = charts->findChild<QChartView *>(QStringLiteral("单体电压柱状图"));
    // Compared with the chart's own title rather than a literal, so the check holds in either
    // language.
    QCOMPARE(readOut(cells, QAccessible::Description), cells->chart()->title());
}

// The Yes and No of a question and Qt's file dialog speak the language chosen; the
// titles the tool gives them stay its own.
void TestLanguages::qtOwnTextsFollowTheLanguage()
{
    // Qt's texts are the application's: the one tool of this test alone chooses them.
    m_shared.reset();
    ToolFixture f;
    QWidget &main = f.mainWindow();
    // Opens a question, reads its two buttons and closes it again. askYesNo() has returned while
    // the box is still open, so the box can be looked up by the object name given to it.
    const auto yesNo = [&] {
        askYesNo(&main, QStringLiteral("语言测试问题"), QStringLiteral("Question"), QStringLiteral("?"), [] {});
        auto *box = main.findChild<QMessageBox *>(QStringLiteral("语言测试问题"));
        const QStringList texts{box->button(QMessageBox::Yes)->text(), box->button(QMessageBox::No)->text()};
        box->done(QMessageBox::No);
        // Deleted at once, so that the next call finds its own new box under this name and not the
        // old one.
        delete box;
        return texts;
    };
    QCOMPARE(yesNo(), (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
    f.click(chineseRadio);
    // Only the script is checked: the wording comes from Qt's translation and not from the tool's
    // tables.
    const QStringList chinese = yesNo();
    QVERIFY2(hasCjk(chinese[0]) && hasCjk(chinese[1]), qPrintable(chinese.join(QLatin1Char(' '))));

    // No file chooser has been set in this test, so the button brings up the real dialog.
    f.click(QStringLiteral("记录数据按钮"));
    auto *dialog = main.findChild<QFileDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("记录数据"));
    // Object names inside Qt's own widget dialog, whose labels are not in the tool's tables.
    for (const char *label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        const QString text = dialog->findChild<QLabel *>(QString::fromLatin1(label))->text();
        QVERIFY2(hasCjk(text), qPrintable(text));
    }
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    for (QAbstractButton *button : buttons->buttons())
        QVERIFY2(hasCjk(button->text()), qPrintable(button->text()));
    dialog->reject();
    delete dialog;

    // The way back has to be checked too: a translation that stayed installed would keep the
    // buttons in Chinese.
    f.click(englishRadio);
    QCOMPARE(yesNo(), (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
}

void TestLanguages::bothLanguagesThroughTheRadioButtons()
{
    ToolFixture f(ToolConfig::defaults(), chineseSettings);
    Controls &c = f.controls();
    // Every page built in Chinese, to compare the whole window after the switches.
    c.buildAll();
    // Taken before any switch. It includes captions that no table names, which the comparison at
    // the end holds to the text they started with.
    const QStringList chineseCaptions = captionsOf(&f.mainWindow());
    // The support address is taken from the configuration, so changing it there does not upset
    // this test.
    const QString chineseTitle = QStringLiteral("电池管理系统调试软件 - 适用于 ORVELT 系列部件 - 技术支持：")
                                 + ToolConfig::defaults().supportWeb;
    const QString englishTitle = QStringLiteral("Battery management system debugging software - For ORVELT "
                                                "series parts - technical support: ")
                                 + ToolConfig::defaults().supportWeb;
    QCOMPARE(f.mainWindow().windowTitle(), chineseTitle);
    QStringList wrong = rowsNotIn(c, false);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));

    f.click(englishRadio);
    QVERIFY(c.isChecked(englishRadio));
    QVERIFY(!c.isChecked(chineseRadio));
    QCOMPARE(f.mainWindow().windowTitle(), englishTitle);
    wrong = rowsNotIn(c, true);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    // rowsNotIn() compares with the tables themselves and cannot notice a wrong entry in them.
    // These literals pin down the wording of some of them, along with the tab each page number
    // stands for.
    QCOMPARE(c.caption(startStop), QStringLiteral("Start"));
    QCOMPARE(c.caption(QStringLiteral("充电终止电压标记标签")), QStringLiteral("Stop charging voltage"));
    QCOMPARE(c.caption(QStringLiteral("读充电终止电压按钮")), QStringLiteral("Read"));
    QCOMPARE(c.caption(QStringLiteral("清零发送计数按钮")), QStringLiteral("Zero"));
    QCOMPARE(c.caption(QStringLiteral("修改密码按钮")), QStringLiteral("Save"));
    QCOMPARE(c.pageTitle(QStringLiteral("总选择夹"), 3), QStringLiteral("Parameter Calibration"));
    QCOMPARE(c.caption(QStringLiteral("降电流充电电压标记标签")), QStringLiteral("Charge derating voltage"));
    QCOMPARE(c.caption(QStringLiteral("读降电流充电电压按钮")), QStringLiteral("Read"));
    QCOMPARE(c.pageTitle(QStringLiteral("参数标定选择夹"), 9), QStringLiteral("GB/T DC charging"));
    QCOMPARE(c.pageTitle(QStringLiteral("运行信息选择夹"), 3), QStringLiteral("Control"));
    // Every unnamed Read button of the page, not only the first.
    QCOMPARE(c.unnamedCaptions(QStringLiteral("控制页")).count(QStringLiteral("Read")), 4);
    // The language group names each language in its own script.
    QCOMPARE(c.caption(QStringLiteral("分组框2")), QStringLiteral("语言 language"));
    QCOMPARE(c.caption(chineseRadio), QStringLiteral("简体中文"));

    // The switch back must restore the table's Chinese and not the form text, which differs for
    // the rows listed in rewrittenInChinese.
    f.click(chineseRadio);
    QVERIFY(c.isChecked(chineseRadio));
    QCOMPARE(f.mainWindow().windowTitle(), chineseTitle);
    wrong = rowsNotIn(c, false);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    QCOMPARE(c.caption(startStop), QStringLiteral("开始"));
    // The rows whose Chinese text replaces the form text.
    QCOMPARE(c.caption(QStringLiteral("服务器地址标签")), QStringLiteral("服务器地址"));
    QCOMPARE(c.caption(QStringLiteral("选择BMC型号标记")), QStringLiteral("选择BMC型号"));
    QCOMPARE(c.caption(QStringLiteral("额定容量标记标签")), QStringLiteral("电池组容量"));
    // Back in Chinese, every caption of the window is the one it started with.
    QCOMPARE(captionsOf(&f.mainWindow()), chineseCaptions);
}

void TestLanguages::noCaptionLeftInChineseInEnglishMode_data()
{
    QTest::addColumn<bool>("startInChinese");
    QTest::addColumn<QString>("window");
    // An empty window name means that the main window is inspected alone.
    QTest::newRow("started in English") << false << QString();
    // Two rows for each window, seven with the one above. The error prompt is not among them,
    // since it keeps the language it was opened in and would still be Chinese after a switch.
    for (const char *window : {"debug", "factory", "bic"}) {
        QTest::newRow(QByteArray(window).append(" window opened in English").constData()) << false << window;
        QTest::newRow(QByteArray("switched with the ").append(window).append(" window open").constData())
            << true << window;
    }
}

// Every window open in English mode: the main window, and the secondary window as a
// child of it.
void TestLanguages::noCaptionLeftInChineseInEnglishMode()
{
    QFETCH(bool, startInChinese);
    QFETCH(QString, window);
    ToolFixture f(ToolConfig::defaults(), startInChinese ? chineseSettings : QByteArray());
    const QPointer<QWidget> secondary = window.isEmpty() ? nullptr : openWindow(f, window);
    // The secondary window is already open here, so in these rows it must be translated in place.
    // In the others it was opened in English from the start.
    if (startInChinese)
        f.click(englishRadio);
    // Makes sure that a window was opened exactly when the row asks for one; otherwise the search
    // could pass without having looked at it.
    QCOMPARE(secondary.isNull(), window.isEmpty());
    // The pages not built yet are built now, in the language chosen.
    f.controls().buildAll();
    const QWidget &main = f.mainWindow();
    const QStringList table = tableControlNames();
    QStringList left;
    const auto inspect = [&](const QWidget *w, const QString &caption, const QString &what) {
        if (!hasCjk(caption))
            return;
        // A table entry outweighs the kept area: a control with a row is reported wherever it
        // stands, one without a row only outside the areas in keptInEnglish.
        if (table.contains(w->objectName()) || !isKept(w))
            left << QStringLiteral("%1: %2").arg(what, caption);
    };
    QVERIFY(!hasCjk(main.windowTitle()));
    for (const QWidget *w : main.findChildren<QWidget *>()) {
        // A widget without a name is described by its parent. Everything found here is a
        // descendant of the main window, so there is a parent to ask.
        const QString what = w->objectName().isEmpty() ? QStringLiteral("unnamed in ") + w->parentWidget()->objectName()
                                                       : w->objectName();
        // Only a child that is a window of its own, such as an open secondary window, shows a
        // title.
        if (w->isWindow())
            inspect(w, w->windowTitle(), what + QStringLiteral(" title"));
        if (auto *label = qobject_cast<const QLabel *>(w))
            inspect(w, label->text(), what);
        else if (auto *button = qobject_cast<const QAbstractButton *>(w))
            inspect(w, button->text(), what);
        else if (auto *group = qobject_cast<const QGroupBox *>(w))
            inspect(w, group->title(), what);
        else if (auto *box = qobject_cast<const QPlainTextEdit *>(w))
            inspect(w, box->toPlainText(), what);
        // A tab title is judged by its page and not by the tab widget, so both the table lookup
        // and the kept areas go by the page's name.
        if (auto *tabs = qobject_cast<const QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                inspect(tabs->widget(i), tabs->tabText(i), tabs->widget(i)->objectName() + QStringLiteral(" title"));
        }
    }
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left in Chinese:\n") + left.join(QLatin1Char('\n'))));
}

void TestLanguages::startStopIsTranslatedNotReset()
{
    // Declared before the fixture and so destroyed after it: the server is still there while the
    // tool shuts down.
    Relay relay;
    ToolFixture f;
    Controls &c = f.controls();
    f.useNetwork(relay.port(), 1);
    f.click(startStop);
    QCOMPARE(c.caption(startStop), QStringLiteral("Stop"));

    f.click(chineseRadio);
    QCOMPARE(c.caption(startStop), QStringLiteral("停止"));
    QVERIFY(f.tool().link().isLinkOpen());
    // An open link alone would not show a reconnection that failed, so the socket itself and the
    // running timer are checked as well. The switch may change the caption and nothing else about
    // the connection.
    QCOMPARE(f.tool().link().controller().relay().socket().state(), QAbstractSocket::ConnectedState);
    QVERIFY(c.timerPeriod(QStringLiteral("通信控制定时器")) > 0);
    f.click(englishRadio);
    QCOMPARE(c.caption(startStop), QStringLiteral("Stop"));
    QVERIFY(f.tool().link().isLinkOpen());

    // Closed in Chinese, it reads "开始" in Chinese and "Start" again in English.
    f.click(chineseRadio);
    // Now the click closes the link, so the caption must change to the other word of the pair in
    // the language in force.
    f.click(startStop);
    QCOMPARE(c.caption(startStop), QStringLiteral("开始"));
    f.click(englishRadio);
    QCOMPARE(c.caption(startStop), QStringLiteral("Start"));

    // Any other caption is left alone by both switches.
    c.setCaption(startStop, QStringLiteral("Busy"));
    f.click(chineseRadio);
    QCOMPARE(c.caption(startStop), QStringLiteral("Busy"));
    f.click(englishRadio);
    QCOMPARE(c.caption(startStop), QStringLiteral("Busy"));
}

void TestLanguages::newVersionHintFollowsOnlyWhileKnown()
{
    ToolFixture f;
    // The tool starts in English, so two clicks make a real switch in each direction. With no new
    // version known, neither may write the hint.
    f.click(chineseRadio);
    f.click(englishRadio);
    QCOMPARE(f.controls().caption(notice), QString());

    // Set directly, so no version check has to run. The hint is looked at after the next switch,
    // which has to pick the flag up.
    f.tool().state().newVersionAvailable = true;
    f.click(chineseRadio);
    QCOMPARE(f.controls().caption(notice), QStringLiteral("请升级新版本"));
    f.click(englishRadio);
    QCOMPARE(f.controls().caption(notice), QStringLiteral("Please upgrade to a new version"));

    // Once no longer known, the hint keeps what it shows.
    f.tool().state().newVersionAvailable = false;
    f.click(chineseRadio);
    QCOMPARE(f.controls().caption(notice), QStringLiteral("Please upgrade to a new version"));
}

void TestLanguages::writtenTextsKeepTheirLanguage()
{
    ToolFixture f(ToolConfig::defaults(), chineseSettings);
    Controls &c = f.controls();
    // Three kinds of text are written while Chinese is chosen: an English word, a Chinese sentence
    // and a number. The switch must keep them all, even the Chinese sentence in English mode,
    // since they tell what happened and are not captions.
    const QString display = QStringLiteral("充电终止电压显示标签");
    const QString answer = QStringLiteral("BMC响应设定模式命令的标签");
    c.setCaption(display, QStringLiteral("Wait"));
    c.setCaption(answer, QStringLiteral("已经进入设定模式"));
    c.setCaption(QStringLiteral("电量标签"), QStringLiteral("55.5%"));
    f.click(englishRadio);
    QCOMPARE(c.caption(display), QStringLiteral("Wait"));
    QCOMPARE(c.caption(answer), QStringLiteral("已经进入设定模式"));
    QCOMPARE(c.caption(QStringLiteral("电量标签")), QStringLiteral("55.5%"));
}

void TestLanguages::englishNoteGoesToTheDebugWindow()
{
    ToolFixture f(ToolConfig::defaults(), chineseSettings);
    f.openDebugWindow();
    // Chinese is chosen already, so this click changes nothing and must not write the note.
    f.click(chineseRadio);
    QVERIFY(!f.rxLog().contains(note));
    f.click(englishRadio);
    QCOMPARE(f.rxLog().count(note), 1);
    f.click(chineseRadio);
    // The count goes 0, 1, 1: the switch to English adds the note once, and the switch back
    // neither adds another nor removes it.
    QCOMPARE(f.rxLog().count(note), 1);
}

// The items change, not the choice: the index is what a save sends.
void TestLanguages::comboItemsAndNoticeFollowTheLanguage()
{
    ToolFixture &f = shared();
    Controls &c = f.controls();
    // Hides the file's own constant of the same name within this test; this is a different
    // control.
    const QString notice = QStringLiteral("编辑框2");
    f.click(chineseRadio);
    const QString chineseNotice = c.text(notice);
    QVERIFY(hasCjk(chineseNotice));
    // The last of three items, so a list that was refilled and fell back to its first item, or to
    // none, would be noticed.
    for (const languages::ComboItemRow &row : languages::comboItemRows())
        c.setSelectedIndex(QString::fromUtf8(row.combo), 2);
    // The test begins in Chinese, so this order makes each click a real change and ends in Chinese
    // for the comparison after the loop.
    for (const bool english : {true, false}) {
        f.click(english ? englishRadio : chineseRadio);
        for (const languages::ComboItemRow &row : languages::comboItemRows()) {
            const QString combo = QString::fromUtf8(row.combo);
            QCOMPARE(c.itemText(combo, row.index), QString::fromUtf8(english ? row.english : row.chinese));
            QCOMPARE(c.selectedIndex(combo), 2);
            // The count shows that items were replaced and not added; a switch that appended its
            // texts would give more than three.
            QCOMPARE(c.itemCount(combo), 3);
        }
        QCOMPARE(hasCjk(c.text(notice)), !english);
    }
    QCOMPARE(c.text(notice), chineseNotice);
}

void TestLanguages::secondaryWindowsOpenedBeforeAndAfterTheSwitch_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("openedBefore");
    // Each window gets two rows, eight in all: one where it lives through the switch, one where it
    // is built afterwards.
    for (const char *window : {"debug", "factory", "bic", "error prompt"}) {
        QTest::newRow(QByteArray(window).append(", open before the switch").constData()) << window << true;
        QTest::newRow(QByteArray(window).append(", opened after the switch").constData()) << window << false;
    }
}

void TestLanguages::secondaryWindowsOpenedBeforeAndAfterTheSwitch()
{
    QFETCH(QString, window);
    QFETCH(bool, openedBefore);
    const bool prompt = window == QLatin1String("error prompt");
    const bool debug = window == QLatin1String("debug");
    const bool calibration = window == QLatin1String("factory") || window == QLatin1String("bic");
    ToolFixture f(ToolConfig::defaults(), chineseSettings);

    // The window as it opens in Chinese.
    QPointer<QWidget> w = openWindow(f, window);
    QVERIFY(w);
    const QStringList chineseCaptions = captionsOf(w);
    if (prompt)
        QCOMPARE(chineseCaptions, errorPromptTexts(false));
    if (debug)
        QVERIFY(chineseCaptions.contains(debugNote + chineseDebugNote));

    // Closing alone may leave the old window waiting for deletion. The guarded pointer turns null
    // only once it is destroyed, which shows that the next openWindow() builds a new one and does
    // not bring the old one forward.
    if (!openedBefore) {
        w->close();
        flushDeferredDeletes();
        QVERIFY(!w);
    }
    f.click(englishRadio);
    if (!openedBefore)
        w = openWindow(f, window);
    QVERIFY(w);

    // The error prompt takes the language of its opening, the debug window's note
    // and the calibration windows follow the switch.
    QStringList english = chineseCaptions;
    // A prompt that was open before the switch keeps the Chinese captions taken above as its
    // expected text.
    if (prompt && !openedBefore)
        english = errorPromptTexts(true);
    if (debug)
        english = withEnglishDebugNote(chineseCaptions);
    // The tables here hold no expected texts for these windows, so englishCalibrationCaptions()
    // does the checking. The expected list is then what the window shows, which the comparison
    // below accepts, and it is the Chinese list that counts again after the switch back.
    if (calibration) {
        english = captionsOf(w);
        const QStringList left = englishCalibrationCaptions(chineseCaptions, english);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
    }
    QCOMPARE(captionsOf(w), english);
    // The main window must have followed too, with the secondary window open beside it.
    QStringList wrong = rowsNotIn(f.controls(), true);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));

    f.click(chineseRadio);
    // For the prompt, english holds the texts of its opening, Chinese or English depending on the
    // row, and these stay through this second switch. The other windows return to what they showed
    // at first.
    QCOMPARE(captionsOf(w), prompt ? english : chineseCaptions);
    wrong = rowsNotIn(f.controls(), false);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

void TestLanguages::messagesFollowTheLanguage_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("message");
    // Turns one situation into two rows, English and Chinese, so each message is checked in a tool
    // that started in that language. The line ends are part of the comparison.
    const auto rows = [](const char *situation, const char *english, const char *chinese) {
        QTest::newRow(QByteArray(situation).append(", English").constData())
            << situation << false << QString::fromUtf8(english);
        QTest::newRow(QByteArray(situation).append(", Chinese").constData())
            << situation << true << QString::fromUtf8(chinese);
    };
    rows("serial port cannot be opened", "Failed to open serial port, please check if it is occupied or exists!\r\n",
         "串口未能打开，请检查是这个串口否占用或者存在！\r\n");
    rows("relay server cannot be reached", "Failed to connect to the remote server, please check your network!\r\n",
         "未能连接远程服务器，请检查您的网络设置！\r\n");
    rows("relay closes the connection", "Remote connection disconnected!\r\n", "远程连接被断开！\r\n");
    rows("new passwords differ", "Please input correctly!\r\n", "请正确输入！\r\n");
    // This one appears in a message box and not in the log, so text and title are joined with "|"
    // to fit the one column.
    rows("wrong BMC number", "Please enter the correct BMC number!|Error message", "请输入正确的BMC编号！|错误信息");
}

void TestLanguages::messagesFollowTheLanguage()
{
    QFETCH(QString, situation);
    QFETCH(bool, chinese);
    QFETCH(QString, message);

    ToolConfig config = ToolConfig::defaults();
    // A device that does not exist makes the opening fail whatever hardware is attached.
    // useSerial(0) below picks this first entry.
    config.serialDevices[0] = QStringLiteral("/dev/ttyNoSuchAdapter7");
    Relay relay;
    ToolFixture f(config, chinese ? chineseSettings : QByteArray());
    // Confirms that the settings took effect before any message is compared; no radio button is
    // clicked in this test.
    QCOMPARE(selectedLanguage(f.controls()) == Language::Chinese, chinese);
    f.openDebugWindow();

    if (situation == QLatin1String("serial port cannot be opened")) {
        f.useSerial(0);
        f.click(startStop);
    } else if (situation == QLatin1String("relay server cannot be reached")) {
        f.useNetwork(refusedPort(), 0);
        f.click(startStop);
    } else if (situation == QLatin1String("relay closes the connection")) {
        f.useNetwork(relay.port(), 1);
        f.click(startStop);
        // Runs the event loop until the server has seen the connection. Before that
        // nextPendingConnection() returns null, and the close() on it would crash.
        QTRY_VERIFY(relay.server.hasPendingConnections());
        relay.server.nextPendingConnection()->close();
        // The tool learns of the close through the event loop, so the log must not be read before
        // the link is down.
        QTRY_VERIFY(!f.tool().link().isLinkOpen());
    } else if (situation == QLatin1String("new passwords differ")) {
        f.useNetwork(relay.port(), 1);
        f.click(startStop);
        f.type(QStringLiteral("新密码编辑框"), QStringLiteral("abc"));
        f.type(QStringLiteral("重复输入密码编辑框"), QStringLiteral("abd"));
        f.click(QStringLiteral("修改密码按钮"));
    } else if (situation == QLatin1String("wrong BMC number")) {
        f.useNetwork(relay.port(), 0, QStringLiteral("12"));
        f.click(startStop);
        // Looked up right after the click, which therefore has to return while the box is still
        // open.
        auto *box = f.mainWindow().findChild<QMessageBox *>();
        QVERIFY(box);
        // Copied before the boxes are closed, since the box may be gone afterwards.
        const QString shown = box->text() + QLatin1Char('|') + box->windowTitle();
        f.closeMessageBoxes();
        QCOMPARE(shown, message);
        return;
    }
    // The log can hold other lines as well, so the message only has to occur in it; on failure the
    // whole log is printed.
    QVERIFY2(f.rxLog().contains(message), qPrintable(f.rxLog()));
}

// Creates the QApplication that the widgets here need, unlike the command line test, which runs
// without one.
QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
