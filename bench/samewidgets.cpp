// The anchor of the process benchmarks: the tool's main window and nothing else. The
// same window class builds the same widgets from the same layout rows (the pages the
// tool builds at start, with the same Chinese texts, colours, font and style), shows
// them and paints; there is no link, no model, no settings and no Qt Charts or Network
// behind it (this program links Qt Widgets only). What the tool costs beyond this
// program is its own cost, not its window's.
//
// In idle mode (see probe.h) it also shows the traffic of a link at the tool's slow
// poll, from a timer, on the status ticks the tool shows it on: each second a line
// "sent" and answered at once (the received count goes up); the first tick after it
// counts the line sent and flashes RX and the run information lamp, the second flashes TX
// and ends those flashes, the third ends TX's. Each flash lasts one 100 ms tick, and
// the ticks rest between polls, as the tool's do.
#include "probe.h"

#include "ui/layout/mainwindow.h"
#include "ui/names/mainwindow.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/toolstyle.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

using namespace bms;

namespace {

namespace mw = names::mainwindow;

constexpr int pollMs = 1000;
constexpr int tickMs = 100;
// Reply lines to one slow poll: the run information set.
constexpr int linesPerPoll = 4;

void setBackground(QWidget *w, const QColor &colour)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(w->backgroundRole(), colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

class Traffic : public QObject
{
public:
    explicit Traffic(QWidget &window)
        : QObject(&window), m_tx(window.findChild<QLabel *>(mw::txLabel)),
          m_rx(window.findChild<QLabel *>(mw::rxLabel)), m_txCount(window.findChild<QLabel *>(mw::txCountLabel)),
          m_rxCount(window.findChild<QLabel *>(mw::rxCountLabel)), m_lamp(window.findChild<Lamp *>(mw::runInfoLamp))
    {
        m_poll.setInterval(pollMs);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] { sent(); });
    }

    void start() { m_poll.start(); }

private:
    void sent()
    {
        ++m_sent;
        m_received += linesPerPoll;
        if (m_rxCount)
            m_rxCount->setText(QString::number(m_received));
        QTimer::singleShot(tickMs, this, [this] { firstTick(); });
    }

    void firstTick()
    {
        if (m_txCount)
            m_txCount->setText(QString::number(m_sent));
        setBackground(m_rx, Qt::white);
        if (m_lamp)
            m_lamp->setFill(QColor(0, 255, 255));
        QTimer::singleShot(tickMs, this, [this] { secondTick(); });
    }

    void secondTick()
    {
        setBackground(m_tx, Qt::white);
        setBackground(m_rx, QColor(0, 255, 0));
        if (m_lamp)
            m_lamp->setFill(QColor(192, 192, 192));
        QTimer::singleShot(tickMs, this, [this] { setBackground(m_tx, QColor(255, 0, 0)); });
    }

    QLabel *m_tx;
    QLabel *m_rx;
    QLabel *m_txCount;
    QLabel *m_rxCount;
    Lamp *m_lamp;
    QTimer m_poll;
    quint64 m_sent = 0;
    quint64 m_received = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bms-tool"));
    installToolStyle();
    MainWindow window;
    window.show();
    auto *traffic = new Traffic(window);
    probe::Hooks hooks;
    hooks.settle = [traffic] { traffic->start(); };
    if (!probe::arm(window, QApplication::arguments().mid(1), hooks))
        return 2;
    return QApplication::exec();
}
