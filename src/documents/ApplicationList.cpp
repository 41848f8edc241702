/*
 * Holds the program's document types: the four built-in ones first, then the user's types read
 * from "appl.ini". Changes through Add and Delete refill every attached client and write the file
 * at once. Between setUpdating(true) and setUpdating(false) they are collected into one refill and
 * one save instead. The images are built lazily by Images(), one per entry in entry order.
 * MatchesMask and ApplNameCondition turn a caption pattern into an SQL condition on APPLNAME.
 */
#include "documents/ApplicationList.h"

#include "common/Helpers.h"
#include "documents/DesktopCache.h"
#include "documents/DesktopDatabase.h"
#include "documents/RegApplList.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/SpecialFolders.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsCatalogue.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeType>

namespace {
struct ApplicationListTr
{
    Q_DECLARE_TR_FUNCTIONS(ApplicationList)
};

const QString kNameSection = QStringLiteral("Name");
const QString kApplSection = QStringLiteral("Appl");
const QString kIconSection = QStringLiteral("Icon");

// Matches mask[m..] against text[t..]; both already folded to one case.
bool matchFrom(const QString& text, qsizetype t, const QString& mask, qsizetype m)
{
    // Walks the mask one element at a time. For example, "a*c" against "abbc": "a" matches, then
    // "*" tries the rest "c" from each text position until "c" at the end matches.
    while (m < mask.size()) {
        const QChar c = mask[m];
        if (c == QLatin1Char('*')) {
            // A run of "*" acts as one. A "*" at the end of the mask accepts whatever text is
            // left.
            while (m < mask.size() && mask[m] == QLatin1Char('*'))
                ++m;
            if (m == mask.size())
                return true;
            // from may reach text.size(), so a "*" can also match an empty run at the end of the
            // text.
            for (qsizetype from = t; from <= text.size(); ++from) {
                if (matchFrom(text, from, mask, m))
                    return true;
            }
            return false;
        }
        // Every element other than "*" needs a text character, so running out of text here is a
        // mismatch.
        if (t >= text.size())
            return false;
        if (c == QLatin1Char('?')) {
            ++t;
            ++m;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const qsizetype close = mask.indexOf(QLatin1Char(']'), m + 1);
            if (close > m) {
                qsizetype i = m + 1;
                // "!" right after "[" negates the set. For example, "[!a-c]" accepts "d" but not
                // "b".
                const bool negate = i < close && mask[i] == QLatin1Char('!');
                if (negate)
                    ++i;
                bool inSet = false;
                for (; i < close; ++i) {
                    // "x-y" counts as a range only if its upper bound lies before the "]". A "-"
                    // directly before "]" is an ordinary member of the set.
                    if (i + 2 < close && mask[i + 1] == QLatin1Char('-')) {
                        if (mask[i] <= text[t] && text[t] <= mask[i + 2])
                            inSet = true;
                        i += 2;
                    } else if (mask[i] == text[t]) {
                        inSet = true;
                    }
                }
                // A match happens when the character's membership differs from negate: it is in a
                // plain set, or outside a negated one.
                if (inSet == negate)
                    return false;
                ++t;
                m = close + 1;
                continue;
            }
            // a "[" without "]" stands for itself
        }
        if (c != text[t])
            return false;
        ++t;
        ++m;
    }
    // The whole text must be used up, so "a?" does not match "abc".
    return t == text.size();
}
} // namespace

bool MatchesMask(const QString& text, const QString& mask)
{
    // Both sides are case folded, so "*.DOC" matches "brief.doc".
    return matchFrom(text.toCaseFolded(), 0, mask.toCaseFolded(), 0);
}

QImage ApplicationImage(const QString& name)
{
    QImage image(QStringLiteral(":/documents/images/%1.xpm").arg(name));
    // A name with no image in the resources gets a fully transparent 16 x 16 image, so every type
    // still has an image of the right size.
    if (image.isNull()) {
        image
            = QImage(TDravonelApplicationList::kImageSize, TDravonelApplicationList::kImageSize, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// --- the grid column ----------------------------------------------------------------------

void TApplicationImageColumn::FillFromApplicationList(const TDravonelApplicationList& list)
{
    // The column is rebuilt completely, so Values, Descriptions and Images stay parallel by entry
    // index.
    Values.clear();
    Descriptions.clear();
    Images = list.Images();
    for (const TDravonelApplication& entry : list.Entries()) {
        Values.append(entry.Key);
        Descriptions.append(TDravonelApplicationList::ShownCaption(entry));
    }
    if (Changed)
        Changed();
}

int TApplicationImageColumn::IndexOfValue(const QString& key) const
{
    return int(Values.indexOf(key));
}

QString TApplicationImageColumn::DescriptionOf(const QString& key) const
{
    const int index = IndexOfValue(key);
    // An unknown key is shown as itself, which keeps a record's value visible even when its type
    // is gone.
    return index < 0 ? key : Descriptions.value(index);
}

QImage TApplicationImageColumn::ImageOf(const QString& key) const
{
    const int index = IndexOfValue(key);
    return index < 0 ? QImage() : Images.value(index);
}

// --- the list -----------------------------------------------------------------------------

TDravonelApplicationList::TDravonelApplicationList(const ProgramSettings& settings, QString programPath)
    : m_settings(settings)
    , m_programPath(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(programPath))
{
    // "appl.ini" sits in CommonFilesPath, or in the catalogue's default folder when that setting
    // is empty.
    const QString folder
        = WithTrailingSlash(settings.Cfg.CommonFilesPath.isEmpty() ? SettingsCatalogue::defaultCommonFilesPath()
                                                                   : settings.Cfg.CommonFilesPath);
    m_iniFileName = folder + QStringLiteral("appl.ini");
    m_ini = IniFile(m_iniFileName);
    // A failed load is remembered so that Save does not overwrite a file it could not read.
    m_iniUnreadable = !m_ini.load();

    // The built-in types always take indexes 0 to 3, matching kBuiltInCount. The empty "no type"
    // has ImageIndex -1, so no image is shown for it.
    m_entries.push_back({QString(), QString(), QString(), QString(), -1});
    m_entries.push_back({QStringLiteral("vxtext"), ApplicationListTr::tr("Notiz"), QString(), QString(), 1});
    m_entries.push_back({QStringLiteral("url"), ApplicationListTr::tr("Internet"), QString(), QString(), 2});
    m_entries.push_back({QStringLiteral("email"), ApplicationListTr::tr("EMail"), QString(), QString(), 3});
    Load();
}

TDravonelApplicationList::~TDravonelApplicationList()
{
    // The list is copied and cleared first, so a client that detaches itself from inside
    // ApplicationListDestroyed does not change the list being iterated.
    const QList<TApplicationListClient*> clients = m_clients;
    m_clients.clear();
    for (TApplicationListClient* client : clients)
        client->ApplicationListDestroyed();
}

void TDravonelApplicationList::Load()
{
    for (const QString& key : m_ini.keys(kNameSection)) {
        // A key twice in the file, or one of the built-in keys, is not a type of its own.
        if (key.isEmpty() || Exists(key))
            continue;
        TDravonelApplication entry;
        entry.Key = key;
        entry.Caption = m_ini.value(kNameSection, key);
        // A name with an empty caption shows its key instead.
        if (entry.Caption.isEmpty())
            entry.Caption = key;
        entry.ApplicationPath = m_ini.value(kApplSection, key);
        // A type with no Icon entry takes the program path as its icon source.
        entry.IconSource = m_ini.hasKey(kIconSection, key) ? m_ini.value(kIconSection, key) : m_programPath;
        // ImageIndex is the entry's position, which is also the position of its image in Images().
        entry.ImageIndex = int(m_entries.size());
        m_entries.push_back(entry);
    }
}

void TDravonelApplicationList::Save()
{
    // A file that exists but could not be read is not replaced. A missing file may be created.
    if (m_iniUnreadable && QFileInfo::exists(m_iniFileName))
        throw IoError(
            ApplicationListTr::tr("Die Datei \"%1\" kann nicht gelesen werden und wird deshalb nicht überschrieben.")
                .arg(m_iniFileName));
    // The whole ini content is rebuilt from the user entries only. The built-in types at indexes
    // below kBuiltInCount are never written.
    m_ini.clear();
    for (std::size_t i = kBuiltInCount; i < m_entries.size(); ++i) {
        const TDravonelApplication& entry = m_entries[i];
        m_ini.setValue(kNameSection, entry.Key, entry.Caption);
        m_ini.setValue(kApplSection, entry.Key, entry.ApplicationPath);
        m_ini.setValue(kIconSection, entry.Key, entry.IconSource);
    }
    if (!m_ini.save())
        throw IoError(ApplicationListTr::tr("Die Datei \"%1\" kann nicht geschrieben werden.").arg(m_iniFileName));
    // A successful write makes the file this list's own, so later saves go ahead.
    m_iniUnreadable = false;
}

int TDravonelApplicationList::IndexOfKey(const QString& key) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // Keys compare without case, so ".DOC" finds ".doc".
        if (m_entries[i].Key.compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void TDravonelApplicationList::Locate(const QString& key)
{
    CurrentIndex = IndexOfKey(key);
}

QString TDravonelApplicationList::KeyAt(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return m_entries[std::size_t(index)].Key;
}

QString TDravonelApplicationList::CaptionOfKey(const QString& key) const
{
    const int index = IndexOfKey(key);
    return index < 0 ? key : m_entries[std::size_t(index)].Caption;
}

QString TDravonelApplicationList::ShownCaption(const TDravonelApplication& entry)
{
    const QString language = DesktopDatabase::programLanguage();
    // Only extension keys (starting with ".") can carry a desktop description, and in the source
    // language the stored caption is already right.
    if (language == DesktopDatabase::kSourceLanguage || !entry.Key.startsWith(QLatin1Char('.')))
        return entry.Caption;
    const QMimeType type = DesktopDatabase::mimeTypeForExtension(entry.Key);
    if (!type.isValid())
        return entry.Caption;
    // Still the desktop's description, in German or in the program's language: the description in
    // the program's language, with a capital first letter (the desktop writes some in lower case).
    const QString shown = DesktopDatabase::mimeComment(type, language);
    // The caption is replaced only while it still equals the desktop's description in either
    // language. A caption the user changed is kept as it is.
    if (shown.isEmpty()
        || (entry.Caption != shown
            && entry.Caption != DesktopDatabase::mimeComment(type, DesktopDatabase::kSourceLanguage)))
        return entry.Caption;
    return CapitaliseFirst(shown);
}

QString TDravonelApplicationList::ShownCaptionOfKey(const QString& key) const
{
    const int index = IndexOfKey(key);
    return index < 0 ? key : ShownCaption(m_entries[std::size_t(index)]);
}

bool TDravonelApplicationList::Exists(const QString& key) const
{
    return !key.isEmpty() && IndexOfKey(key) >= 0;
}

QStringList TDravonelApplicationList::KeyList() const
{
    QStringList keys;
    for (const TDravonelApplication& entry : m_entries)
        keys.append(entry.Key);
    return keys;
}

bool TDravonelApplicationList::Add(
    const QString& key, const QString& caption, const QString& iconSource, const QString& applicationPath)
{
    // The empty key is the built-in "no type" and therefore taken as well.
    if (key.isEmpty() || Exists(key))
        throw DxError(QStringLiteral("Application \"%1\" already exists").arg(key));
    QString icon = iconSource;
    // A relative "shell32.dll…" icon source that is not a file itself is prefixed with the system
    // folder when the DLL exists there.
    if (!QFileInfo(icon).isFile() && icon.toLower().startsWith(QLatin1String("shell32.dll"))
        && QFileInfo::exists(SpecialFolders::systemFolder() + QStringLiteral("shell32.dll")))
        icon = SpecialFolders::systemFolder() + icon;
    TDravonelApplication entry;
    entry.Key = key;
    // An empty caption becomes "<key>-Datei", for example ".pdf-Datei".
    entry.Caption = caption.isEmpty() ? ApplicationListTr::tr("%1-Datei").arg(key) : caption;
    entry.IconSource = icon;
    entry.ApplicationPath = applicationPath;
    entry.ImageIndex = int(m_entries.size());
    m_entries.push_back(entry);
    changed();
    return true;
}

bool TDravonelApplicationList::Delete(const QString& key)
{
    for (std::size_t i = kBuiltInCount; i < m_entries.size(); ++i) {
        if (m_entries[i].Key.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        // The image index is taken before the erase; the image is removed only if Images() has
        // already built it.
        const int removedImage = m_entries[i].ImageIndex;
        m_entries.erase(m_entries.begin() + qsizetype(i));
        if (removedImage >= 0 && removedImage < m_images.size())
            m_images.removeAt(removedImage);
        // The entries after the removed one move up one place, so their ImageIndex is set to their
        // new position to stay level with m_images.
        for (std::size_t j = i; j < m_entries.size(); ++j)
            m_entries[j].ImageIndex = int(j);
        // The current index follows its entry: it is cleared if that entry was deleted, and moves
        // down one if the entry sat behind the deleted one.
        if (CurrentIndex == int(i))
            CurrentIndex = -1;
        else if (CurrentIndex > int(i))
            --CurrentIndex;
        changed();
        return true;
    }
    return false;
}

void TDravonelApplicationList::changed()
{
    // While updating, a change is only noted; setUpdating(false) refreshes and saves once.
    if (m_updating) {
        m_changePending = true;
        return;
    }
    // The clients are refilled before Save, so they show the change even when Save raises IoError.
    RefreshControls();
    Save();
}

void TDravonelApplicationList::setUpdating(bool updating)
{
    if (updating == m_updating)
        return;
    m_updating = updating;
    if (updating) {
        // Starting an update forgets any earlier pending flag.
        m_changePending = false;
    } else if (m_changePending) {
        m_changePending = false;
        RefreshControls();
        Save();
    }
}

void TDravonelApplicationList::AttachControl(TApplicationListClient* client)
{
    if (!client)
        throw DxError(QStringLiteral("Invalid component type"));
    // A client attached twice is listed once but filled again.
    if (!m_clients.contains(client))
        m_clients.append(client);
    client->FillFromApplicationList(*this);
}

void TDravonelApplicationList::DetachControl(TApplicationListClient* client)
{
    m_clients.removeAll(client);
}

void TDravonelApplicationList::RefreshControls()
{
    // Iterates over a copy, so a client may attach or detach while it is being filled.
    const QList<TApplicationListClient*> clients = m_clients;
    for (TApplicationListClient* client : clients)
        client->FillFromApplicationList(*this);
}

QString TDravonelApplicationList::ApplNameCondition(const QString& pattern) const
{
    QString mask = pattern;
    // The SQL wildcards "%" and "_" become the mask's "*" and "?", and a trailing "*" makes the
    // pattern a prefix. For example, "Word%" becomes "Word**", which collapses to "Word*".
    mask.replace(QLatin1Char('%'), QLatin1Char('*')).replace(QLatin1Char('_'), QLatin1Char('?'));
    mask += QLatin1Char('*');
    if (mask.contains(QLatin1String("**")))
        mask.replace(QLatin1String("**"), QLatin1String("*"));

    QStringList keys;
    for (const TDravonelApplication& entry : m_entries) {
        // Matching is on the stored Caption, not on ShownCaption.
        if (MatchesMask(entry.Caption, mask))
            keys.append(QuoteSqlValue(entry.Key, m_settings.QuoteChar));
    }
    // One matching type gives an equality, several give an IN list, and each key is quoted with
    // the settings' quote character.
    if (keys.size() == 1)
        return QStringLiteral("APPLNAME=") + keys.first();
    if (keys.size() > 1)
        return QStringLiteral("APPLNAME IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
    // When no caption matches, the mask is turned back into a LIKE pattern, so "Word*" becomes
    // LIKE 'Word%'.
    QString like = mask;
    like.replace(QLatin1Char('*'), QLatin1Char('%')).replace(QLatin1Char('?'), QLatin1Char('_'));
    return QStringLiteral("APPLNAME LIKE ") + QuoteSqlValue(like, m_settings.QuoteChar);
}

bool TDravonelApplicationList::EnsureDocumentType(QString& key)
{
    if (Exists(key))
        return true;
    // Mail files are filed under the built-in "email" type instead of a type of their own.
    if (key.compare(QLatin1String(".eml"), Qt::CaseInsensitive) == 0
        || key.compare(QLatin1String(".msg"), Qt::CaseInsensitive) == 0) {
        key = QStringLiteral("email");
        return true;
    }
    if (key.isEmpty())
        return false;
    TApplicationInfo info;
    // An extension that setExtension rejects with DxError adds nothing and answers false.
    try {
        info.setExtension(key);
    } catch (const DxError&) {
        return false;
    }
    const TRegApplicationInfo& registered = info.RegApplInfo();
    // New types are stored with lower-case keys, and the caller's key is changed to match.
    const QString lowered = key.toLower();
    Add(lowered, registered.Caption, registered.DefaultIcon, registered.OpenCommand.Application);
    key = lowered;
    return true;
}

QImage TDravonelApplicationList::iconImage(const QString& iconSource, const QString& applicationPath)
{
    QString file = iconSource;
    int index = 0;
    const qsizetype comma = iconSource.indexOf(QLatin1Char(','));
    // "file,index" names an icon inside a file. For example, "app.ico,2" gives file "app.ico" and
    // index 2, and without a comma the index is 0.
    if (comma >= 0) {
        file = iconSource.left(comma);
        bool ok = false;
        index = iconSource.mid(comma + 1).trimmed().toInt(&ok);
        // A non-numeric index after the comma counts as 1.
        if (!ok)
            index = 1;
    }
    const std::shared_ptr<const DesktopDatabase::Icons> icons = DesktopDatabase::currentIcons();
    // An icon file, else a theme icon of that name.
    QImage image = icons->load(file.trimmed(), index, kImageSize);
    if (!image.isNull() || applicationPath.isEmpty())
        return image;
    // The program's own icon: an image file itself, else the icon of its desktop entry.
    image = DesktopDatabase::Icons::loadFile(applicationPath, 0, kImageSize);
    // The application path itself is tried as an image file before its desktop entry is looked up.
    if (!image.isNull())
        return image;
    const std::shared_ptr<const DesktopDatabase::Applications> applications = DesktopDatabase::currentApplications();
    if (const DesktopDatabase::DesktopEntry* program = applications->byProgram(applicationPath))
        image = icons->load(program->icon, 0, kImageSize);
    return image;
}

QImage TDravonelApplicationList::typeImage(const TDravonelApplication& entry)
{
    const QImage image = iconImage(entry.IconSource, entry.ApplicationPath);
    return image.isNull() ? ApplicationImage(QStringLiteral("ApplIcoDefault")) : image;
}

const QList<QImage>& TDravonelApplicationList::Images() const
{
    static const char* const builtIn[kBuiltInCount] = {"ApplIcoEmpty", "ApplIcoNote", "ApplIcoWeb", "ApplIcoMail"};
    // Extends m_images from its current size up to the entry count, so each image is built once,
    // and an entry added later gets its image on the next call.
    for (std::size_t i = std::size_t(m_images.size()); i < m_entries.size(); ++i)
        m_images.append(i < kBuiltInCount ? ApplicationImage(QLatin1String(builtIn[i])) : typeImage(m_entries[i]));
    return m_images;
}
