#pragma once

#include "core/link/linksettings.h"

#include <QList>
#include <QString>

namespace bms::cli {

// One pack of a site file: a line of bms-cli's own link options,
//   --relay HOST:PORT [--remote --password-file F] --bmc N [--name TEXT]
//   --serial DEVICE --bmc N [--name TEXT]
struct SitePackLine {
    int line = 0;
    LinkSettings settings;
    quint64 bmcNumber = 0;
    QString name;
    QString passwordFile; // as written; read when the site starts
};

struct SiteFile {
    QList<SitePackLine> packs;
    QString error; // "FILE:LINE: what is wrong", or empty
};

// Reads the file: one pack per line, "#" starting a comment, blank lines ignored,
// words separated by blanks, a word with blanks in double quotes. The first bad line
// refuses the whole file, with its number.
SiteFile readSiteFile(const QString &path);
SiteFile parseSiteText(const QString &text, const QString &path);

// The remote-access password from the first line of `file`: looked up in the
// service's credentials folder ($CREDENTIALS_DIRECTORY) first when relative, then
// beside the site file. A file that others than its owner may read is refused; an
// empty result with `error` set says why.
QString readPasswordFile(const QString &file, const QString &siteFile, QString *error);

} // namespace bms::cli
