#pragma once

class Tool;

// `通信控制定时器`, the timer that keeps the link alive.
class Poller
{
public:
    explicit Poller(Tool &tool) : m_tool(tool) {}

    // `通信控制定时器`: the relay hello until "S2", the BIC count question until it
    // is answered, then the type-5 poll or the cell read request.
    void pollTick();
    void sendCellReadRequest(int bicIndex);

    bool isCellReadingActive() const;

private:
    Tool &m_tool;
};
