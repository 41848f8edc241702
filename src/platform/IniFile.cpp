/*
 * Keeps an INI file as ordered sections of entries that remember their original line. A load, some
 * setValue calls and a save write every untouched line, comment and blank line back as read.
 * Lookups of sections and keys ignore letter case. Keys and values that the bare key=value form
 * would not carry are written in double quotes with backslash escapes. Reading takes UTF-8 or
 * falls back to Windows-1252, and saving writes UTF-8 through QSaveFile.
 */
#include "platform/IniFile.h"

#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

QString quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            // Other control characters become two hex digits: QString::number gives lower case and
            // rightJustified pads, so 0x1B becomes "\x1b" and 0x07 becomes "\x07".
            if (isControl(c))
                out += QLatin1String("\\x") + QString::number(c.unicode(), 16).rightJustified(2, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Reads a quoted text starting at text[pos] == '"'; on success pos is just past the closing
// quote. Unknown escapes stay as written.
bool readQuoted(const QString& text, qsizetype& pos, QString& result)
{
    result.clear();
    qsizetype i = pos + 1;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            pos = i + 1;
            return true;
        }
        // A backslash with nothing after it is kept as written.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            switch (next.unicode()) {
            case '\\':
            case '"':
                result += next;
                i += 2;
                continue;
            case 'n':
                result += QLatin1Char('\n');
                i += 2;
                continue;
            case 'r':
                result += QLatin1Char('\r');
                i += 2;
                continue;
            case 't':
                result += QLatin1Char('\t');
                i += 2;
                continue;
            case 'x': {
                bool ok = false;
                // On a failed parse the switch breaks, the backslash is kept literally and
                // scanning goes on at the "x".
                const int code = text.mid(i + 2, 2).toInt(&ok, 16);
                // When only one character follows the x, mid returns just that character and toInt
                // may still succeed; the size check then keeps the escape as written.
                if (ok && i + 4 <= text.size()) {
                    result += QChar(code);
                    i += 4;
                    continue;
                }
                break;
            }
            default: break;
            }
        }
        result += c;
        ++i;
    }
    // There is no closing quote, so parseValue keeps the text unchanged and parseKeyValue rejects
    // the line.
    return false;
}

bool valueNeedsQuotes(const QString& value)
{
    // An empty value is written bare as "key=", which reads back as empty.
    if (value.isEmpty())
        return false;
    // Leading or trailing spaces would be lost to trimming on reading, and a leading quote would
    // make the value read as quoted text.
    if (value.front().isSpace() || value.back().isSpace() || value.front() == QLatin1Char('"'))
        return true;
    return std::any_of(value.begin(), value.end(), isControl);
}

bool keyNeedsQuotes(const QString& key)
{
    // An "=" would split the key early and an empty key would leave the line starting with "=". A
    // leading "[", ";" or "#" would read as a header or a comment.
    if (key.isEmpty() || valueNeedsQuotes(key) || key.contains(QLatin1Char('=')))
        return true;
    const QChar first = key.front();
    return first == QLatin1Char('[') || first == QLatin1Char(';') || first == QLatin1Char('#');
}

QString formatValue(const QString& value)
{
    return valueNeedsQuotes(value) ? quoted(value) : value;
}

QString formatKey(const QString& key)
{
    return keyNeedsQuotes(key) ? quoted(key) : key;
}

QString parseValue(const QString& text)
{
    // Only a value that is one complete quoted text is unquoted. For "a" "b" the reader stops at
    // pos 3 of 7, so the text is kept as written.
    if (text.size() >= 2 && text.front() == QLatin1Char('"') && text.back() == QLatin1Char('"')) {
        qsizetype pos = 0;
        QString result;
        if (readQuoted(text, pos, result) && pos == text.size())
            return result;
    }
    return text;
}

// Splits a trimmed line into key and value; false when it is not a key=value line.
bool parseKeyValue(const QString& line, QString& key, QString& value)
{
    qsizetype rest = 0;
    // A quoted key may hold "=" and spaces, so it is read to its closing quote before looking for
    // the "=".
    if (line.startsWith(QLatin1Char('"'))) {
        qsizetype pos = 0;
        if (!readQuoted(line, pos, key))
            return false;
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        if (pos >= line.size() || line[pos] != QLatin1Char('='))
            return false;
        rest = pos + 1;
    } else {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return false;
        key = line.left(equals).trimmed();
        if (key.isEmpty())
            return false;
        rest = equals + 1;
    }
    value = parseValue(line.mid(rest).trimmed());
    return true;
}
} // namespace

bool IniFile::load()
{
    // Clearing first means a failed read leaves the object empty rather than holding older
    // contents.
    clear();
    if (m_path.isEmpty())
        return true;
    const QFileInfo info(m_path);
    // A missing file is not an error: it loads as empty, and the first save creates it.
    if (!info.exists())
        return true;
    if (info.isDir())
        return false;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    parse(TextCodec::decodeUtf8OrWindows1252(bytes));
    return true;
}

bool IniFile::save() const
{
    return saveAs(m_path);
}

bool IniFile::saveAs(const QString& path) const
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and commit() renames it over the target, so a failed or
    // short write leaves the earlier file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = toText().toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void IniFile::parse(const QString& text)
{
    clear();
    QStringList lines = text.split(QLatin1Char('\n'));
    // Without this, text ending in "\n" would gain an empty line on every load and save.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the line break that ends the last line
    Section* current = nullptr;
    for (QString line : lines) {
        // The "\r" of a CRLF line is dropped here and toText ends lines with "\n" only, so such a
        // file is saved with LF line ends.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.size() >= 2 && trimmed.front() == QLatin1Char('[') && trimmed.back() == QLatin1Char(']')) {
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            // A header repeated later merges into the earlier section: its entries are appended
            // there, and its own header line is not kept.
            const bool existed = findSection(name) != nullptr;
            current = &sectionFor(name);
            if (!existed) {
                // fromFile keeps toText from adding a blank line before this header, since the
                // file's own blank lines are kept as entries.
                current->rawHeader = line;
                current->fromFile = true;
            }
            continue;
        }
        // Lines before any header go to the unnamed section, which sectionFor places first.
        if (!current)
            current = &sectionFor(QString());
        Entry entry;
        entry.raw = line;
        if (trimmed.isEmpty() || trimmed.front() == QLatin1Char(';') || trimmed.front() == QLatin1Char('#')) {
            current->entries.push_back(std::move(entry));
            continue;
        }
        QString key, value;
        if (!parseKeyValue(trimmed, key, value)) {
            // A line that is neither a comment nor key=value is kept verbatim for writing and is
            // also listed in m_badLines.
            m_badLines.append(line);
            current->entries.push_back(std::move(entry));
            continue;
        }
        auto existing = std::find_if(current->entries.begin(), current->entries.end(),
            [&](const Entry& e) { return e.isValue && sameName(e.key, key); });
        if (existing != current->entries.end()) {
            // A repeated key: the last value counts, in the place of the first.
            existing->value = value;
            // With raw cleared, toText writes the entry from its key and value; the repeated line
            // itself is dropped.
            existing->raw.clear();
            continue;
        }
        entry.key = key;
        entry.value = value;
        entry.isValue = true;
        current->entries.push_back(std::move(entry));
    }
}

QString IniFile::toText() const
{
    QString out;
    for (const Section& section : m_sections) {
        if (!section.name.isEmpty()) {
            // A section made in code gets a blank line before its header unless it starts the
            // output or one is already there; after "a=1\n" comes "\n[new]\n".
            if (!section.fromFile && !out.isEmpty() && !out.endsWith(QLatin1String("\n\n")))
                out += QLatin1Char('\n');
            // A section from the file keeps its header line exactly as read, indentation and
            // letter case included.
            out += section.rawHeader.isEmpty() ? QLatin1Char('[') + section.name + QLatin1Char(']') : section.rawHeader;
            out += QLatin1Char('\n');
        }
        for (const Entry& entry : section.entries) {
            // Comments, blank lines and bad lines have only raw. Values whose raw line survives
            // are written as read, and the rest are formatted anew.
            if (!entry.raw.isEmpty() || !entry.isValue)
                out += entry.raw;
            else
                out += formatKey(entry.key) + QLatin1Char('=') + formatValue(entry.value);
            out += QLatin1Char('\n');
        }
    }
    return out;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& section : m_sections) {
        // The unnamed section is listed, as an empty name, only when it holds values; comments
        // alone before the first header do not count.
        if (!section.name.isEmpty() || hasValues(section))
            names.append(section.name);
    }
    return names;
}

bool IniFile::hasSection(const QString& section) const
{
    const Section* found = findSection(section);
    return found && (!found->name.isEmpty() || hasValues(*found));
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    if (const Section* found = findSection(section)) {
        for (const Entry& entry : found->entries) {
            if (entry.isValue)
                names.append(entry.key);
        }
    }
    return names;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    const Section* found = findSection(section);
    return found && std::any_of(found->entries.begin(), found->entries.end(), [&](const Entry& e) {
        return e.isValue && sameName(e.key, key);
    });
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (const Section* found = findSection(section)) {
        for (const Entry& entry : found->entries) {
            if (entry.isValue && sameName(entry.key, key))
                return entry.value;
        }
    }
    return defaultValue;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // The name is trimmed so that a new section is stored under the same name that findSection
    // looks up.
    Section& target = sectionFor(section.trimmed());
    for (Entry& entry : target.entries) {
        if (entry.isValue && sameName(entry.key, key)) {
            // An unchanged value keeps its raw line, so its original spacing and quoting are
            // written back.
            if (entry.value != value) {
                entry.value = value;
                entry.raw.clear();
            }
            return;
        }
    }
    Entry entry;
    entry.key = key;
    entry.value = value;
    entry.isValue = true;
    // A new key goes after the last non-blank line, before the blank lines that separate the
    // section from the next one.
    auto last = std::find_if(target.entries.rbegin(), target.entries.rend(),
        [](const Entry& e) { return e.isValue || !e.raw.trimmed().isEmpty(); });
    // base() points just after the entry found. With entries a=1, "", "" the new key goes to
    // position 1; with no non-blank entry, it goes to the start of the section.
    target.entries.insert(last.base(), std::move(entry));
}

void IniFile::addSection(const QString& section)
{
    sectionFor(section.trimmed());
}

void IniFile::removeKey(const QString& section, const QString& key)
{
    if (Section* found = findSection(section)) {
        auto& entries = found->entries;
        // Every entry of that key is removed, letter case ignored; comment and blank lines stay.
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                          [&](const Entry& e) { return e.isValue && sameName(e.key, key); }),
            entries.end());
    }
}

void IniFile::removeSection(const QString& section)
{
    // Every section of that name goes, together with its comments and blank lines.
    m_sections.erase(std::remove_if(m_sections.begin(), m_sections.end(),
                         [&](const Section& s) { return sameName(s.name, section); }),
        m_sections.end());
}

void IniFile::clear()
{
    m_sections.clear();
    m_badLines.clear();
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    const QString wanted = name.trimmed();
    for (Section& section : m_sections) {
        if (sameName(section.name, wanted))
            return &section;
    }
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    return const_cast<IniFile*>(this)->findSection(name);
}

IniFile::Section& IniFile::sectionFor(const QString& name)
{
    if (Section* found = findSection(name))
        return *found;
    Section section;
    section.name = name;
    if (name.isEmpty()) {
        // The unnamed section goes to the front so that keys outside any header are written before
        // the first header.
        m_sections.insert(m_sections.begin(), std::move(section));
        return m_sections.front();
    }
    m_sections.push_back(std::move(section));
    return m_sections.back();
}

bool IniFile::hasValues(const Section& section)
{
    return std::any_of(section.entries.begin(), section.entries.end(), [](const Entry& e) { return e.isValue; });
}

bool IniFile::sameName(const QString& a, const QString& b)
{
    // "Name" and "NAME" are one key or section. setValue keeps the spelling already stored.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
