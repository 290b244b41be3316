/*
 * Lays out a form for an MQTT broker's settings and drives a publishing object from it.
 * Construction fills the boxes from the kept settings and then asks the credential store for the
 * password, whose answer may come later. Starting reads the boxes back into one settings value,
 * hands it to the publishing object and, once that accepts, has the settings and the password
 * kept. Changes of the publishing object lead back to one method that locks or frees the boxes and
 * rewrites the state text. The last message is held in both languages so that a language switch
 * can show it again.
 */
#include "ui/windows/publishwindow.h"

#include "ui/binders/publishing.h"
#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/publish.h"
#include "ui/windows/windowparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace bms {

namespace {

namespace pb = names::publish;

// The controls stand at absolute positions inside this size: the right column ends at 502 + 88 =
// 590 and the Close button at 300 + 26 = 326, which leaves a margin of 10 on both sides.
constexpr QSize windowSize(600, 336);

using windowparts::caption;
using windowparts::place;
using windowparts::TextRow;

// Each control's caption (labels, buttons, the check box) or, for a box without one,
// its accessible name, by object name.
// clang-format off
constexpr TextRow captions[] = {
    {"代理服务器标记标签", "代理服务器", "Broker"},
    {"协议版本标记标签", "MQTT版本", "MQTT version"},
    {"主题前缀标记标签", "主题前缀", "Topic prefix"},
    {"自动发现选择框", "Home Assistant 自动发现", "Home Assistant discovery"},
    {"代理服务器用户标记标签", "用户", "User"},
    {"代理服务器密码标记标签", "密码", "Password"},
    {"CA文件标记标签", "CA文件", "CA file"},
    {"客户端证书标记标签", "客户端证书", "Client certificate"},
    {"客户端密钥标记标签", "客户端密钥", "Client key"},
    {"选择CA文件按钮", "选择…", "Pick…"},
    {"选择客户端证书按钮", "选择…", "Pick…"},
    {"选择客户端密钥按钮", "选择…", "Pick…"},
    {"开始发布按钮", "开始发布", "Start publishing"},
    {"停止发布按钮", "停止发布", "Stop publishing"},
    {"关闭发布窗口按钮", "关闭", "Close"},
};

// The three pick buttons stand in both tables because their shared caption "Pick…" does not tell
// them apart by ear. applyLanguage writes this table after the captions, so the specific names are
// the ones that stay.
constexpr TextRow boxNames[] = {
    {"代理服务器地址编辑框", "代理服务器地址", "Broker address"},
    {"协议版本选择框", "MQTT版本", "MQTT version"},
    {"主题前缀编辑框", "主题前缀", "Topic prefix"},
    {"代理服务器用户编辑框", "代理服务器用户", "Broker user"},
    {"代理服务器密码编辑框", "代理服务器密码", "Broker password"},
    {"CA文件编辑框", "CA文件", "CA file"},
    {"客户端证书编辑框", "客户端证书文件", "Client certificate file"},
    {"客户端密钥编辑框", "客户端密钥文件", "Client key file"},
    {"选择CA文件按钮", "选择CA文件", "Pick the CA file"},
    {"选择客户端证书按钮", "选择客户端证书", "Pick the client certificate"},
    {"选择客户端密钥按钮", "选择客户端密钥", "Pick the client key"},
};
// clang-format on

} // namespace

PublishWindow::PublishWindow(Controls &controls, PublishParts parts, QWidget *mainWindow)
    : SecondaryWindow(controls, pb::window, inSelectedLanguage(controls, "发布", "Publish"), windowSize, mainWindow),
      m_parts(std::move(parts))
{
    // The controls must exist before showSettings and applyLanguage run, as both look them up by
    // object name and use the result directly. applyLanguage ends in showState, so a window opened
    // while publishing already runs starts with the right buttons and locked boxes.
    buildControls();
    showSettings(m_parts.settings());
    connect(&m_parts.publishing, &Publishing::changed, this, &PublishWindow::showState);
    m_controls.addWindow(this);
    applyLanguage();
    // The store answers later; a password typed meanwhile wins.
    QPointer<PublishWindow> self(this);
    // The window may be destroyed before the store answers. The guarded pointer then reads null
    // and both callbacks do nothing.
    m_parts.readPassword(
        [self](const QString &password) {
            auto *edit = self ? self->findChild<QLineEdit *>(pb::passwordEdit) : nullptr;
            if (edit && edit->text().isEmpty())
                edit->setText(password);
        },
        [self](const QString &reason) {
            if (self)
                self->storeUnavailable(reason);
        });
}

// Gives each control the object name by which the other methods find it; the class keeps no
// pointers to them. The captions are filled in afterwards by applyLanguage.
void PublishWindow::buildControls()
{
    caption(this, QStringLiteral("代理服务器标记标签"), {10, 10, 130, 24});
    auto *url = place<QLineEdit>(this, pb::urlEdit, {146, 10, 260, 24});
    url->setPlaceholderText(QStringLiteral("mqtt[s]://HOST[:PORT]"));
    url->setMaxLength(300);
    caption(this, QStringLiteral("协议版本标记标签"), {412, 10, 84, 24});
    auto *version = place<QComboBox>(this, pb::versionCombo, {502, 10, 88, 24});
    // showSettings relies on this order: index 1 is "3.1.1" and index 0 is "5". typedSettings
    // takes the item's text as the version, so these strings are also the values that get kept.
    version->addItems({QStringLiteral("5"), QStringLiteral("3.1.1")});

    caption(this, QStringLiteral("主题前缀标记标签"), {10, 42, 130, 24});
    place<QLineEdit>(this, pb::prefixEdit, {146, 42, 150, 24})->setMaxLength(120);
    place<QCheckBox>(this, pb::discoveryCheck, {306, 42, 284, 24});

    caption(this, QStringLiteral("代理服务器用户标记标签"), {10, 74, 130, 24});
    place<QLineEdit>(this, pb::userEdit, {146, 74, 150, 24})->setMaxLength(120);
    caption(this, QStringLiteral("代理服务器密码标记标签"), {300, 74, 76, 24});
    auto *password = place<QLineEdit>(this, pb::passwordEdit, {382, 74, 208, 24});
    password->setEchoMode(QLineEdit::Password);
    password->setMaxLength(200);

    // One row for each file box: `y` is the top of its edit, and the two texts at the end become
    // the title of its file dialog.
    const struct {
        const char *label;
        const QString &edit;
        const QString &button;
        int y;
        const char *chinese;
        const char *english;
    } files[] = {
        {"CA文件标记标签", pb::caEdit, pb::caButton, 106, "代理服务器的CA", "The broker's CA"},
        {"客户端证书标记标签", pb::certEdit, pb::certButton, 138, "客户端证书", "Client certificate"},
        {"客户端密钥标记标签", pb::keyEdit, pb::keyButton, 170, "客户端密钥", "Client key"},
    };
    for (const auto &file : files) {
        caption(this, QString::fromUtf8(file.label), {10, file.y, 130, 24});
        place<QLineEdit>(this, file.edit, {146, file.y, 350, 24})->setMaxLength(1000);
        // The button is 26 high beside an edit of 24, so it starts one pixel higher to share the
        // edit's centre: in the CA row it spans 105 to 131 around 106 to 130.
        auto *pick = place<QPushButton>(this, file.button, {502, file.y - 1, 88, 26});
        // The click handler outlives the table and the loop variable, so it captures its own
        // values. The name is copied; the two pointers lead to string literals, which last as long
        // as the program.
        const QString edit = file.edit;
        const char *chinese = file.chinese;
        const char *english = file.english;
        connect(pick, &QPushButton::clicked, this,
                [this, edit, chinese, english] { pickFile(edit, chinese, english); });
    }

    auto *start = place<QPushButton>(this, pb::startButton, {10, 206, 130, 26});
    auto *stop = place<QPushButton>(this, pb::stopButton, {146, 206, 130, 26});
    auto *state = place<QLabel>(this, pb::stateLabel, {286, 206, 304, 26});
    state->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *message = place<QLabel>(this, pb::messageLabel, {10, 240, 580, 54});
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lets the user copy the reason of a failure out of the label.
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *close = place<QPushButton>(this, pb::closeButton, {500, 300, 90, 26});

    connect(start, &QPushButton::clicked, this, &PublishWindow::startPublishing);
    connect(stop, &QPushButton::clicked, this, &PublishWindow::stopPublishing);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

QString PublishWindow::bilingual(const char *chinese, const char *english) const
{
    return inSelectedLanguage(m_controls, chinese, english);
}

// The password is not part of the settings and reaches its box by way of the credential store.
// Paths are shown with the platform's separators, which typedSettings turns back.
void PublishWindow::showSettings(const PublishSettings &settings)
{
    findChild<QLineEdit *>(pb::urlEdit)->setText(settings.url);
    findChild<QLineEdit *>(pb::prefixEdit)->setText(settings.topicPrefix);
    findChild<QCheckBox *>(pb::discoveryCheck)->setChecked(settings.discovery);
    findChild<QLineEdit *>(pb::userEdit)->setText(settings.user);
    findChild<QLineEdit *>(pb::caEdit)->setText(QDir::toNativeSeparators(settings.caFile));
    findChild<QLineEdit *>(pb::certEdit)->setText(QDir::toNativeSeparators(settings.certFile));
    findChild<QLineEdit *>(pb::keyEdit)->setText(QDir::toNativeSeparators(settings.keyFile));
    // A version other than "3.1.1", an empty one included, selects the first item, "5".
    findChild<QComboBox *>(pb::versionCombo)->setCurrentIndex(settings.version == QLatin1String("3.1.1") ? 1 : 0);
}

// Reads the boxes without judging them; whether the values will do is decided when publishing
// starts. The password is left out, and startPublishing takes it untrimmed, since spaces can
// belong to it.
PublishSettings PublishWindow::typedSettings() const
{
    // On Windows a typed C:\certs\ca.pem becomes C:/certs/ca.pem; where the separator is already a
    // slash the text stays as it is.
    const auto path = [this](const QString &name) {
        return QDir::fromNativeSeparators(findChild<QLineEdit *>(name)->text().trimmed());
    };
    PublishSettings settings;
    settings.url = findChild<QLineEdit *>(pb::urlEdit)->text().trimmed();
    settings.topicPrefix = findChild<QLineEdit *>(pb::prefixEdit)->text().trimmed();
    settings.discovery = findChild<QCheckBox *>(pb::discoveryCheck)->isChecked();
    settings.user = findChild<QLineEdit *>(pb::userEdit)->text().trimmed();
    settings.caFile = path(pb::caEdit);
    settings.certFile = path(pb::certEdit);
    settings.keyFile = path(pb::keyEdit);
    settings.version = findChild<QComboBox *>(pb::versionCombo)->currentText();
    return settings;
}

// Serves the first fill as well as each later switch of language. The tooltips are repeated as
// accessible descriptions, so a screen reader gets the same hints.
void PublishWindow::applyLanguage()
{
    const Language language = selectedLanguage(m_controls);
    setWindowTitle(bilingual("发布", "Publish"));
    windowparts::writeCaptions(*this, captions, language, windowparts::AccessibleName::AsCaption);
    for (const TextRow &row : boxNames) {
        if (QWidget *widget = findChild<QWidget *>(QString::fromUtf8(row.name)))
            widget->setAccessibleName(inLanguage(language, row.chinese, row.english));
    }
    auto *url = findChild<QLineEdit *>(pb::urlEdit);
    url->setToolTip(bilingual("mqtt://主机[:端口]（1883），TLS 用 mqtts://主机[:端口]（8883）",
                              "mqtt://HOST[:PORT] (1883), or mqtts://HOST[:PORT] for TLS (8883)"));
    url->setAccessibleDescription(url->toolTip());
    auto *prefix = findChild<QLineEdit *>(pb::prefixEdit);
    prefix->setToolTip(bilingual("主题：前缀/<BMC编号>/run/<值>、.../alarm/<名称>、.../status、.../link",
                                 "Topics: PREFIX/<BMC number>/run/<id>, .../alarm/<name>, .../status, .../link"));
    prefix->setAccessibleDescription(prefix->toolTip());
    auto *password = findChild<QLineEdit *>(pb::passwordEdit);
    password->setToolTip(
        bilingual("保存在系统的凭据存储中，从不写入文件", "Kept in the system's credential store, never in a file"));
    password->setAccessibleDescription(password->toolTip());
    auto *ca = findChild<QLineEdit *>(pb::caEdit);
    ca->setToolTip(bilingual("用于 mqtts：签发代理服务器证书的CA（留空：系统信任的CA）",
                             "With mqtts: the CA that signed the broker's certificate (empty: the system's CAs)"));
    ca->setAccessibleDescription(ca->toolTip());
    findChild<QLabel *>(pb::messageLabel)->setAccessibleName(bilingual("消息", "Message"));
    findChild<QLabel *>(pb::messageLabel)
        ->setAccessibleDescription(
            bilingual("出错原因或上次操作的结果", "What went wrong, or what the last action did"));
    findChild<QLabel *>(pb::stateLabel)
        ->setAccessibleDescription(
            bilingual("发布：状态、已发送和丢弃的消息", "Publishing: its state, messages sent and dropped"));
    // The order matters: setMessage resets m_brokerProblemShown, and showState then builds a
    // present broker problem anew and sets the flag again. The other way round the flag would end
    // up false, and the problem could stay on show after the broker was reached.
    setMessage(m_messageChinese, m_messageEnglish);
    showState();
}

// Replaces the message and keeps both languages for applyLanguage. The new text takes the place of
// a broker problem that may have stood here, so the flag for it is dropped.
void PublishWindow::setMessage(const QString &chinese, const QString &english)
{
    m_brokerProblemShown = false;
    m_messageEnglish = english;
    m_messageChinese = chinese;
    auto *label = findChild<QLabel *>(pb::messageLabel);
    label->setText(inLanguage(selectedLanguage(m_controls), chinese, english));
}

// A kept reason that is not empty has two effects: startPublishing no longer offers the password
// to the store, and a successful start or a stop leaves this notice standing.
void PublishWindow::storeUnavailable(const QString &reason)
{
    m_storeProblem = reason;
    setMessage(QStringLiteral("没有可用的凭据存储（%1）：代理服务器密码只用于本次运行，不会保存。").arg(reason),
               QStringLiteral("No credential store is available (%1): the broker's password is used for this run "
                              "only and not kept.")
                   .arg(reason));
}

// Derives the controls and the state text from the present state, not from what changed, so it can
// be called at any time once the controls exist.
void PublishWindow::showState()
{
    const Publishing &publishing = m_parts.publishing;
    const bool active = publishing.isActive();
    const bool stopping = publishing.state() == Publishing::State::Stopping;
    findChild<QWidget *>(pb::startButton)->setEnabled(!active);
    // While stopping, Stop is already off, so a second click cannot ask again. Start stays off for
    // as long as the object reports itself active.
    findChild<QWidget *>(pb::stopButton)->setEnabled(active && !stopping);
    // The settings are handed over once, at the start, so the boxes are locked until publishing is
    // no longer active.
    for (const QString &name :
         {pb::urlEdit, pb::prefixEdit, pb::discoveryCheck, pb::userEdit, pb::passwordEdit, pb::caEdit, pb::certEdit,
          pb::keyEdit, pb::caButton, pb::certButton, pb::keyButton, pb::versionCombo})
        findChild<QWidget *>(name)->setEnabled(!active);
    auto *state = findChild<QLabel *>(pb::stateLabel);
    QString text = publishing.shortText();
    if (text.isEmpty())
        text = bilingual("未发布", "Not publishing");
    // Text wider than the label is cut with an ellipsis; the tooltip and the accessible name carry
    // the full text.
    state->setText(state->fontMetrics().elidedText(text, Qt::ElideRight, state->width()));
    state->setToolTip(publishing.fullText());
    state->setAccessibleName(publishing.fullText());
    // A broker that cannot be reached says why here, as it goes on trying; the reason
    // goes once it is reached.
    if (publishing.state() == Publishing::State::Reconnecting && !publishing.lastProblem().isEmpty()) {
        QString reason = publishing.lastProblem();
        // The reason can name a command-line option, which means nothing in a window: "with
        // --cafile" becomes "in the CA file box".
        reason.replace(QLatin1String("with --cafile"), bilingual("在“CA文件”中", "in the CA file box"));
        setMessage(QStringLiteral("无法连接代理服务器 %1：%2。发布会自动重试。").arg(publishing.where(), reason),
                   QStringLiteral("The broker %1 cannot be reached: %2. Publishing tries again by itself.")
                       .arg(publishing.where(), reason));
        // Has to follow setMessage, which resets the flag.
        m_brokerProblemShown = true;
    } else if (publishing.state() == Publishing::State::Connected && m_brokerProblemShown) {
        // Clears only a message that this method put up itself. With the flag false the text came
        // from elsewhere, such as the notice about the credential store, and it stays.
        setMessage(QString(), QString());
    }
}

// Returns at once; the choice arrives later through fileSelected. A cancelled dialog does not emit
// that signal, so the box keeps its text.
void PublishWindow::pickFile(const QString &edit, const char *chinese, const char *english)
{
    auto *dialog = new QFileDialog(this, bilingual(chinese, english));
    dialog->setObjectName(pb::fileDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({bilingual("证书和密钥 (*.pem *.crt *.key)", "Certificates and keys (*.pem *.crt *.key)"),
                            bilingual("所有文件 (*)", "All files (*)")});
    connect(dialog, &QFileDialog::fileSelected, this, [this, edit](const QString &path) {
        findChild<QLineEdit *>(edit)->setText(QDir::toNativeSeparators(path));
    });
    dialog->open();
}

// Starts first and keeps afterwards, so settings that publishing refuses reach neither the
// configuration nor the credential store.
void PublishWindow::startPublishing()
{
    const PublishSettings settings = typedSettings();
    const QString password = findChild<QLineEdit *>(pb::passwordEdit)->text();
    QString chinese;
    QString english;
    if (!m_parts.publishing.start(settings, password, &chinese, &english)) {
        setMessage(chinese, english);
        showState();
        return;
    }
    QString failure;
    // Publishing already runs at this point and goes on. The failure replaces the text that start
    // may have left in the two strings.
    if (!m_parts.keepSettings(settings, &failure)) {
        english = QStringLiteral("The settings could not be kept (%1): they hold for this run only.").arg(failure);
        chinese = QStringLiteral("设置无法保存（%1）：只用于本次运行。").arg(failure);
    }
    // The password goes to the store only together with a user name, and only while the store has
    // reported no problem.
    if (!settings.user.isEmpty() && m_storeProblem.isEmpty()) {
        QPointer<PublishWindow> self(this);
        m_parts.keepPassword(password, [self](const QString &reason) {
            if (self)
                self->storeUnavailable(reason);
        });
    }
    // If the store has reported a problem, earlier or during the call above, its notice stays in
    // place of this message.
    if (m_storeProblem.isEmpty())
        setMessage(chinese, english);
    showState();
}

// Clears an old message unless it is the store's notice, and refreshes the buttons directly
// without waiting for the change signal.
void PublishWindow::stopPublishing()
{
    m_parts.publishing.stop();
    if (m_storeProblem.isEmpty())
        setMessage(QString(), QString());
    showState();
}

} // namespace bms
