#pragma once

#include <QCommandLineParser>
#include <QHash>
#include <QStringList>

namespace bms::cli {

// A QCommandLineParser whose options are named as bms-cli's help and its messages
// write them ("--out"), which tells what is wrong with a command line in those words.
class OptionParser
{
public:
    OptionParser();

    // Options named as in a command's row, separated by '|' ("--yes|--any-bmc"); a
    // name already there is not added twice.
    void addFlags(const char *names);
    void addValueOptions(const char *names);
    // --relay, --serial, --bmc, --remote and --password-stdin.
    void addLinkOptions();
    // -h, --help and --version.
    void addHelpOptions();

    // Whether `arguments` (the program first) are all options this parser knows, each
    // with its value where it takes one.
    bool parse(const QStringList &arguments);
    // After a failed parse: the first option it does not know, as the command line
    // gives it ("--colour", "-x"), or empty.
    QString unknownOption() const;
    // After a failed parse without an unknown option: which option lacks its value or
    // has one it does not take.
    QString valueProblem() const;

    bool isSet(const char *name) const;
    // The options given ("--yes") and the value of each one with a value ("--out" ->
    // "pack.json"; the last one when given twice).
    QStringList flagsGiven() const;
    QHash<QString, QString> valuesGiven() const;
    QStringList positionalArguments() const { return m_parser.positionalArguments(); }

private:
    void add(const QStringList &names, bool withValue);

    QCommandLineParser m_parser;
    QStringList m_flags; // without their dashes, as QCommandLineParser names them
    QStringList m_values;
    QStringList m_arguments;
};

// The link options' names, as the help writes them.
QStringList linkOptionNames();

} // namespace bms::cli
