#include "cli/CliApplication.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Doxarel"));
    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    const int status = runCli(app.arguments().mid(1), out, err, ProgramFolderOf(QCoreApplication::applicationDirPath()),
        SystemInfo::errorTerminalColumns());
    out.flush();
    err.flush();
    return status;
}
