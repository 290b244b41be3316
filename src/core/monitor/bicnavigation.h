#pragma once

#include <QObject>

namespace bms {

// Which BIC's cells are asked for: the number of BICs the BMC reports (09A10101) and
// the one selected, stepped within 1..installedCount. Until the BMC has answered the
// count question the poll asks it again.
class BicNavigation : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    int selected() const { return m_selected; }
    int installedCount() const { return m_installedCount; }
    bool isCountKnown() const { return m_countKnown; }

    // The BMC's answer to the count question.
    void setInstalledCount(int count);
    // Start/Stop: the count is asked for again; until then the last one stays.
    void forgetCount() { m_countKnown = false; }
    // At start: one BIC, not yet confirmed.
    void resetCount() { m_installedCount = 1; }

    void selectPrevious();
    // With no BIC installed the result is 0, and the poll asks for "09A01000".
    void selectNext();
    void selectFirst() { select(1); }
    void select(int bic);

Q_SIGNALS:
    void selectionChanged(int bic);

private:
    int m_selected = 1;
    int m_installedCount = 1;
    bool m_countKnown = false;
};

} // namespace bms
