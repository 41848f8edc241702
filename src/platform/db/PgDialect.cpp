/*
 * Translates statements of the archive's SQL into PostgreSQL text, and plans the server's side of
 * column definitions. translate first brings the quoting to the file engine's form through
 * JetDialect. translateNative then tokenizes the text and picks a Translation kind from its
 * leading words. Schema changes get ColumnPlans from planColumn; everything else goes through
 * Rewriter, which walks the tokens once, folds and quotes names, numbers parameters as $N, maps
 * NOW() and CHANGES(), and turns LIKE into the ~~~ operators that setupStatements defines on the
 * server. targetTable and columnFilledAt reread a failed statement to find the column a refused
 * value was meant for.
 */
#include "PgDialect.h"

#include "platform/Errors.h"
#include "platform/db/JetDialect.h"
#include "platform/db/SqlTokenizer.h"
#include <QCoreApplication>

namespace {
using Tokens = std::vector<SqlToken>;

// True for the three quoted forms of a name. Bare words are handled apart in rewrite, where they
// are first checked for LIKE, NOW and CHANGES.
bool isName(const SqlToken& token)
{
    return token.type == SqlToken::DoubleQuoted || token.type == SqlToken::BracketName
        || token.type == SqlToken::BacktickName;
}

// Skips only Space tokens and answers to when none is left in [from, to), so a caller must compare
// the answer with to before indexing.
qsizetype nextSignificant(const Tokens& tokens, qsizetype from, qsizetype to)
{
    while (from < to && tokens[from].type == SqlToken::Space)
        ++from;
    return from;
}

// Decides where the right side of a LIKE stops at parenthesis depth zero: at a clause keyword, or
// at a closing parenthesis, comma or semicolon. In "A LIKE B || 'x' AND C" the pattern is "B ||
// 'x'".
bool endsPattern(const SqlToken& token)
{
    static const char* words[] = {"AND", "OR", "ESCAPE", "THEN", "WHEN", "ELSE", "END", "ORDER", "GROUP", "HAVING",
        "LIMIT", "UNION", "EXCEPT", "INTERSECT", "FROM", "WHERE", "AS", "ON", "JOIN", "INNER", "LEFT", "RIGHT"};
    if (token.type == SqlToken::Word) {
        for (const char* word : words)
            if (token.isWord(word))
                return true;
        return false;
    }
    // A non-word token ends the pattern only through one of these three texts; opening parentheses
    // are counted by the caller instead.
    return token.text == QLatin1String(")") || token.text == QLatin1String(",") || token.text == QLatin1String(";");
}

// Rewrites tokens [from, to) for the server, collecting parameters and spellings.
class Rewriter
{
public:
    // Holds references only, so the tokens and the translation must outlive the Rewriter, and
    // every rewrite call adds to the same translation.
    Rewriter(const Tokens& tokens, PgDialect::Translation& translation)
        : m_tokens(tokens)
        , m_translation(translation)
    {
    }

    // Copies the tokens of the range and changes only NOT LIKE, LIKE, NOW(, CHANGES(), names and
    // parameters; spaces, literals and operators pass through unchanged.
    QString rewrite(qsizetype from, qsizetype to)
    {
        QString out;
        for (qsizetype i = from; i < to; ++i) {
            const SqlToken& token = m_tokens[i];
            if (token.type == SqlToken::Word) {
                const qsizetype next = nextSignificant(m_tokens, i + 1, to);
                // A NOT directly before LIKE (spaces allowed between them) is consumed together
                // with it, so the output holds !~~~ and no stray NOT.
                if (token.isWord("NOT") && next < to && m_tokens[next].isWord("LIKE")) {
                    i = like(out, next, to, true);
                    continue;
                }
                if (token.isWord("LIKE")) {
                    i = like(out, i, to, false);
                    continue;
                }
                // A word counts as a call only when the next significant token is an opening
                // parenthesis, so a column named NOW stays a name.
                const bool call = next < to && m_tokens[next].text == QLatin1String("(");
                // Only the name is replaced; the parentheses that follow are copied as they are,
                // giving dx_now().
                if (call && token.isWord("NOW")) {
                    out += QStringLiteral("dx_now");
                    continue;
                }
                // Only CHANGES() with empty parentheses becomes the marker, which run later
                // replaces with the count of rows last changed. CHANGES with arguments falls
                // through as an ordinary word.
                if (call && token.isWord("CHANGES")) {
                    const qsizetype close = nextSignificant(m_tokens, next + 1, to);
                    if (close < to && m_tokens[close].text == QLatin1String(")")) {
                        out += QLatin1String(PgDialect::kChangesMarker);
                        m_translation.usesChanges = true;
                        i = close;
                        continue;
                    }
                }
                // Bare words, keywords included, are remembered with their spelling and written
                // unchanged; the server folds unquoted names to lower case by itself.
                remember(token.text);
                out += token.text;
            } else if (isName(token)) {
                // Quoted names are folded by quoteName, so [Document] and "DOCUMENT" reach the
                // same table; the spelling is kept so that column names can be shown back as
                // written.
                remember(token.unquoted());
                out += PgDialect::quoteName(token.unquoted());
            } else if (token.type == SqlToken::Parameter) {
                // ?N keeps its number N and raises parameterCount to at least N; any other
                // parameter takes the next number after the highest so far. For "?, ?3, ?" this
                // gives $1, $3, $4.
                bool numbered = false;
                const int number = token.text.mid(1).toInt(&numbered);
                if (token.text.startsWith(QLatin1Char('?')) && numbered) {
                    out += QLatin1Char('$') + QString::number(number);
                    m_translation.parameterCount = std::max(m_translation.parameterCount, number);
                } else {
                    out += QLatin1Char('$') + QString::number(++m_translation.parameterCount);
                }
            } else {
                out += token.text;
            }
        }
        return out;
    }

private:
    // The first spelling seen for a folded name wins; later spellings of the same name in the
    // statement are ignored.
    void remember(const QString& name)
    {
        const QString folded = name.toLower();
        if (!m_translation.spellings.contains(folded))
            m_translation.spellings.insert(folded, name);
    }

    // Writes "~~~ pattern" for the LIKE at index at; answers the last index used.
    qsizetype like(QString& out, qsizetype at, qsizetype to, bool negated)
    {
        // The operator goes out first; the pattern is appended once the scan below has found where
        // it ends.
        out += negated ? QStringLiteral("!~~~") : QStringLiteral("~~~");
        const qsizetype start = at + 1;
        qsizetype end = start;
        // depth counts the parentheses opened within the pattern, so a comma inside a call such as
        // replace(x, 'a', 'b') does not end it.
        int depth = 0;
        for (; end < to; ++end) {
            const SqlToken& token = m_tokens[end];
            if (depth == 0 && endsPattern(token))
                break;
            if (token.text == QLatin1String("("))
                ++depth;
            else if (token.text == QLatin1String(")"))
                --depth;
        }
        // The pattern is rewritten recursively, so the names and parameters inside it are folded
        // and numbered in order with the rest of the statement.
        const QString pattern = rewrite(start, end).trimmed();
        // Looking again from end, the token that stopped the scan, finds an ESCAPE that directly
        // follows the pattern; endsPattern stops at ESCAPE, so it is never swallowed into the
        // pattern.
        const qsizetype escapeWord = nextSignificant(m_tokens, end, to);
        if (escapeWord < to && m_tokens[escapeWord].isWord("ESCAPE")) {
            const qsizetype escapeAt = nextSignificant(m_tokens, escapeWord + 1, to);
            // An ESCAPE at the very end of the statement has no character to use and is refused.
            if (escapeAt >= to)
                throw DbError(QCoreApplication::translate("PgDialect", "Nach ESCAPE fehlt das Zeichen."));
            const SqlToken& escape = m_tokens[escapeAt];
            // A backslash escape is what the server's LIKE uses already, so the pattern goes
            // through unchanged. Any other escape character is turned into backslash form on the
            // server by dx_escape.
            if (escape.type == SqlToken::String && escape.unquoted() == QLatin1String("\\"))
                out += QStringLiteral(" (%1) ").arg(pattern);
            else
                out += QStringLiteral(" dx_escape((%1), %2) ").arg(pattern, rewrite(escapeAt, escapeAt + 1));
            // Answers the escape character's index, so the caller's loop resumes after it.
            return escapeAt;
        }
        // Without ESCAPE a backslash is an ordinary character, as on the file.
        out += QStringLiteral(" replace((%1), '\\', '\\\\') ").arg(pattern);
        // end is the first token not in the pattern; answering end - 1 makes the caller's ++i land
        // on that token.
        return end - 1;
    }

    const Tokens& m_tokens;
    PgDialect::Translation& m_translation;
};

// Runs a whole statement through a fresh Rewriter. Parameters and spellings accumulate in
// translation, so two calls with one translation continue the numbering.
QString rewrite(const QString& sql, PgDialect::Translation& translation)
{
    const Tokens tokens = tokenizeSql(sql);
    return Rewriter(tokens, translation).rewrite(0, qsizetype(tokens.size()));
}

} // namespace

// Integer kinds become bigint, and AutoInc also an identity column. Float and date kinds become
// double precision, so dates are stored as numbers. Binary kinds become bytea, and every other
// kind becomes text under the case-insensitive dxnocase collation.
QString PgDialect::serverType(const DeclaredType& type)
{
    if (isIntegerKind(type.kind))
        return type.kind == FieldKind::AutoInc ? QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY")
                                               : QStringLiteral("bigint");
    if (isFloatKind(type.kind) || isDateKind(type.kind))
        return QStringLiteral("double precision");
    if (isBinaryKind(type.kind))
        return QStringLiteral("bytea");
    return QStringLiteral("text COLLATE dxnocase");
}

// The same mapping as serverType without identity or collation, for use after :: in the USING
// clause of a type change, where those clauses cannot stand.
QString PgDialect::castType(const DeclaredType& type)
{
    if (isIntegerKind(type.kind))
        return QStringLiteral("bigint");
    if (isFloatKind(type.kind) || isDateKind(type.kind))
        return QStringLiteral("double precision");
    if (isBinaryKind(type.kind))
        return QStringLiteral("bytea");
    return QStringLiteral("text");
}

namespace {

// The indexes of the non-space tokens, so that callers can address the n-th significant token
// while still joining the original text around it.
std::vector<qsizetype> significantIndexes(const Tokens& tokens)
{
    std::vector<qsizetype> sig;
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i)
        if (tokens[i].type != SqlToken::Space)
            sig.push_back(i);
    return sig;
}

// CREATE INDEX with its columns ordered as the file engine orders them: rows without a value
// first (the server puts them last by default), so that the index serves a sort of the file's
// order.
QString indexInFileOrder(const Tokens& tokens)
{
    // The first parenthesis after the word ON opens the column list; parentheses before ON are not
    // taken as the list.
    qsizetype open = -1;
    bool on = false;
    for (qsizetype i = 0; i < qsizetype(tokens.size()) && open < 0; ++i) {
        if (tokens[i].isWord("ON"))
            on = true;
        else if (on && tokens[i].text == QLatin1String("("))
            open = i;
    }
    qsizetype close = -1;
    int depth = 0;
    // depth counts parentheses nested inside the list, for example of an expression; the close is
    // the ) met at depth zero.
    for (qsizetype i = open + 1; open >= 0 && i < qsizetype(tokens.size()) && close < 0; ++i) {
        if (tokens[i].text == QLatin1String("("))
            ++depth;
        else if (tokens[i].text == QLatin1String(")") && depth-- == 0)
            close = i;
    }
    // Without a column list the statement is joined back unchanged.
    if (close < 0)
        return joinTokens(tokens, 0, qsizetype(tokens.size()));
    QStringList columns;
    // Each top-level item, split at commas outside parentheses, gets its nulls order through
    // withFileNullsOrder; the text before and after the list is kept as it was.
    for (const QString& column : splitTopLevel(joinTokens(tokens, open + 1, close)))
        columns << withFileNullsOrder(column);
    return joinTokens(tokens, 0, open + 1) + columns.join(QStringLiteral(", "))
        + joinTokens(tokens, close, qsizetype(tokens.size()));
}
} // namespace

namespace PgDialect {

// PgEngine::create runs these in one transaction, in this order: the operators name dx_like and
// dx_notlike, so those functions must exist before them.
QStringList setupStatements()
{
    // Each dx_like variant compares lower() of both sides under the deterministic und-x-icu
    // collation. The anynonarray overloads cast a non-text left side to text, so a number column
    // LIKE '1%' works too.
    return {
        QStringLiteral("CREATE COLLATION IF NOT EXISTS dxnocase (provider = icu, locale = 'und-u-ks-level2', "
                       "deterministic = false)"),
        QStringLiteral("CREATE OR REPLACE FUNCTION dx_like(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE "
                       "PARALLEL SAFE AS $$SELECT lower($1 COLLATE \"und-x-icu\") LIKE lower($2 COLLATE "
                       "\"und-x-icu\")$$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION dx_like(anynonarray, text) RETURNS boolean LANGUAGE sql "
                       "IMMUTABLE PARALLEL SAFE AS $$SELECT lower($1::text COLLATE \"und-x-icu\") LIKE lower($2 "
                       "COLLATE \"und-x-icu\")$$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION dx_notlike(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE "
                       "PARALLEL SAFE AS $$SELECT NOT (lower($1 COLLATE \"und-x-icu\") LIKE lower($2 COLLATE "
                       "\"und-x-icu\"))$$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION dx_notlike(anynonarray, text) RETURNS boolean LANGUAGE sql "
                       "IMMUTABLE PARALLEL SAFE AS $$SELECT NOT (lower($1::text COLLATE \"und-x-icu\") LIKE "
                       "lower($2 COLLATE \"und-x-icu\"))$$"),
        QStringLiteral("CREATE OPERATOR ~~~ (LEFTARG = text, RIGHTARG = text, FUNCTION = dx_like)"),
        QStringLiteral("CREATE OPERATOR ~~~ (LEFTARG = anynonarray, RIGHTARG = text, FUNCTION = dx_like)"),
        QStringLiteral("CREATE OPERATOR !~~~ (LEFTARG = text, RIGHTARG = text, FUNCTION = dx_notlike)"),
        QStringLiteral("CREATE OPERATOR !~~~ (LEFTARG = anynonarray, RIGHTARG = text, FUNCTION = dx_notlike)"),
        // A pattern with another escape character than the backslash, written with the backslash.
        QStringLiteral("CREATE OR REPLACE FUNCTION dx_escape(text, text) RETURNS text LANGUAGE sql IMMUTABLE "
                       "PARALLEL SAFE AS $$SELECT regexp_replace(replace($1, '\\', '\\\\'), "
                       "regexp_replace($2, '([^[:alnum:]])', '\\\\\\1', 'g') || '(.)', '\\\\\\1', 'g')$$"),
        // The time as a day serial in the local time of the session.
        QStringLiteral("CREATE OR REPLACE FUNCTION dx_now() RETURNS double precision LANGUAGE sql STABLE AS "
                       "$$SELECT extract(epoch FROM localtimestamp)::double precision / 86400.0 + 25569.0$$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION lcase(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE "
                       "AS $$SELECT lower($1 COLLATE \"und-x-icu\")$$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION ucase(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE "
                       "AS $$SELECT upper($1 COLLATE \"und-x-icu\")$$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION ifnull(anyelement, anyelement) RETURNS anyelement LANGUAGE sql "
                       "IMMUTABLE PARALLEL SAFE AS $$SELECT coalesce($1, $2)$$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION typeof(anyelement) RETURNS text LANGUAGE sql IMMUTABLE "
                       "PARALLEL SAFE AS $$SELECT CASE WHEN $1 IS NULL THEN 'null' WHEN pg_typeof($1) IN "
                       "('bigint'::regtype, 'integer'::regtype, 'smallint'::regtype, 'boolean'::regtype) THEN "
                       "'integer' WHEN pg_typeof($1) IN ('double precision'::regtype, 'real'::regtype, "
                       "'numeric'::regtype) THEN 'real' WHEN pg_typeof($1) = 'bytea'::regtype THEN 'blob' ELSE "
                       "'text' END$$"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS dxcatalog (tablename text NOT NULL, columnname text NOT NULL, "
                       "position integer NOT NULL, jettype text NOT NULL, PRIMARY KEY (tablename, columnname))"),
    };
}

// Folds to lower case, then doubles any embedded double quote, so a"b becomes "a""b". The folding
// matches what the server does to unquoted names, so quoted and unquoted spellings meet.
QString quoteName(const QString& name)
{
    QString folded = name.toLower();
    folded.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + folded + QLatin1Char('"');
}

// Cut to 63 characters, the server's default limit on names, so the name the server reports back
// is the same one built here.
QString widthConstraintName(const QString& column)
{
    return (QStringLiteral("dxw_") + column.toLower()).left(63);
}

QString kindConstraintName(const QString& column)
{
    return (QStringLiteral("dxk_") + column.toLower()).left(63);
}

// The name comes from the first significant token. The declared type comes from the tokens up to
// the first one that endsColumnType, and the rest goes through the Rewriter. For "Name TEXT(50)
// NOT NULL" this gives jetType TEXT(50), definition "name" text COLLATE dxnocase NOT NULL, and
// notNull true; a char_length check of 50 follows when parseDeclaredType reads TEXT(50) as text of
// width 50.
ColumnPlan planColumn(const QString& definition)
{
    const Tokens tokens = tokenizeSql(definition);
    const std::vector<qsizetype> sig = significantIndexes(tokens);
    ColumnPlan plan;
    if (sig.empty())
        throw DbError(QCoreApplication::translate("PgDialect", "Die Felddefinition ist leer."));
    plan.name = tokens[sig[0]].name();
    size_t typeEnd = 1;
    while (typeEnd < sig.size() && !tokens[sig[typeEnd]].endsColumnType())
        ++typeEnd;
    // Two word tokens in a row are joined by one space, all others without one, so "DOUBLE
    // PRECISION" becomes "DOUBLE PRECISION" and "TEXT ( 50 )" becomes "TEXT(50)".
    for (size_t k = 1; k < typeEnd; ++k)
        plan.jetType += (k > 1 && tokens[sig[k]].type == SqlToken::Word && tokens[sig[k - 1]].type == SqlToken::Word
                                ? QStringLiteral(" ")
                                : QString())
            + tokens[sig[k]].text;
    plan.jetType = plan.jetType.toUpper();
    plan.type = parseDeclaredType(plan.jetType);
    QString rest;
    if (typeEnd < sig.size()) {
        // This Rewriter only folds names and numbers parameters here; its parameter count and
        // spellings are thrown away.
        PgDialect::Translation ignored;
        rest = Rewriter(tokens, ignored).rewrite(sig[typeEnd], qsizetype(tokens.size())).trimmed();
        // NOT NULL or PRIMARY KEY anywhere in the rest marks the column not null; runSchemaChange
        // uses this to choose SET NOT NULL for AlterColumn.
        for (size_t k = typeEnd; k + 1 < sig.size(); ++k)
            if ((tokens[sig[k]].isWord("NOT") && tokens[sig[k + 1]].isWord("NULL"))
                || (tokens[sig[k]].isWord("PRIMARY") && tokens[sig[k + 1]].isWord("KEY")))
                plan.notNull = true;
    }
    const QString column = quoteName(plan.name);
    QString type = serverType(plan.type);
    // An explicit COLLATE in the definition replaces dxnocase instead of adding a second collation
    // clause.
    if (rest.contains(QLatin1String("COLLATE"), Qt::CaseInsensitive))
        type.remove(QStringLiteral(" COLLATE dxnocase"));
    plan.definition = column + QLatin1Char(' ') + type + (rest.isEmpty() ? QString() : QLatin1Char(' ') + rest);
    // Only text kinds with a positive width get a width check, and only SmallInt gets a range
    // check. The prefixes dxw_ and dxk_ let translateFailure find the column again from the
    // constraint's name.
    if (isTextKind(plan.type.kind) && plan.type.width > 0)
        plan.constraints = QStringLiteral(" CONSTRAINT %1 CHECK (char_length(%2) <= %3)")
                               .arg(quoteName(widthConstraintName(plan.name)), column)
                               .arg(plan.type.width);
    else if (plan.type.kind == FieldKind::SmallInt)
        plan.constraints = QStringLiteral(" CONSTRAINT %1 CHECK (%2 BETWEEN -32768 AND 32767)")
                               .arg(quoteName(kindConstraintName(plan.name)), column);
    return plan;
}

// Classifies the statement by its leading significant words and returns at the first match, so the
// order of the tests matters: CREATE TABLE and CREATE INDEX must be tested before the general
// CREATE/DROP case. Anything not matched is a Plain statement, rewritten as a whole.
Translation translateNative(const QString& nativeSql)
{
    Translation result;
    const Tokens tokens = tokenizeSql(nativeSql);
    const std::vector<qsizetype> sig = significantIndexes(tokens);
    // A position past the end yields a blank Space token, so at(k).isWord(...) is simply false
    // there and needs no bounds check.
    auto at = [&](size_t k) -> const SqlToken& {
        static const SqlToken none{SqlToken::Space, QString(), 0};
        return k < sig.size() ? tokens[sig[k]] : none;
    };
    // The original text from the k-th significant token to the end, used to hand a column
    // definition to planColumn.
    auto textFrom = [&](size_t k) {
        return k < sig.size() ? joinTokens(tokens, sig[k], qsizetype(tokens.size())).trimmed() : QString();
    };

    // These housekeeping statements of the file engine have nothing to do on the server and are
    // skipped.
    if (at(0).isWord("PRAGMA") || at(0).isWord("VACUUM") || at(0).isWord("ANALYZE")) {
        result.kind = Translation::Ignored;
        return result;
    }
    if (at(0).isWord("CREATE") && at(1).isWord("TABLE")) {
        result.kind = Translation::CreateTable;
        result.changesSchema = true;
        // Table constraints, whose column name is empty, are only rewritten; columns are planned
        // so that their types and checks are the server's.
        const JetDialect::TableDefinition def = JetDialect::parseCreateTable(nativeSql);
        result.table = def.name;
        QStringList items;
        for (qsizetype i = 0; i < def.items.size(); ++i) {
            if (def.columnNames[i].isEmpty()) {
                items << rewrite(def.items[i], result);
                continue;
            }
            ColumnPlan plan = planColumn(def.items[i]);
            // The index's words are stored in lower case and compared by their code points: its
            // exact look-ups and prefix ranges need no collation.
            if (def.name.compare(QLatin1String("FTIWORD"), Qt::CaseInsensitive) == 0
                && plan.name.compare(QLatin1String("WORD"), Qt::CaseInsensitive) == 0)
                plan.definition.replace(QStringLiteral("COLLATE dxnocase"), QStringLiteral("COLLATE \"C\""));
            items << plan.definition + plan.constraints;
            result.columns.push_back(std::move(plan));
        }
        // The table name is folded and quoted here, while result.table keeps it as written for the
        // catalogue rows.
        result.sql = QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(def.name), items.join(QStringLiteral(", ")));
        return result;
    }
    if (at(0).isWord("DROP") && at(1).isWord("TABLE")) {
        result.kind = Translation::DropTable;
        result.changesSchema = true;
        // DROP TABLE IF EXISTS t puts the name at position 4 instead of 2.
        const bool ifExists = at(2).isWord("IF") && at(3).isWord("EXISTS");
        result.table = at(ifExists ? 4 : 2).name();
        result.sql = rewrite(nativeSql, result);
        return result;
    }
    if (at(0).isWord("CREATE") && (at(1).isWord("INDEX") || (at(1).isWord("UNIQUE") && at(2).isWord("INDEX")))) {
        result.changesSchema = true;
        // The index statement is reordered for nulls first and rewritten after; its kind stays
        // Plain, so it runs directly, with changesSchema set.
        result.sql = rewrite(indexInFileOrder(tokens), result);
        return result;
    }
    // Other CREATE and DROP statements just run. changesSchema makes prepared skip server-side
    // preparation and makes execute forget the cached schema afterwards.
    if (at(0).isWord("CREATE") || at(0).isWord("DROP")) {
        result.changesSchema = true;
        result.sql = rewrite(nativeSql, result);
        return result;
    }
    if (at(0).isWord("ALTER") && at(1).isWord("TABLE")) {
        result.changesSchema = true;
        result.table = at(2).name();
        const SqlToken& action = at(3);
        // COLUMN is optional: both ALTER TABLE t ADD COLUMN c … and ALTER TABLE t ADD c … leave
        // the definition's start at columnAt.
        const size_t columnAt = at(4).isWord("COLUMN") ? 5 : 4;
        // ADD CONSTRAINT and ADD PRIMARY KEY name no column and fall through to the plain rewrite
        // at the end.
        if (action.isWord("ADD") && !at(4).isWord("CONSTRAINT") && !at(4).isWord("PRIMARY")) {
            result.kind = Translation::AddColumn;
            result.columns.push_back(planColumn(textFrom(columnAt)));
            return result;
        }
        if (action.isWord("ALTER")) {
            result.kind = Translation::AlterColumn;
            result.columns.push_back(planColumn(textFrom(columnAt)));
            return result;
        }
        // DROP CONSTRAINT falls through the same way; other ALTER TABLE actions become Plain
        // statements with changesSchema still set.
        if (action.isWord("DROP") && !at(4).isWord("CONSTRAINT")) {
            result.kind = Translation::DropColumn;
            result.column = at(columnAt).name();
            return result;
        }
    }
    result.sql = rewrite(nativeSql, result);
    return result;
}

// Archive-dialect text is first brought to the file engine's quoting ('text' literals, "names"),
// which translateNative expects.
Translation translate(const QString& jetSql)
{
    return translateNative(JetDialect::normaliseQuoting(jetSql));
}

// Only the third token of INSERT INTO and the second token of UPDATE are looked at; the name is
// answered as written, without folding.
QString targetTable(const QString& sql)
{
    const auto sig = significantTokens(sql);
    if (sig.size() > 2 && sig[0].isWord("INSERT") && sig[1].isWord("INTO"))
        return sig[2].name();
    if (sig.size() > 1 && sig[0].isWord("UPDATE"))
        return sig[1].name();
    return {};
}

// Finds the significant token that holds offset, then works out the column from the statement's
// shape; an offset past the last token answers empty.
QString columnFilledAt(const QString& sql, qsizetype offset)
{
    const Tokens tokens = tokenizeSql(sql);
    const std::vector<qsizetype> sig = significantIndexes(tokens);
    size_t target = 0;
    // Tokens that end at or before offset are skipped, so target becomes the token that contains
    // offset.
    while (target < sig.size() && tokens[sig[target]].start + tokens[sig[target]].text.size() <= offset)
        ++target;
    if (target >= sig.size() || sig.empty())
        return {};
    auto word = [&](size_t k, const char* w) { return k < sig.size() && tokens[sig[k]].isWord(w); };
    auto text = [&](size_t k) { return k < sig.size() ? tokens[sig[k]].text : QString(); };

    if (word(0, "INSERT")) {
        // INSERT INTO t (a, b) VALUES (x, y): the value's position names its column.
        QStringList columns;
        // sig[3] is the token after INSERT INTO t; a column list is read only when it opens there.
        size_t k = 3;
        if (text(k) == QLatin1String("(")) {
            for (++k; k < sig.size() && text(k) != QLatin1String(")"); ++k)
                if (text(k) != QLatin1String(","))
                    columns << tokens[sig[k]].name();
        }
        // Walking back from the value to the ( that opens its value list counts the top-level
        // commas passed, so position is the value's index within its row. In VALUES (1, 'x', ?) an
        // offset at ? gives position 2.
        size_t open = target;
        int depth = 0;
        int position = 0;
        while (open > 0) {
            --open;
            const QString t = text(open);
            if (t == QLatin1String(")"))
                ++depth;
            else if (t == QLatin1String("(")) {
                if (depth == 0)
                    break;
                --depth;
            } else if (t == QLatin1String(",") && depth == 0)
                ++position;
        }
        // Nothing is answered outside a VALUES list or past the named columns. Without a column
        // list the answer is "#N", the position, which the caller resolves against the table's
        // column order.
        if (open == 0 || !word(open - 1, "VALUES") || position >= columns.size())
            return columns.isEmpty() && open > 0 && word(open - 1, "VALUES") ? QStringLiteral("#%1").arg(position)
                                                                             : QString();
        return columns[position];
    }
    if (word(0, "UPDATE")) {
        // UPDATE t SET a = x, b = y WHERE …: the assignment the value stands in.
        QString column;
        int depth = 0;
        // Scans from the token after SET up to the value. The name before the last top-level = is
        // the assignment's column, and a top-level WHERE before the value means the value sits in
        // the condition and fills no column. In UPDATE t SET a = 1, b = ? the ? gives b.
        for (size_t k = 3; k < sig.size() && k <= target; ++k) {
            const QString t = text(k);
            if (t == QLatin1String("("))
                ++depth;
            else if (t == QLatin1String(")"))
                --depth;
            else if (depth == 0 && word(k, "WHERE"))
                return {};
            else if (depth == 0 && t == QLatin1String("=") && k > 0)
                column = tokens[sig[k - 1]].name();
        }
        return column;
    }
    return {};
}

} // namespace PgDialect
