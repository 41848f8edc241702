#include "cli/CliApplication.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Doxarel"));
    // Written straight to the descriptors: a line is out when it is written, not when a buffer of
    // the C library fills or the program ends (a killed run has printed every key it committed).
    QFile out;
    QFile err;
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    const int status = runCli(app.arguments().mid(1), out, err, ProgramFolderOf(QCoreApplication::applicationDirPath()),
        SystemInfo::errorTerminalColumns());
    out.flush();
    err.flush();
    return status;
}
