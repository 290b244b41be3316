#pragma once

class Tool;

// The two timers that keep the link alive and the screen current.
class Poller
{
public:
    explicit Poller(Tool &tool) : m_tool(tool) {}

    // `通信控制定时器`: the relay hello until "S2", the BIC count question until it
    // is answered, then the type-5 poll or the cell read request.
    void pollTick();
    void sendCellReadRequest(int bicIndex);

    // `系统状态刷新定时器`, every 100 ms: turns flags into flashes, counts traffic,
    // shows errors.
    void statusRefreshTick();

    bool isCellReadingActive() const;

private:
    void flashTrafficLabels();
    void flashCellGroups();
    void flashBalanceLamp();
    void showPendingError();
    void ageErrorPrompt();
    void countSentLines();

    Tool &m_tool;
};
