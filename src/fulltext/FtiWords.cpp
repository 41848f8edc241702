#include "FtiWords.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentKind.h"
#include "archive/DocumentRecords.h"
#include "archive/FileNameMarks.h"
#include "common/StandardMessages.h"
#include "documents/MailParsing.h"
#include "documents/OfficeText.h"
#include "documents/TextConversion.h"
#include "documents/TextRecognition.h"
#include "documents/ZipArchive.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/Paths.h"
#include "platform/ProcessRunner.h"
#include "platform/TextCodec.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <thread>

namespace {
inline bool isLetter(char16_t c)
{
    if (c < 0x80) {
        const char16_t lower = c | 0x20; // A–Z to a–z; no other character lands there
        return lower >= u'a' && lower <= u'z';
    }
    return c == u'Ä' || c == u'Ö' || c == u'Ü' || c == u'ß' || c == u'ä' || c == u'ö' || c == u'ü';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Only the characters a stored word may hold.
bool isNormalWord(const QString& word, bool ignoreDigits)
{
    for (QChar qc : word) {
        const char16_t c = qc.unicode();
        if (!((c >= u'a' && c <= u'z') || (!ignoreDigits && isDigit(c))))
            return false;
    }
    return true;
}

// A byte that may belong to a word: an ASCII letter or digit, or part of a character beyond ASCII.
bool isWordByte(char b)
{
    const auto u = static_cast<unsigned char>(b);
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// How long pdftotext may take for one file.
constexpr int kPdfToTextTimeout = 120000;

// Compared here rather than through the library, which handles every case of comparison: the
// words of a list mostly differ in length or in their first characters.
// A slot holds a word's index + 1 in its low half and the high half of the word's hash in its
// high half, so that a word of another hash is passed by without looking at the word itself.
inline quint64 slotTag(quint64 value)
{
    return value >> 32;
}

inline qsizetype slotIndex(quint64 entry)
{
    return qsizetype(entry & 0xFFFFFFFFu) - 1;
}

inline bool sameText(const QString& a, QStringView b)
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.data(), size_t(b.size()) * sizeof(QChar)) == 0;
}
} // namespace

// --- word list -------------------------------------------------------------------------------

size_t TFtiWordList::hashOf(QStringView word)
{
    // Four UTF-16 code units at a time, multiplied in, then mixed so that the low bits, which
    // choose the slot, depend on every unit.
    const char16_t* units = word.utf16();
    qsizetype left = word.size();
    quint64 hash = 0x9e3779b97f4a7c15ULL ^ quint64(left);
    for (; left >= 4; left -= 4, units += 4) {
        quint64 block;
        std::memcpy(&block, units, sizeof block);
        hash = (hash ^ block) * 0xff51afd7ed558ccdULL;
        hash ^= hash >> 32;
    }
    quint64 tail = 0;
    std::memcpy(&tail, units, size_t(left) * sizeof(char16_t));
    hash = (hash ^ tail) * 0xc4ceb9fe1a85ec53ULL;
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    return size_t(hash ^ (hash >> 33));
}

qsizetype TFtiWordList::indexOf(QStringView word, size_t hash) const
{
    if (m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const quint64 entry = m_slots[slot];
        if (entry == 0)
            return -1;
        if (slotTag(entry) == slotTag(hash) && sameText(m_words[slotIndex(entry)], word))
            return slotIndex(entry);
    }
}

void TFtiWordList::prefetchSlot(size_t hash) const
{
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
}

qsizetype TFtiWordList::prefetchEntry(size_t hash) const
{
    if (m_slots.empty())
        return -1;
    const quint64 entry = m_slots[hash & (m_slots.size() - 1)];
    if (entry == 0)
        return -1;
    __builtin_prefetch(&m_words[slotIndex(entry)]);
    return slotIndex(entry);
}

void TFtiWordList::prefetchText(qsizetype i) const
{
    __builtin_prefetch(m_words[i].constData());
}

void TFtiWordList::place(qsizetype i)
{
    const size_t mask = m_slots.size() - 1;
    const size_t hash = m_hashes[size_t(i)];
    size_t slot = hash & mask;
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = slotTag(hash) << 32 | quint64(i + 1);
}

bool TFtiWordList::add(const QString& word, size_t hash)
{
    if (indexOf(word, hash) >= 0)
        return false;
    m_words.append(word);
    m_hashes.push_back(hash);
    // At most half the slots are used.
    if (size_t(m_words.size()) * 2 > m_slots.size()) {
        m_slots.assign(std::max<size_t>(16, m_slots.size() * 2), 0);
        for (qsizetype i = 0; i < m_words.size(); ++i)
            place(i);
    } else {
        place(m_words.size() - 1);
    }
    return true;
}

QString TFtiWordList::text() const
{
    QString text = QStringLiteral(".");
    for (const QString& word : m_words)
        text += word + QLatin1Char('.');
    return text;
}

// --- words -----------------------------------------------------------------------------------

TFtiWords::TFtiWords(TDModul& dm)
    : wait([](int ms) { QThread::msleep(ulong(ms)); })
    , m_dm(dm)
{
    SetWordCharacters(dm.Settings.Cfg.FtiIgnoreDigits);
}

void TFtiWords::SetWordCharacters(bool ignoreDigits)
{
    m_ignoreDigits = ignoreDigits;
}

bool TFtiWords::IgnoresDigits() const
{
    return m_dm.Settings.Cfg.FtiIgnoreDigits;
}

bool TFtiWords::IndexesFiles() const
{
    return m_dm.Settings.Cfg.FtiCreateMode == 2;
}

bool TFtiWords::IsWordCharacter(QChar c) const
{
    return isLetter(c.unicode()) || (!m_ignoreDigits && isDigit(c.unicode()));
}

QString TFtiWords::NormalForm(const QString& word)
{
    QString form;
    form.reserve(word.size() + 4);
    for (QChar qc : word.toLower()) {
        switch (qc.unicode()) {
        case u'ä': form += QLatin1String("ae"); break;
        case u'ö': form += QLatin1String("oe"); break;
        case u'ü': form += QLatin1String("ue"); break;
        case u'ß': form += QLatin1String("ss"); break;
        default: form += qc;
        }
        if (form.size() >= kMaxWordLength)
            break;
    }
    form.truncate(kMaxWordLength);
    return form;
}

namespace {
// The two letters ä ö ü ß (either case) are written as; nullptr for any other character.
const char* spelledOut(char16_t c)
{
    switch (c) {
    case u'ä':
    case u'Ä': return "ae";
    case u'ö':
    case u'Ö': return "oe";
    case u'ü':
    case u'Ü': return "ue";
    case u'ß': return "ss";
    default: return nullptr;
    }
}

} // namespace

template <class Take>
void TFtiWords::splitWith(const QString& text, QStringList* ignored, Take&& take) const
{
    // The setting may have changed since the last split.
    const bool ignoreDigits = m_dm.Settings.Cfg.FtiIgnoreDigits;
    const int minimum = m_dm.Settings.Cfg.FtiIgnoreLength;
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    EnsureStopWords();
    // A word's normal form is written while the word is found: its characters, ASCII letters (and
    // digits unless ignored) and ä ö ü ß, need nothing but lower case and the spelling out. Beyond
    // the limit the characters only end the word; a letter spelled out at the limit writes one
    // beyond it, which is cut off.
    constexpr qsizetype limit = kMaxWordLength;
    char16_t form[limit + 1];
    qsizetype i = 0;
    while (i < size) {
        const qsizetype start = i;
        qsizetype formSize = 0;
        for (; i < size; ++i) {
            const char16_t c = data[i].unicode();
            if (c < 0x80) {
                const char16_t lower = c | 0x20; // A–Z to a–z; no other character lands there
                const bool letter = lower >= u'a' && lower <= u'z';
                if (!letter && (ignoreDigits || !isDigit(c)))
                    break;
                if (formSize < limit)
                    form[formSize++] = letter ? lower : c;
            } else if (const char* pair = spelledOut(c)) {
                if (formSize < limit) {
                    form[formSize++] = char16_t(pair[0]);
                    form[formSize++] = char16_t(pair[1]);
                }
            } else {
                break;
            }
        }
        const qsizetype length = i - start;
        if (length == 0) {
            ++i;
            continue;
        }
        if (!ignored && length < minimum)
            continue;
        const QStringView word(form, std::min(formSize, limit));
        const bool added = word.size() >= minimum && take(word, TFtiWordList::hashOf(word));
        if (!added && ignored)
            ignored->append(QString(data + start, length));
    }
}

void TFtiWords::SplitWords(const QString& text, TFtiWordList& list, QStringList* ignored) const
{
    // Normal forms are in lower case already: the stop words are looked up as they are.
    splitWith(text, ignored, [&](QStringView form, size_t hash) {
        return !list.contains(form, hash) && !m_stopWordSet.contains(form, hash) && list.add(form.toString(), hash);
    });
}

// --- the words of a reading thread -----------------------------------------------------------

void TFtiReaderWords::startDocument()
{
    ++m_document;
    m_current.reader = m_reader;
    m_current.numbers.clear();
    m_current.newWords.clear();
}

bool TFtiReaderWords::take(QStringView word, size_t hash, const TFtiWordList& stopWords)
{
    qsizetype number = m_words.indexOf(word, hash);
    if (number < 0) {
        // Stop words are kept as well, so that each is looked up in the stop words only once.
        number = m_words.size();
        m_words.add(word.toString(), hash);
        const bool stopWord = stopWords.contains(word, hash);
        m_lastDocument.push_back(stopWord ? kStopWord : 0);
        if (!stopWord)
            m_current.newWords.push_back({qint32(number), m_words.words().back(), hash});
    }
    const qint32 last = m_lastDocument[size_t(number)];
    if (last == m_document || last == kStopWord)
        return false;
    m_lastDocument[size_t(number)] = m_document;
    m_current.numbers.push_back(qint32(number));
    return true;
}

TFtiReaderWords::Document TFtiReaderWords::takeDocument()
{
    Document document = std::move(m_current);
    startDocument();
    return document;
}

// --- stop words ------------------------------------------------------------------------------

void TFtiWords::LoadStopWords()
{
    m_stopWords.clear();
    m_stopWordSet = TFtiWordList();
    m_stopWordsLoaded = true;
    const QString file = m_dm.StopWordFile();
    const QString source
        = QFileInfo(file).path() + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".txt");
    // The list is made from its editable source when it is missing or older than the source.
    // When the program folder cannot be written or belongs to an installed package, the list is
    // made in the temporary folder.
    QString list = file;
    const QFileInfo sourceInfo(source);
    if (sourceInfo.exists()) {
        const QFileInfo listInfo(file);
        if (!listInfo.exists() || listInfo.lastModified() < sourceInfo.lastModified()) {
            const int length = m_dm.Settings.Cfg.FtiIgnoreLength;
            const bool digits = m_dm.Settings.Cfg.FtiIgnoreDigits;
            if (IsInstalledProgramFolder(m_dm.ProgramFolder()) || !BuildStopWordFile(source, file, length, digits)) {
                list = m_dm.TempFolder() + QStringLiteral("stopword.lst");
                BuildStopWordFile(source, list, length, digits);
            }
        }
    }
    QFile in(list);
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QString text = TextCodec::decodeUtf8OrWindows1252(in.readAll());
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString word = line.trimmed().toLower();
        if (!word.isEmpty())
            m_stopWords << word;
    }
    std::sort(m_stopWords.begin(), m_stopWords.end());
    for (const QString& word : std::as_const(m_stopWords))
        m_stopWordSet.add(word);
}

void TFtiWords::EnsureStopWords() const
{
    if (!m_stopWordsLoaded)
        const_cast<TFtiWords*>(this)->LoadStopWords();
}

bool TFtiWords::IsStopWord(const QString& word) const
{
    EnsureStopWords();
    if (m_stopWordSet.contains(word))
        return true;
    const QString folded = word.toLower();
    return folded != word && m_stopWordSet.contains(folded);
}

bool TFtiWords::BuildStopWordFile(const QString& source, const QString& target, int ignoreLength, bool ignoreDigits)
{
    QFile in(source);
    QStringList lines;
    if (in.open(QIODevice::ReadOnly))
        lines = TextCodec::decodeUtf8OrWindows1252(in.readAll()).split(QLatin1Char('\n'));
    // The words are collected in one pass, so that a long source takes no longer than reading it.
    QStringList words;
    words.reserve(lines.size());
    for (const QString& line : std::as_const(lines)) {
        const QString word = NormalForm(line.trimmed());
        if (word.size() >= ignoreLength && !word.isEmpty() && isNormalWord(word, ignoreDigits))
            words << word;
    }
    std::sort(words.begin(), words.end());
    QByteArray bytes;
    for (const QString& word : std::as_const(words))
        bytes += word.toUtf8() + '\n';
    return FileOperations::writeFileAtomically(target, bytes);
}

// --- records and files -----------------------------------------------------------------------

bool TFtiWords::IsFileNotIndexable(const QString& fileName) const
{
    if (fileName == FileNameMarks::InternalDocument)
        return false;
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return true;
    return IsTypeNotIndexable(fileName);
}

bool TFtiWords::IsTypeNotIndexable(const QString& fileName) const
{
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty())
        return true;
    // With the text recognition on, the text of scanned pictures is read as well.
    if (m_dm.Settings.Cfg.FtiTextRecognition && TextRecognition::IsPictureFile(fileName))
        return false;
    return !m_dm.Settings.FtiFileTypes.contains(QLatin1Char('.') + suffix + QLatin1Char('.'), Qt::CaseSensitive);
}

namespace {
void appendValueTexts(const TFtiWords& words, const QString& fieldName, const QString& value, QStringList& texts)
{
    if (value.isEmpty())
        return;
    texts.append(value);
    if (fieldName.compare(DocColumn::ApplName, Qt::CaseInsensitive) == 0 && words.TypeCaption)
        texts.append(words.TypeCaption(value));
}
} // namespace

void TFtiWords::CollectValueWords(const QString& fieldName, const QString& value, TFtiWordList& list) const
{
    QStringList texts;
    appendValueTexts(*this, fieldName, value, texts);
    for (const QString& text : std::as_const(texts))
        SplitWords(text, list);
}

void TFtiWords::AppendFieldTexts(const QString& fieldName, const QString& value, QStringList& texts) const
{
    appendValueTexts(*this, fieldName, value, texts);
}

QStringList TFtiWords::IndexedFields(SqlConnection& connection) const
{
    DocumentRecords& rules = m_dm.Records();
    QStringList names;
    for (const ColumnInfo& column : connection.tableSchema(QStringLiteral("DOCUMENT")).columns) {
        SqlField field;
        field.name = column.name;
        field.kind = column.type.kind;
        field.size = column.type.width;
        if (rules.IsIndexableField(field))
            names << column.name;
    }
    return names;
}

QStringList TFtiWords::FieldTexts(const SqlRecordSet& records) const
{
    DocumentRecords& rules = m_dm.Records();
    QStringList texts;
    for (const SqlField& field : records.fields()) {
        if (rules.IsIndexableField(field))
            appendValueTexts(*this, field.name, records.text(field.name), texts);
    }
    return texts;
}

void TFtiWords::CollectFieldWords(const SqlRecordSet& records, TFtiWordList& list) const
{
    for (const QString& text : FieldTexts(records))
        SplitWords(text, list);
}

namespace {
// A free name for a converter's text file in the temporary folder.
QString temporaryTextFile()
{
    return QDir::tempPath() + QStringLiteral("/~") + QUuid::createUuid().toString(QUuid::Id128).left(12)
        + QStringLiteral(".tmp");
}

void logMissingRecognition(TDModul& dm, const QString& kind)
{
    dm.LogQuietly(QCoreApplication::translate("FtiWords", "Die Datei \"%1\" wurde nicht gefunden.")
                      .arg(QStringLiteral("tesseract"))
        + QStringLiteral(". ")
        + QCoreApplication::translate("FtiWords", "%1 konnte zur Indexierung nicht in Textdatei konvertiert werden")
              .arg(kind));
}
} // namespace

// The file to read for a document: a converter's text file, or the file itself. Sets skip when
// no words of the file are to be added.
QString TFtiWords::convertedFile(const QString& fileName, qint64 docKey, bool& skip) const
{
    skip = false;
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf")) {
        const QString program = TextConversion::converterProgram(QStringLiteral("pdftotext"));
        if (program.isEmpty()) {
            m_dm.LogQuietly(QCoreApplication::translate("FtiWords", "Die Datei \"%1\" wurde nicht gefunden.")
                                .arg(QStringLiteral("pdftotext"))
                + QStringLiteral(". ")
                + QCoreApplication::translate(
                    "FtiWords", "%1 konnte zur Indexierung nicht in Textdatei konvertiert werden")
                      .arg(QStringLiteral("PDF")));
            skip = true;
            return {};
        }
        const QString target = temporaryTextFile();
        ProcessRunner::Request request;
        request.program = program;
        request.arguments = {QStringLiteral("-eol"), QStringLiteral("unix"), QStringLiteral("-enc"),
            QStringLiteral("UTF-8"), fileName, target};
        request.workFolder = m_dm.ProgramFolder();
        request.timeoutMs = kPdfToTextTimeout;
        request.outputLimit = ProcessRunner::kDiscard;
        request.errorLimit = ProcessRunner::kDiscard;
        ProcessRunner::run(request);
        if (!QFileInfo::exists(target)) {
            m_dm.LogQuietly(QCoreApplication::translate(
                "FtiWords", "%1 konnte zur Indexierung nicht in Textdatei konvertiert werden")
                                .arg(fileName));
            skip = true;
            return {};
        }
        if (m_dm.Settings.Cfg.FtiTextRecognition)
            recognisePdfPages(fileName, target, docKey);
        return target;
    }
    if (m_dm.Settings.Cfg.FtiTextRecognition && TextRecognition::IsPictureFile(fileName)) {
        if (!RecognitionWanted)
            return recognisedPicture(fileName, skip);
        if (TextRecognition::program().isEmpty())
            logMissingRecognition(m_dm, QStringLiteral("Grafik"));
        else
            RecognitionWanted(docKey, fileName);
        skip = true;
        return {};
    }
    if (!m_dm.Settings.Cfg.OleToTxt)
        return fileName;
    const bool word = suffix == QLatin1String("doc") || suffix == QLatin1String("rtf");
    const bool excel = suffix == QLatin1String("xls");
    const bool msg = suffix == QLatin1String("msg");
    if (!word && !excel && !msg)
        return fileName;
    // The target's name is free when it is chosen; files read at the same time (a rebuild reads
    // ahead in several threads) are converted one after the other.
    static std::mutex converting;
    const std::lock_guard lock(converting);
    const QString base = m_dm.TempFolder() + QLatin1Char('~') + QFileInfo(fileName).completeBaseName();
    QString target = base + QStringLiteral(".tmp");
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = base + QString::number(n) + QStringLiteral(".tmp");
    const bool ok = word ? WordToText(fileName, target)
                         : (excel ? ExcelToText(fileName, target) : OutlookMsgToText(fileName, target));
    if (ok)
        return target;
    QFile::remove(target);
    if (word)
        m_dm.LogQuietly(QCoreApplication::translate(
            "FtiWords", "Word-Datei konnte zur Indexierung nicht in Textdatei konvertiert werden"));
    else
        m_dm.LogQuietly(
            QCoreApplication::translate("FtiWords", "%1 konnte zur Indexierung nicht in Textdatei konvertiert werden")
                .arg(fileName));
    return fileName;
}

QString TFtiWords::recognisedPicture(const QString& fileName, bool& skip) const
{
    skip = true;
    if (TextRecognition::program().isEmpty()) {
        logMissingRecognition(m_dm, QStringLiteral("Grafik"));
        return {};
    }
    const std::optional<QString> text = TextRecognition::PictureText(fileName);
    const QString target = temporaryTextFile();
    if (!text || !FileOperations::writeFileAtomically(target, text->toUtf8())) {
        m_dm.LogQuietly(
            QCoreApplication::translate("FtiWords", "%1 konnte zur Indexierung nicht in Textdatei konvertiert werden")
                .arg(fileName));
        return {};
    }
    skip = false;
    return target;
}

void TFtiWords::recognisePdfPages(const QString& fileName, const QString& textFile, qint64 docKey) const
{
    QFile file(textFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    // The pages are chosen here, from the text just converted: most files with pages of little text
    // are manuals with blank pages and drawings, which the second pass would convert once more to
    // find nothing to read.
    const std::vector<int> pages = TextRecognition::PagesToRecognise(fileName, TextRecognition::PdfPages(text));
    if (pages.empty())
        return;
    if (RecognitionWanted) {
        RecognitionWanted(docKey, fileName);
        return;
    }
    // Without a second pass the pages are read here, their text joining that of the file.
    const std::optional<QString> read = TextRecognition::RecognisedPages(fileName, pages);
    if (read && !read->isEmpty())
        FileOperations::writeFileAtomically(textFile, (text + QLatin1Char('\f') + *read).toUtf8());
}

bool TFtiWords::readInProgram(
    const QString& fileName, qint64 limit, const std::function<void(const QString& piece)>& take) const
{
    const bool mail = QFileInfo(fileName).suffix().compare(QLatin1String("eml"), Qt::CaseInsensitive) == 0;
    if (!mail && !OfficeText::IsOfficeFile(fileName))
        return false;
    // The text is handed over up to the limit; the word at the limit is completed from up to 1 KiB
    // beyond it.
    qint64 given = 0;
    auto limited = [&](const QString& piece) {
        if (limit <= 0) {
            take(piece);
            return;
        }
        if (given >= limit)
            return;
        if (given + piece.size() <= limit) {
            given += piece.size();
            take(piece);
            return;
        }
        qsizetype end = qsizetype(limit - given);
        const qsizetype last = std::min(piece.size(), end + 1024);
        while (end < last && piece[end].isLetterOrNumber())
            ++end;
        given = limit;
        take(piece.left(end));
    };
    try {
        if (mail) {
            QFile file(fileName);
            if (!file.open(QIODevice::ReadOnly))
                return true;
            limited(MailMessage::MessageText(file.read(MailMessage::kMaxMessageBytes), limit > 0 ? limit + 1024 : 0));
        } else if (OfficeText::ReadTextPieces(fileName, limit > 0 ? limit + 1024 : 0, limited)) {
            m_dm.LogQuietly(QCoreApplication::translate(
                "TFtiWords", "Von \"%1\" wurden zur Indexierung nur die ersten %2 MB gelesen (entpackt).")
                                .arg(fileName)
                                .arg(ZipArchive::kDefaultBudget / kPieceSize));
        }
    } catch (const DxError& error) {
        m_dm.LogQuietly(error.message());
    }
    return true;
}

void TFtiWords::CollectFileWords(const QString& fileName, TFtiWordList& list, qint64 docKey, QString* text) const
{
    ReadFileText(fileName, docKey, [&](const QString& piece) {
        splitPiece(piece, list);
        if (text)
            *text += piece;
    });
}

void TFtiWords::CollectFileWords(const QString& fileName, TFtiReaderWords& words, qint64 docKey, QString* text) const
{
    ReadFileText(fileName, docKey, [&](const QString& piece) {
        splitWith(piece, nullptr, [&](QStringView form, size_t hash) { return words.take(form, hash, m_stopWordSet); });
        if (text)
            *text += piece;
    });
}

// --- the reading budget ------------------------------------------------------------------------

TFtiReadingBudget& TFtiReadingBudget::shared()
{
    static TFtiReadingBudget budget;
    return budget;
}

void TFtiReadingBudget::setTotal(qint64 bytes)
{
    {
        std::lock_guard lock(m_mutex);
        m_total = std::max<qint64>(1, bytes);
        m_peak = m_taken;
    }
    m_freed.notify_all();
}

qint64 TFtiReadingBudget::total() const
{
    std::lock_guard lock(m_mutex);
    return m_total;
}

qint64 TFtiReadingBudget::peak() const
{
    std::lock_guard lock(m_mutex);
    return m_peak;
}

std::unique_ptr<TFtiReadingBudget::Share> TFtiReadingBudget::take(qint64 bytes)
{
    std::unique_lock lock(m_mutex);
    // A share larger than the total waits until nothing else is taken.
    m_freed.wait(lock, [&] { return m_taken == 0 || m_taken + std::min(bytes, m_total) <= m_total; });
    const qint64 share = std::min(bytes, m_total);
    m_taken += share;
    m_peak = std::max(m_peak, m_taken);
    return std::make_unique<Share>(*this, share);
}

void TFtiReadingBudget::give(qint64 bytes)
{
    {
        std::lock_guard lock(m_mutex);
        m_taken -= bytes;
    }
    m_freed.notify_all();
}

namespace {
// What reading a file takes at most beside the file's own bytes: a piece of its text, the reader's
// buffers and the words found (the text read stops at FtiMaxFileSize).
constexpr qint64 kReadingShare = 16 * 1024 * 1024;

// The share of the reading budget a file takes: a mail message is read whole.
qint64 readingShare(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (info.suffix().compare(QLatin1String("eml"), Qt::CaseInsensitive) == 0)
        return kReadingShare + std::min<qint64>(info.size(), MailMessage::kMaxMessageBytes);
    return kReadingShare;
}
} // namespace

void TFtiWords::ReadFileText(
    const QString& fileName, qint64 docKey, const std::function<void(const QString& piece)>& take) const
{
    const auto share = TFtiReadingBudget::shared().take(readingShare(fileName));
    if (fileName == FileNameMarks::InternalDocument) {
        if (NoteText)
            take(NoteText(docKey));
        return;
    }
    const qint64 limit = qint64(m_dm.Settings.Cfg.FtiMaxFileSize) * kPieceSize;
    // Office documents, books and mail messages are read here; the limit counts their text.
    if (readInProgram(fileName, std::max<qint64>(limit, 0), take))
        return;
    bool skip = false;
    const QString path = convertedFile(fileName, docKey, skip);
    if (skip)
        return;
    const bool temporary = path != fileName && path.endsWith(QLatin1String(".tmp"));
    const bool html = IsHtmlFile(path);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        qint64 remaining = file.size();
        if (limit >= 1 && limit < remaining)
            remaining = limit;
        bool first = true;
        while (remaining > 0) {
            QByteArray piece = file.read(std::min(remaining, kPieceSize));
            if (piece.isEmpty())
                break;
            remaining -= piece.size();
            // No word is cut between pieces, nor at the size limit (there by at most 1 KiB more).
            int beyond = 0;
            while (isWordByte(piece.back()) && (remaining > 0 || beyond < 1024)) {
                char c = 0;
                if (!file.getChar(&c))
                    break;
                piece.append(c);
                if (remaining > 0)
                    --remaining;
                else
                    ++beyond;
            }
            if (first && TextCodec::hasUtf8Bom(piece))
                piece = TextCodec::withoutUtf8Bom(piece);
            first = false;
            QString text = TextCodec::decodeUtf8OrWindows1252(piece);
            if (html)
                text = HtmlToText(text, true);
            take(text);
        }
    }
    if (temporary)
        QFile::remove(path);
}

// --- store -----------------------------------------------------------------------------------

namespace {
// Words are mostly of ASCII letters, whose UTF-8 bytes are their code units.
void appendUtf8(QByteArray& bytes, const QString& word)
{
    const qsizetype at = bytes.size();
    bytes.resize(at + word.size());
    char* out = bytes.data() + at;
    for (const QChar c : word) {
        if (c.unicode() >= 0x80) {
            bytes.resize(at);
            bytes += word.toUtf8();
            return;
        }
        *out++ = char(c.unicode());
    }
}

QString quoted(const QString& text, QChar quote)
{
    QString result = text;
    result.replace(quote, QString(2, quote));
    return quote + result + quote;
}
} // namespace

void TFtiWords::AddWordToDocument(
    SqlConnection& connection, const QString& word, qint64 docKey, bool quiet, bool /*additive*/)
{
    ++ProgressCounter;
    if (!quiet && ShowProgress)
        ShowProgress();
    const QChar q = m_dm.Settings.QuoteChar;
    auto failure = [&](const DxError& error, const QString& sql) -> QString {
        return error.message() + QStringLiteral(", DocID=") + QString::number(docKey) + QStringLiteral(", Wort=") + word
            + QStringLiteral(", SQL.Text=") + sql;
    };
    qint64 key = 0;
    const QString lookup = QStringLiteral("SELECT WORDID FROM FTIWORD\nWHERE WORD = ") + quoted(word, q);
    try {
        const QVariant found = connection.scalar(QStringLiteral("SELECT WORDID FROM FTIWORD WHERE WORD = ?"), {word});
        key = found.isNull() ? 0 : found.toLongLong();
    } catch (const DxError& error) {
        m_dm.LogQuietly(failure(error, lookup));
        return;
    }
    if (key <= 0) {
        key = NewWordKey(connection);
        if (key == -1) {
            m_dm.LogQuietly(
                QCoreApplication::translate("FtiWords", "Wort %1 konnte für Dokument %2 nicht indexiert werden.")
                    .arg(word)
                    .arg(docKey));
            return;
        }
        try {
            connection.execute(QStringLiteral("INSERT INTO FTIWORD (WORD,WORDID) VALUES (?,?)"), {word, key});
        } catch (const DxError& error) {
            m_dm.LogQuietly(failure(error,
                QStringLiteral("INSERT INTO FTIWORD\n(WORD,WORDID)\nVALUES (") + quoted(word, q) + QLatin1Char(',')
                    + QString::number(key) + QLatin1Char(')')));
        }
    }
    try {
        connection.execute(QStringLiteral("INSERT INTO FTIWID (WORDID,DOCID) VALUES (?,?)"), {key, docKey});
    } catch (const DxError& error) {
        m_dm.LogQuietly(failure(error,
            QStringLiteral("INSERT INTO FTIWID\n(WORDID,DOCID)\nVALUES (") + QString::number(key) + QLatin1Char(',')
                + QString::number(docKey) + QLatin1Char(')')));
    }
}

void TFtiWords::RemoveWordFromDocument(SqlConnection& connection, qint64 docKey, const QString& word)
{
    qint64 key = 0;
    QString sql;
    try {
        const QVariant found = connection.scalar(QStringLiteral("SELECT WORDID FROM FTIWORD WHERE WORD = ?"), {word});
        key = found.isNull() ? 0 : found.toLongLong();
        sql = QStringLiteral("DELETE FROM FTIWID\nWHERE WORDID=") + QString::number(key) + QStringLiteral(" AND DOCID=")
            + QString::number(docKey);
        connection.execute(QStringLiteral("DELETE FROM FTIWID WHERE WORDID=? AND DOCID=?"), {key, docKey});
    } catch (const DxError& error) {
        m_dm.LogQuietly(error.message() + QStringLiteral(", deleting \"") + word + QStringLiteral("\", DocID=")
            + QString::number(docKey) + QStringLiteral(", from table FTIWID, SQL.Text=") + sql);
    }
}

void TFtiWords::RemoveAllWordsOfDocument(SqlConnection& connection, qint64 docKey)
{
    const QString sql = QStringLiteral("DELETE FROM FTIWID\nWHERE DocID=") + QString::number(docKey);
    try {
        connection.execute(QStringLiteral("DELETE FROM FTIWID WHERE DocID=?"), {docKey});
    } catch (const DxError& error) {
        m_dm.LogQuietly(error.message() + QStringLiteral(", deleting all DocID=") + QString::number(docKey)
            + QStringLiteral(", from table FTIWID, SQL.Text=") + sql);
    }
}

qint64 TFtiWords::NewWordKeys(SqlConnection& connection, qint64 count)
{
    return m_dm.Settings.Cfg.MultiUserAccess ? multiUserKey(connection, count) : singleUserKey(connection, count);
}

qint64 TFtiWords::singleUserKey(SqlConnection& connection, qint64 count)
{
    std::lock_guard lock(m_keyMutex);
    // Read once per run; another archive may hold larger keys already, so its largest key is
    // taken into account when the archive changes.
    if (m_wordCounter < 0 || m_counterArchive != connection.path()) {
        const QVariant max = connection.scalar(QStringLiteral("SELECT MAX(WORDID) FROM FTIWORD"));
        m_wordCounter = std::max(m_wordCounter, max.isNull() ? qint64(0) : max.toLongLong());
        m_counterArchive = connection.path();
    }
    const qint64 first = m_wordCounter + 1;
    m_wordCounter += count;
    return first;
}

qint64 TFtiWords::multiUserKey(SqlConnection& connection, qint64 count)
{
    const QString counter = QStringLiteral("FTIWORDID");
    int lockFailures = 0;
    int askedAt = 0;
    for (;;) {
        // Taking the write lock is the "edit" of the counter row; it is retried and, after 100
        // failures, the user is asked.
        try {
            connection.beginTransaction(true);
        } catch (const DbError& error) {
            ++lockFailures;
            if (lockFailures - askedAt > 100) {
                if (AskKeyValueRetry(m_dm.dialogs(), counter, error.message()) != Dialogs::Retry)
                    throw;
                askedAt = lockFailures;
            } else {
                wait(150);
            }
            continue;
        }
        qint64 key = 1;
        qint64 next = 2;
        int attempts = 0;
        QString lastError;
        for (; attempts < 100; ++attempts) {
            try {
                const QVariant current
                    = connection.scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO WHERE IDNAME = ?"), {counter});
                key = current.isNull() ? 1 : current.toLongLong();
                next = key + count;
                connection.execute(current.isNull()
                        ? QStringLiteral("INSERT INTO IDENTNO (NEXTID, IDNAME) VALUES (?, ?)")
                        : QStringLiteral("UPDATE IDENTNO SET NEXTID = ? WHERE IDNAME = ?"),
                    {next, counter});
                connection.commit();
                break;
            } catch (const DbError& error) {
                lastError = error.message();
                if (connection.transactionDepth() == 0)
                    connection.beginTransaction(true);
                wait(150);
            }
        }
        if (attempts >= 100) {
            if (connection.transactionDepth() > 0)
                connection.rollback();
            m_dm.ShowErrorAndLog(
                QCoreApplication::translate("FtiWords", "Fehler beim Speichern von \"%1\" in Tabelle \"%2\".")
                    .arg(counter, QStringLiteral("IDENTNO"))
                + QStringLiteral(" (NEXTID=") + QString::number(next) + QLatin1Char(')'));
            return -1;
        }
        if (attempts > 0)
            m_dm.LogQuietly(QCoreApplication::translate("FtiWords",
                                "Speichern von \"%1\" in Tabelle \"%2\" war erst beim %3ten Versuch erfolgreich.")
                                .arg(counter, QStringLiteral("IDENTNO"))
                                .arg(attempts + 1)
                + QStringLiteral(" (NEXTID=") + QString::number(next) + QLatin1Char(')'));
        return key;
    }
}

// --- the store of a rebuild ------------------------------------------------------------------

TFtiBulkStore::TFtiBulkStore(TFtiWords& words, SqlConnection& connection)
    : m_words(words)
    , m_connection(connection)
{
}

int TFtiBulkStore::wordId(const QString& word, size_t hash, qint64 docKey, quint64 found)
{
    int id = int(m_known.indexOf(word, hash));
    if (id < 0) {
        id = int(m_list.size());
        m_known.add(word, hash);
        m_list.push_back({word, 0, docKey});
        m_firstFound.push_back(found);
        m_new.push_back(id);
    } else if (found < m_firstFound[size_t(id)]) {
        m_firstFound[size_t(id)] = found;
        m_list[size_t(id)].firstDocument = docKey;
    }
    return id;
}

// Counted once for the list unless each word is shown.
void TFtiBulkStore::countWord(int& counted)
{
    if (m_words.ShowProgress) {
        ++m_words.ProgressCounter;
        m_words.ShowProgress();
    } else {
        ++counted;
    }
}

// The words met are far more than the caches hold: the memory of each lookup is fetched a few
// words ahead, so that the lookups wait for it side by side instead of one after the other.
template <class HashAt>
void TFtiBulkStore::fetchAhead(qsizetype i, qsizetype count, const HashAt& hashAt) const
{
    constexpr qsizetype kAhead = 4;
    if (i + 3 * kAhead < count)
        m_known.prefetchSlot(hashAt(i + 3 * kAhead));
    if (i + 2 * kAhead < count) {
        const qsizetype id = m_known.prefetchEntry(hashAt(i + 2 * kAhead));
        if (id >= 0)
            __builtin_prefetch(&m_firstFound[size_t(id)]);
    }
    if (i + kAhead < count) {
        const qsizetype id = m_known.prefetchEntry(hashAt(i + kAhead));
        if (id >= 0)
            m_known.prefetchText(id);
    }
}

void TFtiBulkStore::add(const TFtiWordList& list, qint64 docKey, const TFtiWordList* added, qint64 order)
{
    const quint64 documentPlace = quint64(order < 0 ? m_calls : order) << 32;
    ++m_calls;
    quint64 place = documentPlace + quint64(added ? added->size() : 0);
    const QStringList& words = list.words();
    int counted = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        fetchAhead(i, words.size(), [&](qsizetype k) { return list.hashAt(k); });
        const QString& word = words[i];
        const size_t hash = list.hashAt(i);
        const quint64 found = place++;
        if (added && added->contains(word, hash))
            continue;
        countWord(counted);
        m_rows.emplace_back(wordId(word, hash, docKey, found), docKey);
    }
    m_words.ProgressCounter += counted;
}

// The words new to a reader get their places in m_list: one lookup for each word of each reader.
// They are not found in any document yet (their first place is set by the rows that use them).
void TFtiBulkStore::learn(const TFtiReaderWords::Document& words)
{
    if (words.newWords.empty())
        return;
    if (m_readerWords.size() <= size_t(words.reader))
        m_readerWords.resize(size_t(words.reader) + 1);
    std::vector<int>& places = m_readerWords[size_t(words.reader)];
    const std::vector<TFtiReaderWords::NewWord>& newWords = words.newWords;
    const auto count = qsizetype(newWords.size());
    for (qsizetype i = 0; i < count; ++i) {
        fetchAhead(i, count, [&](qsizetype k) { return newWords[size_t(k)].hash; });
        const TFtiReaderWords::NewWord& word = newWords[size_t(i)];
        if (places.size() <= size_t(word.number))
            places.resize(size_t(word.number) + 1, -1);
        places[size_t(word.number)] = wordId(word.text, word.hash, 0, kNotFound);
    }
}

void TFtiBulkStore::add(const TFtiReaderWords::Document& words, qint64 docKey, const TFtiWordList* added, qint64 order)
{
    learn(words);
    const quint64 documentPlace = quint64(order < 0 ? m_calls : order) << 32;
    ++m_calls;
    if (words.numbers.empty())
        return;
    quint64 place = documentPlace + quint64(added ? added->size() : 0);
    // The words handed over already are few (those of the fields): they are compared by their
    // places, which spares reading the text and hash of each word of the document.
    std::vector<int> addedIds;
    if (added)
        for (qsizetype i = 0; i < added->size(); ++i)
            if (const qsizetype id = m_known.indexOf(added->words()[i], added->hashAt(i)); id >= 0)
                addedIds.push_back(int(id));
    const std::vector<int>& places = m_readerWords[size_t(words.reader)];
    const std::vector<qint32>& numbers = words.numbers;
    int counted = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        // Where each word was first found is fetched a few words ahead, as in fetchAhead.
        if (i + 8 < numbers.size())
            __builtin_prefetch(&m_firstFound[size_t(places[size_t(numbers[i + 8])])]);
        const int id = places[size_t(numbers[i])];
        const quint64 found = place++;
        if (!addedIds.empty() && std::find(addedIds.begin(), addedIds.end(), id) != addedIds.end())
            continue;
        countWord(counted);
        if (found < m_firstFound[size_t(id)]) {
            m_firstFound[size_t(id)] = found;
            m_list[size_t(id)].firstDocument = docKey;
        }
        m_rows.emplace_back(id, docKey);
    }
    m_words.ProgressCounter += counted;
}

void TFtiBulkStore::addFileTime(qint64 docKey, double time)
{
    m_times.emplace_back(docKey, time);
}

namespace {
constexpr int kFlushCacheKiB = 256 * 1024;

// A pragma of an archive file's connection set to a value for the scope and set back afterwards;
// nothing changes on a server.
class ScopedPragma
{
public:
    ScopedPragma(SqlConnection& connection, const QString& name, const QString& value)
        : m_connection(connection)
        , m_name(name)
    {
        if (m_connection.isServer())
            return;
        try {
            m_before = m_connection.scalar(QStringLiteral("PRAGMA ") + m_name);
            m_connection.executeNative(QStringLiteral("PRAGMA %1=%2").arg(m_name, value));
        } catch (const DxError&) {
            m_before = QVariant();
        }
    }
    ~ScopedPragma()
    {
        if (m_before.isNull())
            return;
        try {
            m_connection.executeNative(QStringLiteral("PRAGMA %1=%2").arg(m_name, m_before.toString()));
        } catch (const DxError&) {
        }
    }
    ScopedPragma(const ScopedPragma&) = delete;
    ScopedPragma& operator=(const ScopedPragma&) = delete;

private:
    SqlConnection& m_connection;
    const QString m_name;
    QVariant m_before;
};

// The checks of the index tables' columns (whole numbers, words of at most 30 characters) are left
// out while rows are written that meet them by construction: they would cost a third of writing.
ScopedPragma checksLeftOut(SqlConnection& connection)
{
    return ScopedPragma(connection, QStringLiteral("ignore_check_constraints"), QStringLiteral("ON"));
}

constexpr size_t kServerRowsPerStatement = 250;

// Writes one block of rows on a server archive; false when it failed (nothing of it is written).
bool executeBlock(SqlConnection& connection, const QString& nativeSql, const QVariantList& values)
{
    try {
        connection.executeNative(nativeSql, values);
        return true;
    } catch (const DxError&) {
        return false;
    }
}

// Writes count rows on a server archive, kServerRowsPerStatement in one statement; the rows of a
// block that fails are handed to writeOne one by one, as in insertRows.
void insertServerRows(SqlConnection& connection, const QString& table, const QString& columns, size_t count,
    const std::function<void(size_t row, QVariantList& values)>& values,
    const std::function<void(size_t row)>& writeOne)
{
    QString blockSql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (?,?)").arg(table, columns);
    for (size_t i = 1; i < kServerRowsPerStatement; ++i)
        blockSql += QStringLiteral(",(?,?)");
    size_t done = 0;
    for (; done + kServerRowsPerStatement <= count; done += kServerRowsPerStatement) {
        QVariantList block;
        for (size_t i = 0; i < kServerRowsPerStatement; ++i)
            values(done + i, block);
        if (!executeBlock(connection, blockSql, block))
            for (size_t i = 0; i < kServerRowsPerStatement; ++i)
                writeOne(done + i);
    }
    for (; done < count; ++done)
        writeOne(done);
}

QString storeFailure(const DxError& error, qint64 docKey, const QString& word, const QString& sql)
{
    return error.message() + QStringLiteral(", DocID=") + QString::number(docKey) + QStringLiteral(", Wort=") + word
        + QStringLiteral(", SQL.Text=") + sql;
}

// Rows handed from memory to a statement: "SELECT c0, c1 FROM doxarel_rows(?1)" reads the rows of
// the RowSource bound to ?1 with sqlite3_bind_pointer (type kRowSource). Writing many rows through
// one INSERT … SELECT costs a fraction of binding them to statements.
struct RowSource
{
    size_t first = 0;
    size_t count = 0;
    std::function<void(size_t row, int column, sqlite3_context* context)> value;
};
constexpr const char* kRowSource = "doxarel_rows";

struct RowCursor : sqlite3_vtab_cursor
{
    const RowSource* source = nullptr;
    size_t row = 0;
};

int rowsConnect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** table, char**)
{
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(c0, c1, source HIDDEN)");
    if (rc == SQLITE_OK)
        *table = new sqlite3_vtab{};
    return rc;
}

int rowsDisconnect(sqlite3_vtab* table)
{
    delete table;
    return SQLITE_OK;
}

// The source must be given: "doxarel_rows(?1)".
int rowsBestIndex(sqlite3_vtab*, sqlite3_index_info* info)
{
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& constraint = info->aConstraint[i];
        if (constraint.iColumn == 2 && constraint.op == SQLITE_INDEX_CONSTRAINT_EQ && constraint.usable) {
            info->aConstraintUsage[i].argvIndex = 1;
            info->aConstraintUsage[i].omit = 1;
            info->estimatedCost = 1;
            return SQLITE_OK;
        }
    }
    return SQLITE_CONSTRAINT;
}

int rowsOpen(sqlite3_vtab*, sqlite3_vtab_cursor** cursor)
{
    *cursor = new RowCursor{};
    return SQLITE_OK;
}

int rowsClose(sqlite3_vtab_cursor* cursor)
{
    delete static_cast<RowCursor*>(cursor);
    return SQLITE_OK;
}

int rowsFilter(sqlite3_vtab_cursor* base, int, const char*, int argc, sqlite3_value** argv)
{
    auto* cursor = static_cast<RowCursor*>(base);
    cursor->source = argc > 0 ? static_cast<const RowSource*>(sqlite3_value_pointer(argv[0], kRowSource)) : nullptr;
    cursor->row = cursor->source ? cursor->source->first : 0;
    return SQLITE_OK;
}

int rowsNext(sqlite3_vtab_cursor* cursor)
{
    ++static_cast<RowCursor*>(cursor)->row;
    return SQLITE_OK;
}

int rowsEof(sqlite3_vtab_cursor* base)
{
    const auto* cursor = static_cast<RowCursor*>(base);
    return !cursor->source || cursor->row >= cursor->source->first + cursor->source->count;
}

int rowsColumn(sqlite3_vtab_cursor* base, sqlite3_context* context, int column)
{
    const auto* cursor = static_cast<RowCursor*>(base);
    if (column < 2)
        cursor->source->value(cursor->row, column, context);
    return SQLITE_OK;
}

int rowsRowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid)
{
    *rowid = sqlite3_int64(static_cast<RowCursor*>(cursor)->row);
    return SQLITE_OK;
}

// Eponymous only: it has no xCreate and is used as a table-valued function.
const sqlite3_module kRowsModule = {0, nullptr, rowsConnect, rowsBestIndex, rowsDisconnect, nullptr, rowsOpen,
    rowsClose, rowsFilter, rowsNext, rowsEof, rowsColumn, rowsRowid, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

constexpr size_t kRowsPerBlock = 4096;

// A statement of an archive file's connection that reads rows through doxarel_rows(?1).
std::unique_ptr<SqlStatement> rowsStatement(SqlConnection& connection, const QString& sql)
{
    try {
        return std::make_unique<SqlStatement>(connection.handle(), sql);
    } catch (const DbError&) {
        // The connection does not know the rows yet.
        sqlite3_create_module_v2(connection.handle(), kRowSource, &kRowsModule, nullptr, nullptr);
        return std::make_unique<SqlStatement>(connection.handle(), sql);
    }
}

// Inserts count rows with "INSERT INTO <table> (<columns>) SELECT c0, c1 FROM doxarel_rows(?1)",
// a block of rows per statement; the rows of a block that fails are handed to writeOne one by one,
// so that each failing row is dealt with as a single insert would be.
void insertRows(SqlConnection& connection, const QString& table, const QString& columns, size_t count,
    const std::function<void(size_t row, int column, sqlite3_context* context)>& value,
    const std::function<void(size_t row)>& writeOne)
{
    const std::unique_ptr<SqlStatement> insert = rowsStatement(connection,
        QStringLiteral("INSERT INTO \"%1\" (%2) SELECT c0, c1 FROM %3(?1)")
            .arg(table, columns, QLatin1String(kRowSource)));
    sqlite3_stmt* statement = insert->handle();
    RowSource source;
    source.value = value;
    for (size_t first = 0; first < count; first += kRowsPerBlock) {
        source.first = first;
        source.count = std::min(kRowsPerBlock, count - first);
        sqlite3_reset(statement);
        sqlite3_bind_pointer(statement, 1, &source, kRowSource, nullptr);
        if (sqlite3_step(statement) != SQLITE_DONE) {
            sqlite3_reset(statement);
            for (size_t row = first; row < first + source.count; ++row)
                writeOne(row);
        }
    }
    sqlite3_reset(statement);
}

// Removes the index rows (word key, document key), sorted by the table's key, so that the table is
// walked along its key once; a failure raises.
void deleteIndexRows(SqlConnection& connection, const std::vector<std::pair<qint64, qint64>>& rows)
{
    SqlStatement remove(
        connection.handle(), QStringLiteral("DELETE FROM \"FTIWID\" WHERE \"WORDID\" = ?1 AND \"DOCID\" = ?2"));
    sqlite3_stmt* statement = remove.handle();
    for (const auto& [key, docKey] : rows) {
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, key);
        sqlite3_bind_int64(statement, 2, docKey);
        remove.step();
    }
    sqlite3_reset(statement);
}
} // namespace

// The new words found in FTIWORD take their keys from there and are new no more. A lookup that
// fails leaves its words new: storing them fails and is logged.
void TFtiBulkStore::takeStoredKeys()
{
    constexpr size_t kWordsPerLookup = 250;
    std::unique_ptr<SqlStatement> lookup;
    for (size_t done = 0; done < m_new.size(); done += kWordsPerLookup) {
        const size_t count = std::min(kWordsPerLookup, m_new.size() - done);
        try {
            if (!lookup || count < kWordsPerLookup) {
                QString sql = QStringLiteral("SELECT WORD, WORDID FROM FTIWORD WHERE WORD IN (?");
                for (size_t i = 1; i < count; ++i)
                    sql += QStringLiteral(",?");
                lookup = m_connection.prepare(sql + QLatin1Char(')'));
            } else {
                lookup->reset();
            }
            for (size_t i = 0; i < count; ++i)
                lookup->bind(int(i + 1), m_list[size_t(m_new[done + i])].text);
            while (lookup->step()) {
                const QString word = lookup->value(0).toString();
                const qsizetype id = m_known.indexOf(word, TFtiWordList::hashOf(word));
                const qint64 key = lookup->value(1).toLongLong();
                if (id >= 0 && key > 0)
                    m_list[size_t(id)].key = key;
            }
        } catch (const DxError&) {
            lookup.reset();
        }
    }
    std::erase_if(m_new, [this](int id) { return m_list[size_t(id)].key > 0; });
}

// Gives the new words found in a document their keys and writes them; answers how many got none.
// A word a reader met only in a document whose words were not taken from it waits for a document
// that has it.
qint64 TFtiBulkStore::storeNewWords()
{
    std::vector<int> unused;
    std::erase_if(m_new, [&](int id) {
        if (m_firstFound[size_t(id)] != kNotFound)
            return false;
        unused.push_back(id);
        return true;
    });
    const qint64 lost = storeFoundWords();
    m_new = std::move(unused);
    return lost;
}

qint64 TFtiBulkStore::storeFoundWords()
{
    if (m_reuseStoredKeys)
        takeStoredKeys();
    if (m_new.empty())
        return 0;
    const qint64 first = m_words.NewWordKeys(m_connection, qint64(m_new.size()));
    if (first == -1) {
        for (int id : m_new)
            m_words.m_dm.LogQuietly(
                QCoreApplication::translate("FtiWords", "Wort %1 konnte für Dokument %2 nicht indexiert werden.")
                    .arg(m_list[size_t(id)].text)
                    .arg(m_list[size_t(id)].firstDocument));
        const qint64 lost = qint64(m_new.size());
        m_new.clear();
        return lost;
    }
    {
        // Sorted with the place beside the word, not looked up through it at every comparison.
        std::vector<std::pair<quint64, int>> byPlace;
        byPlace.reserve(m_new.size());
        for (const int id : m_new)
            byPlace.emplace_back(m_firstFound[size_t(id)], id);
        std::sort(byPlace.begin(), byPlace.end());
        for (size_t i = 0; i < byPlace.size(); ++i) {
            m_new[i] = byPlace[i].second;
            m_list[size_t(m_new[i])].key = first + qint64(i);
        }
    }
    // Sorted by their UTF-8 bytes, which for the letters and digits of stored words is the order of
    // the table's key; their first eight bytes as a number decide most comparisons. The bytes of
    // all words lie in one block, so that no word needs memory of its own.
    struct SortedWord
    {
        quint64 prefix = 0;
        qsizetype from = 0; // in bytes
        int size = 0;
        int id = 0;
    };
    std::vector<SortedWord> sorted;
    sorted.reserve(m_new.size());
    QByteArray bytes;
    bytes.reserve(qsizetype(m_new.size()) * 12);
    std::vector<int> tooLong; // written one by one, so that the column's check refuses them
    for (const int id : m_new) {
        const QString& word = m_list[size_t(id)].text;
        if (word.size() > TFtiWords::kMaxWordLength) {
            tooLong.push_back(id);
            continue;
        }
        SortedWord entry{0, bytes.size(), 0, id};
        appendUtf8(bytes, word);
        entry.size = int(bytes.size() - entry.from);
        for (qsizetype i = 0; i < 8; ++i)
            entry.prefix = (entry.prefix << 8) | (i < entry.size ? quint8(bytes[entry.from + i]) : 0u);
        sorted.push_back(entry);
    }
    const char* const text = bytes.constData();
    auto textOf = [text](const SortedWord& word) { return std::string_view(text + word.from, size_t(word.size)); };
    std::sort(sorted.begin(), sorted.end(), [&](const SortedWord& a, const SortedWord& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return textOf(a) < textOf(b);
    });
    const QChar q = m_words.m_dm.Settings.QuoteChar;
    const bool server = m_connection.isServer();
    auto insert = m_connection.prepare(QStringLiteral("INSERT INTO FTIWORD (WORD,WORDID) VALUES (?,?)"));
    sqlite3_stmt* statement = insert->handle();
    auto insertWord = [&](int id) {
        Word& word = m_list[size_t(id)];
        try {
            if (server) {
                m_connection.execute(
                    QStringLiteral("INSERT INTO FTIWORD (WORD,WORDID) VALUES (?,?)"), {word.text, word.key});
                return;
            }
            const QByteArray text = word.text.toUtf8();
            sqlite3_reset(statement);
            sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_STATIC);
            sqlite3_bind_int64(statement, 2, word.key);
            insert->step();
        } catch (const DxError& error) {
            // Stored meanwhile through another connection: its key is taken.
            QVariant found;
            try {
                found = m_connection.scalar(QStringLiteral("SELECT WORDID FROM FTIWORD WHERE WORD = ?"), {word.text});
            } catch (const DxError&) {
            }
            if (!found.isNull() && found.toLongLong() > 0) {
                word.key = found.toLongLong();
                return;
            }
            m_words.m_dm.LogQuietly(storeFailure(error, word.firstDocument, word.text,
                QStringLiteral("INSERT INTO FTIWORD\n(WORD,WORDID)\nVALUES (") + quoted(word.text, q) + QLatin1Char(',')
                    + QString::number(word.key) + QLatin1Char(')')));
        }
    };
    if (server) {
        insertServerRows(
            m_connection, QStringLiteral("FTIWORD"), QStringLiteral("\"WORD\",\"WORDID\""), sorted.size(),
            [&](size_t row, QVariantList& values) {
                const Word& word = m_list[size_t(sorted[row].id)];
                values << word.text << word.key;
            },
            [&](size_t row) { insertWord(sorted[row].id); });
    } else {
        const ScopedPragma unchecked = checksLeftOut(m_connection);
        insertRows(
            m_connection, QStringLiteral("FTIWORD"), QStringLiteral("\"WORD\",\"WORDID\""), sorted.size(),
            [&](size_t row, int column, sqlite3_context* context) {
                if (column == 0)
                    sqlite3_result_text(context, text + sorted[row].from, sorted[row].size, SQLITE_STATIC);
                else
                    sqlite3_result_int64(context, m_list[size_t(sorted[row].id)].key);
            },
            [&](size_t row) { insertWord(sorted[row].id); });
    }
    for (const int id : tooLong)
        insertWord(id);
    m_new.clear();
    return 0;
}

// The documents of the rows collected, gathered by word (counting the rows of each) and sorted.
TFtiBulkStore::RowsByWord TFtiBulkStore::groupRows(size_t words)
{
    RowsByWord grouped;
    std::vector<size_t>& start = grouped.start;
    start.assign(words + 1, 0);
    for (const auto& row : m_rows)
        ++start[size_t(row.first) + 1];
    for (size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    grouped.documents.resize(m_rows.size());
    {
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (const auto& [id, docKey] : m_rows)
            grouped.documents[next[size_t(id)]++] = docKey;
    }
    std::vector<std::pair<int, qint64>>().swap(m_rows);
    for (size_t id = 0; id < words; ++id) {
        const auto from = grouped.documents.begin() + qsizetype(start[id]);
        const auto to = grouped.documents.begin() + qsizetype(start[id + 1]);
        if (!std::is_sorted(from, to))
            std::sort(from, to);
    }
    return grouped;
}

// The rows collected, ordered by word key and document key, the rows of words without a key left
// out: the words taken in the order of their keys.
std::vector<std::pair<qint64, qint64>> TFtiBulkStore::sortedRows(const RowsByWord& grouped) const
{
    const std::vector<size_t>& start = grouped.start;
    std::vector<std::pair<qint64, size_t>> byKey; // a word's key and place
    byKey.reserve(m_list.size());
    for (size_t id = 0; id < m_list.size(); ++id)
        if (m_list[id].key > 0 && start[id + 1] > start[id])
            byKey.emplace_back(m_list[id].key, id);
    std::sort(byKey.begin(), byKey.end());
    std::vector<std::pair<qint64, qint64>> rows;
    rows.reserve(grouped.documents.size());
    for (const auto& [key, id] : byKey)
        for (size_t i = start[id]; i < start[id + 1]; ++i)
            rows.emplace_back(key, grouped.documents[i]);
    return rows;
}

// The rows of the renewed documents: those stored before and not among rows are removed, and those
// among them are left out of rows, so that only what changed is written. A row removed on its own
// costs a search in the table and in its index by document; a document that keeps few of its rows
// loses all of them with one pass along that index instead, and its kept rows are written again.
void TFtiBulkStore::replaceStoredRows(std::vector<std::pair<qint64, qint64>>& rows)
{
    std::vector<qint64> documents;
    documents.swap(m_renewed);
    if (documents.empty())
        return;
    std::sort(documents.begin(), documents.end());
    documents.erase(std::unique(documents.begin(), documents.end()), documents.end());
    auto removeAll = [&](const std::vector<qint64>& keys) {
        auto remove = m_connection.prepare(QStringLiteral("DELETE FROM FTIWID WHERE DOCID = ?"));
        for (const qint64 docKey : keys) {
            remove->reset();
            remove->bind(1, docKey);
            remove->step();
        }
    };
    if (m_connection.isServer()) {
        removeAll(documents);
        return;
    }
    struct Stored
    {
        size_t rows = 0;
        size_t kept = 0;
    };
    std::vector<Stored> counts(documents.size());
    auto countsOf = [&](qint64 docKey) -> Stored& {
        return counts[size_t(std::lower_bound(documents.begin(), documents.end(), docKey) - documents.begin())];
    };
    std::vector<std::pair<qint64, qint64>> stored; // word key, document key
    {
        auto read = m_connection.prepare(QStringLiteral("SELECT WORDID FROM FTIWID WHERE DOCID = ?"));
        for (size_t i = 0; i < documents.size(); ++i) {
            read->reset();
            read->bind(1, documents[i]);
            while (read->step()) {
                stored.emplace_back(read->valueRef(0).integer, documents[i]);
                ++counts[i].rows;
            }
        }
    }
    std::sort(stored.begin(), stored.end());
    // Both are sorted: each row of rows is matched with the same stored row, once.
    auto merge = [&](const std::function<void(size_t row, bool matched)>& visitRow,
                     const std::function<void(const std::pair<qint64, qint64>& gone)>& visitGone) {
        size_t old = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            while (old < stored.size() && stored[old] < rows[i])
                visitGone(stored[old++]);
            const bool matched = old < stored.size() && stored[old] == rows[i];
            if (matched)
                ++old;
            visitRow(i, matched);
        }
        while (old < stored.size())
            visitGone(stored[old++]);
    };
    merge(
        [&](size_t row, bool matched) {
            if (matched)
                ++countsOf(rows[row].second).kept;
        },
        [](const std::pair<qint64, qint64>&) {});
    auto wholly = [](const Stored& document) { return document.rows - document.kept > 3 * document.kept; };
    std::vector<qint64> whole;
    for (size_t i = 0; i < documents.size(); ++i)
        if (counts[i].rows > 0 && wholly(counts[i]))
            whole.push_back(documents[i]);
    std::vector<std::pair<qint64, qint64>> gone;
    size_t kept = 0; // rows written
    merge(
        [&](size_t row, bool matched) {
            // A row like one stored stays; a second one like it is written and fails as it would alone.
            if (!matched || wholly(countsOf(rows[row].second)))
                rows[kept++] = rows[row];
        },
        [&](const std::pair<qint64, qint64>& row) {
            if (!wholly(countsOf(row.second)))
                gone.push_back(row);
        });
    rows.resize(kept);
    removeAll(whole);
    deleteIndexRows(m_connection, gone);
}

void TFtiBulkStore::flush()
{
    if (m_rows.empty() && m_new.empty() && m_times.empty() && m_renewed.empty())
        return;
    // The pages written stay in memory until the commit instead of being spilled one by one.
    ScopedPragma cache(m_connection, QStringLiteral("cache_size"), QStringLiteral("-%1").arg(kFlushCacheKiB));
    SqlTransaction transaction(m_connection, true);
    // The rows are gathered by word in a thread of their own while the new words are written: that
    // needs the words' texts and keys, the gathering only their places.
    RowsByWord grouped;
    {
        std::jthread gathering([this, &grouped, words = m_list.size()] { grouped = groupRows(words); });
        storeNewWords();
    }
    std::vector<std::pair<qint64, qint64>> rows = sortedRows(grouped); // word key, document key
    grouped = {};
    replaceStoredRows(rows);
    QHash<qint64, int> byKey; // for the log only: the word of a key
    auto insert = m_connection.prepare(QStringLiteral("INSERT INTO FTIWID (WORDID,DOCID) VALUES (?,?)"));
    sqlite3_stmt* statement = insert->handle();
    const bool server = m_connection.isServer();
    auto insertRow = [&](qint64 key, qint64 docKey) {
        try {
            if (server) {
                m_connection.execute(QStringLiteral("INSERT INTO FTIWID (WORDID,DOCID) VALUES (?,?)"), {key, docKey});
                return;
            }
            sqlite3_reset(statement);
            sqlite3_bind_int64(statement, 1, key);
            sqlite3_bind_int64(statement, 2, docKey);
            insert->step();
        } catch (const DxError& error) {
            if (byKey.isEmpty())
                for (size_t i = 0; i < m_list.size(); ++i)
                    byKey.insert(m_list[i].key, int(i));
            m_words.m_dm.LogQuietly(storeFailure(error, docKey, m_list[size_t(byKey.value(key))].text,
                QStringLiteral("INSERT INTO FTIWID\n(WORDID,DOCID)\nVALUES (") + QString::number(key) + QLatin1Char(',')
                    + QString::number(docKey) + QLatin1Char(')')));
        }
    };
    if (server) {
        insertServerRows(
            m_connection, QStringLiteral("FTIWID"), QStringLiteral("\"WORDID\",\"DOCID\""), rows.size(),
            [&](size_t row, QVariantList& values) { values << rows[row].first << rows[row].second; },
            [&](size_t row) { insertRow(rows[row].first, rows[row].second); });
    } else {
        // A block that fails (a row was there already) is written again row by row, so that each
        // failing row is logged.
        const ScopedPragma unchecked = checksLeftOut(m_connection);
        insertRows(
            m_connection, QStringLiteral("FTIWID"), QStringLiteral("\"WORDID\",\"DOCID\""), rows.size(),
            [&](size_t row, int column, sqlite3_context* context) {
                sqlite3_result_int64(context, column == 0 ? rows[row].first : rows[row].second);
            },
            [&](size_t row) { insertRow(rows[row].first, rows[row].second); });
    }
    insert.reset();
    for (const auto& [docKey, time] : m_times) {
        try {
            m_connection.execute(QStringLiteral("UPDATE DOCUMENT SET FTIUPDATE = ? WHERE DOCID = ?"), {time, docKey});
        } catch (const DxError& error) {
            m_words.m_dm.ShowErrorAndLog(
                QCoreApplication::translate("FtiWords", "Fehler beim Speichern von \"%1\" in Tabelle \"%2\".")
                    .arg(DocColumn::FtiUpdate, QStringLiteral("DOCUMENT"))
                + QLatin1Char('\n') + error.message());
        }
    }
    m_times.clear();
    transaction.commit();
}
