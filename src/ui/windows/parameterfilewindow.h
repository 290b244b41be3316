#pragma once

#include "core/params/parameterfile.h"
#include "core/params/parameterfilejob.h"
#include "ui/windows/secondarywindow.h"

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

namespace bms {

class Alert;
class LineSender;

// What the parameter file window works with: the line sender its requests go out
// through, whether the link is open, whether the BMC has confirmed setting mode, the
// hold on the poll while a task of the job runs (its lines would share the wire with the
// job's) and the tool's version for the files it writes.
struct ParameterFileParts {
    LineSender &sender;
    std::function<bool()> linkOpen;
    std::function<bool()> settingModeEntered;
    std::function<void(bool held)> holdPolling;
    QString toolVersion;
};

// "参数文件" / "Parameter file": the face of the parameter file job. It reads every
// parameter of the pack at once (the values also land in the pages' labels), saves them
// to a file, loads a file and shows what differs from the BMC, and writes the ticked
// rows, each read back and marked.
class ParameterFileWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    ParameterFileWindow(Controls &controls, ParameterFileParts parts, QWidget *mainWindow);
    ~ParameterFileWindow() override;

    // Every reply the dispatcher routes, whoever asked for it.
    void takeReply(const ReplyWords &reply);
    // The link closed: a task running ends, saying what it left undone.
    void linkClosed();
    // Writes the texts that follow the language again (headers, progress, messages).
    void applyLanguage();

    void readAll();
    // Asks first when the read is incomplete.
    void saveToFile(const QString &path);
    void loadFile(const QString &path);
    // Asks for setting mode first when the BMC has not confirmed it, then for the
    // confirmation, then writes.
    void writeTicked();

    params::ParameterFileJob &job() { return m_job; }

private:
    struct Row {
        params::CompareRow compare;
        std::optional<params::WriteOutcome> outcome;
    };

    void buildControls();
    void sendRequest(const params::CanRequest &request);
    void setBusy(bool busy);
    void onReadSent(const params::ParameterRecord &record);
    void onFinished(params::ParameterFileJob::Task task, params::ParameterFileJob::End end);
    void reportRead(params::ParameterFileJob::End end);
    void reportWrite(params::ParameterFileJob::End end);
    void askForSettingMode();
    void confirmAndWrite();
    void save(const QString &path);
    void showValuesRead();
    void showCompare();
    void forgetFile();
    void fillTable(bool keepTicks = false);
    void setStatus(const QString &chinese, const QString &english);
    void appendStatus(const QString &chinese, const QString &english);
    void showStatus();
    void pickFile(bool forSaving);
    QString bilingual(const char *chinese, const char *english) const;
    quint64 bmcNumber() const;
    QList<params::WriteRow> tickedRows() const;

    ParameterFileParts m_parts;
    params::ParameterFileJob m_job;
    bool m_comparing = false; // the table compares the file with the BMC (else it shows the values read)
    std::optional<params::ParameterFile> m_file;
    QString m_fileName;
    QStringList m_fileProblems;
    QStringList m_chineseFileProblems;
    QList<Row> m_rows;
    QString m_statusEnglish;
    QString m_statusChinese;
    bool m_settingModeSent = false; // by this window, for the write now asked
};

} // namespace bms
