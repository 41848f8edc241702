#include "FtiFixture.h"
#include "ZipWriter.h"
#include "archive/DocumentRecords.h"
#include "fulltext/FtiSearch.h"
#include "fulltext/FtiThread.h"

#include <QFileInfo>
#include <QScopeGuard>

// Office documents, EPUB books and mail messages made here, read inside the program.
namespace {
using Entries = QList<QPair<QString, QByteArray>>;

const QByteArray kWordNs = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
const QByteArray kSheetNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
const QByteArray kSlideNs = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                            "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
const QByteArray kOdfNs = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";

QByteArray slide(const QByteArray& text)
{
    return "<p:sld " + kSlideNs + "><p:cSld><p:spTree><p:sp><p:txBody><a:p><a:r><a:t>" + text
        + "</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

QByteArray sheet(const QByteArray& cells)
{
    return "<worksheet " + kSheetNs + "><sheetData><row r=\"1\">" + cells + "</row></sheetData></worksheet>";
}

QByteArray chapter(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
           "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
           "<title>Kopfzeile</title><style>p { color: red }</style></head><body>"
        + body + "</body></html>";
}

class FtiDocumentTextTest : public FtiIndexFixture
{
protected:
    QStringList fileWords(const QString& path)
    {
        TFtiWordList list;
        index->Words().CollectFileWords(path, list, 1);
        return list.words();
    }
    qint64 addDocument(const QString& file)
    {
        return add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
            {QStringLiteral("NAME"), QStringLiteral("Akte")}, {QStringLiteral("FILENAME"), file}});
    }
};
} // namespace

// The docx joins runs into one word, splits at a tab and leaves out the instrText field code. The
// odt joins a span to the word before it and splits at a line break. The xlsx gives shared strings
// first, leaving out the rPh phonetic run, then each sheet's strings in the order sheet1, sheet2,
// sheet10, not in the container's order. The number 42 and the formula text give no word, while
// the cached value "Wolkenbruch" does.
TEST_F(FtiDocumentTextTest, OfficeDocumentsBooksAndMessagesGiveTheirWordsInOrder)
{
    // The pptx reads slide1 before slide2 whatever their order in the container. The epub follows
    // the spine order, k2 before k1, resolves the %20 in an href and leaves out the head. &nbsp;
    // splits words, <b> joins them, and &auml; is folded to "ae".
    const struct
    {
        const char* name;
        Entries entries; // a zip container; none: the message below
        QStringList words; // as found: paragraphs apart, runs of a word together
    } cases[] = {
        {"bericht.docx",
            {{"[Content_Types].xml", "<Types/>"},
                {"word/document.xml",
                    "<w:document " + kWordNs
                        + "><w:body><w:p><w:r><w:t>Wirbel</w:t></w:r><w:r><w:t>sturm</w:t></w:r></w:p>"
                          "<w:p><w:r><w:t>Hagel</w:t><w:tab/><w:t>Graupel</w:t></w:r>"
                          "<w:r><w:instrText>HYPERLINK</w:instrText></w:r></w:p></w:body></w:document>"}},
            {"wirbelsturm", "hagel", "graupel"}},
        {"notiz.odt",
            {{"mimetype", "application/vnd.oasis.opendocument.text"},
                {"content.xml",
                    "<office:document-content " + kOdfNs
                        + "><office:body><office:text><text:h>Gewitter</text:h><text:p>Blitz<text:tab/>Donner"
                          "<text:line-break/>Wetter<text:span>leuchten</text:span></text:p>"
                          "</office:text></office:body></office:document-content>"}},
            {"gewitter", "blitz", "donner", "wetterleuchten"}},
        {"tabelle.xlsx",
            {{"xl/worksheets/sheet10.xml", sheet("<c r=\"A1\" t=\"inlineStr\"><is><t>Tauwetter</t></is></c>")},
                {"xl/sharedStrings.xml",
                    "<sst " + kSheetNs
                        + "><si><t>Niederschlag</t></si><si><r><t>Regen</t></r><r><t>bogen</t></r>"
                          "<rPh><t>Lautschrift</t></rPh></si></sst>"},
                {"xl/worksheets/sheet1.xml",
                    sheet("<c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>Hagelkorn</t></is></c>"
                          "<c r=\"C1\"><v>42</v></c><c r=\"D1\" t=\"str\"><f>SUMME(A1)</f><v>Wolkenbruch</v></c>")},
                {"xl/worksheets/sheet2.xml", sheet("<c r=\"A1\" t=\"inlineStr\"><is><t>Sonnenschein</t></is></c>")}},
            {"niederschlag", "regenbogen", "hagelkorn", "wolkenbruch", "sonnenschein", "tauwetter"}},
        {"vortrag.pptx", {{"ppt/slides/slide2.xml", slide("Abendrot")}, {"ppt/slides/slide1.xml", slide("Morgenrot")}},
            {"morgenrot", "abendrot"}},
        {"buch.epub",
            {{"mimetype", "application/epub+zip"},
                {"META-INF/container.xml",
                    "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
                    "<rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
                    "</rootfiles></container>"},
                {"OEBPS/text/eins.xhtml", chapter("<p>Raureif</p>")},
                {"OEBPS/text/zwei teil.xhtml",
                    chapter("<h1>Nebel</h1><p>Schwaden&nbsp;Morgen<b>tau</b></p><p>M&auml;rz</p>")},
                {"OEBPS/content.opf",
                    "<package xmlns=\"http://www.idpf.org/2007/opf\"><manifest>"
                    "<item id=\"k1\" href=\"text/eins.xhtml\" media-type=\"application/xhtml+xml\"/>"
                    "<item id=\"k2\" href=\"text/zwei%20teil.xhtml\" media-type=\"application/xhtml+xml\"/>"
                    "</manifest><spine><itemref idref=\"k2\"/><itemref idref=\"k1\"/></spine></package>"}},
            {"nebel", "schwaden", "morgentau", "maerz", "raureif"}},
        {"gruss.eml", {},
            {"anna", "example", "org", "gruesse", "strassenbaeume", "gefaellt", "anlage", "baumkataster", "pdf"}},
    };
    // The words expected from this message: the From address split at @ and at the dot; the
    // encoded subject decoded to "gruesse"; "Anlage" joined across a quoted-printable soft line
    // break; and the attachment's file name, "baumkataster" and "pdf", while the base64 body gives
    // none.
    const QByteArray message = "From: Anna <anna@example.org>\r\n"
                               "Subject: =?utf-8?Q?Gr=C3=BC=C3=9Fe?=\r\n"
                               "MIME-Version: 1.0\r\n"
                               "Content-Type: multipart/mixed; boundary=\"grenze\"\r\n"
                               "\r\n"
                               "--grenze\r\n"
                               "Content-Type: text/plain; charset=utf-8\r\n"
                               "Content-Transfer-Encoding: quoted-printable\r\n"
                               "\r\n"
                               "Stra=C3=9Fenb=C3=A4ume gef=C3=A4llt, Anla=\r\n"
                               "ge.\r\n"
                               "--grenze\r\n"
                               "Content-Type: application/pdf; name=\"Baumkataster.pdf\"\r\n"
                               "Content-Disposition: attachment; filename=\"Baumkataster.pdf\"\r\n"
                               "Content-Transfer-Encoding: base64\r\n"
                               "\r\n"
                               "JVBERi0xLjQKJcOkw7zDtsOfCg==\r\n"
                               "--grenze--\r\n";
    // In mode 0, adding documents indexes nothing; the rebuild in mode 2 then indexes all of them.
    dm->Settings.Cfg.FtiCreateMode = 0;
    std::vector<qint64> keys;
    for (const auto& c : cases) {
        const QString path = TestEnv::home() + QStringLiteral("docs/") + QLatin1String(c.name);
        QDir().mkpath(TestEnv::home() + QStringLiteral("docs"));
        // A case with no entries is the mail message; every other case is written as a zip.
        if (c.entries.isEmpty())
            TestEnv::writeFile(QStringLiteral("docs/") + QLatin1String(c.name), message);
        else
            TestEnv::writeZip(path, c.entries);
        EXPECT_FALSE(index->Words().IsFileNotIndexable(path)) << c.name;
        EXPECT_EQ(fileWords(path), c.words) << c.name;
        keys.push_back(addDocument(path));
    }
    // Reading any of the files must not add anything to the log.
    EXPECT_EQ(logText(), QString());
    dm->Settings.Cfg.FtiCreateMode = 2;
    index->RebuildIndex(dm->AdoQueryDoc);
    // The last word of each case must find exactly its own document.
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(find(cases[i].words.back()), QStringLiteral("DOCID=%1").arg(keys[i])) << cases[i].name;
}

TEST_F(FtiDocumentTextTest, DamagedContainersGiveOneLogLineAndNoWords)
{
    const QString whole = TestEnv::home() + QStringLiteral("ganz.docx");
    TestEnv::writeZip(whole,
        {{"word/document.xml",
            "<w:document " + kWordNs + "><w:body><w:p><w:r><w:t>" + TestEnv::scrambledLetters(5000)
                + "</w:t></w:r></w:p></w:body></w:document>"}});
    const QByteArray bytes = TestEnv::readFile(whole);
    QByteArray damaged = bytes;
    // Inverts 20 bytes of the packed data, so the entry is still listed but fails when read.
    for (qsizetype i = 60; i < 80; ++i)
        damaged[i] = char(~damaged[i]);
    // One file starts with a zip signature followed by junk, one is cut in half, and one has
    // damaged packed bytes.
    const std::pair<const char*, QByteArray> cases[] = {
        {"kein.odt", "PK\x03\x04 kein Zip"},
        {"halb.docx", bytes.left(bytes.size() / 2)},
        {"beschaedigt.docx", damaged},
    };
    for (const auto& [name, contents] : cases) {
        const QString path = TestEnv::writeFile(QLatin1String(name), contents);
        const QString before = logText();
        EXPECT_EQ(fileWords(path), QStringList()) << name;
        const QString added = logText().mid(before.size()).trimmed();
        EXPECT_TRUE(added.contains(path)) << name << ": " << added.toStdString();
        // After trimming, the text added to the log must name the path and contain no line break,
        // so each damaged file adds exactly one line.
        EXPECT_EQ(added.count(QLatin1Char('\n')), 0) << name << ": " << added.toStdString();
    }
}

// Files made to take much memory give the words before their cut: a text node of 100 MiB packed into
// a small office document, a mail message whose header line is longer than the text read.
TEST_F(FtiDocumentTextTest, HostileFilesGiveTheWordsBeforeTheirCut)
{
    dm->Settings.Cfg.FtiMaxFileSize = 2;
    const QString bomb = TestEnv::home() + QStringLiteral("bombe.docx");
    TestEnv::writeZip(bomb,
        {{"word/document.xml",
            "<w:document " + kWordNs + "><w:body><w:p><w:r><w:t>Vorwort " + QByteArray(100 * 1024 * 1024, 'a')
                + " Nachwort</w:t></w:r></w:p></w:body></w:document>"}});
    ASSERT_LT(QFileInfo(bomb).size(), 1024 * 1024);
    // The run of a's comes out as a 30-letter word, and "nachwort", after the cut, is never
    // reached.
    EXPECT_EQ(fileWords(bomb), (QStringList{QStringLiteral("vorwort"), QString(30, QLatin1Char('a'))}));

    // A subject line of over 4 MiB; the words both before it in the header and in the body after
    // it are expected.
    const QString mail = TestEnv::writeFile(QStringLiteral("kopf.eml"),
        "From: a@example.org\r\nSubject: Betreffwort " + QByteArray(4 * 1024 * 1024, 'x')
            + "\r\nContent-Type: text/plain\r\n\r\nKoerperwort\r\n");
    const QStringList words = fileWords(mail);
    EXPECT_TRUE(words.contains(QStringLiteral("betreffwort")));
    EXPECT_TRUE(words.contains(QStringLiteral("koerperwort"))) << words.join(' ').toStdString();
}

// However many readers a rebuild has, the files read at once take no more than the reading budget:
// each of these messages takes more than half of it, so they are read one after the other.
TEST_F(FtiDocumentTextTest, FilesAreReadAtOnceOnlyAsTheReadingBudgetAllows)
{
    dm->Settings.Cfg.FtiCreateMode = 2;
    TFtiReadingBudget& budget = TFtiReadingBudget::shared();
    // Puts the shared budget back to its default after the test, so later tests keep the normal
    // total.
    const auto restore = qScopeGuard([&budget] { budget.setTotal(TFtiReadingBudget::kDefaultTotal); });
    // A total of 20 MiB.
    budget.setTotal(20 * 1024 * 1024);
    std::vector<qint64> keys;
    for (int i = 0; i < 6; ++i)
        keys.push_back(addDocument(TestEnv::writeFile(QStringLiteral("post%1.eml").arg(i),
            "Subject: Nachricht" + QByteArray(1, char('a' + i)) + "\r\n\r\n" + QByteArray(1024 * 1024, ' ')
                + "Schluss\r\n")));
    // Adding in mode 2 indexes through the thread; waiting keeps that work from overlapping the
    // rebuild.
    ASSERT_TRUE(index->WaitForIndexThread(60000));
    index->RebuildIndex(dm->AdoQueryDoc);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(find(QStringLiteral("nachricht%1 schluss").arg(QChar(u'a' + i))),
            QStringLiteral("DOCID=%1").arg(keys[size_t(i)]));
    // A peak above 16 MiB shows the budget was used close to its limit, and at most 20 MiB shows
    // it was never exceeded.
    EXPECT_GT(budget.peak(), 16 * 1024 * 1024);
    EXPECT_LE(budget.peak(), 20 * 1024 * 1024);
}
