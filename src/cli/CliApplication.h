#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

// doxarel-cli: works on archives without a window, through the program's own code.
// Exit status: 0 success, 1 failure (after its message), 2 wrong usage. Long commands show a
// progress line on err when it is a terminal of that many columns (0: no terminal). A file argument
// "-" is read from in (the process's standard input when none is given).
int runCli(const QStringList& arguments, QIODevice& out, QIODevice& err, const QString& programFolder,
    int errorTerminalColumns = 0, QIODevice* in = nullptr);
