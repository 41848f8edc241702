/*
 * Reads, writes and rewrites layout files. These are ini-style files whose sections hold one
 * comma-separated line per form element, plus an options section and a section of designed pixel
 * densities keyed by section name. SplitLayoutLine and JoinLayoutFields convert between a line and
 * its fields. ParseLayoutLine fills a TVxLayCompo and scales its coordinates from the designed
 * density to the screen. GenerateLayoutLine builds lines from the field definitions in
 * TVxDBFields. UpdateLayoutFile chains these steps: it renames fields, regenerates each
 * field-bound line from the current definitions, drops those whose field is gone or hidden, and
 * saves with a backup.
 */
#include "LayoutModel.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "properties/DBFields.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cstdlib>

// --- files and scaling --------------------------------------------------------------------

IniFile VxLayout::ReadLayoutFile(const QString& path)
{
    IniFile file(path);
    // A file that cannot be loaded is returned empty rather than partly read.
    if (!file.load())
        file.clear();
    return file;
}

QString VxLayout::BackupFileName(const QString& path)
{
    // "/x/layout.lay" gives "/x/layout.~lay", and "/x/layout" gives "/x/layout.~". A bare name
    // such as "layout.lay" gets "./" as its folder.
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString folder = info.path() + QLatin1Char('/');
    if (suffix.isEmpty())
        return folder + info.fileName() + QStringLiteral(".~");
    return folder + info.completeBaseName() + QStringLiteral(".~") + suffix;
}

bool VxLayout::WriteLayoutFile(const IniFile& file)
{
    if (QFileInfo::exists(file.path())) {
        const QString backup = BackupFileName(file.path());
        // QFile::copy does not overwrite, so the old backup is removed first. A failed backup does
        // not stop the save. Only the save decides the result.
        QFile::remove(backup);
        QFile::copy(file.path(), backup);
    }
    return file.save();
}

// Converts a designed coordinate to screen pixels, rounding halves away from zero. A non-positive
// designed density falls back to the default.
int VxLayout::Scale(int value, int screenPixelsPerInch, int designedPixelsPerInch)
{
    if (designedPixelsPerInch <= 0)
        designedPixelsPerInch = kDefaultDesignedPixelsPerInch;
    // 64-bit arithmetic keeps value*density from overflowing before the division.
    const qint64 product = qint64(value) * screenPixelsPerInch;
    qint64 quotient = product / designedPixelsPerInch;
    const qint64 remainder = product % designedPixelsPerInch;
    // For value 10, screen 120 and designed 96, the product is 1200: quotient 12, remainder 48,
    // and 2*48 >= 96 rounds it to 13. For -10, the result is -13.
    if (2 * std::llabs(remainder) >= designedPixelsPerInch)
        quotient += product < 0 ? -1 : 1;
    // The result is clamped to the int range, since large densities can push it past that range.
    return int(std::clamp<qint64>(quotient, INT_MIN, INT_MAX));
}

// --- options ------------------------------------------------------------------------------

namespace {
std::optional<int> integerValue(const IniFile& file, const QString& section, const QString& key)
{
    // A missing key and a value that is not a whole number both give nullopt, so callers fall back
    // to their own default.
    if (!file.hasKey(section, key))
        return std::nullopt;
    bool ok = false;
    const int value = file.value(section, key).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}
} // namespace

TVxLayoutOptions ReadLayoutOptions(const IniFile& file, const QString& sectionOrForm)
{
    TVxLayoutOptions options;
    // Label auto sizing defaults to off and multi-language captions default to on when the key is
    // missing or unreadable.
    options.LabelAutoSize
        = integerValue(file, VxLayout::kOptionsSection, QStringLiteral("LabelAutoSize")).value_or(0) != 0;
    options.MultiLanguage
        = integerValue(file, VxLayout::kOptionsSection, QStringLiteral("MultiLanguage")).value_or(1) != 0;
    // The designed density is looked up under the given section or form name. A missing,
    // unreadable or non-positive value gives the default.
    const int designed = integerValue(file, VxLayout::kPixelsPerInchSection, sectionOrForm)
                             .value_or(VxLayout::kDefaultDesignedPixelsPerInch);
    options.DesignedPixelsPerInch = designed > 0 ? designed : VxLayout::kDefaultDesignedPixelsPerInch;
    return options;
}

void WriteLayoutOptions(IniFile& file, const QString& section, const TVxLayoutOptions& options, int screenPixelsPerInch)
{
    file.setValue(VxLayout::kOptionsSection, QStringLiteral("LabelAutoSize"),
        options.LabelAutoSize ? QStringLiteral("1") : QStringLiteral("0"));
    file.setValue(VxLayout::kOptionsSection, QStringLiteral("MultiLanguage"),
        options.MultiLanguage ? QStringLiteral("1") : QStringLiteral("0"));
    // The current screen density is stored as the designed one, so coordinates written on this
    // screen read back unscaled on a screen of the same density.
    file.setValue(VxLayout::kPixelsPerInchSection, section, QString::number(screenPixelsPerInch));
}

std::optional<QSize> LayoutFormSize(const IniFile& file, const QString& formName, int screenPixelsPerInch)
{
    if (!file.hasSection(formName))
        return std::nullopt;
    const TVxLayoutOptions options = ReadLayoutOptions(file, formName);
    auto dimension = [&](const char* key) {
        // A missing, unreadable or non-positive size gives -1 for that dimension, while the other
        // dimension can still be valid.
        const int value = integerValue(file, formName, QLatin1String(key)).value_or(0);
        return value > 0 ? VxLayout::Scale(value, screenPixelsPerInch, options.DesignedPixelsPerInch) : -1;
    };
    return QSize(dimension("Width"), dimension("Height"));
}

// --- layout lines -------------------------------------------------------------------------

namespace {
bool isBlank(QChar c)
{
    // NUL is excluded, but the splitter never reaches it because the line is cut at the first NUL.
    return c.unicode() >= 1 && c.unicode() <= 32;
}
bool endsUnquoted(QChar c)
{
    // An unquoted field ends at a comma or at any blank or control character.
    return c.unicode() <= 32 || c == QLatin1Char(',');
}
} // namespace

QStringList SplitLayoutLine(const QString& line)
{
    QStringList fields;
    // Only the text before the first NUL is split.
    const qsizetype n = line.indexOf(QChar(0)) >= 0 ? line.indexOf(QChar(0)) : line.size();
    qsizetype i = 0;
    while (i < n && isBlank(line.at(i)))
        ++i;
    // Example: 'TLabel, 1,"a ""b""",x,' splits into TLabel, 1, a "b", x and a trailing empty
    // field. Doubled quotes inside quotes give one quote, and blanks around commas are skipped.
    // Two fields separated only by blanks, as in "a b", come out as two fields.
    while (i < n) {
        QString field;
        if (line.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (line.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line.at(i++);
            }
        } else {
            const qsizetype start = i;
            while (i < n && !endsUnquoted(line.at(i)))
                ++i;
            // A comma right after the previous comma yields an empty field here, so ",x" gives an
            // empty field and then x.
            field = line.mid(start, i - start);
        }
        fields << field;
        while (i < n && isBlank(line.at(i)))
            ++i;
        if (i < n && line.at(i) == QLatin1Char(',')) {
            if (i + 1 >= n)
                fields << QString(); // a comma at the end leaves one empty field
            ++i;
            while (i < n && isBlank(line.at(i)))
                ++i;
        }
    }
    return fields;
}

QString JoinLayoutFields(const QStringList& fields)
{
    QStringList parts;
    for (const QString& field : fields) {
        bool quote = false;
        for (const QChar c : field) {
            // A field is quoted if it contains a blank, a control character, a comma or a quote,
            // so SplitLayoutLine reads it back unchanged. Empty fields stay unquoted.
            if (c.unicode() <= 32 || c == QLatin1Char(',') || c == QLatin1Char('"')) {
                quote = true;
                break;
            }
        }
        if (quote) {
            QString text = field;
            text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            parts << QLatin1Char('"') + text + QLatin1Char('"');
        } else {
            parts << field;
        }
    }
    return parts.join(QLatin1Char(','));
}

QString TVxLayCompo::CoordinatesText() const
{
    return PosLeftText + QLatin1Char(',') + PosTopText + QLatin1Char(',') + WidthText + QLatin1Char(',') + HeightText;
}

void ParseLayoutLine(const QString& line, TVxLayCompo& compo)
{
    const QStringList fields = SplitLayoutLine(line);
    // Missing trailing fields read as empty strings.
    auto field = [&](int index) -> QString { return index < fields.size() ? fields.at(index) : QString(); };
    auto number = [](const QString& text, int fallback) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        return ok ? value : fallback;
    };
    compo.TypeName = field(0);
    // A line with only a class name gets type 0. An unreadable type number falls back to 501.
    compo.TypeNo = fields.size() > 1 ? number(field(1), 501) : 0;
    compo.PosLeftText = field(2);
    compo.PosTopText = field(3);
    compo.WidthText = field(4);
    compo.HeightText = field(5);
    // ScreenPixelsPerInch and DesignedPixelsPerInch must be set on compo before the call.
    // Unreadable coordinates count as 0. The unscaled texts are kept so CoordinatesText can write
    // them back unchanged.
    auto scaled = [&](const QString& text) {
        return VxLayout::Scale(number(text, 0), compo.ScreenPixelsPerInch, compo.DesignedPixelsPerInch);
    };
    compo.PosLeft = scaled(compo.PosLeftText);
    compo.PosTop = scaled(compo.PosTopText);
    compo.Width = scaled(compo.WidthText);
    compo.Height = scaled(compo.HeightText);
    compo.Caption = field(6);
    compo.TableName = field(7);
    // Field names are compared in upper case throughout this file.
    compo.FieldName = field(8).trimmed().toUpper();
    compo.LookupTable = field(9);
    compo.LookupField = field(10);
    // Only the exact text "1" means transparent.
    compo.Transparent = field(11) == QLatin1String("1");
    // For types 1 and 170, the caption stored in the line is replaced by the field's caption when
    // multi-language is on and Fields is set. Callers that rewrite lines turn MultiLanguage off.
    if (compo.MultiLanguage && compo.Fields && (compo.TypeNo == 1 || compo.TypeNo == 170))
        compo.Caption = compo.Fields->CaptionOf(compo.FieldName);
}

// --- generating lines ---------------------------------------------------------------------

QString LayoutClassAndType(int editStyle, const QString& fieldName, bool onSearchPanel)
{
    const QString name = fieldName.toUpper();
    if (!onSearchPanel) {
        // On the dialog these fields get fixed classes whatever their edit style. On the search
        // panel they follow the table.
        if (name == DocColumn::DocId || name == DocColumn::UserName)
            return QStringLiteral("TDBText,101");
        if (name == DocColumn::ApplName || name == DocColumn::Template)
            return QStringLiteral("TDBLookUpComboBox,141");
    }
    struct Row
    {
        const char* search;
        const char* dialog;
    };
    // The table is indexed by the field's edit style. Each row holds the search-panel and dialog
    // class with their type numbers.
    static const Row rows[] = {
        {"TEdit,10", "TDBEdit,110"}, // 0 edit
        {"TComboBox,30", "TDBComboBox,130"}, // 1 edit with list
        {"TComboBox,30", "TDBComboBox,131"}, // 2 list only
        {"TTreeComboBox,50", "TDBTreeComboBox,150"}, // 3 edit with structured list
        {"TTreeComboBox,50", "TDBTreeComboBox,151"}, // 4 structured list only
        {"TCheckBox,70", "TDBCheckBox,170"}, // 5 option
        {"TMemo,20", "TDBMemo,120"}, // 6 multi-line
        {"TMemo,20", "TDBMemo,120"}, // 7 formatted multi-line
        {"TDateTimePicker,90", "TDBDateTimePicker,190"}, // 8 date
        {"TDateTimePicker,91", "TDBDateTimePicker,191"}, // 9 time
        {"TDateTimePicker,90", "TDBDateTimePicker,190"}, // 10 date and time
        {"TImage,80", "TDBImage,180"}, // 11 picture
        {"TMemo,20", "TDBMemo,120"}, // 12 OLE container
    };
    // An edit style outside 0..12 is treated as style 0, a plain edit.
    const Row& row = rows[editStyle >= 0 && editStyle <= 12 ? editStyle : 0];
    return QLatin1String(onSearchPanel ? row.search : row.dialog);
}

QString GenerateLayoutLine(int typeNo, const QString& text, const QString& coordinates, bool onSearchPanel,
    bool transparent, const TVxDBFields& fields)
{
    const QString t = transparent ? QStringLiteral("1") : QStringLiteral("0");
    const QString doc = VxLayout::kDocSource;
    const TVxDBField* definition = nullptr;
    QString field;
    // Types 1..499 name a database field in text. An unknown or invisible field gives an empty
    // line, which callers use to drop or skip the element.
    if (typeNo >= 1 && typeNo <= 499) {
        field = text.trimmed().toUpper();
        definition = fields.Find(field);
        if (!definition || !definition->Visible)
            return {};
    }
    // Field positions match ParseLayoutLine: caption at 6, table at 7, field at 8, lookup table
    // and field at 9 and 10, and the transparent flag at 11.
    if (typeNo == 1)
        return QStringLiteral("TLabel,1,") + coordinates + QLatin1Char(',')
            + JoinLayoutFields({definition->DisplayCaption(), doc, field, QString(), QString(), t});
    // The class and type number come from the field's current edit style, not from typeNo. A
    // regenerated line can therefore change its control, e.g. edit style 2 on the dialog gives
    // "TDBComboBox,131".
    if ((typeNo >= 10 && typeNo <= 99) || (typeNo >= 110 && typeNo <= 199)) {
        const QString caption = definition->DisplayCaption();
        QString lookup = QStringLiteral(",,");
        // Only the dialog's combos for these two fields get a lookup table and field. All others
        // leave both empty.
        if (!onSearchPanel && field == DocColumn::ApplName)
            lookup = QStringLiteral(",APPL,APPLNAME");
        else if (!onSearchPanel && field == DocColumn::Template)
            lookup = QStringLiteral(",TEMPLATE,TEMPLATENAME");
        return LayoutClassAndType(definition->EditStyle, field, onSearchPanel) + QLatin1Char(',') + coordinates
            + QLatin1Char(',') + JoinLayoutFields({caption, doc, field}) + lookup + QLatin1Char(',') + t;
    }
    if (typeNo == 101)
        return QStringLiteral("TDBText,101,") + coordinates + QStringLiteral(",,Doc,") + field + QStringLiteral(",,,")
            + t;
    if (typeNo == 501)
        return QStringLiteral("TLabel,501,") + coordinates + QLatin1Char(',')
            + JoinLayoutFields({text, QString(), QString(), QString(), QString(), t});
    // Types 520..524 are bevels and carry no field or caption.
    if (typeNo >= 520 && typeNo <= 524)
        return QStringLiteral("TBevel,") + QString::number(typeNo) + QLatin1Char(',') + coordinates
            + QStringLiteral(",,,,") + t;
    if (typeNo == 540)
        return QStringLiteral("TGroupBox,540,") + coordinates + QLatin1Char(',')
            + JoinLayoutFields({text, QString(), QString(), QString(), QString(), t});
    if (typeNo == 550)
        return QStringLiteral("TImage,550,") + coordinates + QLatin1Char(',')
            + JoinLayoutFields({text, QString(), QString(), QString(), QString(), t});
    // Any other type number yields a plain label whose caption names the number.
    return QStringLiteral("TLabel,501,") + coordinates + QLatin1Char(',')
        + JoinLayoutFields(
            {QCoreApplication::translate("LayoutModel", "Fehler, ungültige Typ-Nummer: ") + QString::number(typeNo),
                QString(), QString(), t});
}

QString FixedControlLayoutLine(const QString& coordinates, bool transparent)
{
    // The class "(default)" gives type 0 when parsed. The six commas leave fields 6..10 empty and
    // put the transparent flag at 11.
    return QStringLiteral("(default),0,") + coordinates + QStringLiteral(",,,,,,")
        + (transparent ? QStringLiteral("1") : QStringLiteral("0"));
}

int RenameLayoutField(IniFile& file, const QString& oldName, const QString& newName)
{
    int renamed = 0;
    // The options and density sections hold settings, not element lines, and are left out, as is
    // the colour key in each section.
    for (const QString& section : file.sections()) {
        if (section.compare(VxLayout::kOptionsSection, Qt::CaseInsensitive) == 0
            || section.compare(VxLayout::kPixelsPerInchSection, Qt::CaseInsensitive) == 0)
            continue;
        for (const QString& key : file.keys(section)) {
            if (key.compare(VxLayout::kColorKey, Qt::CaseInsensitive) == 0)
                continue;
            const QString line = file.value(section, key);
            TVxLayCompo compo;
            // Multi-language is off so the caption stays as written. Only the field name decides a
            // match, compared case-insensitively.
            compo.MultiLanguage = false;
            ParseLayoutLine(line, compo);
            if (!compo.DependsOnField() || compo.FieldName.compare(oldName, Qt::CaseInsensitive) != 0)
                continue;
            QStringList parts = SplitLayoutLine(line);
            // Short lines are padded so the field name can be put at index 8. JoinLayoutFields may
            // add quotes to other fields that need them.
            while (parts.size() < 9)
                parts << QString();
            parts[8] = newName.toUpper();
            file.setValue(section, key, JoinLayoutFields(parts));
            ++renamed;
        }
    }
    return renamed;
}

bool UpdateLayoutFile(
    const QString& path, const TVxDBFields& fields, TDModul& dm, const QList<QPair<QString, QString>>& renamedFields)
{
    if (!QFileInfo::exists(path)) {
        dm.LogQuietly(QCoreApplication::translate("LayoutModel", "UpdateLayoutFile: Layoutdatei nicht gefunden"));
        return false;
    }
    IniFile file = VxLayout::ReadLayoutFile(path);
    // Renames run first, so the regeneration below looks up the new names in fields.
    for (const auto& [oldName, newName] : renamedFields)
        RenameLayoutField(file, oldName, newName);
    for (const QString& section : file.sections()) {
        if (section.compare(VxLayout::kOptionsSection, Qt::CaseInsensitive) == 0
            || section.compare(VxLayout::kPixelsPerInchSection, Qt::CaseInsensitive) == 0)
            continue;
        // The search-panel section gets search-panel classes, and every other section gets dialog
        // classes.
        const bool onSearchPanel = section.compare(VxLayout::kSearchFieldsSection, Qt::CaseInsensitive) == 0;
        for (const QString& key : file.keys(section)) {
            if (key.compare(VxLayout::kColorKey, Qt::CaseInsensitive) == 0)
                continue;
            TVxLayCompo compo;
            compo.MultiLanguage = false;
            ParseLayoutLine(file.value(section, key), compo);
            if (!compo.DependsOnField())
                continue;
            // Each line is rebuilt from its own type, field, unscaled coordinates and transparent
            // flag, so captions and classes follow the current field definitions.
            const QString line = GenerateLayoutLine(
                compo.TypeNo, compo.FieldName, compo.CoordinatesText(), onSearchPanel, compo.Transparent, fields);
            if (line.isEmpty())
                file.removeKey(section, key);
            else
                file.setValue(section, key, line);
        }
    }
    // WriteLayoutFile backs up the existing file before saving.
    if (!VxLayout::WriteLayoutFile(file)) {
        dm.ShowErrorAndLog(
            QCoreApplication::translate("LayoutModel", "Die Layoutdatei \"%1\" kann nicht geschrieben werden.")
                .arg(path));
        return false;
    }
    return true;
}

QString WritableLayoutFile(TDModul& dm, bool report)
{
    QString& setting = dm.Settings.FormLayoutCfg.LayoutFile;
    // The setting is a reference: it is overwritten further down when a copy is made, so later
    // calls find the copy.
    const QString file = dm.LayoutFile(setting, report);
    if (!QFileInfo::exists(file))
        return {};
    const QString programFolder = QDir(dm.ProgramFolder()).canonicalPath();
    // A layout outside the program folder is edited in place. The folders are compared by
    // canonical path, so links and relative parts do not matter.
    if (QFileInfo(file).canonicalPath() != programFolder)
        return file;
    // The shipped layout stays as it is; the user's copy takes the change.
    const QString folder = dm.LayoutsFolder();
    QDir().mkpath(folder);
    QString target = folder + QStringLiteral("layout.lay");
    // The first free name among layout.lay, layout1.lay, layout2.lay and so on is used, so no
    // existing copy is overwritten.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = folder + QStringLiteral("layout%1.lay").arg(n);
    QFile source(file);
    if (!source.copy(target)) {
        dm.ShowErrorAndLog(
            QCoreApplication::translate("LayoutModel", "Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden: %3")
                .arg(file, target, source.errorString()));
        return {};
    }
    // The copy is given owner read and write rights so it can be edited even when the shipped file
    // was read-only.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    setting = target;
    return target;
}

int HelpTopicForField(const QString& fieldName, bool onSearchPanel, bool isCheckBox)
{
    const QString name = fieldName.toUpper();
    struct Topic
    {
        const char* field;
        int topic;
    };
    if (onSearchPanel) {
        // The user name field on the search panel has separate topics for its check box and for
        // other controls.
        if (name == DocColumn::UserName)
            return isCheckBox ? 1502 : 1503;
        static const Topic topics[] = {{"CREATEDATE", 1501}, {"STATE", 1504}, {"DOCNO", 1505}, {"NAME", 1506},
            {"PROJECT", 1507}, {"CATEGORY", 1508}, {"APPLNAME", 1509}, {"FAVORITE", 1513}};
        for (const Topic& t : topics)
            if (name == QLatin1String(t.field))
                return t.topic;
        // Search-panel fields not in the table share one topic. Dialog fields fall back to another
        // topic below.
        return 1512;
    }
    static const Topic topics[] = {{"DOCNO", 200}, {"NAME", 201}, {"PROJECT", 202}, {"CATEGORY", 203}, {"STATE", 204},
        {"APPLNAME", 205}, {"USERNAME", 206}, {"DOCID", 207}, {"FILENAME", 208}, {"MAILFROM", 211}, {"FAVORITE", 212},
        {"TEMPLATE", 213}, {"CREATEDATE", 214}, {"EDITDATE", 215}, {"FTIUPDATE", 217}, {"LASTREMARK", 218},
        {"NOTES", 219}};
    for (const Topic& t : topics)
        if (name == QLatin1String(t.field))
            return t.topic;
    return 1018;
}

// --- names and hints ----------------------------------------------------------------------

QString NextElementName(int typeNo, const QStringList& namesInUse)
{
    // Names are the prefix, the type number, an underscore and a counter. With type 10 and
    // "<prefix>10_1" in use, the next name is "<prefix>10_2", where the prefix is kElementPrefix.
    const QString stem = VxLayout::kElementPrefix + QString::number(typeNo) + QLatin1Char('_');
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!namesInUse.contains(name, Qt::CaseInsensitive))
            return name;
    }
}

bool IsLayoutElementName(const QString& name)
{
    return name.startsWith(VxLayout::kElementPrefix);
}

QString LayoutElementHint(const TVxLayCompo& compo, bool onSearchPanel)
{
    // Types from 500 on have no field, so their hint is just the caption.
    if (compo.TypeNo >= 500)
        return compo.Caption;
    const QString longPart = onSearchPanel ? QStringLiteral("Suche nach %1").arg(compo.Caption)
                                           : QStringLiteral("Datenfeld") + QLatin1Char(' ') + compo.Caption;
    // Field elements get "FIELD|long text", from which HintField recovers the field name.
    return compo.FieldName.toUpper() + QLatin1Char('|') + longPart;
}

QString MissingFieldHint(const QString& fieldName)
{
    return QCoreApplication::translate("LayoutModel", "Das Datenbankfeld \"%1\" wurde nicht gefunden.").arg(fieldName);
}

QString HintField(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    // A hint without a bar is returned whole.
    return bar < 0 ? hint : hint.left(bar);
}

QString SectionName(const QString& formName, const QString& areaName)
{
    return formName + QLatin1Char('.') + areaName;
}

// --- layout selection ---------------------------------------------------------------------

QStringList VxLayoutSelection::Items(const QString& layoutsFolder)
{
    QStringList items;
    const QDir folder(layoutsFolder);
    // Hidden .lay files are listed too. kNewEntry is always the last item.
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.lay")}, QDir::Files | QDir::Hidden))
        items << info.completeBaseName();
    items << kNewEntry;
    return items;
}

QString VxLayoutSelection::PathOf(const QString& layoutsFolder, const QString& name)
{
    // The name is appended directly to the folder string.
    return layoutsFolder + name + QStringLiteral(".lay");
}

QString VxLayoutSelection::NameOf(const QString& layoutFile)
{
    return QFileInfo(layoutFile).completeBaseName();
}

bool VxLayoutSelection::IsChange(const QString& layoutsFolder, const QString& name, const QString& layoutFileSetting)
{
    // Choosing the new-layout entry, or the layout already set, is not a change. The paths are
    // compared as exact strings.
    return name != kNewEntry && PathOf(layoutsFolder, name) != layoutFileSetting;
}

int VxLayoutSelection::SearchPanelHeight(int currentHeight, int lowestBottom)
{
    // The panel grows to 5 pixels below its lowest element and never shrinks: height 150 with
    // bottom 160 gives 165, while height 170 stays 170.
    return currentHeight < lowestBottom + 5 ? lowestBottom + 5 : currentHeight;
}

std::optional<QString> VxLayoutSelection::CreateNewLayout(TDModul& dm, const QString& layoutFileSetting)
{
    const QString folder = dm.LayoutsFolder();
    QDir().mkpath(folder);
    const std::optional<QString> name
        = dm.dialogs().inputText(QCoreApplication::translate("LayoutModel", "Name des neuen Layouts"),
            QCoreApplication::translate("LayoutModel", "Layoutname"), QString());
    // A cancelled or blank name creates nothing.
    if (!name || name->trimmed().isEmpty())
        return std::nullopt;
    // The new layout starts as a copy of the current one. The setting itself is not changed here.
    const QString source = dm.LayoutFile(layoutFileSetting, true);
    if (!QFileInfo::exists(source))
        return std::nullopt;
    const QString target = PathOf(folder, name->trimmed());
    // An existing file of that name is reported and left untouched.
    if (QFileInfo::exists(target)) {
        dm.dialogs().error(
            QCoreApplication::translate("LayoutModel", "Die Datei \"%1\" existiert bereits.").arg(target));
        return std::nullopt;
    }
    QFile file(source);
    if (!file.copy(target)) {
        dm.dialogs().error(
            QCoreApplication::translate("LayoutModel", "Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden: %3")
                .arg(source, target, file.errorString()));
        return std::nullopt;
    }
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    return target;
}

// --- the default layout -------------------------------------------------------------------

QString DefaultLayoutText(const TVxDBFields& fields)
{
    IniFile file;
    file.setValue(VxLayout::kOptionsSection, QStringLiteral("LabelAutoSize"), QStringLiteral("0"));
    file.setValue(VxLayout::kOptionsSection, QStringLiteral("MultiLanguage"), QStringLiteral("1"));
    // Each section's density is keyed by the section name in the density section, and the
    // coordinates below are designed at 96.
    for (const QString& section :
        {VxLayout::kSearchFieldsSection, VxLayout::kMainFieldsSection, VxLayout::kOtherFieldsSection})
        file.setValue(VxLayout::kPixelsPerInchSection, section, QStringLiteral("96"));

    struct Element
    {
        int typeNo; // 0: a fixed control of the form, named by text
        const char* text;
        int left, top, width, height;
    };
    auto coordinates = [](const Element& e) -> QString {
        return QStringLiteral("%1,%2,%3,%4").arg(e.left).arg(e.top).arg(e.width).arg(e.height);
    };
    // Element names are unique within their form.
    QStringList mainWindowNames;
    QStringList dialogNames;
    auto write = [&](const QString& section, bool onSearchPanel, std::initializer_list<Element> elements) {
        QStringList& names = onSearchPanel ? mainWindowNames : dialogNames;
        for (const Element& e : elements) {
            // Type 0 elements are the form's own controls, stored under their own name rather than
            // a generated one.
            if (e.typeNo == 0) {
                file.setValue(section, QLatin1String(e.text), FixedControlLayoutLine(coordinates(e), false));
                continue;
            }
            const QString line = GenerateLayoutLine(
                e.typeNo, QString::fromUtf8(e.text), coordinates(e), onSearchPanel, e.typeNo == 1, fields);
            if (line.isEmpty())
                continue;
            TVxLayCompo written;
            // The line is parsed back because its type number comes from the field's edit style
            // and can differ from e.typeNo, and element names use the written number.
            ParseLayoutLine(line, written);
            const QString name = NextElementName(written.TypeNo, names);
            names << name;
            file.setValue(section, name, line);
        }
    };

    // The search panel (170 pixels high): three columns of label and input, read row by row.
    write(VxLayout::kSearchFieldsSection, true,
        {
            {1, "DOCNO", 8, 12, 70, 13},
            {10, "DOCNO", 80, 8, 150, 21},
            {1, "STATE", 248, 12, 84, 13},
            {10, "STATE", 334, 8, 150, 21},
            {0, "BtnSearch", 504, 6, 90, 25},
            {0, "BtnLockSearch", 596, 6, 25, 25},
            {1, "NAME", 8, 38, 70, 13},
            {10, "NAME", 80, 34, 150, 21},
            {1, "APPLNAME", 248, 38, 84, 13},
            {0, "CoBoxApplication", 334, 34, 150, 22},
            {70, "USERNAME", 504, 36, 130, 17},
            {1, "PROJECT", 8, 64, 70, 13},
            {10, "PROJECT", 80, 60, 150, 21},
            {1, "CREATEDATE", 248, 64, 84, 13},
            {10, "CREATEDATE", 334, 60, 150, 21},
            {70, "FAVORITE", 504, 62, 130, 17},
            {1, "CATEGORY", 8, 90, 70, 13},
            {10, "CATEGORY", 80, 86, 150, 21},
            {1, "MAILFROM", 248, 90, 84, 13},
            {10, "MAILFROM", 334, 86, 150, 21},
            {0, "LabelFTI", 504, 90, 56, 13},
            {0, "EditFTI", 562, 86, 120, 21},
        });

    // The properties dialog's main panel, under the document type of the fixed controls.
    write(VxLayout::kMainFieldsSection, false,
        {
            {0, "FieldCaptionAppl", 8, 12, 85, 13},
            {0, "CoBoxApplication", 100, 8, 230, 22},
            {0, "CoBoxImageFormat", 100, 8, 230, 22},
            {0, "BtnOptItems", 340, 7, 130, 25},
            {1, "DOCNO", 8, 41, 85, 13},
            {10, "DOCNO", 100, 37, 130, 21},
            {1, "DOCID", 250, 41, 60, 13},
            {101, "DOCID", 320, 41, 80, 13},
            {1, "NAME", 8, 67, 85, 13},
            {10, "NAME", 100, 63, 370, 21},
            {1, "PROJECT", 8, 93, 85, 13},
            {10, "PROJECT", 100, 89, 370, 21},
            {1, "CATEGORY", 8, 119, 85, 13},
            {10, "CATEGORY", 100, 115, 150, 21},
            {1, "STATE", 266, 119, 50, 13},
            {10, "STATE", 320, 115, 150, 21},
        });

    // The page "Weitere": the default fields that have no place of their own in the dialog.
    write(VxLayout::kOtherFieldsSection, false,
        {
            {1, "MAILFROM", 8, 12, 85, 13},
            {10, "MAILFROM", 100, 8, 250, 21},
        });
    // Returns the layout as text, without writing a file.
    return file.toText();
}
