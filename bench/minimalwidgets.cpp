// The baseline of the process benchmarks: the least a Qt Widgets program does to
// show a window with a label in it.
#include "probe.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

using namespace bms;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("minimal")));
    window.resize(1024, 560); // the size of the tool's main window
    window.show();
    if (!probe::arm(window, QApplication::arguments().mid(1), {}))
        return 2;
    return QApplication::exec();
}
