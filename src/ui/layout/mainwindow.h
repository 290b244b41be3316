#pragma once

#include <QWidget>

namespace bms {

// The main window: 1024 x 560, every control built from the layout rows.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int windowWidth = 1024;
    static constexpr int windowHeight = 560;

    explicit MainWindow(QWidget *parent = nullptr);

Q_SIGNALS:
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void applyInitialStates();
};

} // namespace bms
