/*
 * Loads and saves the program's settings: machine-wide and per-user values come from two Registry
 * hives under one settings key, then the common files folder is settled, the archive to open is
 * chosen, and admin.ini in that folder overrides a few values. LoadSettings fixes this order:
 * machine hive, user hive, common files folder, first-run path repair, current archive, admin.ini.
 * admin.ini comes last because it is found through Cfg.CommonFilesPath. SaveSettings writes the
 * user hive and then SaveMachineSettings writes the machine hive; each hive is flushed once after
 * its writes. Values missing from a hive take the defaults passed to each read.
 */
#include "ProgramSettings.h"

#include "platform/ArchiveAddress.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "settings/CommonFilesFolder.h"
#include "settings/RegistryKeys.h"
#include "settings/SettingsCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// Every value this file reads or writes lies under this single settings key of either hive.
const QString& key()
{
    return RegistryKeys::kSettings;
}

// A hive whose file exists but cannot be read gives nothing but defaults.
bool readable(const Registry& hive)
{
    const QFileInfo file(hive.filePath());
    // A file that does not exist yet counts as readable, so a first start with no settings files
    // reports success and runs on defaults.
    return !file.exists() || file.isReadable();
}

std::optional<bool> iniBool(const QString& text)
{
    // Trimmed and lowered first, so " Yes " reads as true; any integer counts, non-zero as true,
    // so "2" gives true and "0" false.
    const QString t = text.trimmed().toLower();
    bool ok = false;
    const int number = t.toInt(&ok);
    if (ok)
        return number != 0;
    // German and English words are both accepted.
    if (t == QLatin1String("true") || t == QLatin1String("ja") || t == QLatin1String("yes"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("nein") || t == QLatin1String("no"))
        return false;
    // Any other text gives no value, and the caller then leaves its target unchanged.
    return std::nullopt;
}
} // namespace

QString ProgramSettings::normalisedFileTypes(const QString& types)
{
    QString result = types;
    // An empty list stays empty rather than becoming ".".
    if (result.isEmpty())
        return result;
    // Example: "pdf.txt" becomes ".pdf.txt."; ".pdf." is returned unchanged, so normalising twice
    // changes nothing.
    if (!result.startsWith(QLatin1Char('.')))
        result.prepend(QLatin1Char('.'));
    if (!result.endsWith(QLatin1Char('.')))
        result.append(QLatin1Char('.'));
    return result;
}

bool ProgramSettings::ArchiveExists(const QString& path, const QString& tableName)
{
    if (path.isEmpty())
        return false;
    if (IsServerArchiveAddress(path))
        return true; // whether the server has it is told when it is opened
    const QFileInfo info(path);
    if (info.isFile())
        return true;
    // A folder counts only if it holds the table file: "/data/arch" with the default table checks
    // WithTrailingSlash("/data/arch") + "DOCUMENT.db". A path that is neither a file nor a folder
    // gives false.
    return info.isDir() && QFileInfo::exists(WithTrailingSlash(path) + tableName + QStringLiteral(".db"));
}

bool ProgramSettings::readMachine(RegistryHives& hives)
{
    Registry& m = hives.machine();
    // FirstRun is decided before the key is created below. If the key were created first, it would
    // always exist and only the Initialize marker could set FirstRun.
    FirstRun = !m.keyExists(key());
    // An existing key still means a first run while its Initialize value is "FirstRun" in any
    // case; SaveMachineSettings clears that value.
    if (!FirstRun)
        FirstRun = m.readString(key(), QStringLiteral("Initialize"), QString())
                       .compare(QLatin1String("FirstRun"), Qt::CaseInsensitive)
            == 0;
    if (!m.keyExists(key()))
        m.createKey(key());
    // The key is created even when the file cannot be read; the false answer then leaves every
    // machine member at its prior value.
    if (!readable(m))
        return false;

    ApplCfg.ApplMaximize = m.readBool(key(), QStringLiteral("ApplMaximize"), true);
    ApplCfg.PreviewExe = m.readString(key(), QStringLiteral("PreviewExe"), QString());
    ApplCfg.OpenWithExe = m.readString(key(), QStringLiteral("OpenWithExe"), QString());
    Cfg.DropDownCount = m.readInteger(key(), QStringLiteral("DropDownCount"), 8);
    Cfg.UseSystemPopupMenu = m.readBool(key(), QStringLiteral("UseSystemPopupMenu"), true);
    Cfg.DocDataBase = m.readString(key(), QStringLiteral("DocDataBase"), QString());
    Cfg.PrjPreselect = m.readBool(key(), QStringLiteral("PrjPreselect"), false);
    Cfg.ShowDocCount = m.readBool(key(), QStringLiteral("ShowDocCount"), true);
    Cfg.LoadAllRecords = m.readBool(key(), QStringLiteral("LoadAllRecords"), true);
    Cfg.ShowIcon = m.readBool(key(), QStringLiteral("ShowIcon"), true);
    Cfg.FtiCreateMode = m.readInteger(key(), QStringLiteral("FtiCreateMode"), 2);
    Cfg.FtiIgnoreDigits = m.readBool(key(), QStringLiteral("FtiIgnoreDigits"), true);
    Cfg.FtiIgnoreLength = m.readInteger(key(), QStringLiteral("FtiIgnoreLength"), 3);
    FtiFileTypes = m.readString(key(), QStringLiteral("FtiFileTypes"), kDefaultFtiFileTypes);
    Cfg.FtiMaxFileSize = m.readInteger(key(), QStringLiteral("FtiMaxFileSize"), 2);
    // The default is asked of the installation at each read, so it follows whether the reading
    // program is found.
    Cfg.FtiTextRecognition
        = m.readBool(key(), QStringLiteral("Texterkennung"), SettingsCatalogue::textRecognitionDefault());
    Cfg.FtiKeepText = m.readBool(key(), QStringLiteral("FtiKeepText"), true);
    return true;
}

bool ProgramSettings::readUser(RegistryHives& hives)
{
    Registry& u = hives.user();
    // Recorded before any value is read, so callers can tell a user who has never saved settings.
    UserKeyExisted = u.keyExists(key());
    if (!readable(u))
        return false;
    UserCfg.OpenLastDB = u.readBool(key(), QStringLiteral("OpenLastDB"), true);
    UserCfg.LastOpenedDocDB = u.readString(key(), QStringLiteral("LastOpenedDocDB"), QString());
    FormLayoutCfg.MenuStyle = u.readInteger(key(), QStringLiteral("MenuStyle"), 3);
    FormLayoutCfg.MenuLargeImages = u.readBool(key(), QStringLiteral("MenuLargeImages"), true);
    FormLayoutCfg.MenuShowCaption = u.readBool(key(), QStringLiteral("MenuShowCaption"), true);
    FormLayoutCfg.MenuAutoGray = u.readBool(key(), QStringLiteral("MenuAutoGray"), false);
    // The default background image is the program folder's menu.bmp only when that file exists;
    // with no program folder set, the default is empty.
    const QString menuImage
        = m_programFolder.isEmpty() ? QString() : WithTrailingSlash(m_programFolder) + QStringLiteral("menu.bmp");
    FormLayoutCfg.MenuBckgrndImage
        = u.readString(key(), QStringLiteral("MenuBckgrndImage"), QFileInfo::exists(menuImage) ? menuImage : QString());
    FormLayoutCfg.UseSystemFont = u.readBool(key(), QStringLiteral("UseSystemFont"), true);
    FormLayoutCfg.LayoutFile = u.readString(key(), QStringLiteral("LayoutFile"), QString());
    // Fonts and window bounds take as default whatever the members hold when this runs, so values
    // set before LoadSettings survive a missing entry.
    FormLayoutCfg.MenuFont = u.readString(key(), QStringLiteral("MenuFont"), FormLayoutCfg.MenuFont);
    FormLayoutCfg.FormFont = u.readString(key(), QStringLiteral("FormFont"), FormLayoutCfg.FormFont);
    TWindowCfg& w = WindowCfg;
    w.FormLeft = u.readInteger(key(), QStringLiteral("FormLeft"), w.FormLeft);
    w.FormTop = u.readInteger(key(), QStringLiteral("FormTop"), w.FormTop);
    w.FormWidth = u.readInteger(key(), QStringLiteral("FormWidth"), w.FormWidth);
    w.FormHeight = u.readInteger(key(), QStringLiteral("FormHeight"), w.FormHeight);
    w.Language = u.readString(key(), QStringLiteral("Language"), QStringLiteral("[automatisch]"));
    w.LastOpenedDBs = u.readString(key(), QStringLiteral("LastOpenedDBs"), QString());
    w.PanelSearchHeight = u.readInteger(key(), QStringLiteral("PanelSearchHeight"), w.PanelSearchHeight);
    w.PanelProjectNavVisible = u.readBool(key(), QStringLiteral("PanelProjectNavVisible"), true);
    w.PanelProjectNavWidth = u.readInteger(key(), QStringLiteral("PanelProjectNavWidth"), 120);
    w.LockSearch = u.readBool(key(), QStringLiteral("LockSearch"), true);
    w.PanelPassagesVisible = u.readBool(key(), QStringLiteral("PanelPassagesVisible"), true);
    w.RankFulltextResults = u.readBool(key(), QStringLiteral("RankFulltextResults"), false);
    return true;
}

void ProgramSettings::ReadAdminIni(Dialogs& dialogs, const std::function<void(const QString&)>& log)
{
    // Cfg.CommonFilesPath ends with a separator and must already be settled; LoadSettings ensures
    // this by calling this method last.
    IniFile admin(Cfg.CommonFilesPath + QStringLiteral("admin.ini"));
    // Without a loadable admin.ini, every value keeps what the settings hives gave it.
    if (!admin.load())
        return;
    // Overrides a flag only when the key is present and iniBool can read it; an unreadable value
    // is ignored without a message, unlike QuoteChar.
    auto readBool = [&](const char* section, const char* name, bool& target) {
        if (admin.hasKey(QLatin1String(section), QLatin1String(name)))
            if (const auto value = iniBool(admin.value(QLatin1String(section), QLatin1String(name))))
                target = *value;
    };
    if (admin.hasKey(QStringLiteral("Document"), QStringLiteral("BrowserWindowTitle")))
        BrowserWindowTitle = admin.value(QStringLiteral("Document"), QStringLiteral("BrowserWindowTitle"));
    if (admin.hasKey(QStringLiteral("Document"), QStringLiteral("BrowserEditClass")))
        BrowserEditClass = admin.value(QStringLiteral("Document"), QStringLiteral("BrowserEditClass"));
    readBool("DataBase", "MultiUserAccess", Cfg.MultiUserAccess);
    if (admin.hasKey(QStringLiteral("DataBase"), QStringLiteral("QuoteChar"))) {
        const QString quote = admin.value(QStringLiteral("DataBase"), QStringLiteral("QuoteChar"));
        // An empty quote character goes to the log when a logger is given and is always shown as
        // an error dialog; QuoteChar then keeps its value.
        if (quote.isEmpty()) {
            const QString message = QCoreApplication::translate("ProgramSettings", "Fehlerhafte Angabe für ")
                + QStringLiteral("\"[Database]: QuoteChar\"") + QStringLiteral(" in admin.ini");
            if (log)
                log(message);
            dialogs.message(Dialogs::Kind::Error, message, Dialogs::Ok | Dialogs::Help, 1984);
        } else {
            // A longer value contributes only its first character.
            QuoteChar = quote.front();
        }
    }
    readBool("FullTextIndex", "OleToTxt", Cfg.OleToTxt);
    readBool("FullTextIndex", "UpdateOnActivate", Cfg.UpdateOnActivate);
    if (admin.hasKey(QStringLiteral("eMail"), QStringLiteral("SaveFormat"))) {
        bool ok = false;
        const int format = admin.value(QStringLiteral("eMail"), QStringLiteral("SaveFormat")).trimmed().toInt(&ok);
        // A value that is not an integer leaves SaveFormat unchanged, without a message.
        if (ok)
            Cfg.SaveFormat = format;
    }
    // Taken as written, even when empty.
    if (admin.hasKey(QStringLiteral("eMail"), QStringLiteral("SaveFormatEx")))
        Cfg.SaveFormatEx = admin.value(QStringLiteral("eMail"), QStringLiteral("SaveFormatEx"));
}

bool ProgramSettings::LoadSettings(
    RegistryHives& hives, Dialogs& dialogs, const std::function<void(const QString&)>& log)
{
    bool ok = readMachine(hives);
    // readUser stands first in the && so it runs even when the machine hive failed; the result is
    // false if either read failed.
    ok = readUser(hives) && ok;

    // Settled after both reads and from the machine hive; its problems and moved files reach the
    // log only when a logger is given.
    const CommonFilesFolder::Settled common = CommonFilesFolder::settle(hives.machine());
    Cfg.CommonFilesPath = common.path;
    if (log) {
        for (const QString& problem : common.problems)
            log(problem);
        if (!common.moved.isEmpty())
            log(QCoreApplication::translate("ProgramSettings", "In den Ordner für gemeinsame Dateien übernommen: %1")
                    .arg(common.moved.join(QStringLiteral(", "))));
    }
    // The machine hive is flushed here, after settling, whether or not anything changed.
    hives.machine().flush();

    // Only on a first run is a DocDataBase containing '~' made absolute and stored. For a leading
    // "~/", just the '~' is replaced by the home folder, so "~/Archiv/doc.db" with home "/home/a"
    // becomes "/home/a/Archiv/doc.db". Any other path with '~' is only made absolute against the
    // current folder.
    if (FirstRun && Cfg.DocDataBase.contains(QLatin1Char('~'))) {
        QString absolute = Cfg.DocDataBase;
        if (absolute.startsWith(QLatin1String("~/")))
            absolute.replace(0, 1, QDir::homePath());
        Cfg.DocDataBase = QFileInfo(absolute).absoluteFilePath();
        hives.machine().writeString(key(), QStringLiteral("DocDataBase"), Cfg.DocDataBase);
        hives.machine().flush();
    }

    // && binds tighter than ?:, so the last archive is used only when OpenLastDB is set and that
    // archive exists. Otherwise the configured DocDataBase is used, and it is not checked.
    CurrentArchivePath
        = UserCfg.OpenLastDB && ArchiveExists(UserCfg.LastOpenedDocDB) ? UserCfg.LastOpenedDocDB : Cfg.DocDataBase;
    ReadAdminIni(dialogs, log);
    // admin.ini problems do not affect the answer; only the two hive reads do.
    return ok;
}

bool ProgramSettings::SaveSettings(RegistryHives& hives, bool withWindow, bool windowNormal)
{
    Registry& u = hives.user();
    u.writeBool(key(), QStringLiteral("OpenLastDB"), UserCfg.OpenLastDB);
    u.writeString(key(), QStringLiteral("LastOpenedDocDB"), UserCfg.LastOpenedDocDB);
    u.writeInteger(key(), QStringLiteral("MenuStyle"), FormLayoutCfg.MenuStyle);
    u.writeBool(key(), QStringLiteral("MenuLargeImages"), FormLayoutCfg.MenuLargeImages);
    u.writeBool(key(), QStringLiteral("MenuShowCaption"), FormLayoutCfg.MenuShowCaption);
    u.writeBool(key(), QStringLiteral("MenuAutoGray"), FormLayoutCfg.MenuAutoGray);
    u.writeString(key(), QStringLiteral("MenuBckgrndImage"), FormLayoutCfg.MenuBckgrndImage);
    u.writeBool(key(), QStringLiteral("UseSystemFont"), FormLayoutCfg.UseSystemFont);
    u.writeString(key(), QStringLiteral("LayoutFile"), FormLayoutCfg.LayoutFile);
    u.writeString(key(), QStringLiteral("MenuFont"), FormLayoutCfg.MenuFont);
    u.writeString(key(), QStringLiteral("FormFont"), FormLayoutCfg.FormFont);
    // Without a main window no window value is written, so the stored ones stay.
    if (withWindow) {
        const TWindowCfg& w = WindowCfg;
        // Bounds and language of a minimised or maximised window are not stored, keeping the last
        // normal ones.
        if (windowNormal) {
            u.writeInteger(key(), QStringLiteral("FormLeft"), w.FormLeft);
            u.writeInteger(key(), QStringLiteral("FormTop"), w.FormTop);
            u.writeInteger(key(), QStringLiteral("FormWidth"), w.FormWidth);
            u.writeInteger(key(), QStringLiteral("FormHeight"), w.FormHeight);
            u.writeString(key(), QStringLiteral("Language"), w.Language);
        }
        u.writeString(key(), QStringLiteral("LastOpenedDBs"), w.LastOpenedDBs);
        u.writeInteger(key(), QStringLiteral("PanelSearchHeight"), w.PanelSearchHeight);
        u.writeBool(key(), QStringLiteral("PanelProjectNavVisible"), w.PanelProjectNavVisible);
        u.writeInteger(key(), QStringLiteral("PanelProjectNavWidth"), w.PanelProjectNavWidth);
        u.writeBool(key(), QStringLiteral("LockSearch"), w.LockSearch);
        u.writeBool(key(), QStringLiteral("PanelPassagesVisible"), w.PanelPassagesVisible);
        u.writeBool(key(), QStringLiteral("RankFulltextResults"), w.RankFulltextResults);
    }
    // The user flush result is taken before the machine values are written, so the machine hive is
    // saved even when the user file failed.
    const bool userWritten = u.flush();
    return SaveMachineSettings(hives) && userWritten;
}

bool ProgramSettings::SaveMachineSettings(RegistryHives& hives)
{
    Registry& m = hives.machine();
    m.writeString(key(), QStringLiteral("PreviewExe"), ApplCfg.PreviewExe);
    m.writeBool(key(), QStringLiteral("ApplMaximize"), ApplCfg.ApplMaximize);
    // Clearing Initialize ends the first-run state: the next readMachine finds the key and no
    // "FirstRun" marker.
    m.writeString(key(), QStringLiteral("Initialize"), QString());
    m.writeString(key(), QStringLiteral("Version"), ProgramVersion);
    m.writeString(key(), QStringLiteral("DocDataBase"), Cfg.DocDataBase);
    m.writeBool(key(), QStringLiteral("PrjPreselect"), Cfg.PrjPreselect);
    m.writeInteger(key(), QStringLiteral("DropDownCount"), Cfg.DropDownCount);
    m.writeBool(key(), QStringLiteral("UseSystemPopupMenu"), Cfg.UseSystemPopupMenu);
    m.writeBool(key(), QStringLiteral("ShowDocCount"), Cfg.ShowDocCount);
    m.writeBool(key(), QStringLiteral("LoadAllRecords"), Cfg.LoadAllRecords);
    m.writeBool(key(), QStringLiteral("ShowIcon"), Cfg.ShowIcon);
    m.writeInteger(key(), QStringLiteral("FtiCreateMode"), Cfg.FtiCreateMode);
    m.writeBool(key(), QStringLiteral("FtiIgnoreDigits"), Cfg.FtiIgnoreDigits);
    m.writeInteger(key(), QStringLiteral("FtiIgnoreLength"), Cfg.FtiIgnoreLength);
    m.writeInteger(key(), QStringLiteral("FtiMaxFileSize"), Cfg.FtiMaxFileSize);
    m.writeBool(key(), QStringLiteral("FtiKeepText"), Cfg.FtiKeepText);
    // Normalised in the member as well, so after a save FtiFileTypes holds the stored form; for
    // example, "pdf" becomes ".pdf.".
    FtiFileTypes = normalisedFileTypes(FtiFileTypes);
    m.writeString(key(), QStringLiteral("FtiFileTypes"), FtiFileTypes);
    // Left to its default while it has it, so that installing the reading program later switches it on.
    if (m.valueExists(key(), QStringLiteral("Texterkennung"))
        || Cfg.FtiTextRecognition != SettingsCatalogue::textRecognitionDefault())
        m.writeBool(key(), QStringLiteral("Texterkennung"), Cfg.FtiTextRecognition);
    // Answers only whether the machine file could be written.
    return m.flush();
}
