#include "FtiSearch.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/SearchCriteria.h"
#include "common/Helpers.h"
#include "fulltext/FtiRanking.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"

#include <QCoreApplication>
#include <QSet>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <iterator>

TFtiWordList PrepareSearchWords(const TFtiWords& words, const QString& text, QStringList& ignored)
{
    TFtiWordList list;
    words.SplitWords(ExpandWildcards(text), list, &ignored);
    return list;
}

QString IgnoredWordsHint(const QStringList& ignored)
{
    return QCoreApplication::translate("FtiSearch", "\"%1\" wurde bei der Suche im Volltextindex ignoriert.")
        .arg(ignored.join(QLatin1Char(',')));
}

QString UncheckedPhrasesHint(int documents)
{
    if (documents == 1)
        return QCoreApplication::translate("FtiSearch",
            "Von einem Dokument ist kein Text gespeichert: Dort wurde die Wortgruppe nur als einzelne Wörter gesucht.");
    return QCoreApplication::translate("FtiSearch",
        "Von %1 Dokumenten ist kein Text gespeichert: Dort wurde die Wortgruppe nur als einzelne Wörter gesucht.")
        .arg(documents);
}

QString TSearchCondition::hint() const
{
    QStringList hints;
    if (!ignoredWords.isEmpty())
        hints << IgnoredWordsHint(ignoredWords);
    if (uncheckedPhrases > 0)
        hints << UncheckedPhrasesHint(uncheckedPhrases);
    return hints.join(QLatin1Char('\n'));
}

void SortUniqueKeys(std::vector<qint64>& keys)
{
    if (keys.size() < 2)
        return;
    const auto [low, high] = std::minmax_element(keys.begin(), keys.end());
    const qint64 first = *low;
    const quint64 span = quint64(*high) - quint64(first) + 1;
    if (span / 16 > keys.size()) {
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        return;
    }
    std::vector<quint64> bits(size_t((span + 63) / 64));
    for (const qint64 key : keys) {
        const quint64 offset = quint64(key) - quint64(first);
        bits[size_t(offset / 64)] |= quint64(1) << (offset % 64);
    }
    keys.clear();
    for (size_t word = 0; word < bits.size(); ++word)
        for (quint64 set = bits[word]; set != 0; set &= set - 1)
            keys.push_back(qint64(quint64(first) + word * 64 + quint64(std::countr_zero(set))));
}

namespace {

// Positive keys sorted by value, in the order of their text: the keys of one length are in that
// order already, so the runs of each length are merged, comparing each key scaled to 19 digits, the
// shorter text first where those are equal ("1" before "10").
QByteArray sortedKeysInTextOrder(const std::vector<qint64>& keys)
{
    struct Run
    {
        size_t next = 0;
        size_t end = 0;
        quint64 scale = 1;
    };
    std::vector<Run> runs; // by length, the shortest first
    quint64 limit = 10; // 10^length; 10^19 still fits
    quint64 scale = 1'000'000'000'000'000'000ULL;
    for (size_t i = 0; i < keys.size();) {
        while (quint64(keys[i]) >= limit) {
            limit *= 10;
            scale /= 10;
        }
        size_t end = i;
        while (end < keys.size() && quint64(keys[end]) < limit)
            ++end;
        runs.push_back({i, end, scale});
        i = end;
    }
    QByteArray text;
    text.reserve(qsizetype(keys.size()) * 8);
    char buffer[24];
    for (size_t done = 0; done < keys.size(); ++done) {
        Run* first = nullptr;
        quint64 firstScaled = 0;
        for (Run& run : runs) {
            if (run.next == run.end)
                continue;
            const quint64 scaled = quint64(keys[run.next]) * run.scale;
            if (!first || scaled < firstScaled) {
                first = &run;
                firstScaled = scaled;
            }
        }
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, keys[first->next++]);
        if (done > 0)
            text += ',';
        text.append(buffer, qsizetype(written.ptr - buffer));
    }
    return text;
}

// The keys, sorted by value, in the order of their text, as the condition lists them ("10", "100", "9").
QString keysInTextOrder(const std::vector<qint64>& keys)
{
    if (!keys.empty() && keys.front() > 0)
        return QString::fromLatin1(sortedKeysInTextOrder(keys));
    QStringList sorted;
    for (const qint64 key : keys)
        sorted << QString::number(key);
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(QLatin1Char(','));
}
} // namespace

QString KeysToCondition(const std::vector<qint64>& keys)
{
    if (keys.empty())
        return QStringLiteral("DOCID=0");
    if (keys.size() == 1)
        return QStringLiteral("DOCID=") + QString::number(keys.front());
    return QStringLiteral("DOCID IN (") + keysInTextOrder(keys) + QLatin1Char(')');
}

QString WordsToCondition(SqlConnection& connection, const TFtiWordList& list, const QString& op)
{
    return KeysToCondition(FindDocuments(connection, list, op.compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0));
}

TFtiWordStatement::TFtiWordStatement(SqlConnection& connection, Match match)
    : m_server(connection.isServer())
    , m_match(match)
{
    // Stored words hold only lower-case ASCII letters and digits, which both engines' orders sort
    // character by character, so the words beginning with a prefix are the range from the prefix to
    // the prefix followed by U+FFFF, an index range on FTIWORD: U+FFFF sorts after every character
    // in the archive file's text order and in the server's code point order of that column.
    // Written for the engine itself: nothing in it needs the dialect's translation, which would
    // cost more than the statement's preparation. A server archive takes the same statement
    // through its dialect.
    const QString words
        = match == Match::Prefix ? QStringLiteral("W.WORD >= ?1 AND W.WORD < ?2") : QStringLiteral("W.WORD = ?1");
    const QString sql
        = QStringLiteral("SELECT ID.DOCID FROM FTIWORD W, FTIWID ID WHERE %1 AND ID.WORDID = W.WORDID").arg(words);
    if (m_server) {
        m_statement = connection.prepare(QString(sql)
                                             .replace(QLatin1String("?1"), QLatin1String("?"))
                                             .replace(QLatin1String("?2"), QLatin1String("?")));
    } else {
        m_statement = std::make_unique<SqlStatement>(connection.handle(), sql);
        m_handle = m_statement->handle();
    }
}

TFtiWordStatement::~TFtiWordStatement() = default;

void TFtiWordStatement::run(const QString& word)
{
    m_statement->reset();
    const bool prefix = m_match == Match::Prefix;
    if (m_server) {
        m_statement->bind(1, word);
        if (prefix)
            m_statement->bind(2, word + QChar(0xFFFF));
        return;
    }
    m_from = word.toUtf8();
    sqlite3_bind_text(m_handle, 1, m_from.constData(), int(m_from.size()), SQLITE_STATIC);
    if (prefix) {
        m_to = (word + QChar(0xFFFF)).toUtf8();
        sqlite3_bind_text(m_handle, 2, m_to.constData(), int(m_to.size()), SQLITE_STATIC);
    }
}

bool TFtiWordStatement::step()
{
    return m_statement->step();
}

qint64 TFtiWordStatement::document() const
{
    return m_server ? m_statement->value(0).toLongLong() : sqlite3_column_int64(m_handle, 0);
}

void TFtiWordStatement::keys(const QString& word, std::vector<qint64>& keys)
{
    // The keys are made unique in memory, which costs less than DISTINCT in the statement.
    run(word);
    keys.clear();
    while (step())
        keys.push_back(document());
    SortUniqueKeys(keys);
}

std::vector<qint64> FindDocuments(SqlConnection& connection, const TFtiWordList& list, bool all)
{
    if (list.isEmpty())
        return {};
    TFtiWordStatement statement(connection);
    std::vector<qint64> result;
    std::vector<qint64> keys;
    bool first = true;
    for (const QString& word : list.words()) {
        statement.keys(word, keys);
        if (first) {
            result.swap(keys);
        } else {
            std::vector<qint64> combined;
            if (all)
                std::set_intersection(
                    result.begin(), result.end(), keys.begin(), keys.end(), std::back_inserter(combined));
            else
                std::set_union(result.begin(), result.end(), keys.begin(), keys.end(), std::back_inserter(combined));
            result.swap(combined);
        }
        first = false;
        if (all && result.empty())
            return result;
    }
    return result;
}

TSearchCondition BuildSearchCondition(
    TDModul& dm, const TFtiWords& words, const SqlRecordSet& records, const TSearchPanelInput& input)
{
    TSearchCondition result;
    QString where = QStringLiteral("WHERE ");
    const QString andText = QStringLiteral(" AND ");
    if (input.fullTextVisible && !input.fullText.isEmpty()) {
        const TFtiQuery query = PrepareFulltextQuery(words, input.fullText, QStringLiteral("AND"));
        result.ignoredWords = query.ignored;
        if (!query.isEmpty()) {
            const TFtiSearch::Result found = TFtiSearch(dm.AdoConnectDoc, words).Run(query, false);
            result.uncheckedPhrases = found.unchecked;
            result.fullText = input.fullText;
            where += found.condition() + andText;
        }
    }
    if (input.typeFilter)
        where += QStringLiteral("APPLNAME=") + QuoteSqlValue(input.typeKey, dm.Settings.QuoteChar) + andText;
    for (const TSearchPanelInput::Control& control : input.controls) {
        const int index = records.fieldIndex(control.field);
        if (index < 0)
            continue;
        const SqlField& field = records.fields()[size_t(index)];
        switch (control.kind) {
        case TSearchPanelInput::Control::Kind::Text:
            // The navigator's path in the project box selects the project and its sub-projects, as
            // the navigator itself does; a text typed there is a criterion like any other.
            if (input.hasProjectFieldControl && !input.selectedProject.isEmpty()
                && field.name.compare(DocColumn::Project, Qt::CaseInsensitive) == 0
                && control.text == input.selectedProject)
                where += ProjectCondition(input.selectedProject, dm.Settings.QuoteChar) + andText;
            else
                where += CriterionToSql(dm, records, field, control.text);
            break;
        case TSearchPanelInput::Control::Kind::DatePicker:
            if (control.checked)
                where += field.name + QStringLiteral(" >= ") + QString::number(qint64(std::floor(control.date)))
                    + andText;
            break;
        case TSearchPanelInput::Control::Kind::CheckBox:
            if (!control.checked)
                break;
            if (field.name.compare(DocColumn::UserName, Qt::CaseInsensitive) == 0) {
                where += QStringLiteral("USERNAME = ") + QuoteSqlValue(dm.userName(), dm.Settings.QuoteChar) + andText;
            } else {
                const QString condition = BooleanCondition(dm, field, true);
                if (!condition.isEmpty())
                    where += condition + andText;
            }
            break;
        }
    }
    if (!input.hasProjectFieldControl)
        where += ProjectCondition(input.selectedProject, dm.Settings.QuoteChar);
    if (where.endsWith(andText))
        where.chop(andText.size());
    if (where.endsWith(QLatin1String("WHERE ")))
        where.chop(6);
    result.where = where;
    return result;
}
