/*
 * Registers file types with a freedesktop desktop for the current user. It writes a
 * shared-mime-info package and installs it with xdg-mime, writes a desktop entry that opens the
 * type, makes that entry the default, and copies a new-file template into the Templates folder.
 * Each step runs only if the one before it succeeded. The archive type reuses a desktop entry that
 * came with an installed package, when there is one. SetAutoStart writes or removes an autostart
 * entry; the functions after it return fixed values.
 */
#include "documents/ShellIntegration.h"

#include "platform/FileOperations.h"
#include "platform/Paths.h"
#include "platform/ProcessRunner.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

namespace {
struct ShellIntegrationTr
{
    Q_DECLARE_TR_FUNCTIONS(ShellIntegration)
};

// Milliseconds each external tool may run, here 60 seconds.
constexpr int kToolTimeout = 60000;
const QString kAutoStartName = QStringLiteral("VexilonPro");

// False when the tool is not on PATH or does not succeed; its output is discarded.
bool runTool(const QString& name, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return false;
    ProcessRunner::Request request;
    request.program = program;
    request.arguments = arguments;
    request.timeoutMs = kToolTimeout;
    request.outputLimit = ProcessRunner::kDiscard;
    request.errorLimit = ProcessRunner::kDiscard;
    return ProcessRunner::run(request).succeeded();
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    return FileOperations::writeFileAtomically(path, contents);
}

// A value of a desktop entry: backslashes and line breaks escaped.
QString desktopValue(const QString& value)
{
    QString escaped;
    // Tabs and carriage returns are escaped as well, e.g. a\b becomes a\\b.
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            escaped += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QLatin1String("\\r");
        else
            escaped += c;
    }
    return escaped;
}

QString desktopId(const QString& progId)
{
    // e.g. "Foo/Bar" becomes "doxarel-foo-bar", which keeps the id usable as a desktop file name.
    QString id = progId.toLower();
    id.replace(QLatin1Char('/'), QLatin1Char('-'));
    return QStringLiteral("doxarel-") + id;
}

QString archiveTemplate(const QString& programFolder)
{
    return programFolder + NewArchiveTemplate;
}

// A link that an earlier version put into the Templates folder: it points at an archive template
// of a program folder ("Default.mdb"), which goes away with the program.
bool isOldTemplateLink(const QFileInfo& file)
{
    // The symlink target's file name is compared without regard to case.
    return file.isSymLink()
        && QFileInfo(file.symLinkTarget()).fileName().compare(QLatin1String("Default.mdb"), Qt::CaseInsensitive) == 0;
}

// The new-file template: a copy in the user's Templates folder, unless a file of that name is
// there. A copy, not a link, so that it still works and still reads as what it is when the program
// that brought it is gone.
bool copyNewFileTemplate(const QString& templatePath, const QString& name)
{
    // With no template file there is nothing to copy, and that counts as success.
    if (!QFileInfo(templatePath).isFile())
        return true;
    const QString folder = SpecialFolders::templates();
    const QString target = folder + name;
    const QFileInfo existing(target);
    // An old link is replaced by a copy. Any other file of that name is kept, including a broken
    // symlink, which exists() does not report.
    if (isOldTemplateLink(existing))
        QFile::remove(target);
    else if (existing.exists() || existing.isSymLink())
        return true; // a template of that name is there already
    if (!QDir().mkpath(folder))
        return false;
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    if (!FileOperations::writeFileAtomically(target, source.readAll()))
        return false;
    // Readable and writable by the user whatever the shipped file's mode, like a file made anew.
    return QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}
} // namespace

QString MimeTypeOfProgId(const QString& progId)
{
    // A progId that is already a MIME type is only lowercased; otherwise "DravonelDB" becomes
    // "application/x-dravoneldb".
    if (progId.contains(QLatin1Char('/')))
        return progId.toLower();
    return QStringLiteral("application/x-") + progId.toLower();
}

QString DesktopExecLine(const QString& program, bool withFile)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (const QChar c : program)
        quote = quote || reserved.contains(c);
    QString word;
    for (const QChar c : program) {
        if (c == QLatin1Char('%'))
            word += QLatin1String("%%");
        else if (quote
            && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')))
            word += QLatin1Char('\\') + QString(c);
        else
            word += c;
    }
    if (quote)
        word = QLatin1Char('"') + word + QLatin1Char('"');
    return withFile ? word + QStringLiteral(" %f") : word;
}

bool RegisterFileType(const QString& extension, const QString& program, const QString& progId,
    const QString& description, const QString& templatePath)
{
    // The extension needs a dot and at least one more character.
    if (extension.size() < 2 || !extension.startsWith(QLatin1Char('.')) || progId.isEmpty() || program.isEmpty())
        return false;
    const QString mimeType = MimeTypeOfProgId(progId);
    const QString id = desktopId(progId);

    // 1. the MIME type
    QTemporaryDir work;
    if (!work.isValid())
        return false;
    QByteArray package;
    {
        QXmlStreamWriter xml(&package);
        xml.setAutoFormatting(true);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("mime-info"));
        xml.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
        xml.writeStartElement(QStringLiteral("mime-type"));
        xml.writeAttribute(QStringLiteral("type"), mimeType);
        xml.writeTextElement(QStringLiteral("comment"), description);
        xml.writeEmptyElement(QStringLiteral("glob"));
        // The glob is lowercase: ".DVA" gives "*.dva".
        xml.writeAttribute(QStringLiteral("pattern"), QLatin1Char('*') + extension.toLower());
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndDocument();
    }
    const QString packageFile = work.filePath(id + QStringLiteral(".xml"));
    // Steps stop at the first failure, and what earlier steps did stays in place.
    if (!writeFile(packageFile, package)
        || !runTool(QStringLiteral("xdg-mime"),
            {QStringLiteral("install"), QStringLiteral("--mode"), QStringLiteral("user"), packageFile}))
        return false;

    // 2. the program that opens it
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Comment=%2\n"
                                         "Exec=%3\n"
                                         "MimeType=%4;\n"
                                         "Terminal=false\n"
                                         "NoDisplay=true\n")
                              .arg(desktopValue(QFileInfo(program).completeBaseName()), desktopValue(description),
                                  desktopValue(DesktopExecLine(program)), mimeType);
    if (!writeFile(SpecialFolders::programs() + id + QStringLiteral(".desktop"), entry.toUtf8()))
        return false;
    if (!runTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), id + QStringLiteral(".desktop"), mimeType}))
        return false;

    // The template is named after the description and the extension, e.g. "Dravonel-Archiv.dva".
    return copyNewFileTemplate(templatePath, description + extension);
}

bool RegisterArchiveFileType(const QString& programPath)
{
    // An empty path means the running executable.
    const QString program = programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath;
    const QString programFolder = ProgramFolderOf(QFileInfo(program).absolutePath());
    const QString progId = QStringLiteral("Dravonel") + QStringLiteral("DB");
    const QString description = QStringLiteral("Dravonel") + QLatin1Char('-') + ShellIntegrationTr::tr("Archiv");
    // A package brings the MIME type and its desktop entry: that entry only becomes the default.
    const QString packagedEntry = InstalledDesktopId + QStringLiteral(".desktop");
    const QString packagedEntryPath
        = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("applications/") + packagedEntry);
    // Without an installed program folder or a packaged entry, the type is registered in full with
    // this program's own entry.
    if (!IsInstalledProgramFolder(programFolder) || packagedEntryPath.isEmpty())
        return RegisterFileType(QStringLiteral(".dva"), program, progId, description, archiveTemplate(programFolder));
    const QStringList makeDefault{QStringLiteral("default"), packagedEntry, MimeTypeOfProgId(progId)};
    return runTool(QStringLiteral("xdg-mime"), makeDefault)
        && copyNewFileTemplate(archiveTemplate(programFolder), description + QStringLiteral(".dva"));
}

bool DeleteRegistryKey(Registry& hive, const QString& keyPath)
{
    // False when the path is empty or the key is absent; otherwise the result of writing the hive
    // back.
    if (keyPath.isEmpty() || !hive.keyExists(keyPath))
        return false;
    hive.deleteKey(keyPath);
    return hive.flush();
}

QString FindQuickViewer()
{
    return {};
}

bool SetAutoStart(bool on, const QString& program)
{
    // The autostart folder lies under the user's configuration folder.
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/");
    const QString file = folder + kAutoStartName + QStringLiteral(".desktop");
    // Turning off is true only when the entry was there and could be removed.
    if (!on)
        return QFile::exists(file) && QFile::remove(file);
    if (program.isEmpty())
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(QStringLiteral("Dravonel Lumaris"), desktopValue(DesktopExecLine(program, false)));
    return writeFile(file, entry.toUtf8());
}

bool WriteManifest(const QString&, const QString&)
{
    return false;
}

bool DeleteManifest()
{
    return true;
}

bool VisualStylesAvailable()
{
    return false;
}

bool IsWindowsXP()
{
    return false;
}
