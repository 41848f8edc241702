/*
 * Tests the full-text word index: how text is cut into words and folded to a normal form, how stop
 * words and file types are chosen, how files, HTML, PDF, pictures and notes yield words, and how
 * words and their document rows are stored with keys from a counter. Most tests go through the
 * fixture's words object and database connection, setting dm->Settings first, since splitting and
 * storing read those settings when called. The bulk tests feed TFtiBulkStore with word lists or
 * reader documents through add, and sometimes renew, and check the tables only after flush. A
 * small PDF builder makes files whose pages hold text, nothing or a full-page picture.
 */
#include "FtiFixture.h"
#include "documents/TextConversion.h"
#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"

#include <QFileInfo>

#include <map>

namespace {
// Both helpers fill a fresh TFtiWordList, so a call returns only the words of its own text or
// file, in the order the list keeps them.
class FtiWordsTest : public FtiFixture
{
protected:
    // A list passed as ignored collects the dropped words in their original spelling, duplicates
    // included; with nullptr they go unreported.
    QStringList split(const QString& text, QStringList* ignored = nullptr)
    {
        TFtiWordList list;
        words->SplitWords(text, list, ignored);
        return list.words();
    }
    // Reads the file as document key 1, the key NoteText receives in NotesGiveTheirText.
    QStringList fileWords(const QString& path)
    {
        TFtiWordList list;
        words->CollectFileWords(path, list, 1);
        return list.words();
    }
};

// A PDF file of letter-sized pages, each a line of text (more letters than a page without text
// holds), empty, or a grey picture covering the page.
enum class PdfPage { Text, Blank, Picture };
// Objects 1 to 4 are the catalogue, page tree, font and picture, and then each page takes two
// objects, the page and its content stream. For two pages, kids reads "5 0 R 7 0 R " and the
// streams are objects 6 and 8.
QByteArray pdfOf(const std::vector<PdfPage>& pages)
{
    // objects[k] becomes object k + 1, since object numbers in the file start at 1.
    std::vector<QByteArray> objects; // object n + 1
    const int first = 5; // the first page's object: catalogue, page tree, font and picture come first
    QByteArray kids;
    for (size_t i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(first + 2 * int(i)) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // 100 × 100 one-byte samples, so the stream holds exactly the 10000 bytes its /Length gives.
    const QByteArray grey(100 * 100, char(0x80));
    objects.push_back("<< /Type /XObject /Subtype /Image /Width 100 /Height 100 /ColorSpace /DeviceGray "
                      "/BitsPerComponent 8 /Length 10000 >>\nstream\n"
        + grey + "\nendstream");
    for (size_t i = 0; i < pages.size(); ++i) {
        // A text page draws one line near the top, a picture page scales the 100 × 100 picture to
        // 612 × 792, the whole MediaBox, and a blank page gets an empty stream of /Length 0.
        const QByteArray content = pages[i] == PdfPage::Text
            ? "BT /F1 12 Tf 20 700 Td (Rechnung Rechnung Rechnung Rechnung Rechnung Rechnung) Tj ET"
            : pages[i] == PdfPage::Picture ? "q 612 0 0 792 0 0 cm /Im1 Do Q"
                                           : "";
        // Every page lists both the font and the picture as resources, so only the content stream
        // tells the three kinds apart.
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents "
            + QByteArray::number(first + 2 * int(i) + 1)
            + " 0 R /Resources << /Font << /F1 3 0 R >> /XObject << /Im1 4 0 R >> >> >>");
        objects.push_back(
            "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    QByteArray pdf = "%PDF-1.4\n";
    // Byte offset of each "n 0 obj" line, taken before the object is appended, for the
    // cross-reference table.
    std::vector<qsizetype> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the free head of the list, hence objects.size() + 1 entries; each entry is a
    // 10-digit offset padded to the fixed 20-byte line.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // startxref gives the offset of the "xref" keyword recorded above, so a reader finds the table
    // without scanning.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}
} // namespace

// The expected forms are lower case, with ß as ss and Ä, Ö, Ü as ae, oe, ue, cut to 30 characters:
// the 40-letter case keeps its first 30, and the long compound is cut after folding, so it ends in
// "ueberwachu".
TEST_F(FtiWordsTest, NormalForms)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Straße", "strasse"},
        {"STRASSE", "strasse"},
        {"Äb", "aeb"},
        {"HAUSTÜR", "haustuer"},
        {"Öl", "oel"},
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmn", "abcdefghijklmnopqrstuvwxyzabcd"},
        {"Übergrößenträgerüberwachungsämter", "uebergroessentraegerueberwachu"},
    };
    for (const auto& [word, form] : cases)
        EXPECT_EQ(TFtiWords::NormalForm(QString::fromUtf8(word)).toStdString(), form) << word;
}

// Each case sets the minimum length and the digit rule, splits, and compares the kept words joined
// by points and the ignored ones joined by commas.
TEST_F(FtiWordsTest, SplitWordsBySettings)
{
    struct Case
    {
        int ignoreLength;
        bool ignoreDigits;
        bool withIgnored;
        const char* text;
        const char* words;
        const char* ignored;
    };
    // "und" has three letters yet is dropped while "abc" is kept, so it goes as a stop word;
    // duplicates are reported in their own spelling, as "HAUS Haus haus" keeps "haus" and reports
    // "Haus,haus"; é, ñ and capital ẞ split words like punctuation. The umlaut cases show the cut
    // after folding: 29 letters plus "aeoeue" end in "abca", 30 letters end in "abcd". With digits
    // ignored "abc123" gives "abc" and "123" no word; otherwise "123" is a word.
    const Case cases[] = {
        {3, true, false, "Haus und Garten, Haus!", "haus.garten", ""},
        {3, true, true, "Haus und Garten, Haus!", "haus.garten", "und,Haus"},
        {3, true, false, "ab Äb abc", "abc", ""},
        {3, true, true, "ab Äb abc", "aeb.abc", "ab"},
        {3, true, false, "abc123 xyz", "abc.xyz", ""},
        {3, false, false, "abc123 xyz", "abc123.xyz", ""},
        {3, true, false, "Straße STRASSE strasse", "strasse", ""},
        {1, true, true, "a-b_c/d", "a.b.c.d", ""},
        {1, true, true, "a@b[c`d{e^f]g~h", "a.b.c.d.e.f.g.h", ""},
        {3, true, true, "Café Niño", "caf", "Ni,o"},
        {3, true, true, "***???\"\"''", "", ""},
        {3, true, true, "HAUS Haus haus", "haus", "Haus,haus"},
        {3, true, true, "UND Und und", "", "UND,Und,und"},
        {3, true, false, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij", "abcdefghijklmnopqrstuvwxyzabcd", ""},
        {3, true, false, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdÄÖÜ", "abcdefghijklmnopqrstuvwxyzabcd", ""},
        {3, true, false, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcÄÖÜ", "abcdefghijklmnopqrstuvwxyzabca", ""},
        {3, true, false, "HÄUSER häuser Häuser GRÜẞE", "haeuser.grue", ""},
        {3, true, false, "Öfen ÖFEN Übel ÜBEL Maß MASS", "oefen.uebel.mass", ""},
        {3, false, true, "ABC123 abc123 123", "abc123.123", "abc123"},
    };
    for (const Case& c : cases) {
        dm->Settings.Cfg.FtiIgnoreLength = c.ignoreLength;
        dm->Settings.Cfg.FtiIgnoreDigits = c.ignoreDigits;
        // Changed together with FtiIgnoreDigits in every case, so the word characters match the
        // digit setting.
        words->SetWordCharacters(c.ignoreDigits);
        // Fresh per case, so a case without an ignored list expects an empty string.
        QStringList ignored;
        const QStringList found = split(QString::fromUtf8(c.text), c.withIgnored ? &ignored : nullptr);
        EXPECT_EQ(found.join(QLatin1Char('.')).toStdString(), c.words) << c.text;
        EXPECT_EQ(ignored.join(QLatin1Char(',')).toStdString(), c.ignored) << c.text;
    }
}

// A single word, whatever its letter case, umlauts or length, splits into exactly its NormalForm;
// "ßzß", for example, gives "sszss".
TEST_F(FtiWordsTest, SplitWordsGiveTheNormalFormOfEachWord)
{
    const char* words[] = {"Äpfel", "ÜBERGRÖßENTRÄGERÜBERWACHUNGSÄMTER", "abcdefghijklmnopqrstuvwxyzabcdÖ",
        "abcdefghijklmnopqrstuvwxyzabÜ", "Straßenbahn", "MüßIGGANG", "ßzß", "ÖÄÜ"};
    for (const char* word : words) {
        const QString text = QString::fromUtf8(word);
        EXPECT_EQ(split(text), QStringList{TFtiWords::NormalForm(text)}) << word;
    }
}

// An empty list gives ".", and each distinct word is followed by a point: "Haus Garten haus" gives
// ".haus.garten.", the second "haus" being a duplicate.
TEST_F(FtiWordsTest, WordListTextHasEachWordBetweenPoints)
{
    TFtiWordList list;
    EXPECT_EQ(list.text(), QStringLiteral("."));
    words->SplitWords(QStringLiteral("Haus Garten haus"), list);
    EXPECT_EQ(list.text(), QStringLiteral(".haus.garten."));
}

TEST_F(FtiWordsTest, StopWordListIsMadeFromItsShippedSourceAtFirstUse)
{
    // The program folder starts without stopword.lst, so the split below must build it from the
    // shipped source before it can drop "Der", "über" and "die".
    ASSERT_FALSE(QFileInfo::exists(programFolder + QStringLiteral("stopword.lst")));
    QStringList ignored;
    EXPECT_EQ(split(QStringLiteral("Der Vertrag über die Lieferung"), &ignored),
        (QStringList{QStringLiteral("vertrag"), QStringLiteral("lieferung")}));
    EXPECT_EQ(ignored, (QStringList{QStringLiteral("Der"), QStringLiteral("über"), QStringLiteral("die")}));
    // The built file holds normal forms, "über" as "ueber", one per line, and must already be
    // sorted.
    const QStringList list = QString::fromUtf8(TestEnv::readFile(programFolder + QStringLiteral("stopword.lst")))
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(list.contains(QStringLiteral("ueber")));
    EXPECT_TRUE(list.contains(QStringLiteral("dass")));
    EXPECT_FALSE(list.contains(QStringLiteral("am"))); // shorter than the minimum word length
    QStringList sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(list, sorted);
}

// BuildStopWordFile trims and folds each line, so "  Über " becomes "ueber" and "Weiß" "weiss";
// "ab" is below the length 3, the empty line gives nothing, and "x1y" is dropped only when the
// last argument is true. Each output line ends in a newline and the lines are sorted.
TEST_F(FtiWordsTest, StopWordFileRule)
{
    const QString source = TestEnv::writeFile(QStringLiteral("s.txt"), "  Über \nab\nx1y\nDASS\nWeiß\n\nüberhaupt\n");
    const QString target = TestEnv::home() + QStringLiteral("s.lst");
    ASSERT_TRUE(TFtiWords::BuildStopWordFile(source, target, 3, true));
    EXPECT_EQ(TestEnv::readFile(target), QByteArray("dass\nueber\nueberhaupt\nweiss\n"));
    ASSERT_TRUE(TFtiWords::BuildStopWordFile(source, target, 3, false));
    EXPECT_EQ(TestEnv::readFile(target), QByteArray("dass\nueber\nueberhaupt\nweiss\nx1y\n"));
}

// The type list holds extensions between points and is matched with letter case, so REPORT.DOC is
// not indexable while report.doc is; a missing file is not indexable, but the name used for
// internal documents is, though no such file exists.
TEST_F(FtiWordsTest, IndexableFilesByTypeListWithLetterCase)
{
    dm->Settings.FtiFileTypes = QStringLiteral(".doc.txt.");
    const QString upper = TestEnv::writeFile(QStringLiteral("REPORT.DOC"), "x");
    const QString lower = TestEnv::writeFile(QStringLiteral("report.doc"), "x");
    const QString other = TestEnv::writeFile(QStringLiteral("bild.png"), "x");
    EXPECT_TRUE(words->IsFileNotIndexable(upper));
    EXPECT_FALSE(words->IsFileNotIndexable(lower));
    EXPECT_TRUE(words->IsFileNotIndexable(other));
    EXPECT_TRUE(words->IsFileNotIndexable(TestEnv::home() + QStringLiteral("fehlt.txt")));
    EXPECT_FALSE(words->IsFileNotIndexable(QStringLiteral("(internes Dokument)")));
}

// The first file is UTF-8, the second holds the same words as Windows-1252 single bytes, and both
// must give "groesse" and "tuer"; a missing file gives an empty list.
TEST_F(FtiWordsTest, FileContentsAreDecodedAsUtf8OrWindows1252)
{
    EXPECT_EQ(fileWords(TestEnv::writeFile(QStringLiteral("u.txt"), "Größe Tür")),
        (QStringList{QStringLiteral("groesse"), QStringLiteral("tuer")}));
    EXPECT_EQ(fileWords(TestEnv::writeFile(QStringLiteral("w.txt"),
                  "Gr\xf6\xdf"
                  "e T\xfcr")),
        (QStringList{QStringLiteral("groesse"), QStringLiteral("tuer")}));
    EXPECT_EQ(fileWords(TestEnv::home() + QStringLiteral("fehlt.txt")), QStringList());
}

// Tags and their attribute values such as class "haus" give no words, &auml; and &szlig; become
// letters, upper-case &AMP; stays text and gives "amp", and the unclosed tag at the end gives no
// "href".
TEST_F(FtiWordsTest, HtmlFilesAreReducedToText)
{
    const QString page = TestEnv::writeFile(QStringLiteral("p.html"),
        "<html><body class=\"haus\"><p>K&auml;se &AMP; Stra&szlig;e</p>\n<b>fett</b> <a href=\"x\"");
    EXPECT_EQ(fileWords(page),
        (QStringList{
            QStringLiteral("kaese"), QStringLiteral("amp"), QStringLiteral("strasse"), QStringLiteral("fett")}));
}

// "grenzwort" starts three bytes before the end of the first piece, so the piece boundary cuts it;
// "hinten" lies a whole piece further on.
TEST_F(FtiWordsTest, LargeFilesAreReadUpToTheLimitWithoutCuttingWords)
{
    QByteArray bytes(qsizetype(TFtiWords::kPieceSize) - 3, ' ');
    bytes += "grenzwort ";
    bytes += QByteArray(qsizetype(TFtiWords::kPieceSize), ' ');
    bytes += "hinten";
    const QString path = TestEnv::writeFile(QStringLiteral("big.txt"), bytes);
    // With the limit at 1, reading stops before "hinten" yet still finishes the word that crosses
    // the boundary; 0 lifts the limit and both words are found.
    dm->Settings.Cfg.FtiMaxFileSize = 1;
    EXPECT_EQ(fileWords(path), (QStringList{QStringLiteral("grenzwort")}));
    dm->Settings.Cfg.FtiMaxFileSize = 0;
    EXPECT_EQ(fileWords(path), (QStringList{QStringLiteral("grenzwort"), QStringLiteral("hinten")}));
}

TEST_F(FtiWordsTest, PdfWithoutConverterAddsNoWordsAndIsLogged)
{
    const QString pdf = TestEnv::writeFile(QStringLiteral("a.pdf"), "%PDF-1.4 kein Inhalt");
    const QByteArray path = qgetenv("PATH");
    // PATH points at the home folder, where pdftotext is not found, and is set back right after
    // the call, before any check can fail.
    qputenv("PATH", TestEnv::home().toUtf8());
    const QStringList found = fileWords(pdf);
    qputenv("PATH", path);
    EXPECT_EQ(found, QStringList());
    EXPECT_TRUE(logText().contains(QStringLiteral("Die Datei \"pdftotext\" wurde nicht gefunden.. PDF konnte zur "
                                                  "Indexierung nicht in Textdatei konvertiert werden")))
        << logText().toStdString();
}

TEST_F(FtiWordsTest, PicturesAreIndexableOnlyWithTextRecognitionAndAMissingReaderIsLogged)
{
    // The file has only a JPEG-like start and no picture data; here only the text recognition
    // setting decides whether it is indexable.
    const QString picture = TestEnv::writeFile(QStringLiteral("scan.JPG"), "\xff\xd8\xff kein Bild");
    dm->Settings.Cfg.FtiTextRecognition = false;
    EXPECT_TRUE(words->IsFileNotIndexable(picture));
    dm->Settings.Cfg.FtiTextRecognition = true;
    EXPECT_FALSE(words->IsFileNotIndexable(picture));
    const QByteArray path = qgetenv("PATH");
    // With tesseract hidden like pdftotext above, the picture gives no words and the failure is
    // logged.
    qputenv("PATH", TestEnv::home().toUtf8());
    const QStringList found = fileWords(picture);
    qputenv("PATH", path);
    EXPECT_EQ(found, QStringList());
    EXPECT_TRUE(logText().contains(QStringLiteral("Die Datei \"tesseract\" wurde nicht gefunden.. Grafik konnte zur "
                                                  "Indexierung nicht in Textdatei konvertiert werden")))
        << logText().toStdString();
}

TEST_F(FtiWordsTest, UnreadablePdfAddsNoWords)
{
    // A .pdf file that is plain text must give no words whether or not a converter is installed,
    // since the test does not skip.
    const QString pdf = TestEnv::writeFile(QStringLiteral("kaputt.pdf"), "kein pdf sondern text");
    EXPECT_EQ(fileWords(pdf), QStringList());
}

TEST_F(FtiWordsTest, NotesGiveTheirText)
{
    // The hook answers only for key 1, the key fileWords uses, so the words show that the document
    // key reaches NoteText.
    words->NoteText = [](qint64 key) -> QString { return key == 1 ? QStringLiteral("Notiz Inhalt") : QString(); };
    EXPECT_EQ(fileWords(QStringLiteral("(internes Dokument)")),
        (QStringList{QStringLiteral("notiz"), QStringLiteral("inhalt")}));
}

// The word is stored in FTIWORD once, with a row per document in FTIWID; "haus" for two documents
// leaves two words, and after keys 1 and 2 the counter row holds 3.
TEST_F(FtiWordsTest, StoreAddsWordsOnceAndRemovesThem)
{
    SqlConnection& c = dm->AdoConnectDoc;
    words->AddWordToDocument(c, QStringLiteral("haus"), 1, true, false);
    words->AddWordToDocument(c, QStringLiteral("garten"), 1, true, false);
    words->AddWordToDocument(c, QStringLiteral("haus"), 2, true, false);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWORD")).toInt(), 2);
    EXPECT_EQ(wordsOf(1), (QStringList{QStringLiteral("garten"), QStringLiteral("haus")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'FTIWORDID'")).toInt(), 3);

    // Adding a document row that exists fails and is logged with its SQL instead of throwing;
    // ProgressCounter still counts all four calls.
    words->AddWordToDocument(c, QStringLiteral("haus"), 1, true, false);
    EXPECT_TRUE(logText().contains(QStringLiteral(", DocID=1, Wort=haus, SQL.Text=INSERT INTO FTIWID")))
        << logText().toStdString();
    EXPECT_EQ(words->ProgressCounter.load(), 4);

    // Removing rows leaves FTIWORD untouched: both words stay after document 2 loses all its rows.
    words->RemoveWordFromDocument(c, 1, QStringLiteral("haus"));
    EXPECT_EQ(wordsOf(1), QStringList{QStringLiteral("garten")});
    EXPECT_EQ(wordsOf(2), QStringList{QStringLiteral("haus")});
    words->RemoveAllWordsOfDocument(c, 2);
    EXPECT_EQ(wordsOf(2), QStringList());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWORD")).toInt(), 2);
}

TEST_F(FtiWordsTest, SingleUserKeysNeverRepeatAStoredKey)
{
    // Without multi-user access a new key is one above the largest stored WORDID, so the row with
    // 41 makes "neu" 42.
    dm->Settings.Cfg.MultiUserAccess = false;
    SqlConnection& c = dm->AdoConnectDoc;
    c.execute(QStringLiteral("INSERT INTO FTIWORD (WORD, WORDID) VALUES ('alt', 41)"));
    words->AddWordToDocument(c, QStringLiteral("neu"), 1, true, false);
    EXPECT_EQ(scalar(QStringLiteral("SELECT WORDID FROM FTIWORD WHERE WORD = 'neu'")).toInt(), 42);

    // Another archive with larger keys: the counter goes on above them.
    const QString second = TestEnv::home() + QStringLiteral("B.dva");
    // The second archive holds the larger key 100, so "weiter" gets 101, not 43, the next number
    // after 42.
    ArchiveSchema(*dm).CreateArchive(second);
    dm->CurrentArchive.setPath(second);
    dm->OpenArchive();
    dm->AdoConnectDoc.execute(QStringLiteral("INSERT INTO FTIWORD (WORD, WORDID) VALUES ('gross', 100)"));
    words->AddWordToDocument(dm->AdoConnectDoc, QStringLiteral("weiter"), 1, true, false);
    EXPECT_EQ(scalar(QStringLiteral("SELECT WORDID FROM FTIWORD WHERE WORD = 'weiter'")).toInt(), 101);
}

TEST_F(FtiWordsTest, FieldWordsComeFromIndexableFieldsAndTheTypeCaption)
{
    // Maps APPLNAME ".pdf" to "PDF-Dokument", which splits into "pdf" and "dokument".
    words->TypeCaption = [](const QString& key) -> QString {
        return key == QLatin1String(".pdf") ? QStringLiteral("PDF-Dokument") : key;
    };
    SqlRecordSet& r = dm->AdoQueryDoc;
    // Appended only to give CollectFieldWords its fields, and cancelled after, so nothing is
    // written.
    r.append();
    r.setText(QStringLiteral("NAME"), QStringLiteral("Angebot Heizung"));
    r.setText(QStringLiteral("APPLNAME"), QStringLiteral(".pdf"));
    r.setText(QStringLiteral("NOTES"), QStringLiteral("Rückruf erbeten"));
    r.setText(QStringLiteral("DOCNO"), QStringLiteral("4711"));
    TFtiWordList list;
    words->CollectFieldWords(r, list);
    r.cancel();
    EXPECT_TRUE(list.contains(QStringLiteral("angebot")));
    EXPECT_TRUE(list.contains(QStringLiteral("heizung")));
    EXPECT_TRUE(list.contains(QStringLiteral("pdf")));
    EXPECT_TRUE(list.contains(QStringLiteral("dokument")));
    EXPECT_TRUE(list.contains(QStringLiteral("rueckruf")));
}

TEST_F(FtiWordsTest, PdfFilesAreReadThroughTheConverterAndItsTextFileGoes)
{
    // Skipped where pdftotext is missing; the PDF below is fixed bytes whose cross-reference
    // offsets match them.
    if (TextConversion::converterProgram(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QByteArray pdf = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Type /Pages "
                           "/Kids [3 0 R] /Count 1 >>\nendobj\n3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 "
                           "300 100] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>\nendobj\n4 0 obj\n<< "
                           "/Length 49 >>\nstream\nBT /F1 18 Tf 20 40 Td (Rechnung Handwerker) Tj ET\nendstream\nendob"
                           "j\n5 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\nxref\n0 6\n00"
                           "00000000 65535 f \n0000000009 00000 n \n0000000058 00000 n \n0000000115 00000 n \n0000000"
                           "241 00000 n \n0000000340 00000 n \ntrailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n410\n%%"
                           "EOF\n";
    // TMPDIR points at a fresh folder so the last check can see that the converter's text file was
    // removed; it is set back right after the call.
    const QString temp = TestEnv::makeFolder(QStringLiteral("tmp"));
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.toUtf8());
    const QStringList found = fileWords(TestEnv::writeFile(QStringLiteral("Rechnung.pdf"), pdf));
    qputenv("TMPDIR", oldTemp);
    EXPECT_EQ(found, (QStringList{QStringLiteral("rechnung"), QStringLiteral("handwerker")}));
    EXPECT_EQ(QDir(temp).entryList(QDir::Files), QStringList());
}

// A page without text is handed to the text recognition only when a picture covers it; a blank page
// (a manual has many) is not, so that the file is not converted a second time for nothing.
TEST_F(FtiWordsTest, OnlyPdfPagesWithAPictureWaitForTheTextRecognition)
{
    // The test needs both pdftotext and pdfimages, so either one missing skips it.
    for (const char* program : {"pdftotext", "pdfimages"})
        if (TextConversion::converterProgram(QLatin1String(program)).isEmpty())
            GTEST_SKIP() << program << " is not installed";
    dm->Settings.Cfg.FtiTextRecognition = true;
    QStringList wanted;
    // Records the file names handed to text recognition; each case clears the list first.
    words->RecognitionWanted = [&wanted](qint64, const QString& file) { wanted << QFileInfo(file).fileName(); };
    const struct
    {
        const char* name;
        std::vector<PdfPage> pages;
        bool waits;
    } cases[] = {
        {"text.pdf", {PdfPage::Text, PdfPage::Text}, false},
        {"blank.pdf", {PdfPage::Text, PdfPage::Blank, PdfPage::Text}, false},
        {"picture.pdf", {PdfPage::Text, PdfPage::Picture}, true},
        {"blank-and-picture.pdf", {PdfPage::Blank, PdfPage::Text, PdfPage::Text, PdfPage::Picture}, true},
    };
    // Every case must give "rechnung" once, though each text page has it six times; only files
    // with a picture page may appear in wanted, and only once.
    for (const auto& c : cases) {
        wanted.clear();
        const QString pdf = TestEnv::writeFile(QLatin1String(c.name), pdfOf(c.pages));
        EXPECT_EQ(fileWords(pdf), QStringList{QStringLiteral("rechnung")}) << c.name;
        EXPECT_EQ(wanted, c.waits ? QStringList{QLatin1String(c.name)} : QStringList()) << c.name;
    }
}

TEST_F(FtiWordsTest, BinaryFilesGiveBoundedWordsWithoutFailing)
{
    QByteArray bytes;
    // A fixed seed makes the 3 MiB the same on every run; each byte is the top 8 bits of a linear
    // congruential step, as its low bits repeat with short periods.
    quint32 state = 12345;
    for (int i = 0; i < 3 * 1024 * 1024; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.append(char(state >> 24));
    }
    // The .txt name sends the bytes through the text path.
    const QString path = TestEnv::writeFile(QStringLiteral("daten.txt"), bytes);
    TFtiWordList list;
    words->CollectFileWords(path, list, 1);
    // Whatever the bytes give, each word must lie between 3 characters and kMaxWordLength.
    for (const QString& word : list.words()) {
        ASSERT_LE(word.size(), TFtiWords::kMaxWordLength);
        ASSERT_GE(word.size(), 3);
    }
}

TEST_F(FtiWordsTest, KeyBlocksComeFromTheCounterInOneStep)
{
    SqlConnection& c = dm->AdoConnectDoc;
    // FTIWORD holds key 1 and the counter row says 2, so both modes should give the first key 2.
    c.execute(QStringLiteral("INSERT INTO FTIWORD (WORD, WORDID) VALUES ('alt', 1)"));
    c.execute(QStringLiteral("INSERT INTO IDENTNO (IDNAME, NEXTID) VALUES ('FTIWORDID', 2)"));
    // Multi-user from the counter row; single-user above the largest stored key (still 1).
    for (const bool multiUser : {true, false}) {
        SCOPED_TRACE(multiUser ? "multi-user" : "single-user");
        dm->Settings.Cfg.MultiUserAccess = multiUser;
        // NewWordKeys reserves a block of 5 and returns its first key, 2, covering 2 to 6;
        // NewWordKey then gets 7 and the counter ends at 8.
        EXPECT_EQ(words->NewWordKeys(c, 5), 2);
        EXPECT_EQ(words->NewWordKey(c), 7);
        EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'FTIWORDID'")).toInt(), 8);
    }
}

TEST_F(FtiWordsTest, BulkStoreWritesTheRowsOfEveryDocumentOnce)
{
    SqlConnection& c = dm->AdoConnectDoc;
    // Splits text into a fresh word list, like split but keeping the TFtiWordList that store.add
    // takes.
    auto list = [this](const char* text) {
        TFtiWordList words;
        this->words->SplitWords(QString::fromUtf8(text), words);
        return words;
    };
    // A word another connection stores meanwhile keeps its key (one far above those handed out here).
    auto other = c.secondConnection();
    TFtiBulkStore store(*words, c);
    store.add(list("Garten Haus Zaun"), 3);
    store.add(list("Haus Dach"), 1);
    const TFtiWordList fields = list("Haus Keller");
    store.add(fields, 2);
    // With fields passed, add skips the words document 2 already has, so only Garten is new here
    // and pending counts 3 + 2 + 2 + 1 = 8.
    store.add(list("Keller Garten"), 2, &fields); // the file words of document 2: Keller is there already
    // Written after the adds but before flush, so the store meets "dach" only while flushing and
    // must keep its key.
    other->execute(QStringLiteral("INSERT INTO FTIWORD (WORD, WORDID) VALUES ('dach', 5000)"));
    EXPECT_EQ(store.pending(), 8u);
    EXPECT_EQ(words->ProgressCounter.load(), 8);
    store.flush();
    EXPECT_EQ(store.pending(), 0u);

    EXPECT_EQ(wordsOf(1), (QStringList{"dach", "haus"}));
    EXPECT_EQ(wordsOf(2), (QStringList{"garten", "haus", "keller"}));
    EXPECT_EQ(wordsOf(3), (QStringList{"garten", "haus", "zaun"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT WORDID FROM FTIWORD WHERE WORD = 'dach'")).toInt(), 5000);
    // Keys in the order the words were first found, one block from the counter.
    EXPECT_EQ(scalar(QStringLiteral("SELECT WORDID FROM FTIWORD WHERE WORD = 'garten'")).toInt(), 1);
    // Garten, found first, got 1 and keller, found last, 5, so the block of five was handed out in
    // first-found order and the counter ends at 6.
    EXPECT_EQ(scalar(QStringLiteral("SELECT WORDID FROM FTIWORD WHERE WORD = 'keller'")).toInt(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'FTIWORDID'")).toInt(), 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWORD")).toInt(), 5);
    EXPECT_FALSE(logText().contains(QStringLiteral("SQL.Text"))) << logText().toStdString();

    // Known words are not stored again; a row that exists is logged as AddWordToDocument logs it.
    store.add(list("Haus Neubau"), 1);
    store.flush();
    EXPECT_EQ(wordsOf(1), (QStringList{"dach", "haus", "neubau"}));
    // Only "neubau" is new, so FTIWORD grows to 6 rows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWORD")).toInt(), 6);
    EXPECT_TRUE(logText().contains(QStringLiteral(", DocID=1, Wort=haus, SQL.Text=INSERT INTO FTIWID\n(WORDID,DOCID)")))
        << logText().toStdString();

    // Many rows at once, one of them there already and one word stored meanwhile: the others are
    // written all the same, and only the row that was there is logged.
    QString many = QStringLiteral("Haus");
    // The first two letters count i in base 26 and the third stays 'a', since i / 676 is 0 below
    // 676; i = 270 gives "wortkka".
    for (int i = 0; i < 600; ++i)
        many += QStringLiteral(" wort") + QChar(u'a' + i / 26 % 26) + QChar(u'a' + i % 26) + QChar(u'a' + i / 676);
    // Stored by the other connection before flush, with key 9000, which it must keep.
    other->execute(QStringLiteral("INSERT INTO FTIWORD (WORD, WORDID) VALUES ('wortkka', 9000)"));
    TFtiWordList manyWords;
    words->SplitWords(many, manyWords);
    ASSERT_EQ(manyWords.size(), 601);
    store.add(manyWords, 1);
    store.flush();
    // dach, haus and neubau plus 600 new words make 603 rows; the log count of 2 is the earlier
    // haus failure plus this one, so wortkka's row is no failure.
    EXPECT_EQ(wordsOf(1).size(), 603);
    EXPECT_EQ(scalar(QStringLiteral("SELECT WORDID FROM FTIWORD WHERE WORD = 'wortkka'")).toInt(), 9000);
    EXPECT_EQ(logText().count(QStringLiteral("SQL.Text")), 2) << logText().toStdString();
    // Every document row must point at a stored word, including the one stored by the other
    // connection.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWID WHERE WORDID NOT IN (SELECT WORDID FROM FTIWORD)")).toInt(),
        0);

    // Documents handed over out of their order: the keys follow the order given, and within a
    // document the words already handed over come first.
    const TFtiWordList third = list("Zimmer");
    // The last argument gives the documents' order; document 30 comes third and skips "Zimmer",
    // which it hands over next, so the keys come out tapete, fenster, boden, zimmer.
    store.add(list("Fenster Zimmer"), 30, &third, 3);
    store.add(third, 30, nullptr, 3);
    store.add(list("Tapete Fenster"), 10, nullptr, 1);
    store.add(list("Boden"), 20, nullptr, 2);
    store.flush();
    QStringList byKey;
    auto read = c.prepare(
        QStringLiteral("SELECT WORD FROM FTIWORD WHERE WORD IN ('zimmer','fenster','tapete','boden') ORDER BY WORDID"));
    while (read->step())
        byKey << read->value(0).toString();
    EXPECT_EQ(byKey, (QStringList{"tapete", "fenster", "boden", "zimmer"}));
}

TEST_F(FtiWordsTest, AReaderGivesEachDocumentItsFileWordsAndEachWordOneNumber)
{
    // d.txt is empty and c.txt has a word longer than 30 letters, a number and a short word, so
    // files with no or few words are covered too.
    const std::pair<const char*, const char*> files[] = {
        {"a.txt", "Der Vertrag über die Lieferung, Lieferung und Straße"},
        {"b.html", "<p>Straße &amp; Gr&ouml;&szlig;e</p><p>vertrag NEUBAU der</p>"},
        {"c.txt", "Übergrößenträgerüberwachungsämter 2024 ab Neubau neubau"},
        {"d.txt", ""},
        {"e.txt", "lieferung strasse neubau Zaun"},
    };
    // Numbers each distinct word once across all files; known maps those numbers back to words.
    TFtiReaderWords reader(0);
    std::map<qint32, QString> known; // the reader's words by their numbers
    QSet<QString> told;
    for (const auto& [name, text] : files) {
        const QString path = TestEnv::writeFile(QStringLiteral("reader/") + QLatin1String(name), text);
        words->CollectFileWords(path, reader, 1);
        // Taken once per file: the words first seen in it, and the numbers of all its words in
        // order.
        const TFtiReaderWords::Document document = reader.takeDocument();
        for (const TFtiReaderWords::NewWord& word : document.newWords) {
            // Each word is told once, with a number larger than those told before.
            EXPECT_TRUE(known.empty() || word.number > known.rbegin()->first) << name;
            EXPECT_FALSE(told.contains(word.text)) << name;
            EXPECT_EQ(word.hash, TFtiWordList::hashOf(word.text));
            known[word.number] = word.text;
            told.insert(word.text);
        }
        QStringList found;
        for (const qint32 number : document.numbers)
            found << (known.count(number) ? known.at(number) : QStringLiteral("?"));
        // Mapped back through known, the numbers must give exactly what CollectFileWords gives
        // into a plain list; "?" marks a number never told.
        EXPECT_EQ(found, fileWords(path)) << name;
    }
}

TEST_F(FtiWordsTest, BulkStoreTakesTheNumberedWordsOfAReader)
{
    SqlConnection& c = dm->AdoConnectDoc;
    auto list = [this](const char* text) {
        TFtiWordList words;
        this->words->SplitWords(QString::fromUtf8(text), words);
        return words;
    };
    // Reader 1 (the store has seen no other); a document that failed hands over its new words only.
    TFtiReaderWords reader(1);
    // Feeds each split word to the reader with an empty skip list, then takes the document; a
    // failed read keeps its new words but drops its numbers.
    auto read = [&](const char* text, bool failed = false) {
        const TFtiWordList none;
        const TFtiWordList split = list(text);
        for (const QString& word : split.words())
            reader.take(word, TFtiWordList::hashOf(word), none);
        TFtiReaderWords::Document document = reader.takeDocument();
        if (failed)
            document.numbers.clear();
        return document;
    };
    TFtiBulkStore store(*words, c);
    const TFtiWordList fields = list("Akte Garten");
    store.add(fields, 2, nullptr, 2);
    // store.add skips "garten", which the fields already gave document 2, so the reader's part
    // adds haus and zaun.
    store.add(read("Garten Haus Zaun"), 2, &fields, 2);
    // Document 3 fails: "zaun" was already told, and "dach" is told now but gets no row.
    store.add(read("Zaun Dach", true), 3, nullptr, 3);
    store.add(read("Haus Keller"), 1, nullptr, 1);
    // Pending 6: akte and garten from the fields, haus and zaun, nothing for document 3, haus and
    // keller.
    EXPECT_EQ(store.pending(), 6u);
    EXPECT_EQ(words->ProgressCounter.load(), 6);
    store.flush();
    EXPECT_EQ(wordsOf(1), (QStringList{"haus", "keller"}));
    EXPECT_EQ(wordsOf(2), (QStringList{"akte", "garten", "haus", "zaun"}));
    EXPECT_EQ(wordsOf(3), QStringList());
    auto byKey = [&] {
        QStringList stored;
        auto read = c.prepare(QStringLiteral("SELECT WORD FROM FTIWORD ORDER BY WORDID"));
        while (read->step())
            stored << read->value(0).toString();
        return stored;
    };
    // Keys follow the order argument: document 1's haus and keller, then document 2's fields akte
    // and garten, then zaun; dach has no row yet.
    EXPECT_EQ(byKey(), (QStringList{"haus", "keller", "akte", "garten", "zaun"}));
    // The word of the failed document is stored with the first document that has it.
    store.add(read("Dach Haus"), 4, nullptr, 4);
    store.flush();
    EXPECT_EQ(wordsOf(4), (QStringList{"dach", "haus"}));
    EXPECT_EQ(byKey(), (QStringList{"haus", "keller", "akte", "garten", "zaun", "dach"}));
    // Words beyond ASCII, as a list handed over may hold them, are stored as well.
    TFtiWordList unusual;
    // Added directly, not split, so é stays in the words and "cafe" and "café" are two words.
    for (const char* word : {"caf\u00e9", "cafe", "\u00e9t\u00e9", "cafz"})
        unusual.add(QString::fromUtf8(word));
    store.add(unusual, 5, nullptr, 5);
    store.flush();
    const QStringList stored = wordsOf(5);
    EXPECT_EQ(
        QSet<QString>(stored.begin(), stored.end()), QSet<QString>(unusual.words().begin(), unusual.words().end()));
    EXPECT_FALSE(logText().contains(QStringLiteral("SQL.Text"))) << logText().toStdString();
}

// A renewal replaces the stored rows of its document in the bulk write: a document that keeps most
// of its words loses the others row by row, one that keeps few loses all and gets the kept ones
// again; either way it ends with exactly its new words, and other documents keep theirs.
TEST_F(FtiWordsTest, BulkStoreRenewalsReplaceTheStoredWordsOfTheirDocuments)
{
    SqlConnection& c = dm->AdoConnectDoc;
    auto list = [this](const char* text) {
        TFtiWordList words;
        this->words->SplitWords(QString::fromUtf8(text), words);
        return words;
    };
    // sorted("") would give one empty string, hence the isEmpty check where it is used.
    auto sorted = [](const char* text) {
        QStringList words = QString::fromUtf8(text).split(QLatin1Char(' '));
        words.sort();
        return words;
    };
    const struct
    {
        qint64 key;
        const char* stored;
        const char* renewed; // nullptr: not renewed
    } cases[] = {
        {1, "apfel birne dattel feige guave himbeere kirsche", "apfel birne dattel feige guave kirsche zitrone"},
        {2, "haus garten zaun fenster keller", "haus dach"},
        {3, "garten keller", nullptr},
        {4, "dach tuer", ""},
        {5, "", "neubau haus"},
    };
    {
        // The first store writes the old words and is destroyed before the second starts.
        TFtiBulkStore store(*words, c);
        for (const auto& document : cases)
            store.add(list(document.stored), document.key);
        store.flush();
    }
    TFtiBulkStore store(*words, c);
    store.reuseStoredKeys();
    for (const auto& document : cases) {
        if (!document.renewed)
            continue;
        // renew comes before add for each document; document 1 keeps 6 of its 7 words, document 2
        // 1 of 5, document 4 none, and document 5 had none.
        store.renew(document.key);
        store.add(list(document.renewed), document.key);
    }
    // A word added twice to a renewed document is written twice and fails the second time.
    store.add(list("Apfel"), 1);
    store.flush();
    for (const auto& document : cases) {
        const char* expected = document.renewed ? document.renewed : document.stored;
        EXPECT_EQ(wordsOf(document.key), QString::fromUtf8(expected).isEmpty() ? QStringList() : sorted(expected))
            << "document " << document.key;
    }
    EXPECT_EQ(logText().count(QStringLiteral("SQL.Text")), 1) << logText().toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral(", DocID=1, Wort=apfel, SQL.Text=INSERT INTO FTIWID")))
        << logText().toStdString();
    // Each word once, with the key it had.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWORD")).toInt(), 16);
    EXPECT_EQ(scalar(QStringLiteral("SELECT WORDID FROM FTIWORD WHERE WORD = 'apfel'")).toInt(), 1);

    // A renewal alone, without words, leaves its document without rows.
    TFtiBulkStore emptied(*words, c);
    // A fresh store renewing document 2 without words deletes its single row, "haus", and leaves
    // document 3 alone.
    emptied.renew(2);
    emptied.flush();
    EXPECT_EQ(wordsOf(2), QStringList());
    EXPECT_EQ(wordsOf(3), sorted("garten keller"));
}

TEST_F(FtiWordsTest, BulkStoreRefusesWordsBeyondTheColumnAndLeavesTheChecksOn)
{
    SqlConnection& c = dm->AdoConnectDoc;
    // One letter over kMaxWordLength, built directly so no split can cut it.
    const QString tooLong(TFtiWords::kMaxWordLength + 1, QLatin1Char('x'));
    TFtiWordList list;
    list.add(QStringLiteral("haus"));
    list.add(tooLong);
    TFtiBulkStore store(*words, c);
    store.add(list, 1);
    // The too-long word is refused at its FTIWORD insert and logged, while "haus" is written in
    // the same flush.
    store.flush();
    EXPECT_EQ(wordsOf(1), QStringList{"haus"});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWORD")).toInt(), 1);
    EXPECT_TRUE(
        logText().contains(QStringLiteral(", Wort=") + tooLong + QStringLiteral(", SQL.Text=INSERT INTO FTIWORD")))
        << logText().toStdString();
    // Afterwards the connection checks what it writes as before.
    EXPECT_THROW(c.execute(QStringLiteral("INSERT INTO FTIWORD (WORD, WORDID) VALUES (?, 7)"), {tooLong}), DxError);
    EXPECT_THROW(c.execute(QStringLiteral("INSERT INTO FTIWID (WORDID, DOCID) VALUES ('sieben', 7)")), DxError);
}
