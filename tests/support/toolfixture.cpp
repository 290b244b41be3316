#include "support/toolfixture.h"

#include "app/layout/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

ToolFixture::ToolFixture(const ToolConfig &config)
    : m_tool(std::make_unique<Tool>(config))
{
    m_tool->mainWindow().show();
    m_tool->start();
}

ToolFixture::~ToolFixture()
{
    closeMessageBoxes();
}

void ToolFixture::click(const QString &name)
{
    auto *button = qobject_cast<QAbstractButton *>(controls().widget(name));
    if (!button) {
        qWarning("no button %s", qPrintable(name));
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

void ToolFixture::type(const QString &name, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(controls().widget(name));
    if (!edit) {
        qWarning("no edit box %s", qPrintable(name));
        return;
    }
    edit->clear();
    QTest::keyClicks(edit, text);
}

QString ToolFixture::closeMessageBoxes()
{
    QString text;
    const auto boxes = m_tool->mainWindow().findChildren<QMessageBox *>();
    for (QMessageBox *box : boxes) {
        if (box->isVisible()) {
            text = box->text();
            box->close();
        }
    }
    QCoreApplication::processEvents();
    return text;
}

void ToolFixture::useNetwork(quint16 port, int networkMode, const QString &bmcNumber)
{
    click(QStringLiteral("网络通信单选框"));
    controls().setText(QStringLiteral("服务器地址编辑框"), QStringLiteral("127.0.0.1"));
    controls().setText(QStringLiteral("服务器端口编辑框"), QString::number(port));
    controls().setText(QStringLiteral("BMC编号编辑框"), bmcNumber);
    controls().setSelectedIndex(QStringLiteral("网络模式选择框"), networkMode);
}

void ToolFixture::useSerial(int comIndex)
{
    click(QStringLiteral("串口通信单选框"));
    controls().setSelectedIndex(QStringLiteral("串口号选择框"), comIndex);
}
