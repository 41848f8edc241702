/*
 * Checks LinuxShell's opening, printing, open-with, printer listing and trash against small shell
 * scripts written into the test home, and checks OfficeConverter's asynchronous PDF conversions.
 * Most scripts write their arguments, one per line, to an output file, and recordedArguments waits
 * for that file, so a test removes it before each call it wants to observe. Printing office
 * documents goes through OfficeConverter, which converts into a temporary folder that must be
 * empty afterwards. RecordingShell is checked for recording calls and replaying set results. One
 * test changes TERMINAL and PATH and puts them back before it ends.
 */
#include "FakeOffice.h"
#include "PlatformTestHelpers.h"
#include "TestEnvironment.h"

#include "platform/OfficeConverter.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {
// A script that writes its arguments, one a line, to a file and exits with the given status.
QString recordingScript(const QString& name, const QString& output, int exitCode = 0, const QString& extra = {})
{
    // Arguments are written to a .tmp file and then moved into place, so the output file appears
    // only when it is complete. The first arg call fills %1 with extra and %2 with output, and the
    // second fills %3 with the exit code. `'%s'` is not a numbered marker, so arg leaves it for
    // printf.
    const QString path = TestEnv::writeFile(name,
        QStringLiteral("#!/bin/sh\n%1printf '%s\\n' \"$@\" > '%2.tmp'\nmv '%2.tmp' '%2'\nexit %3\n")
            .arg(extra, output)
            .arg(exitCode)
            .toUtf8());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QStringList recordedArguments(const QString& output)
{
    // A missing recording yields a one-item list that can never match, so the failure message
    // shows something readable.
    if (!PlatformTest::waitUntil([&] { return QFile::exists(output); }))
        return {QStringLiteral("<nothing recorded>")};
    // SkipEmptyParts drops the empty piece after the last newline, so "-d\nLaser 2\n" gives {"-d",
    // "Laser 2"}. It would also drop an empty argument.
    return QString::fromUtf8(TestEnv::readFile(output)).split('\n', Qt::SkipEmptyParts);
}

class LinuxShellTest : public testing::Test
{
protected:
    QString openerOutput = TestEnv::home() + "opener.out";
    QString printOutput = TestEnv::home() + "lp.out";
    // Fields are initialised in declaration order, so both output paths are set before the scripts
    // that write to them are created. The first program given is the opener and the second is the
    // print program.
    LinuxShell shell{recordingScript("bin/fake-xdg-open", openerOutput), recordingScript("bin/fake-lp", printOutput)};
};

TEST_F(LinuxShellTest, DocumentsAndFoldersGoToTheOpener)
{
    const QString document = TestEnv::writeFile("docs/Brief 1.pdf", "%PDF");
    // A document is handed to the opener by its path alone, and the parameters are not passed on.
    ASSERT_TRUE(shell.open(document, "ignored parameters"));
    EXPECT_EQ(recordedArguments(openerOutput), QStringList({document}));

    // The recording is removed before each call, because a leftover file would be read at once as
    // the new result.
    QFile::remove(openerOutput);
    // A relative name is resolved inside the given folder before the existence check.
    ASSERT_TRUE(shell.open("Brief 1.pdf", {}, TestEnv::home() + "docs"));
    EXPECT_EQ(recordedArguments(openerOutput), QStringList({document})) << "a relative name is taken in the folder";

    QFile::remove(openerOutput);
    // A file URL reaches the opener as the plain local path.
    ASSERT_TRUE(shell.open(QUrl::fromLocalFile(document).toString()));
    EXPECT_EQ(recordedArguments(openerOutput), QStringList({document}));
}

TEST_F(LinuxShellTest, UrlsGoToTheOpener)
{
    for (const QString& url :
        {QStringLiteral("https://example.org/a?b=c"), QStringLiteral("mailto:anna@example.org")}) {
        QFile::remove(openerOutput);
        ASSERT_TRUE(shell.open(url));
        EXPECT_EQ(recordedArguments(openerOutput), QStringList({url}));
    }
}

TEST_F(LinuxShellTest, ProgramsStartWithTheirParameters)
{
    const QString output = TestEnv::home() + "program.out";
    // The extra line writes the working directory to a second file, so the folder the program
    // started in can be checked.
    const QString program = recordingScript("bin/tool", output, 0, "pwd > '" + output + ".pwd'\n");
    const QString work = TestEnv::makeFolder("work");
    // Double quotes group words, and `"""` inside a quoted part gives one literal quote, as the
    // expected list shows.
    ASSERT_TRUE(shell.open(program, "-x \"two words\" \"three \"\"\"quoted\"\"\" words\"", work));
    EXPECT_EQ(recordedArguments(output), QStringList({"-x", "two words", "three \"quoted\" words"}));
    // pwd prints no trailing slash, while the folder path has one, hence the appended "/".
    EXPECT_EQ(QString::fromUtf8(TestEnv::readFile(output + ".pwd")).trimmed() + "/", work);
    // An executable is started directly with its parameters, so the opener never runs.
    EXPECT_FALSE(QFile::exists(openerOutput));
}

TEST_F(LinuxShellTest, MissingFilesAreNotOpened)
{
    EXPECT_FALSE(shell.open(TestEnv::home() + "missing.pdf"));
    // A relative name missing from the folder is refused before anything starts, as are an
    // absolute missing path and an empty name.
    EXPECT_FALSE(shell.open("missing.pdf", {}, TestEnv::home()));
    EXPECT_FALSE(shell.open(""));
    EXPECT_FALSE(QFile::exists(openerOutput));
}

TEST_F(LinuxShellTest, PrintsWithLp)
{
    // The name starts with a dash, and lp receives the absolute path, so it cannot be read as an
    // option.
    const QString document = TestEnv::writeFile("-looks-like-an-option.txt", "x");
    ASSERT_TRUE(shell.print(document));
    EXPECT_EQ(recordedArguments(printOutput), QStringList({QFileInfo(document).absoluteFilePath()}));
    // A printer name adds "-d" and the name in front of the file.
    ASSERT_TRUE(shell.print(document, "Laser 2"));
    EXPECT_EQ(recordedArguments(printOutput), QStringList({"-d", "Laser 2", QFileInfo(document).absoluteFilePath()}));
    EXPECT_FALSE(shell.print(TestEnv::home() + "missing.txt"));
}

TEST_F(LinuxShellTest, PrintFailsWhenLpFailsOrHangs)
{
    const QString document = TestEnv::writeFile("a.txt", "x");
    // The print program's exit code of 1 makes print return false.
    LinuxShell failing({}, recordingScript("bin/failing-lp", TestEnv::home() + "failing.out", 1));
    EXPECT_FALSE(failing.print(document));
    LinuxShell hanging({}, recordingScript("bin/hanging-lp", TestEnv::home() + "hanging.out", 0, "exec sleep 20\n"));
    // With a 300 ms limit, the 20-second sleep is abandoned and print returns false.
    hanging.setPrintTimeout(300);
    EXPECT_FALSE(hanging.print(document));
    // A print program that does not exist also yields false rather than raising.
    LinuxShell absent({}, TestEnv::home() + "bin/no-such-lp");
    EXPECT_FALSE(absent.print(document));
}

TEST_F(LinuxShellTest, OfficeDocumentsArePrintedAsPdfMadeByLibreOffice)
{
    // The stand-in printer keeps a copy of what it was given.
    LinuxShell printing{{},
        recordingScript(
            "bin/copying-lp", printOutput, 0, "for a; do f=\"$a\"; done; cp \"$f\" '" + printOutput + ".data'\n")};
    const QString temp = TestEnv::makeFolder("program/tmp");
    const QString arguments = TestEnv::home() + "soffice.out";
    OfficeConverter office(TestEnv::fakeOffice("bin/soffice", arguments));
    office.setTempFolder(temp);
    // With a converter set, office types are converted to PDF before lp sees them.
    printing.setOfficeConverter(office);

    // "Brief.DOCX" shows that the type is recognised regardless of the case of its extension.
    for (const QString name : {"Angebot.odt", "Brief.DOCX", "Tabelle.xls", "Folien.pptx", "Notiz.rtf"}) {
        SCOPED_TRACE(name.toStdString());
        QFile::remove(printOutput);
        const QString document = TestEnv::writeFile("docs/" + name, "PK office bytes");
        ASSERT_TRUE(printing.print(document, "Laser 2")) << printing.lastFailure().toStdString();
        const QStringList lp = recordedArguments(printOutput);
        // Three arguments are expected: "-d", the printer, and the converted PDF in place of the
        // document.
        ASSERT_EQ(lp.size(), 3);
        EXPECT_EQ(lp.mid(0, 2), QStringList({"-d", "Laser 2"}));
        EXPECT_TRUE(lp[2].startsWith(temp)) << "converted in the program's temporary folder";
        // completeBaseName of "Brief.DOCX" is "Brief", so the printed file must end in
        // "Brief.pdf".
        EXPECT_TRUE(lp[2].endsWith(QFileInfo(name).completeBaseName() + ".pdf"));
        EXPECT_TRUE(TestEnv::readFile(printOutput + ".data").startsWith("%PDF")) << "never the office bytes";

        const QStringList soffice = recordedArguments(arguments);
        // Seven arguments are expected: the profile setting, four fixed flags, the output folder
        // at index 5 and the document at index 6.
        ASSERT_EQ(soffice.size(), 7);
        EXPECT_TRUE(soffice[0].startsWith("-env:UserInstallation=file://" + temp)) << "a profile of its own";
        EXPECT_EQ(soffice.mid(1, 4), QStringList({"--headless", "--convert-to", "pdf", "--outdir"}));
        EXPECT_EQ(soffice[6], document);
    }
    // After every print the converted PDFs are deleted, so the temporary folder ends empty.
    EXPECT_TRUE(QDir(temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "the conversions are removed";
}

TEST_F(LinuxShellTest, WhatCannotBePrintedIsRefusedWithTheReason)
{
    const QString temp = TestEnv::makeFolder("tmp");
    // Each case installs a converter with its own program and timeout in the fixture's shell.
    auto withOffice = [&](const QString& program, int timeout = OfficeConverter::kDefaultTimeoutMs) {
        OfficeConverter office(program, timeout);
        office.setTempFolder(temp);
        shell.setOfficeConverter(office);
    };
    const QString document = TestEnv::writeFile("Vertrag.docx", "PK");
    const struct
    {
        QString program;
        int timeout;
        QString reason;
    } cases[] = {
        {TestEnv::home() + "bin/no-soffice", 5000, "LibreOffice (soffice) benötigt"},
        {TestEnv::fakeOffice(
             "bin/failing", TestEnv::home() + "f.out", {}, "echo 'Error: source file could not be loaded' >&2; exit 1"),
            5000, "source file could not be loaded"},
        {TestEnv::fakeOffice("bin/silent", TestEnv::home() + "s.out", {}, "exit 0"), 5000, "nicht in PDF umwandeln"},
        {TestEnv::fakeOffice("bin/hanging", TestEnv::home() + "h.out", {}, "exec sleep 30"), 300,
            "nicht innerhalb von"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        withOffice(c.program, c.timeout);
        EXPECT_FALSE(shell.print(document));
        // Every refusal names the file and gives the case's reason in lastFailure.
        EXPECT_TRUE(shell.lastFailure().contains("Vertrag.docx")) << shell.lastFailure().toStdString();
        EXPECT_TRUE(shell.lastFailure().contains(c.reason)) << shell.lastFailure().toStdString();
    }
    // A file of a type with no known way to a printer is not sent as it is.
    const QString archive = TestEnv::writeFile("Sicherung.zip", QByteArray("PK\x03\x04", 4) + QByteArray(100, '\0'));
    // A zip starts with the same two bytes as an office file, yet it is refused, and nothing is
    // printed or left in the temporary folder.
    EXPECT_FALSE(shell.print(archive));
    EXPECT_TRUE(shell.lastFailure().contains("Sicherung.zip")) << shell.lastFailure().toStdString();
    EXPECT_FALSE(QFile::exists(printOutput)) << "nothing reached the printer";
    EXPECT_TRUE(QDir(temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // PDF, PostScript, text and pictures go as they are.
    for (const auto& [name, bytes] : std::initializer_list<std::pair<QString, QByteArray>>{{"a.pdf", "%PDF-1.4\n"},
             {"b.ps", "%!PS-Adobe-3.0\n"}, {"c.txt", "Text"}, {"d.png", QByteArray("\x89PNG\r\n\x1a\n", 8)}}) {
        const QString file = TestEnv::writeFile(name, bytes);
        // These types need no converter and reach lp unchanged, with no "-d" because no printer is
        // given.
        ASSERT_TRUE(shell.print(file)) << name.toStdString();
        EXPECT_EQ(recordedArguments(printOutput), QStringList({file}));
        QFile::remove(printOutput);
    }
}

// A conversion started while the event loop goes on: its PDF, or why there is none, comes from the
// event loop; a conversion dropped while it runs kills LibreOffice with the program it started and
// leaves nothing behind.
TEST(OfficeConverter, ConversionsRunWhileTheEventLoopGoesOn)
{
    const QString temp = TestEnv::makeFolder("office-tmp");
    const QString document = TestEnv::writeFile("Angebot.odt", "PK");
    const QString shellPid = TestEnv::home() + "office.pid";
    const QString childPid = TestEnv::home() + "child.pid";
    // The stand-in waits for a program of its own, as LibreOffice's first process does.
    const QString waits = QStringLiteral("echo $$ > '%1'; sleep %3 & echo $! > '%2'; wait").arg(shellPid, childPid);
    // Returns the converter by value, with the fake program, the temporary folder and the timeout
    // set.
    auto converter = [&](const QString& name, const QString& seconds, int timeout) {
        OfficeConverter office(
            TestEnv::fakeOffice("bin/" + name, TestEnv::home() + name + ".out", {}, waits.arg(seconds)), timeout);
        office.setTempFolder(temp);
        return office;
    };
    auto nothingLeft = [&] { return QDir(temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty(); };
    std::optional<OfficeConverter::Result> result;
    const auto keep = [&](const OfficeConverter::Result& ended) { result = ended; };

    // The OfficeConverter temporary is gone at the end of this statement, yet the conversion still
    // completes, so a running Conversion does not need its converter to stay alive.
    std::unique_ptr<OfficeConverter::Conversion> conversion = converter("slow", "0.3", 10000).start(document, keep);
    // start returns before the callback runs, and the result arrives only once the event loop
    // turns.
    EXPECT_FALSE(result.has_value()) << "reported from the event loop";
    ASSERT_TRUE(PlatformTest::waitUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->succeeded()) << result->problem.toStdString();
    EXPECT_TRUE(result->pdf.startsWith(temp));
    EXPECT_TRUE(TestEnv::readFile(result->pdf).startsWith("%PDF"));
    // Dropping a finished conversion leaves its PDF. removeConversion deletes it, after which the
    // folder is empty.
    conversion.reset();
    EXPECT_TRUE(QFile::exists(result->pdf)) << "the PDF is the caller's";
    OfficeConverter::removeConversion(*result);
    EXPECT_TRUE(nothingLeft());

    const struct
    {
        const char* name;
        OfficeConverter office;
        QString reason;
    } failures[] = {
        {"not installed", OfficeConverter(TestEnv::home() + "bin/no-soffice"), "LibreOffice (soffice) benötigt"},
        {"time limit", converter("hanging", "30", 300), "nicht innerhalb von"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        result.reset();
        // Assigning a new conversion destroys the previous one.
        conversion = failure.office.start(document, keep);
        EXPECT_FALSE(result.has_value());
        ASSERT_TRUE(PlatformTest::waitUntil([&] { return result.has_value(); }));
        EXPECT_FALSE(result->succeeded());
        EXPECT_TRUE(result->problem.contains("Angebot.odt")) << result->problem.toStdString();
        EXPECT_TRUE(result->problem.contains(failure.reason)) << result->problem.toStdString();
        EXPECT_TRUE(nothingLeft());
    }
    // childPid holds the pid written by the last script to run, the hanging one, so its sleep
    // child must die when the time limit kills the script.
    EXPECT_TRUE(PlatformTest::waitUntil([&] { return TestEnv::processGone(childPid); }))
        << "killed at the time limit with the program it started";

    QFile::remove(shellPid);
    // The pid files are removed so that the wait below sees only the pids of the next script.
    QFile::remove(childPid);
    result.reset();
    conversion = converter("dropped", "30", 20000).start(document, keep);
    ASSERT_TRUE(PlatformTest::waitUntil([&] { return !TestEnv::readFile(childPid).isEmpty(); }));
    conversion.reset();
    // Resetting a running conversion kills the script at once, and its child soon after.
    EXPECT_TRUE(TestEnv::processGone(shellPid));
    EXPECT_TRUE(PlatformTest::waitUntil([&] { return TestEnv::processGone(childPid); }));
    // Pending events are processed so that any queued report would arrive now, yet none does.
    QCoreApplication::processEvents();
    EXPECT_FALSE(result.has_value()) << "a dropped conversion reports nothing";
    EXPECT_TRUE(nothingLeft());
}

TEST_F(LinuxShellTest, OpenWithPutsTheFileIntoTheCommand)
{
    const QString output = TestEnv::home() + "viewer.out";
    const QString viewer = recordingScript("bin/viewer", output);
    const QString document = TestEnv::writeFile("a b.txt", "x");
    // A quoted program path stays one argument, and %f is replaced by the file path even though it
    // contains a space.
    ASSERT_TRUE(shell.openWith("\"" + viewer + "\" --page=1 %f", document));
    EXPECT_EQ(recordedArguments(output), QStringList({"--page=1", document}));
    QFile::remove(output);
    // A command without a field code gets the file appended as its last argument.
    ASSERT_TRUE(shell.openWith(viewer, document));
    EXPECT_EQ(recordedArguments(output), QStringList({document}));
    // A program that cannot be found makes openWith return false.
    EXPECT_FALSE(shell.openWith("no-such-program-here %f", document));
}

TEST(LinuxShell, CommandLinesWithFieldCodes)
{
    const struct
    {
        QString command;
        QStringList expected;
    } cases[] = {
        {"gimp %f", {"gimp", "/a b.png"}},
        {"gimp %U", {"gimp", "/a b.png"}},
        {"viewer", {"viewer", "/a b.png"}},
        {"app --open=%u -v", {"app", "--open=/a b.png", "-v"}},
        {"app %i %c %F", {"app", "/a b.png"}},
        {"app 100%%", {"app", "100%", "/a b.png"}},
        {"\"/opt/my app/run\" %f", {"/opt/my app/run", "/a b.png"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinuxShell::commandWithFile(c.command, "/a b.png"), c.expected) << c.command.toStdString();
}

TEST(LinuxShell, RecognisesProgramFiles)
{
    const auto executable = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    const QString script = TestEnv::writeFile("script.sh", "#!/bin/sh\n");
    const QString plainScript = TestEnv::writeFile("plain.sh", "#!/bin/sh\n");
    const QString markedDocument = TestEnv::writeFile("brief.pdf", "%PDF-1.4");
    QFile::setPermissions(script, executable);
    // Only script and markedDocument get the execute bit, so plainScript stays non-executable.
    QFile::setPermissions(markedDocument, executable);
    EXPECT_TRUE(LinuxShell::isProgramFile(script));
    EXPECT_TRUE(LinuxShell::isProgramFile(QCoreApplication::applicationFilePath()));
    EXPECT_FALSE(LinuxShell::isProgramFile(plainScript)) << "not executable";
    // Being executable is not enough: the content must also be a program, so a PDF with the
    // execute bit is rejected, and so is a folder.
    EXPECT_FALSE(LinuxShell::isProgramFile(markedDocument)) << "executable but a document, as on shared drives";
    EXPECT_FALSE(LinuxShell::isProgramFile(TestEnv::home()));
}

TEST(LinuxShell, PrintersAndTheDefaultPrinterFromLpstat)
{
    auto lpstat = [](const QString& name, const QString& destinations, const QString& defaultLine) {
        const QString path = TestEnv::writeFile("bin/" + name,
            QStringLiteral("#!/bin/sh\n[ \"$LC_ALL\" = C ] || exit 3\ncase \"$1\" in\n-e) printf '%1' ;;\n"
                           "-d) printf '%2' ;;\n*) exit 2 ;;\nesac\n")
                .arg(destinations, defaultLine)
                .toUtf8());
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    };
    // The third program is lpstat. Its "\n" sequences reach printf literally and become newlines,
    // and the repeated "Buero" is listed once, in first-seen order.
    LinuxShell shell({}, {}, lpstat("lpstat", "Buero\\nLaser_2\\nBuero\\n", "system default destination: Laser_2\\n"));
    EXPECT_EQ(shell.printers(), QStringList({"Buero", "Laser_2"}));
    EXPECT_EQ(shell.defaultPrinter(), "Laser_2");

    // The "no system default destination" line yields an empty default name, and an empty
    // destination list yields no printers.
    LinuxShell none({}, {}, lpstat("lpstat-none", "", "no system default destination\\n"));
    EXPECT_TRUE(none.printers().isEmpty());
    EXPECT_EQ(none.defaultPrinter(), "");
    // A missing lpstat gives empty answers rather than an error.
    LinuxShell absent({}, {}, TestEnv::home() + "bin/no-such-lpstat");
    EXPECT_TRUE(absent.printers().isEmpty());
    EXPECT_EQ(absent.defaultPrinter(), "");
}

TEST(LinuxShell, MovesFilesToTheTrash)
{
    const QString a = TestEnv::writeFile("a.txt", "a");
    const QString b = TestEnv::writeFile("b.txt", "b");
    LinuxShell shell;
    // The missing file makes the result false, but the files before and after it are still moved.
    EXPECT_FALSE(shell.moveToTrash({a, TestEnv::home() + "missing.txt", b}));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b)) << "a failure does not stop the others";
    // b.txt lands in the trash folder under the test home.
    EXPECT_TRUE(QFile::exists(TestEnv::home() + ".local/share/Trash/files/b.txt"));
}

TEST(RecordingShell, RecordsCallsAndAnswersTheSetResults)
{
    RecordingShell shell;
    // Only Print is set to fail, and the other operations answer true.
    shell.setResult(RecordingShell::Operation::Print, false);
    EXPECT_TRUE(shell.open("/a.pdf", "-p", "/w"));
    EXPECT_FALSE(shell.print("/a.pdf", "Laser"));
    EXPECT_TRUE(shell.moveToTrash({"/a", "/b"}));
    EXPECT_TRUE(shell.openWith("gimp", "/a.png"));
    ASSERT_EQ(shell.calls().size(), 4);
    EXPECT_EQ(shell.calls()[0].operation, RecordingShell::Operation::Open);
    EXPECT_EQ(shell.calls()[0].arguments, QStringList({"/a.pdf", "-p", "/w"}));
    // Each call keeps its arguments in order, with the printer name after the path.
    EXPECT_EQ(shell.calls()[1].arguments, QStringList({"/a.pdf", "Laser"}));
    EXPECT_EQ(shell.calls()[2].arguments, QStringList({"/a", "/b"}));
    EXPECT_EQ(shell.calls()[3].operation, RecordingShell::Operation::OpenWith);
    EXPECT_TRUE(shell.printers().isEmpty());
    shell.setPrinters({"Buero", "Laser"}, "Laser");
    EXPECT_EQ(shell.printers(), QStringList({"Buero", "Laser"}));
    EXPECT_EQ(shell.defaultPrinter(), "Laser");
}
} // namespace

// With the desktop's program for each type, a document opens with that program, a program that runs
// in a terminal opens in the desktop's terminal, and every failure says why: no program for the
// type, no terminal, a program that cannot start or that ends with an error right away.
TEST_F(LinuxShellTest, DocumentsOpenWithTheProgramOfTheirTypeAndFailuresSayWhy)
{
    const QString document = TestEnv::writeFile("docs/Brief.txt", "x");
    const QString output = TestEnv::home() + "viewer.out";
    std::optional<ShellProgram> program;
    QString askedFor;
    // The callback reports the file it was asked about and a type name, and its return value
    // decides whether a program is known for the type.
    shell.ProgramFor = [&](const QString& file, QString& type) {
        askedFor = file;
        type = "Einfaches Textdokument";
        return program;
    };
    QStringList failures;
    // ProgramFailed collects asynchronous reports of programs that ended with an error after
    // starting.
    shell.ProgramFailed = [&](const QString& file, const QString& reason) { failures << file + ": " + reason; };

    // With no program for the type, open fails and the message names the type.
    EXPECT_FALSE(shell.open(document));
    EXPECT_EQ(askedFor, document);
    EXPECT_EQ(shell.lastFailure(), "Für Dateien des Typs \"Einfaches Textdokument\" ist kein Programm eingerichtet.");

    // The third field is false, so the program runs directly without a terminal.
    program = ShellProgram{"Betrachter", "\"" + recordingScript("bin/viewer", output) + "\" --neu %f", false};
    ASSERT_TRUE(shell.open(document));
    EXPECT_EQ(recordedArguments(output), QStringList({"--neu", document}));
    EXPECT_EQ(shell.lastFailure(), "");
    // Once a program for the type is known, the desktop's opener is not called.
    EXPECT_FALSE(QFile::exists(openerOutput)) << "the desktop's opener is not asked";

    // In a terminal: $TERMINAL when it is set.
    const QString terminalOutput = TestEnv::home() + "terminal.out";
    const QString terminal = recordingScript("bin/my-terminal", terminalOutput);
    // The old values are saved so they can be restored. A null result from qgetenv tells an unset
    // TERMINAL from an empty one.
    const QByteArray terminalBefore = qgetenv("TERMINAL");
    const QByteArray pathBefore = qgetenv("PATH");
    qputenv("TERMINAL", terminal.toUtf8());
    program = ShellProgram{"Vi", "vi %F", true};
    ASSERT_TRUE(shell.open(document));
    // The terminal program gets "-e", then the split command with the file in place of %F.
    EXPECT_EQ(recordedArguments(terminalOutput), QStringList({"-e", "vi", document}));
    // Without any terminal it says so.
    qunsetenv("TERMINAL");
    // PATH now points at a folder holding no terminal, and TERMINAL is unset, so no terminal can
    // be found.
    qputenv("PATH", (TestEnv::home() + "empty-bin").toUtf8());
    EXPECT_FALSE(shell.open(document));
    EXPECT_EQ(shell.lastFailure(),
        "Das Programm \"Vi\" läuft in einem Terminal, es ist aber kein Terminalprogramm zu finden "
        "(x-terminal-emulator oder die Umgebungsvariable TERMINAL).");
    // openInTerminal fails for the same reason.
    EXPECT_FALSE(shell.openInTerminal("vi %f", document));
    qputenv("PATH", pathBefore);
    if (terminalBefore.isNull())
        qunsetenv("TERMINAL");
    else
        qputenv("TERMINAL", terminalBefore);

    program = ShellProgram{"Fehlt", "no-such-program-here %f", false};
    EXPECT_FALSE(shell.open(document));
    // A program that cannot be found is named by the first word of its command line.
    EXPECT_EQ(shell.lastFailure(), "Das Programm \"no-such-program-here\" wurde nicht gefunden.");

    // A program that ends with an error at once is reported with the last lines it wrote.
    const QString failing = TestEnv::writeFile(
        "bin/failing-viewer", "#!/bin/sh\necho 'erste Zeile' >&2\necho 'cannot open display' >&2\nexit 3\n");
    QFile::setPermissions(failing, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    program = ShellProgram{"Betrachter", failing + " %f", false};
    // open returns true because the program started. Its exit code of 3 is reported later through
    // ProgramFailed, with the lines it wrote to stderr.
    ASSERT_TRUE(shell.open(document)) << "it started";
    ASSERT_TRUE(PlatformTest::waitUntil([&] { return !failures.isEmpty(); }));
    EXPECT_EQ(failures,
        QStringList{document
            + ": Das Programm \"Betrachter\" wurde mit dem Fehlercode 3 beendet.\nerste Zeile\ncannot open "
              "display"});
    // Open with is watched the same way; a program that ends well is not reported.
    failures.clear();
    ASSERT_TRUE(shell.openWith(failing, document));
    ASSERT_TRUE(PlatformTest::waitUntil([&] { return !failures.isEmpty(); }));
    // For openWith, the program is named by its file name, because no display name exists.
    EXPECT_TRUE(failures.front().contains("\"failing-viewer\" wurde mit dem Fehlercode 3 beendet."));
    failures.clear();
    QFile::remove(output);
    ASSERT_TRUE(shell.openWith(recordingScript("bin/viewer", output), document));
    EXPECT_EQ(recordedArguments(output), QStringList({document}));
    // Giving the event loop a turn shows that a program exiting with 0 produces no report.
    QCoreApplication::processEvents();
    EXPECT_TRUE(failures.isEmpty());
}
