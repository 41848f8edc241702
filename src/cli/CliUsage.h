#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What doxarel-cli's commands take and do: the one source of its usage texts, its manual page and
// the words its shell completion offers.
namespace CliUsage {

struct Command
{
    QString name; // "list"
    QStringList forms; // the arguments after the name, one entry per way of calling it
    QString summary; // what it does, one or two sentences
};

// Every command, in the order the usage lists them (texts in the program's language).
const std::vector<Command>& commands();
// The command of that name, or nullptr.
const Command* find(const QString& name);

// The usage of all commands, as "help" prints it.
QString overview();
// The usage of one command and what it does, as "help COMMAND" and "COMMAND --help" print it.
QString ofCommand(const Command& command);
// The short form a usage error ends with: "Aufruf: doxarel-cli list ARCHIV [--where …]" per form.
QString usageLines(const Command& command);
// The line a usage error without a known command ends with.
QString generalUsageLine();

// "doxarel-cli 1.2.0"
QString versionText();

// The manual page doxarel-cli(1) in roff.
QString manPage();

// The options a command takes ("--where", "--files"), the values listed for an option
// ("tsv", "csv", "json"), and whether an option is followed by a value.
QStringList optionsOf(const Command& command);
QStringList valuesOf(const Command& command, const QString& option);
bool takesValue(const Command& command, const QString& option);

} // namespace CliUsage
