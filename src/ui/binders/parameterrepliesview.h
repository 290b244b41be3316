#pragma once

#include "core/protocol/replywords.h"

namespace bms {

class Alert;
class BicNavigation;
class Controls;

// Replies to the parameter, record and calibration requests shown in their labels:
// edit and combo boxes are never touched, and nothing here sends.
class ParameterRepliesView
{
public:
    ParameterRepliesView(Controls &controls, Alert &alert, BicNavigation &bics)
        : m_controls(controls), m_alert(alert), m_bics(bics)
    {
    }

    void show(const ReplyWords &reply);

private:
    // "09A10101": the installed BIC count, which also unlocks cell reading.
    void recordInstalledBicCount(const ReplyWords &reply);
    // The rated energy from the rated capacity and rated voltage now shown, when both
    // are numbers.
    void showRatedEnergy();

    Controls &m_controls;
    Alert &m_alert;
    BicNavigation &m_bics;
};

} // namespace bms
