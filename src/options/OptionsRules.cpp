/*
 * Implements the options dialog's rules that need no window: moving values between the settings
 * records and the controls' values, reading typed numbers, writing the settings files once the
 * folder and files can take them, the index file types as lines, the stop-word list, and the
 * document types as marks in the desktop's file-type catalogue. ReadValues fills TOptionsValues
 * from ProgramSettings and TBarSettings. Apply and StoreIndexValues write them back into the
 * records only; SaveSettings then writes the records to the hives. Marks and ApplyMarks are a
 * pair: Marks gives one flag per catalogue entry, and ApplyMarks reads that list back by the same
 * index.
 */
#include "options/OptionsRules.h"

#include "archive/DataMod.h"
#include "common/Helpers.h"
#include "documents/ApplicationList.h"
#include "documents/RegApplList.h"
#include "fulltext/FtiWords.h"
#include "platform/Errors.h"
#include "platform/Registry.h"
#include "settings/ProgramSettings.h"
#include "settings/RegistryKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>

namespace {
// Gives tr() the context "OptionsRules", the same context Marks passes to
// QCoreApplication::translate, so all messages here share one translation context.
struct OptionsRulesTr
{
    Q_DECLARE_TR_FUNCTIONS(OptionsRules)
};

// Whether a file can be made in the folder (made when missing): a probe file is written and removed.
bool folderTakesFiles(const QString& folder)
{
    // mkpath also answers true when the folder already exists; false means the folder could not be
    // made.
    if (!QDir().mkpath(folder))
        return false;
    // The XXXXXX is replaced with a unique part, and QTemporaryFile removes the probe when it goes
    // out of scope, so the check leaves no file behind.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".probe-XXXXXX")));
    // The write and the flush are checked as well as the open, so a file that opens but takes no
    // byte still counts as a folder that cannot take files.
    return probe.open() && probe.write("x", 1) == 1 && probe.flush();
}

// A settings file that exists must be a file that can be replaced.
bool fileReplaceable(const QString& path)
{
    const QFileInfo info(path);
    // A missing file counts as replaceable because it will be created; a folder or a read-only
    // file at the path does not.
    return !info.exists() || (info.isFile() && info.isWritable());
}
} // namespace

const QString TBarSettings::kKey = RegistryKeys::kComponentSettings + QStringLiteral("FormMain.dxBarManMain");

void TBarSettings::Load(const Registry& user)
{
    // A stored value outside 0..4 is pulled into range, e.g. 7 gives 4 and -1 gives 0, so the
    // animation box always has an entry to show.
    MenuAnimations = std::clamp(user.readInteger(kKey, QStringLiteral("MenuAnimations"), 0), 0, 4);
    MostRecentItemsFirst = user.readBool(kKey, QStringLiteral("MostRecentItemsFirst"), false);
    ShowHint = user.readBool(kKey, QStringLiteral("ShowHint"), true);
}

void TBarSettings::Save(Registry& user) const
{
    user.writeInteger(kKey, QStringLiteral("MenuAnimations"), MenuAnimations);
    user.writeBool(kKey, QStringLiteral("MostRecentItemsFirst"), MostRecentItemsFirst);
    user.writeBool(kKey, QStringLiteral("ShowHint"), ShowHint);
}

namespace OptionsRules {

TOptionsValues ReadValues(const ProgramSettings& settings, const TBarSettings& bars)
{
    TOptionsValues v;
    const TCfgRec& cfg = settings.Cfg;
    const TFormLayoutCfgRec& look = settings.FormLayoutCfg;
    v.DocDataBase = cfg.DocDataBase;
    v.Language = settings.WindowCfg.Language;
    v.OpenLastDB = settings.UserCfg.OpenLastDB;
    v.ApplMaximize = settings.ApplCfg.ApplMaximize;
    v.PreviewExe = settings.ApplCfg.PreviewExe;
    v.UseSystemFont = look.UseSystemFont;
    v.MenuFont = look.MenuFont;
    v.FormFont = look.FormFont;
    v.ShowTooltips = bars.ShowHint;
    // Numbers go out as text because the dialog edits them as text; Apply and StoreIndexValues
    // read them back with NumberOr.
    v.DropDownCount = QString::number(cfg.DropDownCount);
    v.MenuStyle = look.MenuStyle;
    v.MenuAnimation = bars.MenuAnimations;
    v.MenuLargeImages = look.MenuLargeImages;
    v.MenuShowCaption = look.MenuShowCaption;
    // ColouredSymbols is the inverse of MenuAutoGray; Apply inverts it again when storing.
    v.ColouredSymbols = !look.MenuAutoGray;
    v.MenuRecentFirst = bars.MostRecentItemsFirst;
    v.UseSystemPopupMenu = cfg.UseSystemPopupMenu;
    v.MenuBckgrndImage = look.MenuBckgrndImage;
    v.ShowIcon = cfg.ShowIcon;
    v.ShowDocCount = cfg.ShowDocCount;
    v.PrjPreselect = cfg.PrjPreselect;
    v.LoadAllRecords = cfg.LoadAllRecords;
    v.FtiCreateMode = cfg.FtiCreateMode;
    v.FtiIgnoreDigits = cfg.FtiIgnoreDigits;
    v.FtiTextRecognition = cfg.FtiTextRecognition;
    v.FtiKeepText = cfg.FtiKeepText;
    v.FtiIgnoreLength = QString::number(cfg.FtiIgnoreLength);
    v.FtiMaxFileSize = QString::number(cfg.FtiMaxFileSize);
    return v;
}

int NumberOr(const QString& text, int fallback)
{
    bool ok = false;
    // Example: " 12 " gives 12, while "12a" and "" fail toInt and give the fallback.
    const int number = text.trimmed().toInt(&ok);
    return ok ? number : fallback;
}

bool StoreIndexValues(ProgramSettings& settings, const TOptionsValues& values)
{
    TCfgRec& cfg = settings.Cfg;
    // Text that is no number takes the constant fallbacks (4 and 2), not the stored value, unlike
    // DropDownCount in Apply.
    const int length = NumberOr(values.FtiIgnoreLength, kIgnoreLengthFallback);
    const int size = NumberOr(values.FtiMaxFileSize, kMaxFileSizeFallback);
    // The comparison runs before the assignments below, against the old values, and uses the
    // parsed numbers, so "04" against a stored 4 is no change.
    const bool changed = values.FtiCreateMode != cfg.FtiCreateMode || values.FtiIgnoreDigits != cfg.FtiIgnoreDigits
        || values.FtiTextRecognition != cfg.FtiTextRecognition || values.FtiKeepText != cfg.FtiKeepText
        || length != cfg.FtiIgnoreLength || size != cfg.FtiMaxFileSize;
    cfg.FtiCreateMode = values.FtiCreateMode;
    cfg.FtiIgnoreDigits = values.FtiIgnoreDigits;
    cfg.FtiTextRecognition = values.FtiTextRecognition;
    cfg.FtiKeepText = values.FtiKeepText;
    cfg.FtiIgnoreLength = length;
    cfg.FtiMaxFileSize = size;
    return changed;
}

ApplyResult Apply(ProgramSettings& settings, TBarSettings& bars, const TOptionsValues& values)
{
    ApplyResult result;
    TCfgRec& cfg = settings.Cfg;
    TFormLayoutCfgRec& look = settings.FormLayoutCfg;
    // 1. A change of the system font takes effect at the next start.
    result.restartNeeded = values.UseSystemFont != look.UseSystemFont;
    // 2. The programs.
    settings.ApplCfg.PreviewExe = values.PreviewExe;
    settings.ApplCfg.ApplMaximize = values.ApplMaximize;
    // 3. The standard archive is taken only when it exists.
    if (ProgramSettings::ArchiveExists(values.DocDataBase))
        cfg.DocDataBase = values.DocDataBase;
    else
        result.archiveMissing = true;
    // 4. The view.
    cfg.DropDownCount = NumberOr(values.DropDownCount, cfg.DropDownCount);
    cfg.UseSystemPopupMenu = values.UseSystemPopupMenu;
    cfg.ShowDocCount = values.ShowDocCount;
    cfg.LoadAllRecords = values.LoadAllRecords;
    cfg.ShowIcon = values.ShowIcon;
    cfg.PrjPreselect = values.PrjPreselect;
    // 5. The index.
    result.indexSettingsChanged = StoreIndexValues(settings, values);
    // 6. The menus.
    settings.UserCfg.OpenLastDB = values.OpenLastDB;
    look.MenuLargeImages = values.MenuLargeImages;
    look.MenuShowCaption = values.MenuShowCaption;
    look.MenuAutoGray = !values.ColouredSymbols;
    look.MenuStyle = values.MenuStyle;
    // 7. A background picture that is given up is still shown until the next start.
    if (QFileInfo(look.MenuBckgrndImage).isFile() && !QFileInfo(values.MenuBckgrndImage).isFile())
        result.restartNeeded = true;
    look.MenuBckgrndImage = values.MenuBckgrndImage;
    // 8. The fonts; without both font texts the system font is used.
    look.UseSystemFont
        = values.UseSystemFont || values.MenuFont.trimmed().isEmpty() || values.FormFont.trimmed().isEmpty();
    look.MenuFont = values.MenuFont;
    look.FormFont = values.FormFont;
    // 9. The bars.
    bars.MenuAnimations = values.MenuAnimation;
    bars.MostRecentItemsFirst = values.MenuRecentFirst;
    bars.ShowHint = values.ShowTooltips;
    // 10. A new language takes effect at the next start.
    if (!values.Language.isEmpty() && values.Language != settings.WindowCfg.Language) {
        settings.WindowCfg.Language = values.Language;
        result.restartNeeded = true;
    }
    return result;
}

namespace {
void writeLanguage(const ProgramSettings& settings, RegistryHives& hives)
{
    // Only writes the value into the user hive; flushing is left to the caller.
    hives.user().writeString(RegistryKeys::kSettings, QStringLiteral("Language"), settings.WindowCfg.Language);
}
} // namespace

bool StoreLanguageChoice(ProgramSettings& settings, RegistryHives& hives, const QString& choice)
{
    settings.WindowCfg.Language = choice;
    writeLanguage(settings, hives);
    // The answer is the flush of the user hive, so true means the choice reached the file.
    return hives.user().flush();
}

QString SaveSettings(ProgramSettings& settings, RegistryHives& hives, bool machineOnly, const TBarSettings* bars)
{
    const QString folder = hives.folder();
    // Checked before anything is written; the user file is checked only when it will be written,
    // so machineOnly ignores it.
    if (!folderTakesFiles(folder) || !fileReplaceable(hives.machine().filePath())
        || (!machineOnly && !fileReplaceable(hives.user().filePath())))
        return OptionsRulesTr::tr("Die Einstellungen konnten nicht gespeichert werden: In den Ordner \"%1\" kann nicht "
                                  "geschrieben werden.")
            .arg(QDir::toNativeSeparators(folder));
    bool written = false;
    if (machineOnly) {
        written = settings.SaveMachineSettings(hives);
    } else {
        // The bars and the language go into the user hive ahead of settings.SaveSettings; a null
        // bars pointer leaves the bars' values in the hive untouched.
        if (bars)
            bars->Save(hives.user());
        // The language is read at the next start, before the window: it is kept at once.
        writeLanguage(settings, hives);
        written = settings.SaveSettings(hives, false);
    }
    if (!written)
        return OptionsRulesTr::tr("Die Einstellungen konnten nicht gespeichert werden.");
    return {};
}

// --- file types ---------------------------------------------------------------------------

QString FileTypeLines(const QString& types)
{
    QStringList lines;
    // Example: ".doc.txt." splits into "doc" and "txt", giving ".doc\n.txt"; the empty parts
    // around the dots are skipped.
    for (const QString& part : types.split(QLatin1Char('.'), Qt::SkipEmptyParts))
        lines << QLatin1Char('.') + part;
    return lines.join(QLatin1Char('\n'));
}

QString FileTypesFromLines(const QString& text)
{
    QString types;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        QString line = raw.trimmed();
        // Example: the lines " txt.", ".PDF" and "" give ".txt.PDF."; case is kept as typed.
        while (line.endsWith(QLatin1Char('.')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (!line.startsWith(QLatin1Char('.')))
            line.prepend(QLatin1Char('.'));
        types += line;
    }
    // The closing dot ends the last extension, so each extension in the list is followed by a dot.
    return types.isEmpty() ? types : types + QLatin1Char('.');
}

bool HasFileType(const QString& types, const QString& extension)
{
    // The extension is searched with a trailing dot, so ".do" looks for ".do." and does not match
    // inside ".doc.".
    return ProgramSettings::normalisedFileTypes(types).contains(extension + QLatin1Char('.'), Qt::CaseInsensitive);
}

// --- stop words ---------------------------------------------------------------------------

QString StopWordSource(const TDModul& dm)
{
    const QFileInfo list(dm.StopWordFile());
    // Example: "/data/stop.lst" gives "/data/stop.txt"; completeBaseName keeps everything before
    // the last dot, so "stop.de.lst" gives "stop.de.txt".
    return list.path() + QLatin1Char('/') + list.completeBaseName() + QStringLiteral(".txt");
}

bool RebuildStopWords(TDModul& dm, TFtiWords& words)
{
    const bool written = TFtiWords::BuildStopWordFile(
        StopWordSource(dm), dm.StopWordFile(), dm.Settings.Cfg.FtiIgnoreLength, dm.Settings.Cfg.FtiIgnoreDigits);
    // The words are reloaded even when writing failed, so the index reads whatever list is there.
    words.LoadStopWords();
    return written;
}

// --- document types -----------------------------------------------------------------------

QStringList AlwaysListedExtensions(const TDravonelApplicationList& types)
{
    QStringList extensions;
    // Entries below kBuiltInCount are skipped; ".pdf" is added only when no case of it is already
    // listed.
    for (int i = TDravonelApplicationList::kBuiltInCount; i < types.Count(); ++i)
        extensions << types.Entry(i).Key;
    if (!extensions.contains(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        extensions << QStringLiteral(".pdf");
    return extensions;
}

QList<bool> Marks(const TDravonelApplicationList& types, const TRegApplicationList& catalogue,
    const std::function<void(const QString&)>& log)
{
    // One mark per catalogue entry, all false at first; a type whose extension has no catalogue
    // entry cannot be marked and is only logged, and only when a log is given.
    QList<bool> marks(catalogue.Count(), false);
    for (int i = TDravonelApplicationList::kBuiltInCount; i < types.Count(); ++i) {
        const QString& key = types.Entry(i).Key;
        const int entry = catalogue.IndexOfExtension(key);
        if (entry >= 0)
            marks[entry] = true;
        else if (log)
            log(QCoreApplication::translate("OptionsRules", "Für den Dateityp \"%1\" ist keine Anwendung registriert.")
                    .arg(key));
    }
    return marks;
}

void ApplyMarks(TDravonelApplicationList& types, TRegApplicationList& catalogue, const QList<bool>& marks)
{
    // Updating stays on during the loop, so the Add and Delete calls do not write the list each
    // time.
    types.setUpdating(true);
    // The list is written once, when the updates end; a failure there passes on.
    auto finish = qScopeGuard([&] {
        if (types.Updating())
            types.setUpdating(false);
    });
    // The catalogue's selected entry is moved to read each marked entry's info and is restored
    // after the loop.
    const int remembered = catalogue.RegApplIndex();
    // When marks is shorter than the catalogue, the remaining entries are left untouched.
    for (int i = 0; i < catalogue.Count() && i < marks.size(); ++i) {
        const QString key = catalogue.Extensions().at(i).toLower();
        // Only entries of the file kind are changed; any others are skipped whatever their mark.
        if (TDravonelApplicationList::KindOfKey(key) != TDocTypeKind::dtkFile)
            continue;
        const bool isType = types.Exists(key);
        if (marks.at(i) && !isType) {
            catalogue.setRegApplIndex(i);
            const TRegApplicationInfo& info = catalogue.RegApplInfo();
            types.Add(key, catalogue.Captions().at(i), info.DefaultIcon, info.OpenCommand.Application);
        } else if (!marks.at(i) && isType) {
            types.Delete(key);
        }
    }
    catalogue.setRegApplIndex(remembered);
    // The guard is dismissed before the last setUpdating(false), so a failure while writing the
    // list reaches the caller without a second call from the guard.
    finish.dismiss();
    types.setUpdating(false);
}

bool TypeHasDocuments(TDModul& dm, const QString& key)
{
    // Without an open archive, or with an empty key, the answer is false and no query runs.
    if (!dm.isArchiveOpen() || key.isEmpty())
        return false;
    const QString statement
        = QStringLiteral("SELECT COUNT(*) FROM DOCUMENT WHERE APPLNAME = ") + QuoteSql(key, dm.Settings);
    return dm.AdoConnectDoc.scalar(statement).toLongLong() > 0;
}

} // namespace OptionsRules
