#pragma once

#include "core/language.h"

#include <QObject>
#include <QTranslator>

namespace bms {

// Qt's own texts (the Yes and No of a question, the file dialogs, the buttons of a
// message box) in the language the tool shows: Qt's Simplified Chinese catalogue is
// installed while Chinese is chosen and taken out again for English. Texts the tool
// writes itself are not Qt's and are not touched.
class QtTranslations : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~QtTranslations() override;

    // False when Chinese is asked for and Qt's catalogue is not there (Qt's texts
    // then stay English).
    bool follow(Language language);

private:
    QTranslator m_chinese;
    bool m_loaded = false;
    bool m_installed = false;
};

} // namespace bms
