#pragma once

#include "export/report/commissioningjob.h"
#include "export/report/signing.h"
#include "ui/windows/secondarywindow.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace bms {

class LineSender;
class LinkController;
class Recorder;

// What the commissioning report window works with: the line sender its requests and
// polls go out through, the link (for a recording of the session), whether it is open,
// the hold on the tool's own poll while the job polls, the link's settings as a
// recording names them, and the tool's version.
struct ReportParts {
    LineSender &sender;
    LinkController &link;
    std::function<bool()> linkOpen;
    std::function<void(bool held)> holdPolling;
    std::function<recording::Header()> linkSettings;
    QString toolVersion;
};

// "调试报告" / "Commissioning report": the face of the commissioning job. It takes a
// template, the technician, the site and the observation time, makes the record over
// the open link into a new folder (PDF and HTML in the tool's language, JSON, the
// parameter file, and the recording when asked for), and shows each check and the
// overall result.
class ReportWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    ReportWindow(Controls &controls, ReportParts parts, QWidget *mainWindow);
    ~ReportWindow() override;

    // Every CAN reply the dispatcher hands over, whoever asked for it.
    void takeReply(const ReplyWords &reply);
    // The link closed: a record being made is given up, saying so.
    void linkClosed();
    void applyLanguage();

    void setTemplatePath(const QString &path);
    void makeRecord();
    // The folder of the last record made.
    QString recordFolder() const { return m_folder; }
    report::CommissioningJob &job() { return m_job; }

    // Where records go unless another folder is picked: one folder per record inside.
    static QString defaultFolder();

Q_SIGNALS:
    // A record was written (or could not be): its folder and whether it passed.
    void recordMade(const QString &folder, bool pass);
    void recordFailed(const QString &message);

private:
    void buildControls();
    void setBusy(bool busy);
    void onFinished(bool cancelled);
    void showChecks(const report::CommissioningRecord &record);
    void setStatus(const QString &chinese, const QString &english);
    void pickTemplate();
    void pickFolder();
    void stopRecording();
    QString bilingual(const char *chinese, const char *english) const;
    quint64 bmcNumber() const;

    ReportParts m_parts;
    report::CommissioningJob m_job;
    std::unique_ptr<Recorder> m_recorder;
    std::optional<report::Signer> m_signer;
    QString m_folder;
    QString m_statusEnglish;
    QString m_statusChinese;
    std::optional<report::CommissioningRecord> m_shown;
};

} // namespace bms
