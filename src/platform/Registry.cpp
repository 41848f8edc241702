/*
 * Keeps registry-style keys and values in an INI file, one section per key path and one INI key
 * per value, with backslash-separated key paths compared ignoring case. Every write is applied at
 * once to the in-memory copy and also recorded as a pending change, so reads see it before
 * anything reaches the disk. flush() and reload() read the file anew and replay the pending
 * changes on top, so entries other writers saved in the meantime are kept unless a pending change
 * overwrites them. Redundant pending changes are dropped as new ones arrive. RegistryHives pairs a
 * user file and a machine file in one settings folder.
 */
#include "platform/Registry.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QStandardPaths>

#include <algorithm>

namespace {
const QChar kSeparator = QLatin1Char('\\');

// "\SOFTWARE\\Wendrich\" -> "SOFTWARE\Wendrich"
QString normalizedKey(const QString& key)
{
    const QStringList parts = key.trimmed().split(kSeparator, Qt::SkipEmptyParts);
    return parts.join(kSeparator);
}

// True when the section is the key itself or lies below it; "A\B" is below "A" but "AB" is not,
// because the separator must follow. An empty key stands for the root, so every section is at or
// below it.
bool isAtOrBelow(const QString& section, const QString& key)
{
    if (key.isEmpty())
        return true;
    return IniFile::sameName(section, key) || section.startsWith(key + kSeparator, Qt::CaseInsensitive);
}
} // namespace

Registry::Registry(QString filePath)
    : m_filePath(std::move(filePath))
    , m_ini(m_filePath)
{
    m_ini.load();
}

bool Registry::keyExists(const QString& key) const
{
    const QString path = normalizedKey(key);
    // The empty path is the root, which always exists even in an empty file.
    if (path.isEmpty())
        return true;
    const QStringList sections = m_ini.sections();
    // A key exists when it has a section of its own or when any section lies below it, so "A"
    // exists when only "A\B\C" was ever written.
    return std::any_of(sections.begin(), sections.end(), [&](const QString& s) { return isAtOrBelow(s, path); });
}

bool Registry::valueExists(const QString& key, const QString& name) const
{
    return m_ini.hasKey(normalizedKey(key), name);
}

QStringList Registry::valueNames(const QString& key) const
{
    return m_ini.keys(normalizedKey(key));
}

QStringList Registry::subKeys(const QString& key) const
{
    const QString path = normalizedKey(key);
    // For the root the prefix stays empty and every named section matches; the unnamed section is
    // skipped below.
    const QString prefix = path.isEmpty() ? QString() : path + kSeparator;
    QStringList names;
    for (const QString& section : m_ini.sections()) {
        // The size test skips the key's own section. Sections "A\B", "A\B\C" and "A\b" under key
        // "A" give the single child "B": the second adds "B" again and the third differs only in
        // case.
        if (section.isEmpty() || section.size() <= prefix.size() || !section.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString child = section.mid(prefix.size()).section(kSeparator, 0, 0);
        if (!names.contains(child, Qt::CaseInsensitive))
            names.append(child);
    }
    return names;
}

std::optional<QString> Registry::readString(const QString& key, const QString& name) const
{
    const QString path = normalizedKey(key);
    if (!m_ini.hasKey(path, name))
        return std::nullopt;
    return m_ini.value(path, name);
}

std::optional<int> Registry::readInteger(const QString& key, const QString& name) const
{
    const std::optional<QString> text = readString(key, name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // Surrounding blanks are ignored and only base 10 is read: " 42 " gives 42, while "0x10" or
    // "4.5" give nullopt, so the overload with a fallback returns the fallback.
    const int value = text->trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<bool> Registry::readBool(const QString& key, const QString& name) const
{
    const std::optional<QString> text = readString(key, name);
    if (!text)
        return std::nullopt;
    return parseBool(*text);
}

QString Registry::readString(const QString& key, const QString& name, const QString& fallback) const
{
    return readString(key, name).value_or(fallback);
}

int Registry::readInteger(const QString& key, const QString& name, int fallback) const
{
    return readInteger(key, name).value_or(fallback);
}

bool Registry::readBool(const QString& key, const QString& name, bool fallback) const
{
    return readBool(key, name).value_or(fallback);
}

void Registry::createKey(const QString& key)
{
    const QString path = normalizedKey(key);
    // The root can neither be created nor deleted, so an empty path records nothing.
    if (!path.isEmpty())
        record({Change::CreateKey, path, {}, {}});
}

void Registry::writeString(const QString& key, const QString& name, const QString& value)
{
    record({Change::SetValue, normalizedKey(key), name, value});
}

void Registry::writeInteger(const QString& key, const QString& name, int value)
{
    writeString(key, name, QString::number(value));
}

void Registry::writeBool(const QString& key, const QString& name, bool value)
{
    writeString(key, name, formatBool(value));
}

void Registry::deleteValue(const QString& key, const QString& name)
{
    record({Change::DeleteValue, normalizedKey(key), name, {}});
}

void Registry::deleteKey(const QString& key)
{
    const QString path = normalizedKey(key);
    if (!path.isEmpty())
        record({Change::DeleteKey, path, {}, {}});
}

bool Registry::flush()
{
    // Nothing pending means nothing to write, and the file is not touched at all.
    if (m_pending.empty())
        return true;
    // The file is read again so that changes saved by others since the last load survive; on a
    // failed load or save, m_ini and m_pending stay as they were, so a later flush tries again.
    IniFile fresh(m_filePath);
    if (!readFresh(fresh))
        return false;
    if (!fresh.save())
        return false;
    m_ini = std::move(fresh);
    m_pending.clear();
    return true;
}

bool Registry::reload()
{
    // Unlike flush, pending changes are replayed but kept, so they are still written by the next
    // flush.
    IniFile fresh(m_filePath);
    if (!readFresh(fresh))
        return false;
    m_ini = std::move(fresh);
    return true;
}

bool Registry::readFresh(IniFile& ini) const
{
    if (!ini.load())
        return false;
    for (const Change& change : m_pending)
        apply(ini, change);
    return true;
}

std::optional<bool> Registry::parseBool(const QString& text)
{
    const QString t = text.trimmed();
    // Accepted words are compared with IniFile::sameName; anything else, such as "yes" or "",
    // gives nullopt, and readBool's fallback then applies.
    for (const char* yes : {"true", "1", "t"}) {
        if (IniFile::sameName(t, QLatin1String(yes)))
            return true;
    }
    for (const char* no : {"false", "0", "f"}) {
        if (IniFile::sameName(t, QLatin1String(no)))
            return false;
    }
    return std::nullopt;
}

void Registry::apply(IniFile& ini, const Change& change)
{
    switch (change.kind) {
    case Change::SetValue: ini.setValue(change.key, change.name, change.value); break;
    case Change::DeleteValue: ini.removeKey(change.key, change.name); break;
    case Change::CreateKey: ini.addSection(change.key); break;
    case Change::DeleteKey:
        for (const QString& section : ini.sections()) {
            // Deleting a key removes its own section and every section below it; the unnamed
            // section is never removed.
            if (!section.isEmpty() && isAtOrBelow(section, change.key))
                ini.removeSection(section);
        }
        break;
    }
}

void Registry::record(Change change)
{
    // The in-memory copy takes the change first, so reads agree with the pending list.
    apply(m_ini, change);
    // Drop earlier changes the new one makes void, so that a value written many times between
    // two flushes stays one change.
    auto voided = [&](const Change& old) {
        switch (change.kind) {
        case Change::SetValue:
        case Change::DeleteValue:
            return (old.kind == Change::SetValue || old.kind == Change::DeleteValue)
                && IniFile::sameName(old.key, change.key) && IniFile::sameName(old.name, change.name);
        case Change::CreateKey: return old.kind == Change::CreateKey && IniFile::sameName(old.key, change.key);
        // A deleted key voids every earlier change of any kind at or below it: after writing "A\B"
        // value x and then deleting "A", only the deletion stays pending.
        case Change::DeleteKey: return isAtOrBelow(old.key, change.key);
        }
        return false;
    };
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), voided), m_pending.end());
    m_pending.push_back(std::move(change));
}

QString defaultSettingsFolder()
{
    QString folder = qEnvironmentVariable("DOXAREL_CONFIG_DIR");
    // Without the override the folder lies in the platform's general configuration location.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QLatin1String("/Dravonel Lumaris/");
    // The trailing slash lets file names be appended directly.
    return WithTrailingSlash(folder);
}

RegistryHives::RegistryHives(const QString& settingsFolder)
    : m_folder(WithTrailingSlash(settingsFolder))
    , m_user(std::make_unique<Registry>(m_folder + QLatin1String("user.ini")))
    , m_machine(std::make_unique<Registry>(m_folder + QLatin1String("machine.ini")))
{
}

bool RegistryHives::flush()
{
    const bool userOk = m_user->flush();
    // Both hives are flushed even when the first fails, so one bad file does not keep the other
    // from being saved.
    const bool machineOk = m_machine->flush();
    return userOk && machineOk;
}
