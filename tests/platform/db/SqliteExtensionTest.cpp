/*
 * Runs the system sqlite3 shell as a child process on an archive file made by FileDbFixture, once
 * without and once with the library at DOXAREL_SQLITE_EXTENSION_FILE loaded, and checks that the
 * shell's answers match the program's. SetUp fills table T with three names and closes the
 * fixture's connection before any shell run. The second test writes its own names, compares the
 * sort order before and after the user_version mark is cleared, and reopens the fixture connection
 * to do so. A third test reads the library's dynamic section with readelf to see which shared
 * libraries it needs.
 */
#include "DbFixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <ostream>

// Texts in failure messages.
static std::ostream& operator<<(std::ostream& out, const QString& text)
{
    // Lets gtest's failure messages take a QString by streaming its UTF-8 bytes from toStdString.
    return out << text.toStdString();
}

namespace {
// The exit status and the trimmed standard output and error of one shell run.
struct Shell
{
    int status;
    QString out;
    QString err;
};

// One statement through the standard sqlite3 shell, with the extension loaded first or not.
Shell sqliteShell(const QString& database, const QString& statement, bool loadExtension)
{
    // "-cmd .load <library>" runs before the statement, so the extension's functions and collation
    // exist when the statement is parsed. The database path and the statement follow as the
    // shell's positional arguments.
    QStringList arguments;
    if (loadExtension)
        arguments << QStringLiteral("-cmd") << QStringLiteral(".load ") + QStringLiteral(DOXAREL_SQLITE_EXTENSION_FILE);
    arguments << database << statement;
    QProcess process;
    process.start(QStringLiteral("sqlite3"), arguments);
    // Waits at most 60 s. Output is trimmed, so a single row compares without its newline and
    // several rows are joined by "\n", as in "MEIER\nMüller".
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
        QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

class SqliteExtensionTest : public FileDbFixture
{
protected:
    void SetUp() override
    {
        // Skips before the fixture's own SetUp, so no archive is made when the shell is missing.
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            GTEST_SKIP() << "the sqlite3 shell is not installed";
        FileDbFixture::SetUp();
        // The ID = 1 case below expects Müller, so Müller must be inserted first.
        insertNames({QStringLiteral("Müller"), QStringLiteral("MEIER"), QStringLiteral("Straße")});
        // The fixture's connection is closed here, so each shell process opens the file on its
        // own.
        db.close();
    }
};
} // namespace

TEST_F(SqliteExtensionTest, TheShellComparesTextAsTheProgramDoes)
{
    // Without the extension the shell does not know the NAME column's collation DXNOCASE. The run
    // must fail with exactly that error, which shows that the extension is what supplies it.
    const Shell without = sqliteShell(path, QStringLiteral("SELECT NAME FROM T WHERE NAME = 'müller'"), false);
    EXPECT_NE(without.status, 0);
    EXPECT_TRUE(without.err.contains(QStringLiteral("no such collation sequence: DXNOCASE")))
        << without.err.toStdString();

    // Each statement is paired with the shell's expected output. 'müller' finds Müller while
    // ignoring case. LIKE 'STRA%' finds Straße. NAME > 'm' counts all three names, because Müller,
    // MEIER and Straße all sort after m when case is ignored. ucase and lcase also convert ü.
    const struct
    {
        const char* statement;
        const char* rows;
    } cases[] = {
        {"SELECT NAME FROM T WHERE NAME = 'müller'", "Müller"},
        {"SELECT NAME FROM T WHERE NAME LIKE 'STRA%'", "Straße"},
        {"SELECT NAME FROM T WHERE NAME IN ('meier', 'MÜLLER') ORDER BY NAME", "MEIER\nMüller"},
        {"SELECT count(*) FROM T WHERE NAME > 'm'", "3"},
        {"SELECT ucase(NAME) || '|' || lcase(NAME) FROM T WHERE ID = 1", "MÜLLER|müller"},
        {"SELECT now() > 45000", "1"},
    };
    for (const auto& c : cases) {
        // A fresh shell with the extension loaded for every statement; the statement goes into the
        // failure message together with the shell's error text.
        const Shell with = sqliteShell(path, QString::fromUtf8(c.statement), true);
        EXPECT_EQ(with.status, 0) << c.statement << ": " << with.err.toStdString();
        EXPECT_EQ(with.out, QString::fromUtf8(c.rows)) << c.statement;
    }
}

// The shell sorts as the program does; an archive the program has not opened since the text order
// changed is read in the order its key trees were written in.
TEST_F(SqliteExtensionTest, TheShellSortsAsTheProgramDoes)
{
    // Reopens the fixture connection to replace the three rows from SetUp with names that show the
    // German dictionary order.
    db.open(path);
    db.execute(QStringLiteral("DELETE FROM T"));
    const QStringList names = {QStringLiteral("Zebra"), QStringLiteral("äpfel"), QStringLiteral("Apfel"),
        QStringLiteral("Ähre"), QStringLiteral("Straße"), QStringLiteral("Strasse")};
    insertNames(names);
    db.close();
    // group_concat over an ordered subquery returns the whole order as one comma-separated line.
    const QString sorted = QStringLiteral("SELECT group_concat(NAME, ',') FROM (SELECT NAME FROM T ORDER BY NAME)");
    Shell shell = sqliteShell(path, sorted, true);
    // With the extension loaded, Ähre comes before Apfel, äpfel after Apfel, and Strasse before
    // Straße.
    EXPECT_EQ(shell.out, QStringLiteral("Ähre,Apfel,äpfel,Strasse,Straße,Zebra")) << shell.err;

    // Clears the mark without the extension. The next run then reads the file in the order its key
    // trees were written, with the ASCII names first and Ähre and äpfel last.
    sqliteShell(path, QStringLiteral("PRAGMA user_version = 0"), false);
    shell = sqliteShell(path, sorted, true);
    EXPECT_EQ(shell.out, QStringLiteral("Apfel,Strasse,Straße,Zebra,Ähre,äpfel")) << shell.err;
}

TEST(SqliteExtension, NeedsNoWindowsNorAnSQLiteOfItsOwn)
{
    // Skips when readelf is not on the PATH.
    if (QStandardPaths::findExecutable(QStringLiteral("readelf")).isEmpty())
        GTEST_SKIP() << "readelf is not installed";
    QProcess readelf;
    // "readelf -d" prints the library's dynamic section, which includes the shared libraries it
    // needs.
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(DOXAREL_SQLITE_EXTENSION_FILE)});
    ASSERT_TRUE(readelf.waitForFinished(60000));
    const QString dynamic = QString::fromUtf8(readelf.readAllStandardOutput());
    // Asserted, not just expected: if the output does not name libQt6Core it is not a usable
    // dynamic section, and the absence checks that follow would pass for nothing.
    ASSERT_TRUE(dynamic.contains(QStringLiteral("libQt6Core"))) << dynamic;
    EXPECT_FALSE(dynamic.contains(QStringLiteral("libQt6Widgets"))) << dynamic;
    EXPECT_FALSE(dynamic.contains(QStringLiteral("libQt6Gui"))) << dynamic;
    // The loading program's SQLite serves the calls; a second one would see foreign connections.
    EXPECT_FALSE(dynamic.contains(QStringLiteral("libsqlite3"))) << dynamic;
}
