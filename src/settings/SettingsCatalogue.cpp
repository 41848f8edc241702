/*
 * Describes each program setting by value name: which hive holds it, its kind and its default
 * text. Single settings are read and written as text through that table, so a value can be set by
 * name. find looks an entry up ignoring case, and readText turns a stored value into the
 * catalogue's text form or its default. writeText checks text with normalise before writing and
 * flushing, and problems lists unusable lines and values of both hives. Two defaults, the common
 * files path and text recognition, are computed from the installation at each call instead of
 * being stored in the table.
 */
#include "SettingsCatalogue.h"

#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "settings/RegistryKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace SettingsCatalogue {

QString defaultCommonFilesPath()
{
    // Not whether the folder exists yet: that changes once anything makes it, and the answer must not.
    QString folder = SpecialFolders::commonAppData();
    // Falls back to the personal documents folder when no common application data folder is known.
    if (folder.isEmpty())
        folder = SpecialFolders::personalDocuments();
    return folder + RegistryKeys::kProductTitle + QLatin1Char('/');
}

bool textRecognitionDefault()
{
    // Searched on the PATH at every call, so the default turns on as soon as the program is
    // installed.
    return !QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty();
}

const std::vector<Entry>& entries()
{
    using H = Hive;
    using K = Kind;
    // Built once on first use; find returns pointers into it, which stay valid for the rest of the
    // program. The FtiFileTypes default repeats ProgramSettings::kDefaultFtiFileTypes, so a change
    // to one needs the other.
    static const std::vector<Entry> all = {
        // per user
        {"OpenLastDB", H::User, K::Boolean, QStringLiteral("true")},
        {"LastOpenedDocDB", H::User, K::Text, QString()},
        {"MenuStyle", H::User, K::Integer, QStringLiteral("3")},
        {"MenuLargeImages", H::User, K::Boolean, QStringLiteral("true")},
        {"MenuShowCaption", H::User, K::Boolean, QStringLiteral("true")},
        {"MenuAutoGray", H::User, K::Boolean, QStringLiteral("false")},
        {"MenuBckgrndImage", H::User, K::Text, QString()},
        {"UseSystemFont", H::User, K::Boolean, QStringLiteral("true")},
        {"LayoutFile", H::User, K::Text, QString()},
        {"MenuFont", H::User, K::Text, QString()},
        {"FormFont", H::User, K::Text, QString()},
        {"FormLeft", H::User, K::Integer, QString()},
        {"FormTop", H::User, K::Integer, QString()},
        {"FormWidth", H::User, K::Integer, QString()},
        {"FormHeight", H::User, K::Integer, QString()},
        {"Language", H::User, K::Text, QStringLiteral("[automatisch]")},
        {"LastOpenedDBs", H::User, K::Text, QString()},
        {"PanelSearchHeight", H::User, K::Integer, QStringLiteral("170")},
        {"PanelProjectNavVisible", H::User, K::Boolean, QStringLiteral("true")},
        {"PanelProjectNavWidth", H::User, K::Integer, QStringLiteral("120")},
        {"LockSearch", H::User, K::Boolean, QStringLiteral("true")},
        {"PanelPassagesVisible", H::User, K::Boolean, QStringLiteral("true")},
        {"RankFulltextResults", H::User, K::Boolean, QStringLiteral("false")},
        // per machine
        {"ApplMaximize", H::Machine, K::Boolean, QStringLiteral("true")},
        {"PreviewExe", H::Machine, K::Text, QString()},
        {"OpenWithExe", H::Machine, K::Text, QString()},
        {"Initialize", H::Machine, K::Text, QString()},
        {"Version", H::Machine, K::Text, QString()},
        {"DropDownCount", H::Machine, K::Integer, QStringLiteral("8")},
        {"UseSystemPopupMenu", H::Machine, K::Boolean, QStringLiteral("true")},
        {"CommonFilesPath", H::Machine, K::Text, QString()},
        {"DocDataBase", H::Machine, K::Text, QString()},
        {"PrjPreselect", H::Machine, K::Boolean, QStringLiteral("false")},
        {"ShowDocCount", H::Machine, K::Boolean, QStringLiteral("true")},
        {"LoadAllRecords", H::Machine, K::Boolean, QStringLiteral("true")},
        {"ShowIcon", H::Machine, K::Boolean, QStringLiteral("true")},
        {"FtiCreateMode", H::Machine, K::Integer, QStringLiteral("2")},
        {"FtiIgnoreDigits", H::Machine, K::Boolean, QStringLiteral("true")},
        {"FtiIgnoreLength", H::Machine, K::Integer, QStringLiteral("3")},
        {"FtiFileTypes", H::Machine, K::Text,
            QStringLiteral(".doc.docx.eml.epub.htm.html.odp.ods.odt.pdf.pptx.rtf.txt.xls.xlsx.")},
        {"FtiMaxFileSize", H::Machine, K::Integer, QStringLiteral("2")},
        {"Texterkennung", H::Machine, K::Boolean, QString()},
        {"FtiKeepText", H::Machine, K::Boolean, QStringLiteral("true")},
    };
    return all;
}

const Entry* find(const QString& name)
{
    // A linear search returns the first entry whose name matches ignoring case; "menustyle" finds
    // MenuStyle, and an unknown name gives nullptr.
    for (const Entry& entry : entries())
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

namespace {
Registry& hiveOf(RegistryHives& hives, const Entry& entry)
{
    return entry.hive == Hive::User ? hives.user() : hives.machine();
}

QString defaultOf(const Entry& entry)
{
    // These two entries hold an empty defaultText; their defaults are computed at each call.
    if (QLatin1String(entry.name) == QLatin1String("CommonFilesPath"))
        return defaultCommonFilesPath();
    if (QLatin1String(entry.name) == QLatin1String("Texterkennung"))
        return Registry::formatBool(textRecognitionDefault());
    return entry.defaultText;
}
} // namespace

std::optional<QString> normalise(const Entry& entry, const QString& text)
{
    switch (entry.kind) {
    case Kind::Boolean: {
        // Booleans accept whatever Registry::parseBool takes after trimming and come back in
        // formatBool's form.
        const auto value = Registry::parseBool(text.trimmed());
        if (!value)
            return std::nullopt;
        return Registry::formatBool(*value);
    }
    case Kind::Integer: {
        bool ok = false;
        // Integers are trimmed and parsed again, so " 042 " becomes "42" and "4.5" is rejected.
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        return QString::number(value);
    }
    // Text is taken unchanged, not even trimmed, and is never rejected.
    case Kind::Text: return text;
    }
    return std::nullopt;
}

QString readText(RegistryHives& hives, const Entry& entry)
{
    const Registry& hive = hiveOf(hives, entry);
    const QString name = QLatin1String(entry.name);
    switch (entry.kind) {
    case Kind::Boolean:
        // Each kind is read with its typed read; a missing value, or one that cannot be read as
        // its kind, falls through to the default.
        if (const auto value = hive.readBool(RegistryKeys::kSettings, name))
            return Registry::formatBool(*value);
        break;
    case Kind::Integer:
        if (const auto value = hive.readInteger(RegistryKeys::kSettings, name))
            return QString::number(*value);
        break;
    case Kind::Text:
        if (const auto value = hive.readString(RegistryKeys::kSettings, name))
            return *value;
        break;
    }
    return defaultOf(entry);
}

QStringList problems(RegistryHives& hives)
{
    QStringList found;
    // First the lines the hives could not take, from the user hive and then the machine hive.
    for (Registry* hive : {&hives.user(), &hives.machine()})
        for (const QString& line : hive->problems())
            found << QCoreApplication::translate(
                "SettingsCatalogue", "Einstellungen: Zeile \"%1\" in \"%2\" wird übergangen.")
                         .arg(line, hive->filePath());
    for (const Entry& entry : entries()) {
        const Registry& hive = hiveOf(hives, entry);
        const QString name = QLatin1String(entry.name);
        // The raw text is checked against the kind. Text entries always normalise, so only Boolean
        // and Integer values can be reported, each naming the default that replaces it.
        const auto raw = hive.readString(RegistryKeys::kSettings, name);
        if (raw && !normalise(entry, *raw))
            found << QCoreApplication::translate("SettingsCatalogue",
                "Einstellungen: Der Wert \"%1\" für %2 ist nicht lesbar; es gilt der Vorgabewert \"%3\".")
                         .arg(*raw, name, defaultOf(entry));
    }
    return found;
}

void writeText(RegistryHives& hives, const Entry& entry, const QString& text)
{
    // Checked before the hive is touched, so a rejected text writes nothing.
    const auto value = normalise(entry, text);
    if (!value) {
        // Only Boolean and Integer entries reach this, as Text always normalises.
        const QString expected = entry.kind == Kind::Boolean
            ? QCoreApplication::translate("SettingsCatalogue", "true oder false")
            : QCoreApplication::translate("SettingsCatalogue", "eine ganze Zahl");
        throw ConversionError(
            QCoreApplication::translate("SettingsCatalogue", "\"%1\" ist kein gültiger Wert für %2 (erwartet: %3).")
                .arg(text, QLatin1String(entry.name), expected));
    }
    Registry& hive = hiveOf(hives, entry);
    const QString name = QLatin1String(entry.name);
    switch (entry.kind) {
    // The normalised text is parsed again, which cannot fail because normalise produced it.
    case Kind::Boolean: hive.writeBool(RegistryKeys::kSettings, name, *Registry::parseBool(*value)); break;
    case Kind::Integer: hive.writeInteger(RegistryKeys::kSettings, name, value->toInt()); break;
    case Kind::Text: hive.writeString(RegistryKeys::kSettings, name, *value); break;
    }
    // Each call flushes at once, so every value written means one file write; a failed flush
    // raises IoError naming the file.
    if (!hive.flush())
        throw IoError(QCoreApplication::translate(
            "SettingsCatalogue", "Die Einstellungen konnten nicht in \"%1\" geschrieben werden.")
                          .arg(hive.filePath()));
}

} // namespace SettingsCatalogue
