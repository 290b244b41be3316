/*
 * Shows a fixed-size notice over the main window, in the language selected at that moment, with a
 * line for the reason of the current error. ErrorPrompt builds the window on demand and forwards
 * the reason and the close request to it, doing nothing while no window exists. The window deletes
 * itself when closed, which clears the QPointer and lets a later open() build a new one.
 */
#include "ui/windows/errorprompt.h"

#include "ui/controls/language.h"

#include "ui/controls/controls.h"
#include "ui/layout/formbuilder.h"
#include "ui/names/errorprompt.h"
#include "ui/windows/screenfit.h"

#include <QLabel>
#include <QPushButton>

namespace bms {

namespace {

// The reason line fills the strip from y 132 to 148, between the end of the causes at 132 and the
// button at 150.
constexpr ControlSpec promptRows[] = {
    {ControlKind::Label, "错误提示内容标签", "", 10, 12, 360, 120, ""},
    {ControlKind::Button, "关闭错误提示窗口的按钮", "", 134, 150, 112, 32, "关闭提示"},
    // Between the causes and the button: the reason of this error, when it is known.
    {ControlKind::Label, "错误原因标签", "", 10, 132, 360, 16, ""},
};

struct PromptTexts {
    const char *title;
    const char *content;
    const char *close;
};

constexpr PromptTexts chineseTexts{
    "出现了错误",
    "1、请检查输入的参数、数值、密码等是否符合要求；\r\n2、通信连接出现了问题，比如串口、网络等；\r\n"
    "3、几秒后本提示窗自动关闭",
    "关闭提示"};
constexpr PromptTexts englishTexts{
    "An error has occurred",
    "1. Please check whether the input parameters, values and passwords meet the requirements;\r\n"
    "2, communication connection problems, such as serial port, network, etc.;\r\n"
    "3. This prompt window will close automatically after a few seconds",
    "Close prompt"};

} // namespace

ErrorPromptWindow::ErrorPromptWindow(Controls &controls, Language language, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window), m_controls(controls)
{
    setObjectName(names::errorprompt::window);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(promptWidth, promptHeight);
    buildControls(this, promptRows);

    const PromptTexts &texts = language == Language::Chinese ? chineseTexts : englishTexts;
    setWindowTitle(QString::fromUtf8(texts.title));
    auto *content = findChild<QLabel *>(names::errorprompt::contentLabel);
    content->setWordWrap(true);
    content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    content->setText(QString::fromUtf8(texts.content));
    auto *close = findChild<QPushButton *>(names::errorprompt::closeButton);
    close->setText(QString::fromUtf8(texts.close));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A new prompt starts with no reason, so the label stays hidden until a reason is passed in.
    showReason(QString());

    // Window places are outer positions; the sizes are those of the client areas.
    move(centredOver(QRect(mainWindow->frameGeometry().topLeft(), mainWindow->size())));
    keepOnScreen(this, mainWindow);
    m_controls.addWindow(this);
}

ErrorPromptWindow::~ErrorPromptWindow()
{
    m_controls.removeWindow(this);
}

QPoint ErrorPromptWindow::centredOver(const QRect &main)
{
    // A main window at x 100, 801 wide, gives 100 + 400.5 - 190 = 310.5, cut to 310.
    const double left = main.x() + main.width() / 2.0 - promptWidth / 2.0;
    const double top = main.y() + main.height() / 2.0 - promptHeight / 2.0;
    return QPoint(static_cast<int>(left), static_cast<int>(top));
}

void ErrorPrompt::open()
{
    if (m_window)
        return;
    // The language is read here once and handed over; a prompt already open keeps its texts.
    m_window = new ErrorPromptWindow(m_controls, selectedLanguage(m_controls), m_mainWindow);
    m_window->show();
}

void ErrorPromptWindow::showReason(const QString &reason)
{
    auto *label = findChild<QLabel *>(names::errorprompt::reasonLabel);
    // The cut uses the label's own font and width, so it must run again for each new reason.
    label->setText(label->fontMetrics().elidedText(reason, Qt::ElideRight, label->width()));
    label->setToolTip(reason);
    label->setAccessibleName(reason);
    label->setVisible(!reason.isEmpty());
}

void ErrorPrompt::showReason(const QString &reason)
{
    if (m_window)
        m_window->showReason(reason);
}

void ErrorPrompt::close()
{
    if (m_window)
        m_window->close();
}

} // namespace bms
