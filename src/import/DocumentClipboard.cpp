/*
 * Copies document records through the clipboard as text. AddRecord turns a record's non-binary
 * fields into a section in m_sections, keyed by the record's DOCID text. Text writes those
 * sections out with escaped values, and SetText parses them back, replacing every section.
 * PutOnClipboard and GetFromClipboard move these bytes under kFormat. InsertRecords then appends
 * one new record per section.
 */
#include "import/DocumentClipboard.h"

#include "archive/DocumentColumns.h"
#include "archive/DocumentRecords.h"
#include "platform/Errors.h"
#include "platform/db/SqlRecordSet.h"

#include <QCoreApplication>
#include <QMimeData>

namespace {
// Supplies tr() under the DocumentClipboard context, used for the name given to a copy.
struct DocumentClipboardTr
{
    Q_DECLARE_TR_FUNCTIONS(DocumentClipboard)
};

// Compares field names without letter case, as the section lookup in InsertRecords does.
bool fieldIs(const SqlField& field, const QString& name)
{
    return field.name.compare(name, Qt::CaseInsensitive) == 0;
}
} // namespace

// Example: the value C:\x followed by a line break becomes C:\\x\n on one line, so SetText, which
// splits on LF, reads it whole.
QString TVxDocumentClipboard::EscapeValue(const QString& value)
{
    QString text;
    text.reserve(value.size());
    for (QChar c : value) {
        if (c == QLatin1Char('\\'))
            text += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            text += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            text += QLatin1String("\\r");
        else
            text += c;
    }
    return text;
}

QString TVxDocumentClipboard::UnescapeValue(const QString& text)
{
    QString value;
    value.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash before any other character, or at the end, is kept as written; "\t" stays
        // two characters.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == QLatin1Char('\\') || next == QLatin1Char('n') || next == QLatin1Char('r')) {
                value += next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                    : next == QLatin1Char('r')    ? QChar(QLatin1Char('\r'))
                                                  : next;
                ++i;
                continue;
            }
        }
        value += c;
    }
    return value;
}

void TVxDocumentClipboard::AddRecord(const SqlRecordSet& records)
{
    Section section;
    // InsertRecords never reads this name back, because it skips DOCID.
    section.name = records.text(DocColumn::DocId);
    for (const SqlField& field : records.fields())
        if (!isBinaryKind(field.kind))
            section.values.append({field.name, records.text(field.name)});
    m_sections.append(section);
}

QByteArray TVxDocumentClipboard::Text() const
{
    QString text;
    for (const Section& section : m_sections) {
        text += QLatin1Char('[') + section.name + QLatin1String("]\r\n");
        for (const auto& [name, value] : section.values)
            text += name + QLatin1Char('=') + EscapeValue(value) + QLatin1String("\r\n");
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}

void TVxDocumentClipboard::SetText(const QByteArray& bytes)
{
    m_sections.clear();
    const QString text = QString::fromUtf8(bytes);
    // Splitting on LF and dropping a trailing CR reads both CR LF and bare LF line ends.
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            m_sections.append({line.mid(1, line.size() - 2).toString(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=', with an empty name, or before any section header are dropped; the
        // name is trimmed but the value is not.
        if (eq <= 0 || m_sections.isEmpty())
            continue;
        m_sections.back().values.append(
            {line.left(eq).trimmed().toString(), UnescapeValue(line.mid(eq + 1).toString())});
    }
}

void TVxDocumentClipboard::PutOnClipboard(QMimeData& data) const
{
    // With no records, the mime data gets no entry under kFormat.
    if (!m_sections.isEmpty())
        data.setData(kFormat, Text());
}

bool TVxDocumentClipboard::GetFromClipboard(const QMimeData* data)
{
    if (!data || !data->hasFormat(kFormat))
        return false;
    SetText(data->data(kFormat));
    return true;
}

QList<qint64> TVxDocumentClipboard::InsertRecords(SqlRecordSet& records, const TPresets& presets) const
{
    QList<qint64> keys;
    for (const Section& section : m_sections) {
        // The first pair matching without letter case wins; a field absent from the section gives
        // an empty string.
        auto sectionValue = [&](const QString& field) -> QString {
            for (const auto& [name, value] : section.values)
                if (name.compare(field, Qt::CaseInsensitive) == 0)
                    return value;
            return {};
        };
        records.append();
        try {
            for (const SqlField& field : records.fields()) {
                if (fieldIs(field, DocColumn::DocId) || fieldIs(field, DocColumn::FtiUpdate)
                    || isBinaryKind(field.kind))
                    continue;
                const auto preset = Presets::value(presets, field.name);
                // A preset overrides the copied value for every field except NAME, which always
                // comes from the section.
                const QString value = preset && !fieldIs(field, DocColumn::Name) ? *preset : sectionValue(field.name);
                records.setText(field.name, value);
            }
            const QString name = records.text(DocColumn::Name);
            // An empty name gets no "Kopie von" text.
            if (!name.isEmpty())
                DocumentRecords::SetDerivedText(
                    records, DocColumn::Name, DocumentClipboardTr::tr("Kopie von %1").arg(name));
            records.post();
        } catch (...) {
            // On any exception the unposted record is cancelled and the exception rethrown, so
            // records posted for earlier sections stay and their keys never reach the caller.
            if (records.isEditing())
                records.cancel();
            throw;
        }
        // The key is read after post, when the record set holds the new DOCID.
        keys << records.integer(DocColumn::DocId);
    }
    return keys;
}
