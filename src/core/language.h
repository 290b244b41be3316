#pragma once

#include <QString>

namespace bms {

// The language the tool shows its texts in. Every text pair in the tool is written
// Chinese first, English second, as the caption tables are.
enum class Language { Chinese, English };

inline QString inLanguage(Language language, const char *chinese, const char *english)
{
    return QString::fromUtf8(language == Language::Chinese ? chinese : english);
}

inline QString inLanguage(Language language, const QString &chinese, const QString &english)
{
    return language == Language::Chinese ? chinese : english;
}

} // namespace bms
