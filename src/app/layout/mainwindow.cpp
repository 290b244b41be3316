/*
 * Builds the fixed-size main window from two row tables, then sets what the rows leave open, such
 * as list items, input limits and lamp colours. The controls must exist before that second step,
 * because it finds them by object name and skips those it doesn't find.
 */
#include "app/layout/mainwindow.h"

#include "app/layout/formbuilder.h"
#include "app/layout/lamp.h"
#include "app/layout/mainwindowlayout.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int serialItemCount = 32;

void setBackground(QWidget *w, const QColor &colour)
{
    // Callers pass lookup results straight in, so a missing control arrives here as null.
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(w->backgroundRole(), colour);
    w->setPalette(p);
    // Without this a plain child widget would not paint the palette's background colour.
    w->setAutoFillBackground(true);
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("主窗口"));
    setFixedSize(windowWidth, windowHeight);
    move(50, 50);
    buildControls(this, layout::connectionColumnRows());
    buildControls(this, layout::mainTabRows());
    applyInitialStates();
}

void MainWindow::applyInitialStates()
{
    const auto find = [this](const char *name) { return findChild<QWidget *>(QString::fromUtf8(name)); };

    if (auto *ports = qobject_cast<QComboBox *>(find("串口号选择框"))) {
        // Ports count from 1 but items from 0, so index 0 is COM1 and index 31 is COM32.
        for (int i = 1; i <= serialItemCount; ++i)
            ports->addItem(QStringLiteral("COM%1").arg(i));
        ports->setCurrentIndex(0);
    }
    if (auto *password = qobject_cast<QLineEdit *>(find("远程密码编辑框")))
        password->setMaxLength(11);
    // The line edit is the validator's parent and deletes it.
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
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Listeners run before the close is accepted.
    Q_EMIT closing();
    event->accept();
}
