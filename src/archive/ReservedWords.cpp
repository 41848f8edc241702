/*
 * Holds the reserved words of a word list file, one per line, as a set of upper-case words;
 * Contains looks a name up without regard to case or surrounding blanks.
 */
#include "ReservedWords.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int kReservedWordHelpTopic = 5046;
}

bool TVxReservedWords::Load(const QString& path)
{
    // Both loads start by emptying the set, so a file that cannot be opened leaves no words and
    // the list marked as not loaded.
    m_words.clear();
    m_loaded = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = TextCodec::decodeUtf8OrWindows1252(file.readAll());
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Trimming also drops a carriage return that splitting on '\n' leaves at the end of
        // Windows lines; blank lines and lines starting with ';' or '#' are skipped as comments.
        const QString word = line.trimmed();
        if (word.isEmpty() || word.startsWith(QLatin1Char(';')) || word.startsWith(QLatin1Char('#')))
            continue;
        m_words.insert(word.toUpper());
    }
    m_loaded = true;
    return true;
}

bool TVxReservedWords::Load(const TDModul& dm)
{
    const QString path = dm.ReservedWordsFile();
    if (!QFileInfo::exists(path)) {
        m_words.clear();
        m_loaded = false;
        dm.ShowErrorAndLog(QCoreApplication::translate("ReservedWords", "Die Datei \"%1\" wurde nicht gefunden.")
                               .arg(QStringLiteral("sqlres.txt")),
            kReservedWordHelpTopic);
        return false;
    }
    return Load(path);
}

bool TVxReservedWords::Contains(const QString& name, bool withExtraWords) const
{
    const QString upper = name.trimmed().toUpper();
    if (withExtraWords && (upper == DocColumn::RtfText || upper == QLatin1String("DOCIMAGE")))
        return true;
    return m_words.contains(upper);
}
