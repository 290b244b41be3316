#pragma once

#include "ui/widgets/signalcompressor.h"

#include <QObject>

class QWidget;

namespace bms {

// Paints a window at most once per display frame. On a busy link the labels change
// at every turn of the event loop, hundreds of times a second, and repainting each
// turn's changes cost more than decoding them; a screen shows sixty frames a second.
// Changes that come within a frame of the last paint are painted together when the
// frame is over (a repaint() asked for in that time too). What is drawn does not
// change, nor the paint when a window is exposed or resized.
class PaintPacer : public QObject
{
public:
    static constexpr int frameMs = 16;

    // Paces `window`'s painting for as long as it lives.
    static void pace(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PaintPacer(QWidget *window);
    void paintLeftOver();

    QWidget *m_window;
    SignalCompressor m_frames;
    bool m_leftOverPosted = false;
};

} // namespace bms
