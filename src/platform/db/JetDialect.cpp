/*
 * Rewrites Jet-style SQL into the form the archive's engine runs. normaliseQuoting turns
 * double-quoted tokens into text literals and bracketed names into quoted names. columnDefinition
 * also adds the collation to text and memo columns, plus a named CHECK constraint that holds a
 * column to its declared kind and width; the constraint carries a German message as its name.
 * parseCreateTable splits a CREATE TABLE into its top-level items. translate puts these together
 * for CREATE TABLE and ALTER TABLE, marks schema changes and hands ALTER COLUMN and DROP COLUMN
 * back to the caller as a Statement of that kind.
 */
#include "JetDialect.h"

#include "platform/Errors.h"
#include "platform/db/FieldKind.h"
#include "platform/db/SqlTokenizer.h"

#include <QCoreApplication>

namespace {
// Words that open a table constraint rather than a column definition; such items get an empty
// column name.
bool isConstraintStart(const SqlToken& token)
{
    return token.isWord("PRIMARY") || token.isWord("CONSTRAINT") || token.isWord("UNIQUE") || token.isWord("CHECK")
        || token.isWord("FOREIGN");
}

// Index of the matching closing parenthesis for the opening one at index open.
qsizetype closingParen(const std::vector<SqlToken>& tokens, qsizetype open)
{
    // Counts nesting from the opening token on, so inner pairs are skipped; -1 when the
    // parentheses never close.
    int depth = 0;
    for (qsizetype i = open; i < qsizetype(tokens.size()); ++i) {
        if (tokens[i].text == QLatin1String("("))
            ++depth;
        else if (tokens[i].text == QLatin1String(")") && --depth == 0)
            return i;
    }
    return -1;
}

QString checkFor(const QString& column, const QString& columnName, const DeclaredType& type)
{
    // No message means no check: only text with a width, integer, number and date kinds get one.
    // The message becomes the constraint's name, so a failing check names it.
    const QString message = JetDialect::violationMessage(columnName, type);
    if (message.isEmpty())
        return {};
    auto constraint = [&](const QString& condition) -> QString {
        return QStringLiteral(" CONSTRAINT ") + quoteSqlName(message) + QStringLiteral(" CHECK (") + condition
            + QLatin1Char(')');
    };
    // The number checks let NULL through here; the text check needs no such part because
    // length(NULL) is NULL and a CHECK that is not false passes.
    const QString isNull = column + QStringLiteral(" IS NULL OR ");
    if (isTextKind(type.kind))
        return constraint(QStringLiteral("length(%1) <= %2").arg(column).arg(type.width));
    // Tested before the general integer case so that SmallInt gets the range condition.
    if (type.kind == FieldKind::SmallInt)
        return constraint(
            isNull + QStringLiteral("(typeof(%1) = 'integer' AND %1 BETWEEN -32768 AND 32767)").arg(column));
    if (isIntegerKind(type.kind))
        return constraint(isNull + QStringLiteral("typeof(%1) = 'integer'").arg(column));
    // Left for float and date kinds, whose values are numbers, so integers and reals both pass;
    // for column D: D IS NULL OR typeof(D) IN ('integer', 'real').
    return constraint(isNull + QStringLiteral("typeof(%1) IN ('integer', 'real')").arg(column));
}
} // namespace

namespace JetDialect {

QString violationMessage(const QString& columnName, const DeclaredType& type)
{
    // A text without a width gets no message and so no check.
    if (isTextKind(type.kind) && type.width > 0)
        return QStringLiteral("Der Wert für das Feld %1 ist länger als %2 Zeichen").arg(columnName).arg(type.width);
    if (type.kind == FieldKind::SmallInt)
        return QStringLiteral("Das Feld %1 nimmt nur ganze Zahlen von -32768 bis 32767 auf").arg(columnName);
    if (isIntegerKind(type.kind))
        return QStringLiteral("Das Feld %1 nimmt nur ganze Zahlen auf").arg(columnName);
    if (isFloatKind(type.kind))
        return QStringLiteral("Das Feld %1 nimmt nur Zahlen auf").arg(columnName);
    if (isDateKind(type.kind))
        return QStringLiteral("Das Feld %1 nimmt nur Datums- und Zeitwerte auf").arg(columnName);
    return {};
}

// Works token by token, so quotes inside literals are left as the tokenizer read them; any other
// token is copied unchanged.
QString normaliseQuoting(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 8);
    for (const SqlToken& token : tokenizeSql(sql)) {
        switch (token.type) {
        case SqlToken::DoubleQuoted: out += quoteSqlLiteral(token.unquoted()); break;
        case SqlToken::BracketName: out += quoteSqlName(token.unquoted()); break;
        default: out += token.text;
        }
    }
    return out;
}

QString columnDefinition(const QString& jetDefinition)
{
    const std::vector<SqlToken> tokens = tokenizeSql(normaliseQuoting(jetDefinition));
    // Indices of the non-space tokens, so the positions below count words and symbols only.
    std::vector<qsizetype> sig;
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i)
        if (tokens[i].type != SqlToken::Space)
            sig.push_back(i);
    if (sig.empty())
        return jetDefinition;

    const SqlToken& nameToken = tokens[sig[0]];
    const QString column = nameToken.text;
    const QString columnName = nameToken.name();

    // The type runs from the second token up to the first constraint word.
    qsizetype typeEndSig = 1;
    while (typeEndSig < qsizetype(sig.size()) && !tokens[sig[typeEndSig]].endsColumnType())
        ++typeEndSig;
    QString typeText;
    // A space is put back only between two words: VARCHAR ( 50 ) becomes VARCHAR(50), DOUBLE
    // PRECISION keeps its space.
    for (qsizetype k = 1; k < typeEndSig; ++k)
        typeText += (k > 1 && tokens[sig[k]].type == SqlToken::Word && tokens[sig[k - 1]].type == SqlToken::Word
                            ? QStringLiteral(" ")
                            : QString())
            + tokens[sig[k]].text;
    const QString rest = typeEndSig < qsizetype(sig.size())
        ? joinTokens(tokens, sig[typeEndSig], qsizetype(tokens.size())).trimmed()
        : QString();

    const DeclaredType type = parseDeclaredType(typeText);
    QString result = column;
    if (!typeText.isEmpty())
        result += QLatin1Char(' ') + typeText;
    if (!rest.isEmpty())
        result += QLatin1Char(' ') + rest;
    // A COLLATE already written wins; otherwise text and memo columns get kCollation.
    const bool hasCollation = rest.contains(QLatin1String("COLLATE"), Qt::CaseInsensitive);
    if ((isTextKind(type.kind) || isMemoKind(type.kind)) && !hasCollation)
        result += QStringLiteral(" COLLATE ") + QLatin1String(kCollation);
    // Example: [Name] TEXT(50) NOT NULL becomes the quoted Name, TEXT(50) NOT NULL, COLLATE with
    // kCollation and a constraint named by the message for Name that checks length <= 50.
    result += checkFor(column, columnName, type);
    return result;
}

TableDefinition parseCreateTable(const QString& sql)
{
    const std::vector<SqlToken> tokens = tokenizeSql(sql);
    TableDefinition def;
    qsizetype open = -1;
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i) {
        if (tokens[i].text == QLatin1String("(")) {
            open = i;
            break;
        }
        // Each significant token before the parenthesis that is not one of these keywords
        // overwrites the name, so the last wins: CREATE TABLE IF NOT EXISTS [Doc] ( gives Doc.
        if (tokens[i].type != SqlToken::Space && !tokens[i].isWord("CREATE") && !tokens[i].isWord("TABLE")
            && !tokens[i].isWord("TEMP") && !tokens[i].isWord("TEMPORARY") && !tokens[i].isWord("IF")
            && !tokens[i].isWord("NOT") && !tokens[i].isWord("EXISTS"))
            def.name = tokens[i].name();
    }
    if (open < 0)
        throw DbError(
            QCoreApplication::translate("JetDialect", "Die Tabellendefinition kann nicht gelesen werden: %1").arg(sql));
    const qsizetype close = closingParen(tokens, open);
    if (close < 0)
        throw DbError(
            QCoreApplication::translate("JetDialect", "Die Tabellendefinition kann nicht gelesen werden: %1").arg(sql));

    // Commas split items only at depth 0, so DECIMAL(10, 2) or a key over several columns stays
    // one item.
    int depth = 0;
    qsizetype itemStart = open + 1;
    auto finishItem = [&](qsizetype end) {
        const QString item = joinTokens(tokens, itemStart, end).trimmed();
        if (item.isEmpty())
            return;
        def.items << item;
        const auto sig = significantTokens(item);
        // columnNames runs parallel to items, holding an empty name for a constraint item.
        def.columnNames << (sig.empty() || isConstraintStart(sig.front()) ? QString() : sig.front().name());
    };
    for (qsizetype i = open + 1; i < close; ++i) {
        if (tokens[i].text == QLatin1String("("))
            ++depth;
        else if (tokens[i].text == QLatin1String(")"))
            --depth;
        else if (depth == 0 && tokens[i].text == QLatin1String(",")) {
            finishItem(i);
            itemStart = i + 1;
        }
    }
    finishItem(close);
    // Whatever follows the closing parenthesis, kept as written.
    def.suffix = joinTokens(tokens, close + 1, qsizetype(tokens.size())).trimmed();
    return def;
}

QString buildCreateTable(const QString& name, const QStringList& items, const QString& suffix)
{
    QString sql = QStringLiteral("CREATE TABLE ") + quoteSqlName(name) + QStringLiteral(" (")
        + items.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!suffix.isEmpty())
        sql += QLatin1Char(' ') + suffix;
    return sql;
}

QStringList constraintColumns(const QString& item)
{
    QStringList names;
    const auto tokens = significantTokens(item);
    bool inside = false;
    // Collects names inside parentheses, skipping symbols and ordering words: PRIMARY KEY ([A], B
    // DESC) gives A and B.
    for (const SqlToken& token : tokens) {
        if (token.text == QLatin1String("("))
            inside = true;
        else if (token.text == QLatin1String(")"))
            inside = false;
        else if (inside && token.type != SqlToken::Symbol && !token.isWord("ASC") && !token.isWord("DESC")
            && !token.isWord("COLLATE"))
            names << token.name();
    }
    return names;
}

Statement translate(const QString& input)
{
    Statement result;
    // By default the statement is only re-quoted; the branches below replace sql where they
    // rewrite more.
    const QString sql = normaliseQuoting(input);
    result.sql = sql;
    const std::vector<SqlToken> tokens = tokenizeSql(sql);
    std::vector<qsizetype> sig;
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i)
        if (tokens[i].type != SqlToken::Space)
            sig.push_back(i);
    auto at = [&](qsizetype k) -> const SqlToken& {
        static const SqlToken none{SqlToken::Space, QString(), 0};
        return k < qsizetype(sig.size()) ? tokens[sig[k]] : none;
    };
    auto textFrom = [&](qsizetype k) {
        return k < qsizetype(sig.size()) ? joinTokens(tokens, sig[k], qsizetype(tokens.size())).trimmed() : QString();
    };

    if (at(0).isWord("CREATE") && at(1).isWord("TABLE")) {
        result.changesSchema = true;
        // The items as written: each column definition changes its quoting once, in columnDefinition
        // (a bracketed name quoted twice would become a text literal).
        TableDefinition def = parseCreateTable(input);
        QString head = joinTokens(tokens, 0, sig[0]);
        // Rebuild the statement with translated column definitions.
        qsizetype open = 0;
        while (open < qsizetype(tokens.size()) && tokens[open].text != QLatin1String("("))
            ++open;
        // The head up to the opening parenthesis comes from the normalised tokens, so the table
        // name is already re-quoted.
        head = joinTokens(tokens, 0, open);
        QStringList items;
        for (qsizetype i = 0; i < def.items.size(); ++i)
            items << (def.columnNames[i].isEmpty() ? normaliseQuoting(def.items[i]) : columnDefinition(def.items[i]));
        result.sql = head + QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')')
            + (def.suffix.isEmpty() ? QString() : QLatin1Char(' ') + normaliseQuoting(def.suffix));
        return result;
    }
    if (at(0).isWord("CREATE") || at(0).isWord("DROP")) {
        result.changesSchema = true;
        return result;
    }
    if (at(0).isWord("ALTER") && at(1).isWord("TABLE")) {
        result.changesSchema = true;
        result.table = at(2).name();
        const SqlToken& action = at(3);
        // With or without the word COLUMN, the column name is found at the right position.
        const qsizetype columnAt = at(4).isWord("COLUMN") ? 5 : 4;
        // The column definition as written: columnDefinition changes its quoting (one token of the
        // input for each token of sql).
        const std::vector<SqlToken> written = tokenizeSql(input);
        auto writtenFrom = [&](qsizetype k) {
            // Normalising replaces each token by exactly one, so sig's indices fit the written
            // tokens too; when the counts differ the normalised text is used instead.
            return k < qsizetype(sig.size()) && written.size() == tokens.size()
                ? joinTokens(written, sig[k], qsizetype(written.size())).trimmed()
                : textFrom(k);
        };
        // ADD not followed by CONSTRAINT or PRIMARY adds a column and is rewritten as ADD COLUMN
        // with the translated definition.
        if (action.isWord("ADD") && !at(4).isWord("CONSTRAINT") && !at(4).isWord("PRIMARY")) {
            result.sql = QStringLiteral("ALTER TABLE ") + at(2).text + QStringLiteral(" ADD COLUMN ")
                + columnDefinition(writtenFrom(columnAt));
        } else if (action.isWord("ALTER")) {
            // sql stays merely re-quoted; the caller gets the kind, the column and the translated
            // definition to carry out the change.
            result.kind = Statement::AlterColumn;
            result.column = at(columnAt).name();
            result.columnDefinition = columnDefinition(writtenFrom(columnAt));
        } else if (action.isWord("DROP") && !at(4).isWord("CONSTRAINT")) {
            result.kind = Statement::DropColumn;
            result.column = at(columnAt).name();
        }
        // Other actions, such as ADD or DROP CONSTRAINT, come back with the default kind and only
        // re-quoted sql.
        return result;
    }
    // Statements other than CREATE, DROP and ALTER TABLE come back re-quoted, without setting
    // changesSchema.
    return result;
}

} // namespace JetDialect
