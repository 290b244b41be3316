/*
 * Installs or removes Qt's Chinese catalogue to match the language asked for. The catalogue is
 * loaded once and stays in memory, so later switches only install or remove it; a failed load is
 * tried again the next time Chinese is asked for.
 */
#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace bms {

QtTranslations::~QtTranslations()
{
    // The application holds a pointer to this member, so it is taken out before the member goes.
    if (m_installed)
        QCoreApplication::removeTranslator(&m_chinese);
}

bool QtTranslations::follow(Language language)
{
    if (language == Language::English) {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_chinese);
        m_installed = false;
        return true;
    }
    if (!m_loaded) {
        // Qt's own folder on Linux; beside the program where a deployment put them.
        const QLocale locale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
        for (const QString &folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                      QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
            if (m_chinese.load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
                m_loaded = true;
                break;
            }
        }
    }
    if (m_loaded && !m_installed)
        m_installed = QCoreApplication::installTranslator(&m_chinese);
    return m_installed;
}

} // namespace bms
