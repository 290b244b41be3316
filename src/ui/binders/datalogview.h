#pragma once

#include "core/logging/runlog.h"
#include "ui/windows/savefiledialog.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace bms {

class Controls;

// The "记录数据" / "Log data" button (its caption "停止记录" / "Stop logging" while
// logging runs) and the indicator in the bottom strip of the main window naming the
// file and counting its rows, bound to the run log.
class DataLogView : public QObject
{
    Q_OBJECT
public:
    DataLogView(Controls &controls, RunLog &log, std::function<QString()> bmcNumber, QWidget *dialogParent);

    // Asks where to log.
    void setFileChooser(SaveFileChooser chooser) { m_chooseFile = std::move(chooser); }
    // Where the next file is suggested; the default folder until a file is chosen elsewhere.
    void setFolder(const QString &folder) { m_folder = folder; }

    // Starts logging (after asking where) or stops it.
    void toggle();
    void retranslate();

Q_SIGNALS:
    // A failure the user must see: a file that cannot be made, a write that failed.
    void errorMessage(const QString &text);

private:
    void start();
    void startAt(const QString &path);
    void stop();
    void showState();

    Controls &m_controls;
    RunLog &m_log;
    std::function<QString()> m_bmcNumber;
    QWidget *m_dialogParent;
    SaveFileChooser m_chooseFile;
    QString m_folder = RunLog::defaultFolder();
};

} // namespace bms
