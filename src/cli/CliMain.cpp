#include "cli/CliApplication.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include "settings/ProgramLanguage.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Doxarel"));
    // The messages in the language LANG asks for where the program has a translation, German otherwise.
    const QString programFolder = ProgramFolderOf(QCoreApplication::applicationDirPath());
    const QString translations = ProgramLanguage::translationsFolder(programFolder);
    ProgramLanguage::Translators translators;
    translators.install(app,
        ProgramLanguage::codeOfChoice(QString::fromLatin1(ProgramLanguage::kAutomatic), translations), translations);
    // Written straight to the descriptors: a line is out when it is written, not when a buffer of
    // the C library fills or the program ends (a killed run has printed every key it committed).
    QFile out;
    QFile err;
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    const int status = runCli(app.arguments().mid(1), out, err, programFolder, SystemInfo::errorTerminalColumns());
    out.flush();
    err.flush();
    return status;
}
