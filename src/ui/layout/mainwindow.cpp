#include "ui/layout/mainwindow.h"

#include "ui/layout/formbuilder.h"
#include "ui/layout/lamp.h"
#include "ui/layout/mainwindowlayout.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace bms {

namespace {

constexpr int serialItemCount = 32;

constexpr QRgb silver = qRgb(192, 192, 192);

// Colours the controls start with. A name holding "%1" stands for a numbered series
// from `first` to `last`; a text colour of 0 keeps the form's own.
struct StartColour {
    const char *name;
    int first, last;
    QRgb background;
    QRgb text;
};

constexpr StartColour startColours[] = {
    {"分压继电器指示灯", 0, 0, qRgb(0, 0, 0), qRgb(255, 255, 255)},
    // Cell panel: number labels in their idle colours, value columns in theirs. The
    // sensor column's lines 9 to 16 hold fixed "*" labels coloured like their column.
    {"电压编号标签%1", 1, 16, qRgb(128, 224, 0), 0},
    {"单体%1电压标签", 1, 16, qRgb(128, 255, 0), 0},
    {"单体%1平衡标签", 1, 16, qRgb(128, 255, 0), 0},
    {"温度编号标签%1", 1, 8, qRgb(216, 216, 0), 0},
    {"电量标签%1", 62, 69, qRgb(216, 216, 0), 0},
    {"温度%1标签", 1, 8, qRgb(255, 205, 155), 0},
    {"电量标签%1", 79, 86, qRgb(255, 205, 155), 0},
};

// Lamp shapes that do not start white.
constexpr StartColour startFills[] = {
    {"运行信息指示灯", 0, 0, silver, 0},
    {"均衡详情指示灯", 0, 0, silver, 0},
    {"外形框1", 0, 0, silver, 0},
};

template <typename Apply>
void forEachName(const StartColour &row, Apply apply)
{
    const QString name = QString::fromUtf8(row.name);
    if (!name.contains(QLatin1String("%1"))) {
        apply(name);
        return;
    }
    for (int i = row.first; i <= row.last; ++i)
        apply(name.arg(i));
}

void setBackground(QWidget *w, const QColor &colour)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(w->backgroundRole(), colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setTextColour(QWidget *w, const QColor &colour)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(w->foregroundRole(), colour);
    w->setPalette(p);
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("主窗口"));
    setFixedSize(windowWidth, windowHeight);
    move(50, 50);
    buildControls(this, layout::connectionColumnRows());
    buildControls(this, layout::mainTabRows());
    buildControls(this, layout::runMonitorRows());
    buildControls(this, layout::dataQueryRows());
    buildControls(this, layout::aboutRows());
    buildControls(this, layout::parameterPageRows());
    applyInitialStates();
}

void MainWindow::applyInitialStates()
{
    const auto find = [this](const char *name) { return findChild<QWidget *>(QString::fromUtf8(name)); };

    if (auto *ports = qobject_cast<QComboBox *>(find("串口号选择框"))) {
        for (int i = 1; i <= serialItemCount; ++i)
            ports->addItem(QStringLiteral("COM%1").arg(i));
        ports->setCurrentIndex(0);
    }
    if (auto *password = qobject_cast<QLineEdit *>(find("远程密码编辑框"))) {
        // Typing stops at eleven characters. A validator, unlike a maximum length, leaves
        // a longer password from the settings file or the credential store whole, so
        // that the login refuses it with a message instead of sending it cut.
        const QRegularExpression upToEleven(QStringLiteral("^.{0,11}$"),
                                            QRegularExpression::DotMatchesEverythingOption);
        password->setValidator(new QRegularExpressionValidator(upToEleven, password));
    }
    if (auto *port = qobject_cast<QLineEdit *>(find("服务器端口编辑框")))
        port->setValidator(new QIntValidator(0, 65535, port));

    for (const char *lamp : {"串口状态显示", "网络状态显示"}) {
        if (auto *shape = qobject_cast<Lamp *>(find(lamp)))
            shape->setFill(Qt::black);
    }
    setBackground(find("TX标签"), QColor(255, 0, 0));
    setBackground(find("RX标签"), QColor(0, 255, 0));
    setBackground(find("错误指示灯标签"), QColor(192, 192, 192));
    if (auto *error = qobject_cast<QLabel *>(find("错误指示灯标签")))
        error->setText(QString());
    if (auto *hint = qobject_cast<QLabel *>(find("新版提示"))) {
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignCenter);
    }

    for (const StartColour &row : startColours) {
        forEachName(row, [&](const QString &name) {
            QWidget *w = findChild<QWidget *>(name);
            setBackground(w, QColor::fromRgb(row.background));
            if (row.text)
                setTextColour(w, QColor::fromRgb(row.text));
        });
    }
    for (const StartColour &row : startFills) {
        forEachName(row, [&](const QString &name) {
            if (auto *lamp = findChild<Lamp *>(name))
                lamp->setFill(QColor::fromRgb(row.background));
        });
    }

    // Cell navigation waits for the BMC to report its BICs.
    for (const char *name : {"读取单体信息选择框", "上一个BIC按钮", "下一个BIC按钮"}) {
        if (QWidget *w = find(name))
            w->setEnabled(false);
    }
    if (auto *hint = qobject_cast<QLabel *>(find("恢复默认密码提示标签")))
        hint->setWordWrap(true);
    if (QWidget *about = find("关于本软件说明信息编辑框")) {
        QPalette p = about->palette();
        p.setColor(QPalette::Base, QColor(90, 90, 90));
        p.setColor(QPalette::Text, Qt::white);
        about->setPalette(p);
    }

    // Parameter pages. The factory buttons wait for the factory marker file; the
    // quick settings, the BIC detection rows and the built-in divider resistors are
    // locked (the resistors open with their check box).
    for (const char *name : {"打开出厂标定功能按钮", "BIC校准按钮"}) {
        if (QWidget *w = find(name))
            w->setVisible(false);
    }
    for (const char *name : {"磷酸铁锂按钮", "钛酸锂按钮", "三元按钮", "聚合物按钮", "超级电容按钮", "钠离子按钮",
                             "读BIC检测周期按钮", "保存BIC检测周期按钮", "读BIC断线故障压差按钮",
                             "保存BIC断线故障压差按钮", "读BIC断线预警压差按钮", "保存BIC断线预警压差按钮",
                             "内置电阻RA编辑框", "内置电阻RB编辑框"}) {
        if (QWidget *w = find(name))
            w->setEnabled(false);
    }
    // The command debug boxes keep hex digits left-aligned.
    for (const char *name : {"CANID编辑框", "前4字节编辑框", "后4字节编辑框"}) {
        if (auto *edit = qobject_cast<QLineEdit *>(find(name)))
            edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (const char *name : {"方法2提示", "BMC响应设定模式命令的标签", "标签53"}) {
        if (auto *label = qobject_cast<QLabel *>(find(name)))
            label->setWordWrap(true);
    }
    if (QWidget *notice = find("编辑框2")) {
        QPalette p = notice->palette();
        p.setColor(QPalette::Base, QColor(58, 58, 58));
        p.setColor(QPalette::Text, Qt::white);
        notice->setPalette(p);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    Q_EMIT closing();
    event->accept();
}

} // namespace bms
