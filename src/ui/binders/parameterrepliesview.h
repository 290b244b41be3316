#pragma once

#include "core/protocol/replywords.h"

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

namespace bms {

class Alert;
class BicNavigation;
class Controls;
class RunInfoModel;

// Replies to the parameter, record and calibration requests shown in their labels:
// edit and combo boxes are never touched, and nothing here sends.
class ParameterRepliesView : public QObject
{
    Q_OBJECT
public:
    // `runInfo`: Start/Stop clears the parameters that are live values too.
    ParameterRepliesView(Controls &controls, Alert &alert, BicNavigation &bics, RunInfoModel &runInfo);

    void show(const ReplyWords &reply);

private:
    // "09A10101": the installed BIC count, which also unlocks cell reading.
    void recordInstalledBicCount(const ReplyWords &reply);
    // The rated energy from the rated capacity and rated voltage now shown, when both
    // are numbers.
    void showRatedEnergy();
    void showText(const QString &label, const QString &text);
    // What a label shows: read from the label once it is built.
    QString shownText(const QString &label) const;
    void showLiveValuesCleared();
    void showOnPartBuilt(const QWidget *root);

    Controls &m_controls;
    Alert &m_alert;
    BicNavigation &m_bics;
    // The last text the replies gave each label, so that a page built later shows it
    // (most parameters are on pages that are built when first opened).
    QHash<QString, QString> m_texts;
};

} // namespace bms
