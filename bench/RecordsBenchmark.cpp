// bench_records: how fast new catalogue entries are saved through the record rules (key from the
// counter, owner, document number, choice lists, the file of a file document, what the desktop
// knows about its type; no full-text index), measured against plain single-row INSERT statements,
// each in its own transaction, in the same run. The desktop is one as users have it: the
// system's MIME database and icon themes (scripts/install-deps.sh installs Adwaita) and
// a folder of generated desktop entries in front of the system's.
//
// With --server ADDRESS ("postgresql://host:port", no database) both archives are databases on that
// server instead of files, copied from the archive template; they are removed afterwards.

#include "BenchSupport.h"
#include "archive/ArchiveCopy.h"
#include "archive/DocumentRecords.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"
#include "programcore/ProgramCore.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <libpq-fe.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace {
constexpr int kDefaultRecords = 10000;
constexpr int kDesktopEntries = 500;
constexpr double kTargetRatio = 3.0;
int g_records = kDefaultRecords;
int g_runs = 3;
QString g_server; // the server's address without a database; empty: archive files

// The databases of a server run, removed when the run ends.
class ServerDatabases
{
public:
    QString make(const QString& templ, const QString& name)
    {
        const QString database = QStringLiteral("dxbench_%1_%2").arg(::getpid()).arg(name);
        m_names << database;
        const QString address = g_server + QLatin1Char('/') + database;
        ArchiveCopy::CopyArchive(templ, address, QString(), 5000);
        return address;
    }
    ~ServerDatabases()
    {
        if (m_names.isEmpty())
            return;
        PGconn* conn = PQconnectdb((g_server + QStringLiteral("/postgres")).toUtf8().constData());
        for (const QString& name : std::as_const(m_names))
            PQclear(PQexec(
                conn, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name).toUtf8().constData()));
        PQfinish(conn);
    }

private:
    QStringList m_names;
};

// Wall clock and processor time (user and system) of one step.
struct Times
{
    double seconds = 0;
    double cpuSeconds = 0;
};

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class Stopwatch
{
public:
    Stopwatch()
        : m_cpu(cpuSeconds())
    {
        m_timer.start();
    }
    Times elapsed() const { return {double(m_timer.nsecsElapsed()) / 1e9, cpuSeconds() - m_cpu}; }

private:
    QElapsedTimer m_timer;
    double m_cpu;
};

bool writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A desktop as users have it: many programs, a few of them for the types the documents have, and a
// mimeapps.list of the user. The entries go into a data folder of their own in front of the system's.
bool makeDesktop(const QString& dataFolder, const QString& configFolder)
{
    static const char* types[] = {"application/pdf", "application/msword", "text/plain", "application/vnd.ms-excel",
        "image/png", "text/html", "application/zip", "audio/mpeg", "video/mp4", "application/xml"};
    for (int i = 0; i < kDesktopEntries; ++i) {
        const QByteArray number = QByteArray::number(i);
        QByteArray entry = "[Desktop Entry]\nType=Application\nName=Programm " + number + "\nName[de]=Programm "
            + number + "\nComment=A generated program\nExec=/usr/bin/true --program " + number
            + " %F\nIcon=application-x-executable\nCategories=Office;\n";
        if (i % 5 == 0)
            entry += QByteArray("MimeType=") + types[i % 10] + ";" + types[(i / 10) % 10] + ";\n";
        if (i % 7 == 0)
            entry += "Actions=new-window;\n\n[Desktop Action new-window]\nName=Neues Fenster\nExec=/usr/bin/true "
                     "--window\n";
        if (!writeFile(dataFolder + QStringLiteral("/applications/bench-program-%1.desktop").arg(i), entry))
            return false;
    }
    return writeFile(configFolder + QStringLiteral("/mimeapps.list"),
        "[Default Applications]\ntext/plain=bench-program-20.desktop\napplication/pdf=bench-program-0.desktop\n");
}

int filesBelow(const QString& folder)
{
    int count = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

struct Values
{
    QString type, name, project, category, state;
};

Values valuesFor(int i)
{
    static const char* types[] = {".pdf", ".doc", ".txt", "vxtext", "url", ".xls"};
    static const char* categories[] = {"Rechnung", "Angebot", "Brief", "Vertrag", "Notiz"};
    static const char* states[] = {"offen", "erledigt", "in Arbeit"};
    static const char* customers[] = {"Meier", "Müller", "Schulze", "Weiß", "Öztürk", "Becker"};
    return {QLatin1String(types[i % 6]),
        QStringLiteral("%1 %2 Nr. %3")
            .arg(QLatin1String(categories[i % 5]), QString::fromUtf8(customers[i % 6]))
            .arg(i),
        QStringLiteral("Kunden\\%1\\%2").arg(QString::fromUtf8(customers[i % 6])).arg(2000 + i % 7),
        QLatin1String(categories[i % 5]), QString::fromUtf8(states[i % 3])};
}

Times plainInserts(const QString& path)
{
    SqlConnection db;
    db.open(path);
    auto insert = db.prepare(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, DOCNO, NAME, PROJECT, CATEGORY, "
                                            "STATE, USERNAME, FILENAME, FAVORITE) VALUES (?,?,?,?,?,?,?,?,?,?)"));
    const Stopwatch watch;
    for (int i = 0; i < g_records; ++i) {
        const Values v = valuesFor(i);
        SqlTransaction transaction(db);
        insert->reset();
        const QVariant values[] = {qint64(i + 1), v.type, QString::number(i + 1), v.name, v.project, v.category,
            v.state, QStringLiteral("bench"), QStringLiteral("[automatisch]"), QStringLiteral("F")};
        for (int k = 0; k < 10; ++k)
            insert->bind(k + 1, values[k]);
        insert->step();
        transaction.commit();
    }
    return watch.elapsed();
}

// The empty files of the file documents alone, made as the record rules make them: the folder made
// when needed, a name that is not taken, the file created new.
Times plainFiles(const QString& folder)
{
    const Stopwatch watch;
    for (int i = 0; i < g_records; ++i) {
        const Values v = valuesFor(i);
        if (!v.type.startsWith(QLatin1Char('.')))
            continue;
        QString subfolder = v.project;
        subfolder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString path = folder + subfolder + QLatin1Char('/') + v.name + v.type;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (QFileInfo::exists(path) || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw DxError(QStringLiteral("cannot make %1").arg(path));
    }
    return watch.elapsed();
}

Times throughRecordRules(const QString& path, const QString& settingsFolder)
{
    ScriptedDialogs dialogs;
    ProgramCore core(
        QStringLiteral(DOXAREL_PROGRAM_DIR), settingsFolder, dialogs, QStringLiteral("bench"), QStringLiteral("bench"));
    core.loadSettings();
    core.dm().Settings.Cfg.FtiCreateMode = 0;
    core.openArchive(path);
    SqlRecordSet& records = core.dm().AdoQueryDoc;
    const Stopwatch watch;
    for (int i = 0; i < g_records; ++i) {
        const Values v = valuesFor(i);
        records.append();
        records.setText(QStringLiteral("APPLNAME"), v.type);
        records.setText(QStringLiteral("NAME"), v.name);
        records.setText(QStringLiteral("PROJECT"), v.project);
        records.setText(QStringLiteral("CATEGORY"), v.category);
        records.setText(QStringLiteral("STATE"), v.state);
        records.post();
    }
    const Times times = watch.elapsed();
    if (core.dm().AdoConnectDoc.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")).toInt() != g_records)
        throw DxError(QStringLiteral("not every record was saved"));
    return times;
}

// The median of each time on its own.
Times median(const std::vector<Times>& runs)
{
    auto middle = [&runs](double Times::*time) {
        std::vector<double> values;
        for (const Times& run : runs)
            values.push_back(run.*time);
        return bench::median(std::move(values));
    };
    return {middle(&Times::seconds), middle(&Times::cpuSeconds)};
}

int fileDocuments()
{
    int count = 0;
    for (int i = 0; i < g_records; ++i)
        count += valuesFor(i).type.startsWith(QLatin1Char('.')) ? 1 : 0;
    return count;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--records") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            g_records = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            g_runs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--server") == 0 && i + 1 < argc) {
            g_server = QString::fromLocal8Bit(argv[++i]);
            while (g_server.endsWith(QLatin1Char('/')))
                g_server.chop(1);
        } else {
            std::fprintf(stderr, "usage: bench_records [--records N] [--runs N] [--server postgresql://HOST:PORT]\n");
            return 1;
        }
    }
    QTemporaryDir work;
    const QString folder = work.path() + QLatin1Char('/');
    const QByteArray systemData
        = qgetenv("XDG_DATA_DIRS").isEmpty() ? QByteArray("/usr/local/share:/usr/share") : qgetenv("XDG_DATA_DIRS");
    qputenv("HOME", folder.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (folder + QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (folder + QStringLiteral("desktop:")).toLocal8Bit() + systemData);
    qputenv("XDG_DOCUMENTS_DIR", (folder + QStringLiteral("Dokumente")).toLocal8Bit());
    if (!makeDesktop(folder + QStringLiteral("desktop"), folder + QStringLiteral("config"))) {
        std::fprintf(stderr, "cannot write the desktop entries below %s\n", qPrintable(folder));
        return 1;
    }
    // What the desktop's files hold is read again while they are younger than two seconds (a
    // change within the same clock tick could be missed): users' files are older than that.
    QThread::sleep(2);
    bool themeInstalled = false;
    for (const QByteArray& data : systemData.split(':'))
        themeInstalled
            = themeInstalled || QFileInfo::exists(QString::fromLocal8Bit(data) + "/icons/Adwaita/index.theme");
    const QString templ = QStringLiteral(DOXAREL_PROGRAM_DIR "/Default.mdb");
    const QString documents = folder + QStringLiteral("Dokumente");
    ServerDatabases databases;
    try {
        std::printf("Saving %d documents, one transaction each; %d of them file documents; %d runs in turns\n",
            g_records, fileDocuments(), g_runs);
        std::printf("Desktop: %d generated desktop entries before %s; icon theme Adwaita %s\n", kDesktopEntries,
            systemData.constData(), themeInstalled ? "installed" : "MISSING (run scripts/install-deps.sh)");
        if (!g_server.isEmpty())
            std::printf("Archives on the server %s\n", qPrintable(g_server));
        std::vector<Times> baseline, files, ruled;
        for (int run = 0; run < g_runs; ++run) {
            // Fresh archives and an empty documents folder for every turn, so that each saves into
            // the same state.
            const QString turn = QString::number(run);
            QString plain = folder + QStringLiteral("plain%1.dva").arg(turn);
            QString rules = folder + QStringLiteral("rules%1.dva").arg(turn);
            if (g_server.isEmpty()) {
                if (!QFile::copy(templ, plain) || !QFile::copy(templ, rules))
                    throw DxError(QStringLiteral("cannot copy %1").arg(templ));
            } else {
                plain = databases.make(templ, QStringLiteral("plain") + turn);
                rules = databases.make(templ, QStringLiteral("rules") + turn);
            }
            QDir(documents).removeRecursively();
            baseline.push_back(plainInserts(plain));
            files.push_back(plainFiles(folder + QStringLiteral("files%1/").arg(turn)));
            ruled.push_back(throughRecordRules(rules, folder + QStringLiteral("settings%1/").arg(turn)));
            const int made = filesBelow(documents);
            if (made != fileDocuments())
                throw DxError(QStringLiteral("%1 document files made instead of %2").arg(made).arg(fileDocuments()));
            std::printf("  run %d: plain %.3f s, record rules %.3f s, ratio %.2f\n", run + 1, baseline.back().seconds,
                ruled.back().seconds, ruled.back().seconds / baseline.back().seconds);
        }
        const Times medianBaseline = median(baseline);
        const Times medianFiles = median(files);
        const Times medianRuled = median(ruled);
        const double ratio = medianRuled.seconds / medianBaseline.seconds;
        std::printf("\nmedians of %d runs\n%-36s %8s %10s\n", g_runs, "", "wall (s)", "cpu (s)");
        std::printf(
            "%-36s %8.3f %10.3f\n", "plain INSERT statements", medianBaseline.seconds, medianBaseline.cpuSeconds);
        std::printf(
            "%-36s %8.3f %10.3f\n", "the empty files alone (information)", medianFiles.seconds, medianFiles.cpuSeconds);
        std::printf("%-36s %8.3f %10.3f\n", "through the record rules", medianRuled.seconds, medianRuled.cpuSeconds);
        std::printf("\nper document: plain INSERT %.1f us, file %.1f us, record rules %.1f us\n",
            medianBaseline.seconds * 1e6 / g_records, medianFiles.seconds * 1e6 / std::max(1, fileDocuments()),
            medianRuled.seconds * 1e6 / g_records);
        std::printf("processor time ratio record rules/plain %6.2f (information)\n",
            medianRuled.cpuSeconds / std::max(1e-9, medianBaseline.cpuSeconds));
        std::printf("\ntime ratio record rules/plain   %6.2f   target <= %.1f   %s\n", ratio, kTargetRatio,
            ratio <= kTargetRatio ? "PASS" : "FAIL");
    } catch (const DxError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
