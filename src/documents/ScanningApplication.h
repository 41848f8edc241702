#pragma once

#include "documents/DesktopDatabase.h"

#include <QString>
#include <QStringList>

#include <optional>

class Shell;

// The desktop's own scanning program, as "Scan-Programm starten" starts it: Simple Scan, Skanlite
// or XSane, the first of them installed.
namespace ScanningApplication {

struct Program
{
    QString name; // as the user knows it ("Simple Scan")
    QString program; // a path or a name on the search path
    QStringList arguments;
};

// The first of simple-scan, skanlite and xsane that is a program in a folder of the search path
// (PATH when empty) or, failing that, a usable desktop entry of the applications (a program
// installed as a Flatpak has only that); nullopt when none is installed.
std::optional<Program> find(const DesktopDatabase::Applications& applications, const QStringList& searchPath = {});

// Starts the program; false (the shell's lastFailure saying why) when it cannot start.
bool start(Shell& shell, const Program& program);

} // namespace ScanningApplication
