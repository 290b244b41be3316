/*
 * Passes choices made in the interface on to the tool config and turns a setter's failure into a
 * note in the debug log. The scale is wired here to its combo box, while the other two arrive as
 * calls. Config and log are held by reference, so both must outlive the keeper.
 */
#include "app/configkeeper.h"

#include "app/toolconfig.h"
#include "app/uiscale.h"
#include "ui/controls/controls.h"
#include "ui/names/mainwindow.h"
#include "ui/windows/debugwindow.h"

#include <QComboBox>

#include <algorithm>

namespace bms {

void ConfigKeeper::wireScaleCombo(Controls &controls, QObject *context)
{
    auto *combo = qobject_cast<QComboBox *>(controls.widget(names::mainwindow::scaleCombo));
    if (!combo)
        return;
    const auto &choices = uiscale::choices;
    // The scale the tool runs at (the config's or --scale, as far as the screen let it).
    const int running = uiscale::inEffect();
    // A running scale that is not among the choices cannot be shown, so the config's value is
    // looked up instead.
    const auto wanted = std::find(std::begin(choices), std::end(choices),
                                  uiscale::isChoice(running) ? running : m_config.uiScale);
    combo->setCurrentIndex(wanted == std::end(choices) ? 0 : int(wanted - std::begin(choices)));
    // activated reports only the user's own picks, so setting the index from code saves nothing.
    QObject::connect(combo, &QComboBox::activated, context, [this](int index) {
        if (index < 0 || index >= int(std::size(uiscale::choices)))
            return;
        QString failure;
        if (!m_config.setUiScale(uiscale::choices[index], &failure))
            m_log.logNote(QStringLiteral("The scale could not be kept (%1).\r\n").arg(failure));
    });
}

void ConfigKeeper::keepSerialDevice(int item, const QString &device)
{
    QString failure;
    if (!m_config.setSerialDevice(item, device, &failure)) {
        // Items count from 0, so item 0 is reported as COM1.
        m_log.logNote(QStringLiteral("The serial port map could not be saved (%1): COM%2 opens %3 for this "
                                     "run only.\r\n")
                          .arg(failure)
                          .arg(item + 1)
                          .arg(device));
    }
}

void ConfigKeeper::keepReconnect(bool ticked)
{
    QString failure;
    if (!m_config.setReconnect(ticked, &failure))
        m_log.logNote(QStringLiteral("The reconnect choice could not be kept (%1).\r\n").arg(failure));
}

} // namespace bms
