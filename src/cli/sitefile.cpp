/*
 * Turns a site file into a list of packs with their link settings filled in, and reads the
 * passwords that those lines point to. readSiteFile bounds and decodes the bytes, parseSiteText
 * goes through the lines, wordsOf splits one and parseLine checks its words and fills a pack. A
 * problem travels up as plain text; parseSiteText puts the path and line number before it and
 * drops the packs gathered so far, so a caller gets either the full list or an error. Password
 * files are not opened during parsing; the caller passes their names to readPasswordFile
 * afterwards.
 */
#include "cli/sitefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace bms::cli {

namespace {

// A site file lists packs, not a site's worth of text: a bound on what is read.
constexpr qint64 largestSiteFile = 1024 * 1024;

// The words of a line: blanks separate, double quotes group, "#" outside quotes at
// the start of a word ends the line. Nothing on an unclosed quote.
std::optional<QStringList> wordsOf(const QString &line)
{
    QStringList words;
    QString word;
    // Kept apart from word.isEmpty(), so that a pair of quotes with nothing between them still
    // counts as a word, an empty one.
    bool inWord = false;
    bool quoted = false;
    for (const QChar c : line) {
        // Inside quotes blanks and "#" are plain text, and there is no escape, so a word cannot
        // contain a double quote. Quotes may also open in mid-word: Rack" 12" gives the one word
        // "Rack 12".
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else
                word += c;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('#') && !inWord) {
            // Only at the start of a word: "Rack#3" stays whole, while "--bmc 5 #north" ends after
            // the 5.
            break;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.append(word);
    return words;
}

// Returns what is wrong, or an empty string. On a problem the pack may be half filled, so the
// caller must not keep it.
QString parseLine(const QStringList &words, SitePackLine &pack)
{
    QHash<QString, QString> values;
    bool remote = false;
    const QStringList valueOptions{QStringLiteral("--relay"), QStringLiteral("--serial"), QStringLiteral("--bmc"),
                                   QStringLiteral("--name"), QStringLiteral("--password-file")};
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (word == QLatin1String("--remote")) {
            remote = true;
            continue;
        }
        if (!valueOptions.contains(word))
            return word.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option '%1'").arg(word)
                                                     : QStringLiteral("unexpected '%1'").arg(word);
        if (i + 1 >= words.size())
            return QStringLiteral("%1 needs a value").arg(word);
        if (values.contains(word))
            return QStringLiteral("%1 is given twice").arg(word);
        // The index moves on past the value, so the loop does not look at it as an option.
        values.insert(word, words[++i]);
    }
    const QString relay = values.value(QStringLiteral("--relay"));
    const QString serial = values.value(QStringLiteral("--serial"));
    // Equal means both are missing or both are given; exactly one is allowed.
    if (relay.isEmpty() == serial.isEmpty())
        return QStringLiteral("give either --relay HOST:PORT or --serial DEVICE");
    LinkSettings &s = pack.settings;
    if (!relay.isEmpty()) {
        // The last colon separates the port, so a host may contain colons itself: "[::1]:5000"
        // gives "[::1]" and "5000". A colon at 0 means an empty host, and -1 means there is none.
        const qsizetype colon = relay.lastIndexOf(QLatin1Char(':'));
        if (colon <= 0 || !LinkSettings::relayPort(relay.mid(colon + 1))
            || relay.mid(colon + 1).toUInt() != *LinkSettings::relayPort(relay.mid(colon + 1)))
            return QStringLiteral("--relay takes HOST:PORT, not '%1'").arg(relay);
        s.transport = LinkSettings::Transport::Network;
        s.host = relay.left(colon);
        s.port = relay.mid(colon + 1);
        s.mode = remote ? LinkSettings::NetworkMode::Remote : LinkSettings::NetworkMode::Direct;
    } else {
        s.transport = LinkSettings::Transport::Serial;
        s.serialDevice = serial;
        if (remote)
            return QStringLiteral("--remote goes with --relay");
    }
    pack.passwordFile = values.value(QStringLiteral("--password-file"));
    // The two go together or not at all. This also refuses a password file on a serial line, where
    // remote is false by now.
    if (remote != !pack.passwordFile.isEmpty())
        return QStringLiteral("--remote goes with --password-file F");
    const QString bmc = values.value(QStringLiteral("--bmc"));
    if (bmc.isEmpty())
        return QStringLiteral("--bmc N is needed");
    // toULongLong alone would accept a sign or surrounding blanks, such as "+7". The number must
    // also fit 32 bits, and a network link has networkBmcNumber's own limits on top.
    const bool digitsOnly = std::all_of(bmc.begin(), bmc.end(), [](QChar c) { return c.isDigit(); });
    bool ok = false;
    pack.bmcNumber = bmc.toULongLong(&ok);
    if (!digitsOnly || !ok || pack.bmcNumber > 0xFFFFFFFFu
        || (s.transport == LinkSettings::Transport::Network && !LinkSettings::networkBmcNumber(bmc)))
        return QStringLiteral("--bmc takes the BMC number, not '%1'").arg(bmc);
    // Written back from the number, so "007" becomes "7" and the settings agree with bmcNumber.
    s.bmcNumber = QString::number(pack.bmcNumber);
    pack.name = values.value(QStringLiteral("--name"));
    return {};
}

} // namespace

SiteFile parseSiteText(const QString &text, const QString &path)
{
    SiteFile site;
    QHash<quint64, int> lineOfBmc;
    // A file with Windows line ends keeps a "\r" on each line; wordsOf treats it as a blank.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int number = int(n + 1);
        // Clears the packs already read before it sets the error, so that a refused file never
        // yields part of a site.
        const auto fail = [&](const QString &what) {
            site.packs.clear();
            site.error = QStringLiteral("%1:%2: %3").arg(path).arg(number).arg(what);
            return site;
        };
        const std::optional<QStringList> words = wordsOf(lines[n]);
        if (!words)
            return fail(QStringLiteral("a quote is not closed"));
        if (words->isEmpty())
            continue;
        SitePackLine pack;
        pack.line = number;
        const QString problem = parseLine(*words, pack);
        if (!problem.isEmpty())
            return fail(problem);
        // The BMC number names the pack's topics: two lines for one BMC would mix.
        if (lineOfBmc.contains(pack.bmcNumber))
            return fail(
                QStringLiteral("BMC %1 is already on line %2").arg(pack.bmcNumber).arg(lineOfBmc[pack.bmcNumber]));
        lineOfBmc.insert(pack.bmcNumber, number);
        site.packs.append(pack);
    }
    // A file of nothing but comments and blank lines is an error too, as there would be nothing to
    // watch.
    if (site.packs.isEmpty())
        site.error = QStringLiteral("%1 lists no pack").arg(path);
    return site;
}

SiteFile readSiteFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    if (file.size() > largestSiteFile)
        return {
            {},
            QStringLiteral("%1 is larger than a site file can be (%2 bytes at most)").arg(path).arg(largestSiteFile)};
    const QByteArray bytes = file.read(largestSiteFile);
    const QString text = QString::fromUtf8(bytes);
    // fromUtf8 puts U+FFFD in place of bytes it cannot decode. EF BF BD is that same character in
    // proper UTF-8, so a file that really contains it is not refused for it.
    if (text.contains(QChar::ReplacementCharacter) && !bytes.contains("\xEF\xBF\xBD"))
        return {{}, QStringLiteral("%1 is not UTF-8 text").arg(path)};
    return parseSiteText(text, path);
}

QString readPasswordFile(const QString &file, const QString &siteFile, QString *error)
{
    QString path = file;
    // The fallback is the site file's folder, not the working directory: "relay.pw" named in
    // /etc/bms/site.conf means /etc/bms/relay.pw. An absolute path skips the credentials folder.
    if (QFileInfo(file).isRelative()) {
        const QString credentials = qEnvironmentVariable("CREDENTIALS_DIRECTORY");
        const QString inCredentials = credentials.isEmpty() ? QString() : QDir(credentials).filePath(file);
        path = !inCredentials.isEmpty() && QFileInfo::exists(inCredentials) ? inCredentials
                                                                            : QFileInfo(siteFile).dir().filePath(file);
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = QStringLiteral("cannot read the password file %1").arg(path);
        return {};
    }
    // Write access for others counts as well as read access. Mode 600 passes and 640 is refused;
    // execute bits are not looked at.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    if (info.permissions() & others) {
        *error = QStringLiteral("the password file %1 can be read by others than its owner (chmod 600 it)").arg(path);
        return {};
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the password file %1: %2").arg(path, f.errorString());
        return {};
    }
    // Only the line end is cut off; blanks before it remain part of the password.
    QByteArray line = f.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

} // namespace bms::cli
