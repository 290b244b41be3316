#pragma once

#include "ui/controls/controls.h"
#include "ui/layout/formbuilder.h"

#include <QWidget>

#include <vector>

namespace bms {

// The main window: 1024 x 560, every control built from the layout rows. The pages
// not shown at start (data query, about, the parameter pages) are built when first
// shown or looked up through the control layer: they are most of the window's
// controls, and a tool that only watches the pack never opens them.
class MainWindow : public QWidget, public BuiltOnNeed
{
    Q_OBJECT
public:
    static constexpr int windowWidth = 1024;
    static constexpr int windowHeight = 560;

    explicit MainWindow(QWidget *parent = nullptr);

    void offerLaterParts(Controls &controls) override;

Q_SIGNALS:
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct LaterPage {
        QString name;
        std::vector<ControlSpec> rows;
        bool built = false;
    };

    void buildPage(LaterPage &page);
    // The states the controls under `root` start with (those built so far).
    void applyInitialStates(QWidget *root);

    std::vector<LaterPage> m_laterPages;
};

} // namespace bms
