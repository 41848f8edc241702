// What the benchmarks share: the generated catalogue, running a command as a measured child
// process, and a temporary home.

#include "BenchSupport.h"

#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QVariant>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bench {

double median(std::vector<double> values)
{
    // Without this check the even branch would read values[n / 2 - 1], and for n = 0 that index
    // wraps round to a huge size_t.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // The vector arrives by value, so sorting leaves the caller's data alone. Example: {3, 1, 2}
    // sorts to {1, 2, 3}, n = 3 is odd, and the result is values[1] = 2. For {4, 1, 3, 2}, n = 4,
    // the result is (2 + 3) / 2 = 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
namespace {
// makeArchive and documentNames both start a Random from this seed and draw documentRow in the
// same order. That is how the names documentNames returns line up with the archive's rows.
constexpr quint64 kSeed = 20040815;

// --- The catalogue's content ----------------------------------------------------------------

struct DocumentType
{
    // This text is stored as APPLNAME. A leading dot marks a file type in documentRow, and
    // "email", "url" and "vxtext" each get their own handling there.
    const char* key;
    // The weight is the type's share of the table's total. The weights here add up to 100, so each
    // weight is also a percentage.
    int weight;
};
// documentType walks this table in order. Reordering it changes which roll maps to which type, and
// with it every generated archive.
const DocumentType kTypes[]
    = {{".pdf", 30}, {".doc", 20}, {"email", 15}, {".txt", 10}, {".xls", 10}, {"vxtext", 10}, {"url", 5}};

// Every list below is drawn from uniformly through Random::pick. Many entries carry umlauts or ß,
// so the catalogue holds non-ASCII text throughout.
const char* const kFirms[] = {"Müller GmbH", "Meier & Söhne", "Schäfer KG", "Weiß Bau AG", "Böhm Elektro",
    "Krüger Immobilien", "Hoffmann Steuerberatung", "Schröder Druck", "Bäckerei Groß", "Jäger IT-Service",
    "Fuchs Versicherungen", "Koch & Partner", "Stadtwerke Düsseldorf", "Finanzamt München", "Praxis Dr. Öztürk",
    "Autohaus Lührs", "Gärtnerei Blümel", "Sanitär Köster"};
const char* const kCustomers[] = {"Meier", "Müller", "Schäfer", "Wagner", "Becker", "Schulz", "Köhler", "Lößner",
    "Hübner", "Zimmermann", "Weißenborn", "Dietrich"};
const char* const kThings[] = {"Büroausstattung", "Wartung Heizung", "Kfz-Versicherung", "Dachsanierung",
    "Softwarelizenzen", "Straßenreinigung", "Gebäudeversicherung", "Telefonanlage", "Fußbodenbelag", "Schließanlage",
    "Büromöbel", "Umzug Lager", "Druckerpatronen", "Glasfaseranschluss"};
const char* const kPeople[] = {"Frau Schäfer", "Herr Müller", "Frau Dr. Brückner", "Herr Özdemir", "Frau Groß",
    "Herr Jürgens", "Frau Weiß", "Herr Köhler"};
const char* const kCategories[] = {"Rechnung", "Angebot", "Korrespondenz", "Vertrag", "Protokoll", "Bestellung",
    "Lieferschein", "Steuer", "Versicherung", "Mahnung", "Notiz"};
const char* const kStates[] = {"offen", "in Bearbeitung", "erledigt", "abgelegt", "Wiedervorlage", "storniert"};
const char* const kUsers[] = {"anna", "bernd", "claudia", "juergen", "thomas", "mschroeder", "sekretariat"};
const char* const kPrivate[] = {"Steuer", "Versicherungen", "Auto", "Wohnung", "Gesundheit"};
const char* const kProjects[] = {"Umbau Bürogebäude", "Webauftritt", "Messe Köln", "Jahresabschluss", "Umzug Süd"};
const char* const kPhases[] = {"Planung", "Angebote", "Abrechnung", "Fotos", "Schriftverkehr"};
// Backslashes are the separators of PROJECT paths. documentRow turns them into slashes when it
// builds file paths.
const char* const kOffice[]
    = {"Personal\\Urlaubsanträge", "Buchhaltung\\Belege", "Fuhrpark", "Post\\Eingang", "Verträge\\Miete"};
const char* const kTemplates[] = {"Brief.doc", "Rechnung.xls", "Protokoll.doc", "Notiz.txt", "Geschäftsbrief.doc"};
const char* const kSenders[] = {"k.mueller@mueller-gmbh.de", "info@schaefer-kg.de", "buero@weiss-bau.de",
    "j.koehler@example.org", "service@stadtwerke-dus.de", "anna.lange@web.de", "post@finanzamt.bayern"};
const char* const kRemarks[]
    = {"Zahlung angemahnt", "An Buchhaltung weitergeleitet", "Rückruf erbeten", "Original an Kunden zurück",
        "Geprüft und abgelegt", "Wiedervorlage in 14 Tagen", "Änderungen eingearbeitet", "Übergabe an Herrn Jürgens"};
// kLinkNames and kLinks are parallel. documentRow draws one index and uses it for both, so the two
// arrays must keep the same length and order.
const char* const kLinkNames[] = {"Fahrplanauskunft Köln–München", "Öffnungszeiten Bürgerbüro", "Wetterbericht Nordsee",
    "Förderprogramm Wärmedämmung", "Handbuch Telefonanlage", "Straßenverkehrsamt Termine"};
const char* const kLinks[] = {"https://www.bahn.de/fahrplan?von=K%C3%B6ln&nach=M%C3%BCnchen",
    "https://www.stadt-beispiel.de/buergerbuero/oeffnungszeiten.html", "https://wetter.example.de/nordsee",
    "https://www.foerderung.example.de/waermedaemmung", "https://support.example.com/handbuch/tk-anlage.pdf",
    "https://www.strassenverkehrsamt.example.de/termine"};
// Some sentences hold tabs, a backslash path, a euro sign or guillemets, so the generated notes
// vary in their characters as well as their length.
const char* const kSentences[]
    = {"Bitte bis Ende des Monats überweisen.", "Rückfrage bei Frau Schäfer wegen der Lieferadresse.",
        "Die Unterlagen wurden per Post an die Geschäftsstelle geschickt.",
        "Termin für die Übergabe: Donnerstag, 14:30 Uhr.", "Skonto 2 % bei Zahlung innerhalb von 10 Tagen.",
        "Größe der Räume laut Grundriss prüfen.", "Änderungen im Vertrag sind gelb markiert.",
        "Kostenvoranschlag liegt bei, Mehrwertsteuer ausgewiesen.", "Herr Müller ist ab 3. Mai wieder im Büro.",
        "Ablage im Ordner »Verträge« – Original im Tresor.", "Überweisung erfolgt, Beleg Nr. 4711.",
        "Straße und Hausnummer wurden korrigiert.", "Außendienst informiert, Rückmeldung steht noch aus.",
        "Mängelliste: Fenster im Erdgeschoss schließt nicht, Türdichtung fehlt.",
        "Preis je Stück 12,50 €; Lieferung frei Haus.", "Position\tMenge\tPreis", "Miete\t850,00 €\tfällig zum 3.",
        "Pfad der Sicherung: C:\\Daten\\Büro\\Backup", "Grüße an das ganze Team!"};
// Separators are weighted by repetition. 12 of the 18 entries are a space, so about two thirds of
// the joins are spaces. The rest are line breaks (one CRLF, one blank line) or a tab.
const char* const kSeparators[]
    = {" ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", "\n", "\n", "\n", "\r\n", "\n\n", "\t"};

// Counts days from 1899-12-30, which is day 0. For example, 1900-01-01 gives 2, and earlier dates
// give negative numbers.
int dayNumber(const QDate& date)
{
    return int(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay());
}

QString documentType(Random& random)
{
    // The total is recomputed on every call, so changing a weight needs no other edit.
    int total = 0;
    for (const DocumentType& type : kTypes)
        total += type.weight;
    // Example with a total of 100 and a roll of 57. 57 ≥ 30 leaves 27, 27 ≥ 20 leaves 7, and 7 <
    // 15 returns "email".
    int roll = random.below(total);
    for (const DocumentType& type : kTypes) {
        if (roll < type.weight)
            return QString::fromUtf8(type.key);
        roll -= type.weight;
    }
    // The roll is always below the sum of the weights, so the loop returns first. This line only
    // keeps every path returning a value.
    return QString::fromUtf8(kTypes[0].key);
}

// How many draws this makes depends on the category: Rechnung, Mahnung, Lieferschein and Steuer
// draw nothing, Protokoll draws twice, the rest once. That count shifts every later draw of the
// row.
QString documentName(Random& random, const QString& category, int year, int number, const QString& firm)
{
    // The number is zero-padded to four digits in base 10, so 815 becomes "0815", while 9999 stays
    // unchanged.
    const QString no = QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
    if (category == QLatin1String("Rechnung"))
        return QStringLiteral("Rechnung %1-%2 %3").arg(year).arg(no, firm);
    if (category == QLatin1String("Angebot"))
        return QStringLiteral("Angebot %1 %2").arg(random.pick(kThings), firm);
    if (category == QLatin1String("Mahnung"))
        return QStringLiteral("Mahnung zu Rechnung %1-%2 %3").arg(year).arg(no, firm);
    if (category == QLatin1String("Korrespondenz"))
        return QStringLiteral("Brief an %1 wegen %2").arg(firm, random.pick(kThings));
    if (category == QLatin1String("Vertrag"))
        return QStringLiteral("Vertrag %1 %2").arg(random.pick(kThings), firm);
    // Days run only from 1 to 28, so the date exists in every month.
    if (category == QLatin1String("Protokoll"))
        return QStringLiteral("Protokoll Besprechung %1.%2.%3")
            .arg(random.between(1, 28), 2, 10, QLatin1Char('0'))
            .arg(random.between(1, 12), 2, 10, QLatin1Char('0'))
            .arg(year);
    if (category == QLatin1String("Bestellung"))
        return QStringLiteral("Bestellung %1 bei %2").arg(random.pick(kThings), firm);
    if (category == QLatin1String("Lieferschein"))
        return QStringLiteral("Lieferschein %1 %2").arg(no, firm);
    if (category == QLatin1String("Steuer"))
        return QStringLiteral("Steuerbescheid %1").arg(year);
    if (category == QLatin1String("Versicherung"))
        return QStringLiteral("Versicherungsschein %1 %2").arg(random.pick(kThings), firm);
    // Covers "Notiz" and any category without a branch above. Here year, number and firm go
    // unused.
    return QStringLiteral("Notiz: Rückruf %1").arg(random.pick(kPeople));
}

QString projectPath(Random& random, int year, const QString& firm)
{
    // Five layouts with equal chance. Only case 1 uses the firm, and only cases 0 and 2 use the
    // year.
    switch (random.below(5)) {
    case 0: return QStringLiteral("Kunden\\%1\\%2").arg(random.pick(kCustomers)).arg(year);
    case 1: return QStringLiteral("Lieferanten\\%1\\Rechnungen").arg(firm);
    case 2: return QStringLiteral("Privat\\%1\\%2").arg(random.pick(kPrivate)).arg(year);
    case 3: return QStringLiteral("Projekte\\%1\\%2").arg(random.pick(kProjects), random.pick(kPhases));
    // kOffice entries may hold backslashes of their own, giving for example
    // "Verwaltung\Buchhaltung\Belege".
    default: return QStringLiteral("Verwaltung\\") + random.pick(kOffice);
    }
}

// Adds sentences until the text reaches at least length characters, then cuts it to exactly
// length. A length of 0 makes no draws and returns an empty string.
QString notesText(Random& random, int length)
{
    QString text;
    while (text.size() < length) {
        // No separator goes before the first sentence, so the text never starts with a space or a
        // line break.
        if (!text.isEmpty())
            text += random.pick(kSeparators);
        text += random.pick(kSentences);
    }
    // The size is counted in UTF-16 units, so the cut may fall mid-word. Example: length 10 with a
    // first sentence of 37 characters runs the loop once and keeps the first 10 characters.
    text.truncate(length);
    return text;
}

// The seventeen values of one DOCUMENT row, in table order. Every draw is its own statement, so the
// order of the draws (and with it the archive) does not depend on the compiler.
std::vector<QVariant> documentRow(Random& random, qint64 docId)
{
    // These draws fix every value that follows. Adding, removing or reordering a draw here changes
    // the whole archive, and the names documentNames returns change with it.
    const QString type = documentType(random);
    const bool isFile = type.startsWith(QLatin1Char('.'));
    const bool isMail = type == QLatin1String("email");
    // between includes both ends, so years run from 1998 to 2024.
    const int year = random.between(1998, 2024);
    const int number = random.between(1, 9999);
    const QString firm = random.pick(kFirms);
    const QString category = random.pick(kCategories);
    const QString user = random.pick(kUsers);
    // This is the same padded number documentName builds. It is used again for baseName and docNo.
    const QString no = QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));

    QString name = documentName(random, category, year, number, firm);
    QString fileName;
    if (isMail) {
        // pick deduces N = 3 from the braced list, so a mail name gets no prefix, "AW: " or "WG: "
        // with equal chance.
        name.prepend(random.pick({"", "AW: ", "WG: "}));
    } else if (type == QLatin1String("url")) {
        const int link = random.below(int(std::size(kLinks)));
        name = QString::fromUtf8(kLinkNames[link]);
        fileName = QString::fromUtf8(kLinks[link]);
    }

    QVariant project;
    // 90% of rows get a project, cut to 80 characters. The other 10% leave PROJECT null.
    if (random.chance(90))
        project = projectPath(random, year, firm).left(80);
    // Rows without a project go under "Ablage". toString returns a copy, so project keeps its
    // backslashes while the folder gets slashes.
    const QString folder
        = project.isNull() ? QStringLiteral("Ablage") : project.toString().replace(QLatin1Char('\\'), QLatin1Char('/'));
    // This chance is drawn for every row, even rows that never use a file name. Example:
    // "Rechnung" + "0815" gives "Rechnung0815". The other half takes the name without ':' and with
    // '/' turned into '-'.
    const QString baseName = random.chance(50)
        ? category + no
        : QString(name).remove(QLatin1Char(':')).replace(QLatin1Char('/'), QLatin1Char('-'));
    if (isFile) {
        // The 3% of file rows that fail this draw keep an empty file name, which is stored as
        // NULL.
        if (random.chance(97))
            fileName = QStringLiteral("/home/%1/Dokumente/%2/%3%4").arg(user, folder, baseName, type);
    } else if (isMail) {
        // Example: user anna, year 2004 and base name "Rechnung0815" give
        // "/home/anna/Mail/2004/Rechnung0815.eml".
        fileName = QStringLiteral("/home/%1/Mail/%2/%3.eml").arg(user).arg(year).arg(baseName);
    }

    // below(365) is day 0 to 364 counted from January 1, so the date always falls inside the year.
    const int createdDay = dayNumber(QDate(year, 1, 1).addDays(random.below(365)));
    // The time of day runs from 07:00 (25200 s) to just before 19:00, because below adds 0 to
    // 43199 seconds.
    const int createdSecond = 7 * 3600 + random.below(12 * 3600);
    // The time becomes a fraction of a day. Example: day 38000 at 12:00 gives 38000.5.
    const double created = createdDay + createdSecond / 86400.0;
    QVariant edited;
    if (random.chance(60)) {
        const int laterDays = random.below(400);
        const int second = random.below(86400);
        // Both added parts are at least 0, so an edit date is never earlier than the creation
        // date.
        edited = created + laterDays + second / 86400.0;
    }
    QVariant indexed;
    if (random.chance(70))
        indexed = (edited.isNull() ? created : edited.toDouble()) + random.below(3600) / 86400.0;

    QVariant docNo;
    if (random.chance(75))
        docNo = QStringLiteral("%1-%2").arg(year).arg(no);
    QVariant categoryValue;
    if (random.chance(92))
        categoryValue = category;
    QVariant state;
    if (random.chance(85))
        state = random.pick(kStates);
    QVariant mailFrom;
    if (isMail)
        mailFrom = random.pick(kSenders);
    QVariant templateName;
    if (random.chance(15))
        templateName = random.pick(kTemplates);

    QVariant favorite;
    // One roll splits three ways. 0 to 7 (8%) gives "T", 8 to 94 (87%) gives "F", and 95 to 99
    // (5%) leaves FAVORITE null.
    if (const int roll = random.below(100); roll < 8)
        favorite = QStringLiteral("T");
    else if (roll < 95)
        favorite = QStringLiteral("F");

    QVariant remark;
    if (random.chance(40)) {
        if (random.chance(50)) {
            remark = random.pick(kRemarks);
        } else {
            // The dated form is a remark plus "am DD.MM.YYYY", capped at 150 characters.
            remark = QStringLiteral("%1 am %2.%3.%4")
                         .arg(random.pick(kRemarks))
                         .arg(random.between(1, 28), 2, 10, QLatin1Char('0'))
                         .arg(random.between(1, 12), 2, 10, QLatin1Char('0'))
                         .arg(year)
                         .left(150);
        }
    }
    QVariant notes;
    // For vxtext rows the || short-circuits, so the 85% chance is not drawn at all. The draw count
    // differs by type here as well. Note lengths run from 0 to 400.
    if (type == QLatin1String("vxtext") || random.chance(85))
        notes = notesText(random, random.between(0, 400));

    // The values follow the column order of makeArchive's INSERT. documentNames reads index 3 as
    // NAME, so positions must not move. NAME is cut to 50 characters and FILENAME to 254, and an
    // empty file name becomes NULL.
    return {
        docId,
        type,
        docNo,
        name.left(50),
        project,
        categoryValue,
        state,
        user,
        mailFrom,
        templateName,
        fileName.isEmpty() ? QVariant() : QVariant(fileName.left(254)),
        favorite,
        created,
        edited,
        indexed,
        remark,
        notes,
    };
}

} // namespace

std::optional<Options> parseOptions(int argc, char** argv, Options defaults)
{
    Options options = defaults;
    // Options start from the caller's defaults and each flag overwrites its own field. A flag
    // given twice keeps the last value. A value flag at the end with no value falls through to the
    // else branch.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if ((arg == "--rows" || arg == "--runs") && i + 1 < argc) {
            bool ok = false;
            const int value = QByteArray(argv[++i]).toInt(&ok);
            // Example: "--rows 0" and "--runs abc" both return nullopt.
            if (!ok || value < 1)
                return std::nullopt;
            (arg == "--rows" ? options.rows : options.runs) = value;
        } else if (arg == "--keep") {
            options.keep = true;
        } else if (arg == "--server" && i + 1 < argc) {
            options.server = QString::fromLocal8Bit(argv[++i]);
            while (options.server.endsWith(QLatin1Char('/')))
                options.server.chop(1);
        } else {
            return std::nullopt;
        }
    }
    return options;
}

ServerDatabase::ServerDatabase(QString server, QString name)
    : m_server(std::move(server))
    , m_name(std::move(name))
{
}

ServerDatabase::~ServerDatabase()
{
    // Connects to the server's "postgres" database, because PostgreSQL cannot drop the database a
    // session is connected to. WITH (FORCE) ends the sessions still open on it, and IF EXISTS
    // covers a database that was never made. The exit status is ignored, so nothing is thrown from
    // the destructor.
    QProcess::execute(QStringLiteral("psql"),
        {QStringLiteral("-q"), QStringLiteral("-d"), m_server + QStringLiteral("/postgres"), QStringLiteral("-c"),
            QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_name)});
}

void print(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // Writes the UTF-8 bytes as they are and flushes at once, so no buffered text is left to be
    // copied into a forked child.
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    std::fflush(stdout);
}

// Copies the template and fills its DOCUMENT table; raises DxError on failure.
void makeArchive(const QString& templatePath, const QString& path, int rows)
{
    // The copy is made onto path, which is then opened and filled.
    if (!QFile::copy(templatePath, path))
        throw IoError(QStringLiteral("cannot copy %1 to %2").arg(templatePath, path));
    // The copy is set to owner read and write only before it is opened for writing.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    SqlConnection db;
    db.open(path);
    {
        // All inserts and the counter update happen in one transaction. The scope closes before
        // the rows are counted.
        SqlTransaction transaction(db);
        auto insert = db.prepare(QStringLiteral(
            "INSERT INTO DOCUMENT (DOCID, APPLNAME, DOCNO, NAME, PROJECT, CATEGORY, STATE, USERNAME, MAILFROM, "
            "TEMPLATE, FILENAME, FAVORITE, CREATEDATE, EDITDATE, FTIUPDATE, LASTREMARK, NOTES) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Uses the same seed and draw order as documentNames, so NAME values match what it
        // returns.
        Random random(kSeed);
        for (qint64 docId = 1; docId <= rows; ++docId) {
            const std::vector<QVariant> row = documentRow(random, docId);
            for (size_t i = 0; i < row.size(); ++i)
                insert->bind(int(i) + 1, row[i]);
            insert->step();
            // Resetting lets the one prepared statement run again for the next row.
            insert->reset();
        }
        auto counter = db.prepare(QStringLiteral("UPDATE IDENTNO SET NEXTID = ? WHERE IDNAME = ?"));
        // After DOCIDs 1 to rows, the next free DOCID is rows + 1.
        counter->bind(1, qint64(rows) + 1);
        counter->bind(2, QStringLiteral("DOCID"));
        counter->step();
        transaction.commit();
    }
    const qint64 count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")).toLongLong();
    db.close();
    // The count is checked after the commit, so a missing row shows up here as an error rather
    // than as a silently short archive.
    if (count != rows)
        throw DbError(QStringLiteral("DOCUMENT holds %1 rows instead of %2").arg(count).arg(rows));
}

QStringList documentNames(int count)
{
    QStringList names;
    names.reserve(count);
    Random random(kSeed);
    for (qint64 docId = 1; docId <= count; ++docId)
        names << documentRow(random, docId)[3].toString();
    return names;
}

// The archive is made in a child process: the peak memory a child reports includes what its
// parent had mapped when it was forked, and the measuring process has to stay small.
bool makeArchiveInChild(const QString& templatePath, const QString& path, int rows)
{
    // Flushing before the fork keeps buffered text from being written twice, once by the parent
    // and once by the child.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    // The child turns any std::exception into a message and exit code 1. _exit does not flush
    // stdio, hence the explicit flush just before it.
    if (pid == 0) {
        int code = 0;
        try {
            makeArchive(templatePath, path, rows);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "bench: cannot make the archive: %s\n", error.what());
            code = 1;
        }
        std::fflush(stderr);
        _exit(code);
    }
    int status = 0;
    // The wait is retried when a signal interrupts it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    // Only a normal exit with status 0 counts. A child killed by a signal yields false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// --- Running the commands ---------------------------------------------------------------------

// Runs the command with stdout on /dev/null (or into a line counter) and stderr into errorFile.
Run runCommand(const QStringList& command, const QString& errorFile, bool countLines)
{
    // storage keeps the encoded bytes alive while argv points into them. execv also needs argv to
    // end with nullptr.
    std::vector<QByteArray> storage;
    for (const QString& part : command)
        storage.push_back(QFile::encodeName(part));
    std::vector<char*> argv;
    for (QByteArray& part : storage)
        argv.push_back(part.data());
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    if (countLines && pipe(pipeEnds) != 0)
        throw IoError(QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    // O_CLOEXEC keeps these descriptors out of the executed program. The dup2 copies made in the
    // child do not carry the flag, so its stdin, stdout and stderr survive exec.
    const int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
    // Each run overwrites errorFile, so it only ever holds the last command's messages.
    const int errorFd = open(QFile::encodeName(errorFile).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (nullFd < 0 || errorFd < 0)
        throw IoError(QStringLiteral("cannot open /dev/null or %1").arg(errorFile));

    std::fflush(stdout);
    std::fflush(stderr);
    // The clock starts before fork, so the wall time includes the fork and the exec.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        throw IoError(QStringLiteral("fork: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    if (pid == 0) {
        dup2(nullFd, STDIN_FILENO);
        dup2(countLines ? pipeEnds[1] : nullFd, STDOUT_FILENO);
        dup2(errorFd, STDERR_FILENO);
        if (countLines) {
            close(pipeEnds[0]);
            // The child closes its spare pipe ends. A stray write end would otherwise keep the
            // pipe open.
            close(pipeEnds[1]);
        }
        // execv does no PATH search, so command[0] must be a path. If exec fails, the child exits
        // with 127, which the parent reports as the exit code.
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(nullFd);
    close(errorFd);

    Run run;
    if (countLines) {
        // The parent must drop its write end. Otherwise read never sees end-of-file and the loop
        // blocks for good.
        close(pipeEnds[1]);
        run.lines = 0;
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const ssize_t n = read(pipeEnds[0], buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            // 0 means every writer has closed. Any other error also ends counting.
            if (n <= 0)
                break;
            // Counts newline bytes, so a last line without a trailing '\n' is not counted.
            run.lines += std::count(buffer.data(), buffer.data() + n, '\n');
        }
        close(pipeEnds[0]);
    }
    int status = 0;
    rusage usage{};
    // wait4 also returns the child's resource usage, which feeds the processor time and peak
    // memory below.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    const auto end = std::chrono::steady_clock::now();

    run.seconds = std::chrono::duration<double>(end - start).count();
    auto toSeconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    run.cpuSeconds = toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
    run.peakMb = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    // A death by signal becomes 128 + the signal number. For example, SIGKILL (9) gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// Runs the command once; a failure is reported with the command's own messages.
std::optional<Run> runChecked(const Measure& measure, const QString& errorFile, bool countLines)
{
    // Only the first 4000 bytes of errorFile are shown with a failure.
    const Run run = runCommand(measure.command, errorFile, countLines);
    if (run.exitCode == 0)
        return run;
    QFile errors(errorFile);
    errors.open(QIODevice::ReadOnly);
    print(QStringLiteral("%1 failed with exit status %2:\n%3\n")
              .arg(measure.label)
              .arg(run.exitCode)
              .arg(QString::fromUtf8(errors.read(4000))));
    return std::nullopt;
}

void printMeasures(const std::vector<Measure>& measures, int labelWidth)
{
    // The negative width left-aligns the label. The header uses the same widths as the rows, so
    // the columns line up.
    print(QStringLiteral("%1 %2 %3 %4 %5\n")
              .arg(QStringLiteral("command"), -labelWidth)
              .arg(QStringLiteral("median (s)"), 11)
              .arg(QStringLiteral("best (s)"), 10)
              .arg(QStringLiteral("cpu (s)"), 10)
              .arg(QStringLiteral("peak (MB)"), 10));
    for (const Measure& measure : measures)
        print(QStringLiteral("%1 %2 %3 %4 %5\n")
                  .arg(measure.label, -labelWidth)
                  .arg(measure.median(), 11, 'f', 3)
                  .arg(measure.best(), 10, 'f', 3)
                  .arg(measure.median(&Run::cpuSeconds), 10, 'f', 3)
                  .arg(measure.peakMb(), 10, 'f', 1));
}

QString verdict(bool pass)
{
    return pass ? QStringLiteral("PASS") : QStringLiteral("FAIL");
}

// Points HOME and the XDG folders into the temporary folder, for this process and its children.
bool useTemporaryHome(const QString& root)
{
    const struct
    {
        const char* variable;
        const char* folder;
    } folders[] = {{"HOME", "home"}, {"XDG_CONFIG_HOME", "home/.config"}, {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CACHE_HOME", "home/.cache"}, {"XDG_STATE_HOME", "home/.local/state"}, {"XDG_RUNTIME_DIR", "runtime"},
        {"DOXAREL_CONFIG_DIR", "config"}};
    for (const auto& entry : folders) {
        // Each variable points to its folder below root, for example root + "/home/.config" for
        // XDG_CONFIG_HOME.
        const QString path = root + QLatin1Char('/') + QLatin1String(entry.folder);
        // mkpath also creates the parents. If it fails, the variables set in earlier iterations
        // stay set.
        if (!QDir().mkpath(path))
            return false;
        // The overwrite flag of 1 replaces any existing value. Child processes inherit the result.
        setenv(entry.variable, QFile::encodeName(path).constData(), 1);
    }
    // The XDG base directory rules expect the runtime folder to be accessible by its owner alone,
    // hence mode 0700.
    chmod(QFile::encodeName(root + QStringLiteral("/runtime")).constData(), 0700);
    return true;
}
std::unique_ptr<QTemporaryDir> makeWorkFolder(const QString& program, bool keep)
{
    auto work
        = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + program + QStringLiteral("-XXXXXX"));
    if (!work->isValid() || !useTemporaryHome(work->path())) {
        print(QStringLiteral("%1: cannot make the temporary folder\n").arg(program));
        return nullptr;
    }
    // With keep the folder outlives the pointer, so it can be inspected after the run.
    work->setAutoRemove(!keep);
    return work;
}

QString programFolder()
{
    // The environment variable wins over the folder compiled into the build.
    return qEnvironmentVariable("DOXAREL_PROGRAM_DIR", QStringLiteral(DOXAREL_PROGRAM_DIR));
}
} // namespace bench
