#pragma once

#include "core/language.h"

#include <QPointer>
#include <QWidget>

namespace bms {

class Controls;

// The small self-closing window that lists the usual causes of an error. Opened by
// the status refresh tick while an error is pending; its language is chosen once,
// when it opens.
class ErrorPromptWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int promptWidth = 380;
    static constexpr int promptHeight = 200;

    ErrorPromptWindow(Controls &controls, Language language, QWidget *mainWindow);
    ~ErrorPromptWindow() override;

    // Centred over the main window, cut to whole pixels toward zero.
    static QPoint centredOver(const QRect &mainWindow);

    // The line below the causes: what went wrong this time, cut to the line with
    // "..." (the whole text in its tooltip); empty hides it.
    void showReason(const QString &reason);

private:
    Controls &m_controls;
};

// The one error prompt of the main window: opened in the language selected then,
// never twice at once.
class ErrorPrompt
{
public:
    ErrorPrompt(Controls &controls, QWidget *mainWindow) : m_controls(controls), m_mainWindow(mainWindow) {}

    void open();
    void showReason(const QString &reason);
    bool isOpen() const { return m_window && m_window->isVisible(); }
    void close();
    ErrorPromptWindow *window() const { return m_window; }

private:
    Controls &m_controls;
    QWidget *m_mainWindow;
    QPointer<ErrorPromptWindow> m_window;
};

} // namespace bms
