/*
 * Gathers, from the MIME database, the desktop entries, the icon themes and the Templates folder,
 * the type information of one extension and the filtered catalogue of all extensions.
 * TRegApplicationInfo::Load first asks a process-wide cache, keyed by its options and the
 * extension and tied to the desktop cache's generation. On a miss, loadType fills the type part
 * and, for a complete load, the default program, its actions as verbs and the icons are added.
 * TApplicationInfo loads through it whenever its extension changes, and TRegApplicationList::Build
 * filters the known extensions into five parallel lists, with setRegApplIndex reloading m_info for
 * the chosen entry. SplitCommandLine and ExpandEnvironment serve command lines, icon locations and
 * settings.
 */
#include "documents/RegApplList.h"

#include "documents/DesktopCache.h"
#include "documents/DesktopDatabase.h"
#include "documents/FileProperties.h"
#include "platform/Errors.h"
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QSet>

#include <optional>

namespace {
// Supplies the translation context RegApplList for the DxError text raised by setExtension.
struct RegApplListTr
{
    Q_DECLARE_TR_FUNCTIONS(RegApplList)
};

// Pixel sizes; RowHeight adds 4 to one of them, giving 20 or 36.
constexpr int kSmallIconSize = 16;
constexpr int kLargeIconSize = 32;

// A verb the desktop does not offer: VerbExists stays false, so PropertiesText skips its block,
// and the caption is the bare verb.
TCommandRec missingVerb(const QString& verb)
{
    TCommandRec command;
    command.Verb = verb;
    command.Caption = verb;
    return command;
}

// An entry with only its Exec line set lends its program() and parameters() to split that line; an
// empty caption falls back to the verb.
TCommandRec commandFrom(const QString& verb, const QString& caption, const QString& exec)
{
    DesktopDatabase::DesktopEntry line;
    line.exec = exec;
    TCommandRec command;
    command.VerbExists = true;
    command.Verb = verb;
    command.Caption = caption.isEmpty() ? verb : caption;
    command.Application = line.program();
    command.Parameters = line.parameters();
    return command;
}

// The icon of a MIME type: its own icon when the themes have it, else its generic icon, else
// its own icon name all the same.
QString iconOf(const QMimeType& type, const DesktopDatabase::Icons& icons)
{
    // The type's own name is tried before the generic one, empty names are skipped, and the
    // 16-pixel lookup only tests whether the themes have the icon.
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        if (!name.isEmpty() && !icons.findIcon(name, kSmallIconSize).isEmpty())
            return name;
    }
    return type.iconName();
}

// An icon location "file,index" read as the catalogue reads it.
void splitIconLocation(const QString& location, QString& file, int& index)
{
    // For "app.png,3" the file is "app.png" and the index 3; a text without blank or comma is
    // taken whole as the file, so rest is empty, toInt fails and the index is 0, as it is for a
    // non-numeric index.
    QString rest;
    SplitCommandLine(location, file, rest);
    bool ok = false;
    index = rest.toInt(&ok);
    if (!ok)
        index = 0;
}

// The name must be longer than the extension, so with ".odt" the file "Letter.ODT" counts but a
// file named just ".odt" does not.
bool hasTemplateWith(const QStringList& templates, const QString& extension)
{
    for (const QString& name : templates) {
        if (name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// QMimeType::inherits is also true for text/plain itself, so plain text and every type derived
// from it count as text.
bool isTextType(const QMimeType& type)
{
    return type.inherits(QStringLiteral("text/plain"));
}

bool containsIgnoringCase(const QStringList& list, const QString& value)
{
    return list.contains(value, Qt::CaseInsensitive);
}

// The information loaded for the extensions of registered types, kept while nothing read from the
// desktop changes: a new document of a type needs it every time.
class LoadedTypes
{
public:
    // Copies what is kept under the key into info; false when nothing is.
    bool find(const QString& key, quint64 generation, TRegApplicationInfo& info)
    {
        // A generation other than the stored one empties the cache and adopts that generation, so
        // nothing loaded from an older desktop snapshot is handed out; the mutex lets every thread
        // share the one instance.
        QMutexLocker lock(&m_mutex);
        if (generation != m_generation) {
            m_loaded.clear();
            m_generation = generation;
        }
        const auto found = m_loaded.constFind(key);
        if (found == m_loaded.constEnd())
            return false;
        info = *found;
        return true;
    }
    void keep(const QString& key, quint64 generation, const TRegApplicationInfo& info)
    {
        QMutexLocker lock(&m_mutex);
        // A result computed against a generation that another thread's find has already replaced
        // is dropped rather than stored under the newer one.
        if (generation == m_generation)
            m_loaded.insert(key, info);
    }

private:
    QMutex m_mutex;
    quint64 m_generation = 0;
    // Keys come from Load, e.g. "1+.odt" for expansion on, complete load, extension ".odt".
    QHash<QString, TRegApplicationInfo> m_loaded;
};

LoadedTypes& loadedTypes()
{
    // A function-local static, built on first use; C++ makes that first construction thread-safe.
    static LoadedTypes types;
    return types;
}
} // namespace

// --- helpers ------------------------------------------------------------------------------

void SplitCommandLine(const QString& text, QString& program, QString& parameters)
{
    // Both outputs are cleared first, so an empty text or one of separators only leaves both
    // empty.
    program.clear();
    parameters.clear();
    const QString trimmed = text.trimmed();
    // Without blank or comma the quote parsing is skipped, so quotes stay part of the program
    // text.
    if (!trimmed.contains(QLatin1Char(' ')) && !trimmed.contains(QLatin1Char(','))) {
        program = trimmed;
        return;
    }
    QStringList items;
    QString item;
    bool inItem = false;
    bool quoted = false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        // Inside quotes blanks and commas are kept, and a doubled quote gives one literal quote.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < trimmed.size() && trimmed[i + 1] == QLatin1Char('"')) {
                    item += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                item += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote opens an item even when nothing follows, so "" yields an empty item.
            quoted = true;
            inItem = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char(',')) {
            // After the first separator inItem is false, so a run such as ", " produces no empty
            // items.
            if (inItem)
                items.append(item);
            item.clear();
            inItem = false;
        } else {
            item += c;
            inItem = true;
        }
    }
    if (inItem)
        items.append(item);
    if (items.isEmpty())
        return;
    // `"my prog" -a, b` gives the items "my prog", "-a" and "b": program "my prog", parameters "-a
    // b".
    program = items.takeFirst();
    parameters = items.join(QLatin1Char(' ')).trimmed();
}

QString ExpandEnvironment(const QString& text)
{
    QString result = text;
    qsizetype from = 0;
    // The count bounds the loop; an empty name, as in "%%", is replaced by nothing.
    for (int replacements = 0; replacements < 100; ++replacements) {
        const qsizetype start = result.indexOf(QLatin1Char('%'), from);
        if (start < 0)
            break;
        const qsizetype end = result.indexOf(QLatin1Char('%'), start + 1);
        // Percent signs pair strictly in order: in "50% of %HOME%" the name " of " is looked up
        // (empty when unset), giving "50HOME%", whose remaining lone "%" then stops the scan.
        if (end < 0)
            break;
        const QString name = result.mid(start + 1, end - start - 1);
        const QString value = name.isEmpty() ? QString() : qEnvironmentVariable(name.toLocal8Bit().constData());
        result.replace(start, end - start + 1, value);
        // Scanning resumes after the inserted value, so a "%" inside a variable's value is never
        // expanded again.
        from = start + value.size();
    }
    return result;
}

// --- TRegApplicationInfo ------------------------------------------------------------------

void TRegApplicationInfo::setConvEnvironment(bool on)
{
    // An unchanged value reloads nothing; a change reloads with the default complete load,
    // whatever the previous load was.
    if (m_convEnvironment == on)
        return;
    m_convEnvironment = on;
    if (!Extension.isEmpty())
        Load(Extension);
}

void TRegApplicationInfo::Clear()
{
    // The option survives the reset, so the Clear inside loadType does not switch expansion back
    // on.
    const bool convEnvironment = m_convEnvironment;
    *this = TRegApplicationInfo();
    m_convEnvironment = convEnvironment;
}

bool TRegApplicationInfo::Load(const QString& extension, bool complete)
{
    // Everything it is made of comes from the desktop's cache: kept until the cache reads anew.
    const quint64 generation = DesktopDatabase::cacheGeneration();
    // Both options are part of the key, so complete and type-only loads, or expanded and raw ones,
    // never share an entry.
    const QString key = QLatin1String(m_convEnvironment ? "1" : "0") + QLatin1String(complete ? "+" : "-") + extension;
    // A hit overwrites every member of *this with the kept copy and reads nothing from the
    // desktop.
    if (loadedTypes().find(key, generation, *this))
        return Registered;
    // The shared_ptr temporaries keep both snapshots alive until that call returns.
    if (complete)
        Load(extension, *DesktopDatabase::currentApplications(), *DesktopDatabase::currentIcons());
    else
        loadType(extension);
    if (Registered) // an extension that the MIME database does not know is asked again next time
        loadedTypes().keep(key, generation, *this);
    return Registered;
}

QMimeType TRegApplicationInfo::loadType(const QString& extension)
{
    // Clearing first leaves nothing of a previous extension behind; each verb then starts absent.
    Clear();
    Extension = extension;
    const QMimeType type = DesktopDatabase::mimeTypeForExtension(extension);
    NewCommand = missingVerb(QStringLiteral("New"));
    OpenCommand = missingVerb(QStringLiteral("Open"));
    EditCommand = missingVerb(QStringLiteral("Edit"));
    PrintCommand = missingVerb(QStringLiteral("Print"));
    PrintToCommand = missingVerb(QStringLiteral("PrintTo"));
    // A copy of the Open placeholder, so even an unregistered type has "Open" as its default verb.
    DefaultCommand = OpenCommand;
    // Registration depends only on whether the MIME database knows the extension; an unknown one
    // returns with no ProgId and all verbs absent.
    Registered = type.isValid();
    if (!Registered)
        return type;

    ProgId = type.name();
    Caption = DesktopDatabase::mimeComment(type);
    const QString templateFile = DesktopDatabase::templateFor(extension);
    // A template wins over the text rule: a text type with a template gets "FileName" and the
    // template's path.
    if (!templateFile.isEmpty()) {
        ShellNewKind = QStringLiteral("FileName");
        ShellNewValue = expandedSetting(templateFile);
    } else if (isTextType(type)) {
        ShellNewKind = QStringLiteral("NullFile");
    }
    return type;
}

QString TRegApplicationInfo::expandedSetting(const QString& value) const
{
    // Values without "%" are returned as they are, even with expansion on.
    return m_convEnvironment && value.contains(QLatin1Char('%')) ? ExpandEnvironment(value) : value;
}

bool TRegApplicationInfo::Load(
    const QString& extension, const DesktopDatabase::Applications& applications, const DesktopDatabase::Icons& icons)
{
    const QMimeType type = loadType(extension);
    if (!Registered)
        return false;

    DefaultIcon = expandedSetting(iconOf(type, icons));

    // Without a default application the verbs stay placeholders and DesktopEntryId stays empty.
    const DesktopDatabase::DesktopEntry* program = applications.defaultFor(ProgId);
    if (program) {
        DesktopEntryId = program->id;
        OpenCommand = commandFrom(QStringLiteral("Open"), program->name, program->exec);
        for (const DesktopDatabase::DesktopAction& action : program->actions) {
            TCommandRec* verb = nullptr;
            // An action whose id matches a still-unfilled standard verb, ignoring case, fills that
            // verb under the standard spelling, e.g. "edit" fills EditCommand as "Edit"; a second
            // action of that id, or an "open" action, goes to ActionCommands.
            for (TCommandRec* candidate : {&NewCommand, &EditCommand, &PrintCommand, &PrintToCommand}) {
                if (action.id.compare(candidate->Verb, Qt::CaseInsensitive) == 0 && !candidate->VerbExists)
                    verb = candidate;
            }
            TCommandRec command = commandFrom(verb ? verb->Verb : action.id, action.name, action.exec);
            if (verb)
                *verb = command;
            else
                ActionCommands.append(command);
        }
    }
    // Copied after the actions, so the default carries the program's Open command.
    DefaultCommand = OpenCommand;

    QString iconFile;
    int iconIndex = 0;
    // A theme name without blank or comma is taken whole as the file, with index 0.
    splitIconLocation(DefaultIcon, iconFile, iconIndex);
    SmallIcon = icons.load(iconFile, iconIndex, kSmallIconSize);
    LargeIcon = icons.load(iconFile, iconIndex, kLargeIconSize);
    // Each size falls back on its own to index 0 of the program's icon.
    if (SmallIcon.isNull() && program)
        SmallIcon = icons.load(program->icon, 0, kSmallIconSize);
    if (LargeIcon.isNull() && program)
        LargeIcon = icons.load(program->icon, 0, kLargeIconSize);
    return Registered;
}

void TRegApplicationInfo::PropertiesText(QStringList& lines) const
{
    if (!Registered) {
        lines.append(QStringLiteral("(Key \"%1\" is undefined)").arg(Extension));
        return;
    }
    lines.append(QStringLiteral("Caption       : ") + Caption);
    lines.append(QStringLiteral("Name          : ") + ProgId);
    lines.append(QStringLiteral("Fileextension : ") + Extension);
    lines.append(QStringLiteral("CLSID         : ") + ClassId);
    lines.append(QStringLiteral("Iconfile      : ") + DefaultIcon);
    QString shellNew = QStringLiteral("ShellNew      : ") + ShellNewKind;
    if (!ShellNewValue.isEmpty())
        shellNew += QStringLiteral(" = ") + ShellNewValue;
    lines.append(shellNew);
    lines.append(QString());
    lines.append(QStringLiteral("Deafult Cmd   : ") + DefaultCommand.Verb);

    // Verbs the desktop does not offer are left out, and ampersands are removed from the caption.
    const auto block = [&lines](const TCommandRec& command) {
        if (!command.VerbExists)
            return;
        lines.append(QString());
        lines.append(QStringLiteral("Command ") + QString(command.Caption).remove(QLatin1Char('&'))
            + QStringLiteral(" (") + command.Verb + QLatin1Char(')'));
        lines.append(QStringLiteral("Application   : ") + command.Application);
        lines.append(QStringLiteral("Parameter     : ") + command.Parameters);
        if (command.IsDde) {
            lines.append(QStringLiteral("DDE           : Yes"));
            lines.append(
                QStringLiteral("  Application : ") + command.DdeApplication + QStringLiteral(", ") + command.DdeTopic);
            lines.append(QStringLiteral("  Command     : ") + command.DdeCommand);
        } else {
            lines.append(QStringLiteral("DDE           : No"));
        }
    };
    // The default is printed apart only when its verb is none of the five, which keeps it from
    // appearing twice.
    static const QStringList standardVerbs{QStringLiteral("new"), QStringLiteral("open"), QStringLiteral("edit"),
        QStringLiteral("print"), QStringLiteral("printto")};
    if (!standardVerbs.contains(DefaultCommand.Verb.toLower()))
        block(DefaultCommand);
    for (const TCommandRec* command : {&NewCommand, &OpenCommand, &EditCommand, &PrintCommand, &PrintToCommand})
        block(*command);
    for (const TCommandRec& command : ActionCommands)
        block(command);
}

bool TRegApplicationInfo::ShowFileProperties(const QString& path) const
{
    return FileProperties::show(path.isEmpty() ? OpenCommand.Application : path);
}

// --- TApplicationInfo ---------------------------------------------------------------------

void TApplicationInfo::setExtension(const QString& extension)
{
    // The comparison is case-sensitive; setting the same value again, even an unregistered one,
    // neither reloads nor throws.
    if (extension == m_extension)
        return;
    m_extension = extension;
    if (extension.isEmpty()) {
        m_info.Clear();
        return;
    }
    // Complete picks the full load or the type-only one; m_extension already holds the new value
    // when this throws.
    if (!m_info.Load(extension, Complete))
        throw DxError(RegApplListTr::tr("Dateityp \"%1\" ist nicht registriert.").arg(extension));
}

// --- TRegApplicationList ------------------------------------------------------------------

TRegApplicationList::TRegApplicationList() = default;
TRegApplicationList::~TRegApplicationList() = default;

void TRegApplicationList::setOption(bool& option, bool value)
{
    // Without AutoUpdateItems the option is only stored and takes effect at the next Build.
    if (option == value)
        return;
    option = value;
    if (AutoUpdateItems)
        Build();
}

int TRegApplicationList::IndexOfExtension(const QString& extension) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_extensions[i].compare(extension, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TRegApplicationList::RowHeight() const
{
    // With ShowIcons off the height is 20 whatever the icon size.
    return (!ShowIcons || m_smallIcons ? kSmallIconSize : kLargeIconSize) + 4;
}

void TRegApplicationList::setRegApplIndex(int index)
{
    // Any index outside the list, including Count(), clears the selection like -1.
    if (index < 0 || index >= Count()) {
        m_regApplIndex = -1;
        m_info.Clear();
        return;
    }
    m_regApplIndex = index;
    // A full load whose result is ignored; an unregistered extension just leaves Registered false.
    m_info.Load(m_extensions[index]);
}

void TRegApplicationList::Refresh()
{
    setRegApplIndex(-1);
    Build();
}

void TRegApplicationList::Build()
{
    // The lists and the selection are reset first, so no old index can point into the new lists.
    m_captions.clear();
    m_progIds.clear();
    m_extensions.clear();
    m_smallImages.clear();
    m_largeImages.clear();
    setRegApplIndex(-1);

    // Holds the snapshots for the whole build; the program pointers gathered below come from them.
    const std::shared_ptr<const DesktopDatabase::Applications> kept = DesktopDatabase::currentApplications();
    const DesktopDatabase::Applications& applications = *kept;
    const std::shared_ptr<const DesktopDatabase::Icons> keptIcons = DesktopDatabase::currentIcons();
    const DesktopDatabase::Icons& icons = *keptIcons;
    // The template names are read once per build, file names only.
    const QStringList templates = QDir(SpecialFolders::templates()).entryList(QDir::Files | QDir::Readable);
    const QStringList extensions = DesktopDatabase::knownExtensions();
    struct Candidate
    {
        QString extension;
        QMimeType type;
        QString progId;
        bool hasCaption = false;
        bool included = false;
        const DesktopDatabase::DesktopEntry* program = nullptr;
    };
    std::vector<Candidate> candidates;
    for (const QString& extension : extensions) {
        // The ignore list wins over the include list.
        if (containsIgnoringCase(IgnoreExtensions, extension))
            continue;
        Candidate c{extension, DesktopDatabase::mimeTypeForExtension(extension)};
        c.progId = c.type.isValid() ? c.type.name() : QString();
        c.hasCaption = c.type.isValid() && !c.type.comment().isEmpty();
        c.program = c.type.isValid() ? applications.defaultFor(c.progId) : nullptr;
        c.included = containsIgnoringCase(IncludeExtensions, extension);
        // An included extension is always taken, and with OnlyAppl off so is every other one;
        // otherwise a known type needs a description plus either a template or a text type
        // (OnlyDefault) or a default program.
        bool taken = c.included || !m_onlyAppl;
        if (!taken && c.type.isValid()) {
            if (m_onlyDefault)
                taken = c.hasCaption && (hasTemplateWith(templates, extension) || isTextType(c.type));
            else
                taken = c.hasCaption && c.program != nullptr;
        }
        if (taken)
            candidates.push_back(std::move(c));
    }
    // One entry per program identifier: the extensions that are document types already (they keep their
    // entries), else the type's preferred extension, else the first.
    QSet<QString> withDocumentType;
    QHash<QString, QString> representative;
    // The first extension of each type represents it until one matches its preferred suffix, e.g.
    // ".htm" then ".html" with preferred suffix "html" leaves ".html".
    for (const Candidate& c : candidates) {
        if (c.progId.isEmpty())
            continue;
        if (c.included)
            withDocumentType.insert(c.progId);
        const bool preferred = QLatin1Char('.') + c.type.preferredSuffix() == c.extension.toLower();
        if (!representative.contains(c.progId) || preferred)
            representative.insert(c.progId, c.extension);
    }
    for (const Candidate& c : candidates) {
        // With IgnoreDuplicates on, included and type-less extensions always stay; a type with an
        // included extension shows only those, any other type only its representative.
        if (m_ignoreDuplicates && !c.progId.isEmpty() && !c.included
            && (withDocumentType.contains(c.progId) || representative.value(c.progId) != c.extension))
            continue;
        const QString& extension = c.extension;
        const QMimeType& type = c.type;
        const QString& progId = c.progId;
        const bool hasCaption = c.hasCaption;
        const DesktopDatabase::DesktopEntry* program = c.program;

        // Without a description the caption reads "(.xyz: )" for an extension whose type is
        // unknown.
        const QString caption = hasCaption ? DesktopDatabase::mimeComment(type) : QString();
        m_captions.append(caption.isEmpty()
                ? QStringLiteral("(") + extension + QStringLiteral(": ") + progId + QLatin1Char(')')
                : caption);
        m_progIds.append(progId);
        m_extensions.append(extension);

        QString iconFile;
        int iconIndex = 0;
        if (type.isValid())
            splitIconLocation(iconOf(type, icons), iconFile, iconIndex);
        // ShowFirstIcons forces index 0 of the icon file.
        if (m_showFirstIcons)
            iconIndex = 0;
        const int wanted = m_smallIcons ? kSmallIconSize : kLargeIconSize;
        // Only the wanted size is tried first, then the program's icon; the other size is loaded
        // from whichever source succeeded, and when neither does, both default images are appended
        // so the five lists stay parallel.
        QImage needed = icons.load(iconFile, iconIndex, wanted);
        QString source = iconFile;
        if (needed.isNull() && program) {
            source = program->icon;
            iconIndex = 0;
            needed = icons.load(source, iconIndex, wanted);
        }
        if (needed.isNull()) {
            m_smallImages.append(DefaultSmallIcon);
            m_largeImages.append(DefaultLargeIcon);
        } else {
            m_smallImages.append(m_smallIcons ? needed : icons.load(source, iconIndex, kSmallIconSize));
            m_largeImages.append(m_smallIcons ? icons.load(source, iconIndex, kLargeIconSize) : needed);
        }
    }
}
