#include "app/uiscale.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace bms {

namespace uiscale {

bool isChoice(int percent)
{
    return std::find(std::begin(choices), std::end(choices), percent) != std::end(choices);
}

int inEffect()
{
    bool ok = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && factor > 0 ? qRound(factor * 100) : 100;
}

int fittingScale(int wanted, QSize available, QSize needed)
{
    int best = 100;
    for (const int percent : choices) {
        if (percent > wanted)
            break;
        const bool fits = needed.width() * percent <= available.width() * 100
                          && needed.height() * percent <= available.height() * 100;
        if (fits)
            best = percent;
    }
    return best;
}

namespace {

// The available size of the primary screen, from an application object made for
// that alone. It gets a copy of the arguments: QGuiApplication takes its own options
// out of them, and the real application must see them again.
QSize availableScreenSize(int argc, char *argv[])
{
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    int count = argc;
    const QGuiApplication probe(count, arguments.data());
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize();
}

} // namespace

int applyBeforeStart(int wanted, int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR") || wanted <= 100)
        return 100;
    const QSize available = availableScreenSize(argc, argv);
    const int percent = available.isEmpty() ? 100 : fittingScale(wanted, available, mainWindowWithFrame);
    if (percent != 100)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(percent / 100.0));
    return percent;
}

} // namespace uiscale

} // namespace bms
