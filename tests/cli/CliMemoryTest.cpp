#include "CliRun.h"
#include "TestEnvironment.h"
#include "ZipWriter.h"
#include "platform/db/SqlConnection.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

// Files made to take much memory (small on disk, huge when unpacked or parsed) are imported and
// indexed by doxarel-cli within its reading budget: the peak memory of the process, as
// /usr/bin/time measures it, stays far below what reading them whole took.
namespace {
constexpr const char* kTime = "/usr/bin/time";
// The reading budget (256 MB) and what the program takes beside it.
constexpr qint64 kPeakLimitKb = 320 * 1024;

struct Measured
{
    int status = -1;
    qint64 peakKb = 0;
    QString err;
};

Measured runMeasured(const QStringList& arguments)
{
    QProcess process;
    process.start(QString::fromLatin1(kTime),
        QStringList{QStringLiteral("-f"), QStringLiteral("peak %M"), TestEnv::programFolder() + "doxarel-cli",
            "--config-dir", TestEnv::home() + "settings"}
            + arguments);
    Measured measured;
    if (!process.waitForFinished(600000))
        return measured;
    measured.status = process.exitCode();
    measured.err = QString::fromUtf8(process.readAllStandardError());
    const qsizetype at = measured.err.lastIndexOf(QStringLiteral("peak "));
    if (at >= 0)
        measured.peakKb = measured.err.mid(at + 5).trimmed().toLongLong();
    return measured;
}

// Twelve files: office documents whose single text node unpacks to 256 MiB, office documents nested
// two million elements deep, mail messages with a header line of 16 MB before their body.
QString makeHostileFiles()
{
    const QString folder = TestEnv::makeFolder(QStringLiteral("feindlich"));
    const QString bomb = folder + QStringLiteral("bombe0.docx");
    TestEnv::writeZip(bomb,
        {{QStringLiteral("word/document.xml"),
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r>"
            "<w:t>Bombenwort "
                + QByteArray(256 * 1024 * 1024, 'a') + "</w:t></w:r></w:p></w:body></w:document>"}});
    QByteArray nested = "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>"
                        "<text:p>Tiefenwort</text:p>";
    for (int i = 0; i < 2000000; ++i)
        nested += "<text:span>";
    const QString deep = folder + QStringLiteral("tief0.odt");
    TestEnv::writeZip(deep, {{QStringLiteral("content.xml"), nested}});
    for (int i = 1; i < 4; ++i) {
        QFile::copy(bomb, folder + QStringLiteral("bombe%1.docx").arg(i));
        QFile::copy(deep, folder + QStringLiteral("tief%1.odt").arg(i));
    }
    for (int i = 0; i < 4; ++i)
        TestEnv::writeFile(QStringLiteral("feindlich/kopf%1.eml").arg(i),
            "From: a@example.org\r\nSubject: Kopfwort " + QByteArray(16 * 1024 * 1024, 'x')
                + "\r\nContent-Type: text/plain\r\n\r\nKoerperwort\r\n");
    return folder;
}

bool indexHas(const QString& archive, const QString& word)
{
    SqlConnection db;
    db.open(archive);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWORD W, FTIWID I WHERE W.WORDID = I.WORDID AND "
                                    "W.WORD = ?"),
                 {word})
               .toInt()
        > 0;
}
} // namespace

TEST(CliMemory, HostileFilesAreImportedAndIndexedWithinTheReadingBudget)
{
    if (!QFileInfo(QString::fromLatin1(kTime)).isExecutable())
        GTEST_SKIP() << kTime << " fehlt (Paket time)";
    const QString folder = makeHostileFiles();
    ASSERT_EQ(runCliForTest({"config", "set", "FtiCreateMode", "2"}).status, 0);
    const QString archive = TestEnv::home() + "A.dva";
    ASSERT_EQ(runCliForTest({"create", archive}).status, 0);

    const Measured import = runMeasured({"import", archive, folder, "--recursive"});
    ASSERT_EQ(import.status, 0) << import.err.toStdString();
    EXPECT_GT(import.peakKb, 0);
    EXPECT_LT(import.peakKb, kPeakLimitKb) << "import";
    // The words before each cut, the body after a huge header.
    for (const char* word : {"bombenwort", "tiefenwort", "kopfwort", "koerperwort"})
        EXPECT_TRUE(indexHas(archive, QLatin1String(word))) << word;

    const Measured rebuild = runMeasured({"--yes", "index", archive, "--rebuild"});
    ASSERT_EQ(rebuild.status, 0) << rebuild.err.toStdString();
    EXPECT_LT(rebuild.peakKb, kPeakLimitKb) << "index --rebuild";
    for (const char* word : {"bombenwort", "tiefenwort", "kopfwort", "koerperwort"})
        EXPECT_TRUE(indexHas(archive, QLatin1String(word))) << word;
}
