#pragma once

#include "core/params/parameterexchange.h"
#include "core/params/parameterfile.h"
#include "ui/secondarywindow.h"

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

namespace bms {

class Alert;
class LineSender;

// What the parameter file window works with: the line sender its requests go out
// through, whether the link is open, whether the BMC has confirmed setting mode, and
// the tool's version for the files it writes.
struct ParameterFileParts {
    LineSender &sender;
    std::function<bool()> linkOpen;
    std::function<bool()> settingModeEntered;
    QString toolVersion;
};

// "参数文件" / "Parameter file": reads every parameter of the pack at once (the values
// also land in the pages' labels), saves them to a file, loads a file and shows what
// differs from the BMC, and writes the ticked rows, each read back and marked.
class ParameterFileWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    ParameterFileWindow(Controls &controls, ParameterFileParts parts, QWidget *mainWindow);

    // Every reply the dispatcher routes, whoever asked for it.
    void takeReply(const ReplyWords &reply);
    // Writes the texts that follow the language again (headers, progress, messages).
    void applyLanguage();

    void readAll();
    void saveToFile(const QString &path);
    void loadFile(const QString &path);
    // Asks for setting mode first when the BMC has not confirmed it, then for the
    // confirmation, then writes.
    void writeTicked();

    params::ParameterExchange &exchange() { return m_exchange; }

private:
    enum class Phase { Idle, Reading, ReadingForCompare, Writing };
    struct Row {
        params::CompareRow compare;
        std::optional<params::WriteOutcome> outcome;
        QString refusal;
    };

    void buildControls();
    void sendRequest(const params::CanRequest &request);
    void startRead(Phase phase);
    void onReadSent(const params::ParameterRecord &record);
    void onValueRead(const params::ParameterRecord &record, const params::ReadValue &value);
    void onFinished(bool cancelled);
    void askForSettingMode();
    void confirmAndWrite();
    void startWrite();
    void showValuesRead();
    void showCompare();
    void fillTable(bool keepTicks = false);
    void setStatus(const QString &english, const QString &chinese);
    void showStatus();
    void pickFile(bool forSaving);
    QString language(const char *english, const char *chinese) const;
    bool chinese() const;
    quint64 bmcNumber() const;
    int tickedCount() const;

    ParameterFileParts m_parts;
    params::ParameterExchange m_exchange;
    Phase m_phase = Phase::Idle;
    QHash<QString, params::ReadValue> m_bmcValues;
    std::optional<params::ParameterFile> m_file;
    bool m_comparing = false; // the table compares m_file with the BMC (else it shows the values read)
    QString m_fileName;
    QStringList m_fileProblems;
    QStringList m_chineseFileProblems;
    QList<Row> m_rows;
    QList<int> m_writeRows; // the rows being written, in job order
    QList<const params::ParameterRecord *> m_unanswered;
    QString m_statusEnglish;
    QString m_statusChinese;
    bool m_writeWhenSettingMode = false;
    int m_settingModeAttempt = 0;
};

} // namespace bms
