#include "ui/layout/mainwindow.h"

#include "ui/layout/formbuilder.h"
#include "ui/layout/mainwindowlayout.h"
#include "ui/names/mainwindow.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/paintpacer.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace bms {

namespace {

namespace mw = names::mainwindow;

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

template<typename Apply>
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

// The pages built when first needed: the main page shown at start ("运行监视") and
// page "参数标定" itself (its reminder blinks with the warning flash) are built at once.
constexpr const char *laterPageNames[] = {
    "数据查询页", "关于本软件页", "附加信息页", "控制页",     "远程密码页", "允许设定页", "单体电压页",
    "温度页",     "BIC页",        "功率表页",   "整组设置页", "特性页",     "信号页",     "GBT直流充电页",
};

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(mw::window);
    setFixedSize(windowWidth, windowHeight);
    move(50, 50);
    PaintPacer::pace(this);

    const std::span<const ControlSpec> tables[] = {
        layout::connectionColumnRows(), layout::mainTabRows(), layout::runMonitorRows(),
        layout::dataQueryRows(),        layout::aboutRows(),   layout::parameterPageRows(),
        layout::toolStripRows(),
    };
    // Each row goes with the later page it stands on, if it stands on one.
    QHash<QString, QString> parentOf;
    for (const auto &table : tables) {
        for (const ControlSpec &row : table) {
            if (row.name && *row.name)
                parentOf.insert(QString::fromUtf8(row.name), QString::fromUtf8(row.parent));
        }
    }
    QHash<QString, std::size_t> laterIndex;
    for (const char *name : laterPageNames) {
        laterIndex.insert(QString::fromUtf8(name), m_laterPages.size());
        m_laterPages.push_back({QString::fromUtf8(name), {}});
    }
    std::vector<ControlSpec> now;
    for (const auto &table : tables) {
        for (const ControlSpec &row : table) {
            QString up = QString::fromUtf8(row.parent);
            while (!up.isEmpty() && !laterIndex.contains(up))
                up = parentOf.value(up);
            if (up.isEmpty())
                now.push_back(row);
            else
                m_laterPages[laterIndex.value(up)].rows.push_back(row);
        }
    }
    buildControls(this, now);
    applyInitialStates(this);
}

void MainWindow::offerLaterParts(Controls &controls)
{
    for (LaterPage &page : m_laterPages) {
        if (page.built)
            continue;
        QWidget *root = findChild<QWidget *>(page.name);
        if (!root) {
            buildPage(page);
            continue;
        }
        QStringList names;
        for (const ControlSpec &row : page.rows) {
            if (row.name && *row.name)
                names << QString::fromUtf8(row.name);
        }
        controls.addLater(root, names, [this, &page] { buildPage(page); });
    }
}

void MainWindow::buildPage(LaterPage &page)
{
    QWidget *root = findChild<QWidget *>(page.name);
    if (page.built || !root)
        return;
    page.built = true;
    if (!buildControls(this, page.rows))
        return;
    applyInitialStates(root);
    // A page filled while on screen shows its new controls, as a page shown after
    // being filled does; those hidden from the start stay hidden.
    if (root->isVisible()) {
        for (QWidget *w : root->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide))
                w->show();
        }
    }
}

void MainWindow::applyInitialStates(QWidget *root)
{
    const auto find = [root](const QString &name) { return root->findChild<QWidget *>(name); };

    if (auto *ports = qobject_cast<QComboBox *>(find(mw::serialPortCombo))) {
        for (int i = 1; i <= serialItemCount; ++i)
            ports->addItem(QStringLiteral("COM%1").arg(i));
        ports->setCurrentIndex(0);
    }
    if (auto *password = qobject_cast<QLineEdit *>(find(mw::passwordEdit))) {
        // Typing stops at eleven characters. A validator, unlike a maximum length, leaves
        // a longer password from the settings file or the credential store whole, so
        // that the login refuses it with a message instead of sending it cut.
        const QRegularExpression upToEleven(QStringLiteral("^.{0,11}$"),
                                            QRegularExpression::DotMatchesEverythingOption);
        password->setValidator(new QRegularExpressionValidator(upToEleven, password));
    }
    if (auto *port = qobject_cast<QLineEdit *>(find(mw::serverPortEdit)))
        port->setValidator(new QIntValidator(0, 65535, port));

    for (const QString &lamp : {mw::serialLamp, mw::networkLamp}) {
        if (auto *shape = qobject_cast<Lamp *>(find(lamp)))
            shape->setFill(Qt::black);
    }
    setBackground(find(mw::txLabel), QColor(255, 0, 0));
    setBackground(find(mw::rxLabel), QColor(0, 255, 0));
    setBackground(find(mw::errorLampLabel), QColor(192, 192, 192));
    if (auto *error = qobject_cast<QLabel *>(find(mw::errorLampLabel)))
        error->setText(QString());
    if (auto *hint = qobject_cast<QLabel *>(find(mw::updateNoticeLabel))) {
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignCenter);
    }

    for (const StartColour &row : startColours) {
        forEachName(row, [&](const QString &name) {
            QWidget *w = find(name);
            setBackground(w, QColor::fromRgb(row.background));
            if (row.text)
                setTextColour(w, QColor::fromRgb(row.text));
        });
    }
    for (const StartColour &row : startFills) {
        forEachName(row, [&](const QString &name) {
            if (auto *lamp = root->findChild<Lamp *>(name))
                lamp->setFill(QColor::fromRgb(row.background));
        });
    }

    // Cell navigation waits for the BMC to report its BICs.
    for (const QString &name : {mw::cellReadCheck, mw::previousBicButton, mw::nextBicButton}) {
        if (QWidget *w = find(name))
            w->setEnabled(false);
    }
    if (auto *hint = qobject_cast<QLabel *>(find(mw::defaultPasswordHintLabel)))
        hint->setWordWrap(true);
    if (QWidget *about = find(mw::aboutEdit)) {
        QPalette p = about->palette();
        p.setColor(QPalette::Base, QColor(90, 90, 90));
        p.setColor(QPalette::Text, Qt::white);
        about->setPalette(p);
    }

    // Parameter pages. The factory buttons wait for the factory marker file; the
    // quick settings, the BIC detection rows and the built-in divider resistors are
    // locked (the resistors open with their check box).
    for (const QString &name : {mw::factoryCalibrationButton, mw::bicCalibrationButton}) {
        if (QWidget *w = find(name))
            w->setVisible(false);
    }
    for (const QString &name :
         {mw::lithiumIronPhosphateButton, mw::lithiumTitanateButton, mw::ternaryButton, mw::polymerButton,
          mw::supercapacitorButton, mw::sodiumIonButton, mw::readDetectionPeriodButton, mw::saveDetectionPeriodButton,
          mw::readBreakFaultDifferenceButton, mw::saveBreakFaultDifferenceButton, mw::readBreakWarningDifferenceButton,
          mw::saveBreakWarningDifferenceButton, mw::dividerResistorAEdit, mw::dividerResistorBEdit}) {
        if (QWidget *w = find(name))
            w->setEnabled(false);
    }
    // The command debug boxes keep hex digits left-aligned.
    for (const QString &name : {mw::canIdEdit, mw::firstWordEdit, mw::secondWordEdit}) {
        if (auto *edit = qobject_cast<QLineEdit *>(find(name)))
            edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (const QString &name : {mw::methodTwoHintLabel, mw::settingModeAnswerLabel, mw::chargingModuleNoteLabel}) {
        if (auto *label = qobject_cast<QLabel *>(find(name)))
            label->setWordWrap(true);
    }
    if (QWidget *notice = find(mw::chargingNoticeEdit)) {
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
