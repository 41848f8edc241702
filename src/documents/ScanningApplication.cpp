/*
 * Finds a scanning program by trying a fixed list of candidates in order. For each one, an
 * executable on the search path wins; failing that, the first of its desktop entries whose Exec
 * line still has a word after dropping field codes is used. That line's first word becomes the
 * program and the rest its arguments. start runs the result through the shell.
 */
#include "documents/ScanningApplication.h"

#include "platform/Shell.h"

#include <QStandardPaths>

namespace ScanningApplication {
namespace {
struct Candidate
{
    const char* name;
    const char* program;
    QStringList desktopIds;
};

const QList<Candidate>& candidates()
{
    // The order of this list is the order of preference.
    static const QList<Candidate> list = {
        {"Simple Scan", "simple-scan",
            {QStringLiteral("org.gnome.SimpleScan.desktop"), QStringLiteral("simple-scan.desktop")}},
        {"Skanlite", "skanlite", {QStringLiteral("org.kde.skanlite.desktop"), QStringLiteral("skanlite.desktop")}},
        {"XSane", "xsane", {QStringLiteral("xsane.desktop")}},
    };
    return list;
}

// The words of an Exec line without its field codes (%f, %U, %i …); "%%" is a "%".
QStringList withoutFieldCodes(const QStringList& words)
{
    QStringList result;
    for (const QString& word : words) {
        // e.g. "%U" is dropped, while "%%" is kept and becomes "%". A code inside a longer word,
        // as in "--file=%f", stays.
        if (word.size() == 2 && word.startsWith(QLatin1Char('%')) && word != QLatin1String("%%"))
            continue;
        result << QString(word).replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return result;
}
} // namespace

std::optional<Program> find(const DesktopDatabase::Applications& applications, const QStringList& searchPath)
{
    for (const Candidate& candidate : candidates()) {
        const QString name = QString::fromLatin1(candidate.name);
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(candidate.program), searchPath);
        if (!found.isEmpty())
            return Program{name, found, {}};
        for (const QString& id : candidate.desktopIds) {
            const DesktopDatabase::DesktopEntry* entry = applications.byId(id);
            if (!entry)
                continue;
            QStringList words = withoutFieldCodes(DesktopDatabase::splitExec(entry->exec));
            if (words.isEmpty())
                continue;
            const QString program = words.takeFirst();
            // The entry's own name is preferred to the candidate's name.
            return Program{entry->name.isEmpty() ? name : entry->name, program, words};
        }
    }
    return std::nullopt;
}

bool start(Shell& shell, const Program& program)
{
    // Cleared first, so lastFailure speaks of this start only.
    shell.clearLastFailure();
    return shell.open(program.program, DesktopDatabase::joinCommand(program.arguments));
}

} // namespace ScanningApplication
