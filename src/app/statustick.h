#pragma once

class Tool;

// `系统状态刷新定时器`, every 100 ms for the program's life: turns the freshness flags
// into one-tick flashes, counts sent lines, shows a pending alert (ERR, a beep, the
// error prompt) and closes the prompt when it has aged.
class StatusTick
{
public:
    explicit StatusTick(Tool &tool) : m_tool(tool) {}

    void statusRefreshTick();

private:
    void flashTrafficLabels();
    void flashCellGroups();
    void flashBalanceLamp();
    void showPendingError();
    void ageErrorPrompt();
    void countSentLines();

    Tool &m_tool;
};
