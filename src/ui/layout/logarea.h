#pragma once

#include <QPlainTextEdit>

namespace bms {

// A read-only multi-line box that keeps its text exactly as written, CR LF line
// ends included, and shows it with the line ends as line breaks.
class LogArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit LogArea(QWidget *parent = nullptr);

    QString exactText() const { return m_text; }
    void setExactText(const QString &text);

private:
    QString m_text;
};

} // namespace bms
