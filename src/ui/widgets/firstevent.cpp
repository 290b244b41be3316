#include "ui/widgets/firstevent.h"

#include <QObject>

namespace bms {

namespace {

class FirstEventWatch : public QObject
{
public:
    FirstEventWatch(QObject *watched, QEvent::Type type, std::function<void()> then)
        : QObject(watched), m_type(type), m_then(std::move(then))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_type) {
            watched->removeEventFilter(this);
            deleteLater();
            m_then();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_then;
};

} // namespace

void onFirstEvent(QObject *watched, QEvent::Type type, std::function<void()> then)
{
    new FirstEventWatch(watched, type, std::move(then));
}

} // namespace bms
