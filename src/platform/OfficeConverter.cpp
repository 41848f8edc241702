/*
 * Turns an office document into a PDF by running LibreOffice headless through ProcessRunner, in
 * three steps: prepare makes a work folder "office-XXXXXX" below the temporary folder, with "pdf"
 * for the output and "profile" for a throwaway user profile, and builds the request; the run
 * happens either blocking (toPdf, ProcessRunner::run) or from the event loop (start,
 * ProcessRunner::start); finish then checks for the PDF. The profile is always removed after the
 * run, and the whole work folder too unless a PDF came out. A kept folder stays until
 * removeConversion is called with the result.
 */
#include "platform/OfficeConverter.h"

#include "platform/Paths.h"
#include "platform/ProcessRunner.h"
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {
// Gives tr() the OfficeConverter context for the messages of this file.
struct OfficeConverterTr
{
    Q_DECLARE_TR_FUNCTIONS(OfficeConverter)
};

// At most 16 × 1024 = 16384 bytes of LibreOffice's error output are kept for the message; the rest
// is dropped.
constexpr qint64 kErrorBytes = 16 * 1024;
} // namespace

OfficeConverter::OfficeConverter(QString program, int timeoutMs)
    : m_program(std::move(program))
    , m_timeoutMs(timeoutMs)
{
}

QString OfficeConverter::tempFolder() const
{
    return m_tempFolder.isEmpty() ? SpecialFolders::temp() : WithTrailingSlash(m_tempFolder);
}

bool OfficeConverter::isOfficeFile(const QString& path)
{
    // Compared with the lowercased last suffix: "Report.DOCX" matches, a file without a dot gives
    // "" and does not.
    static const QStringList suffixes{QStringLiteral("odt"), QStringLiteral("ods"), QStringLiteral("odp"),
        QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("xls"), QStringLiteral("xlsx"),
        QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("rtf")};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

QString OfficeConverter::programPath() const
{
    // A name with a slash is taken as a path and must be an executable file; a bare name is looked
    // up on the PATH, which gives empty when it is not found.
    if (m_program.contains(QLatin1Char('/')))
        return QFileInfo(m_program).isFile() && QFileInfo(m_program).isExecutable() ? m_program : QString();
    return QStandardPaths::findExecutable(m_program);
}

struct OfficeConverter::Prepared
{
    QFileInfo source;
    // Held by pointer so that finish can turn off its removal and the folder outlives the
    // Prepared.
    std::unique_ptr<QTemporaryDir> work;
    QString outFolder;
    QString profile;
    ProcessRunner::Request request;
};

std::unique_ptr<OfficeConverter::Prepared> OfficeConverter::prepare(const QString& file, Result& failure) const
{
    auto prepared = std::make_unique<Prepared>();
    prepared->source = QFileInfo(file);
    const QFileInfo& source = prepared->source;
    if (!source.isFile()) {
        failure.problem = OfficeConverterTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(file);
        return nullptr;
    }
    const QString program = programPath();
    if (program.isEmpty()) {
        failure.problem = OfficeConverterTr::tr(
            "Um \"%1\" umzuwandeln, wird LibreOffice (soffice) benötigt; es ist nicht installiert.")
                              .arg(source.fileName());
        return nullptr;
    }
    // QTemporaryDir makes only the last folder, so the parent is made first.
    QDir().mkpath(tempFolder());
    prepared->work = std::make_unique<QTemporaryDir>(tempFolder() + QStringLiteral("office-XXXXXX"));
    if (!prepared->work->isValid()) {
        failure.problem
            = OfficeConverterTr::tr("Im temporären Ordner \"%1\" kann nicht geschrieben werden.").arg(tempFolder());
        return nullptr;
    }
    // The output goes to office-XXXXXX/pdf, the profile to office-XXXXXX/profile.
    prepared->outFolder = prepared->work->filePath(QStringLiteral("pdf"));
    prepared->profile = prepared->work->filePath(QStringLiteral("profile"));
    QDir().mkpath(prepared->outFolder);
    ProcessRunner::Request& request = prepared->request;
    request.program = program;
    request.arguments = {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(prepared->profile).toString(),
        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
        prepared->outFolder, source.absoluteFilePath()};
    request.timeoutMs = m_timeoutMs;
    // Standard output is thrown away; only the error output is kept, for the failure message.
    request.outputLimit = ProcessRunner::kDiscard;
    request.errorLimit = kErrorBytes;
    // LibreOffice's first process starts the one that converts: a kill ends both.
    request.killGroup = true;
    return prepared;
}

OfficeConverter::Result OfficeConverter::finish(Prepared& prepared, const ProcessRunner::Result& run) const
{
    Result result;
    const QFileInfo& source = prepared.source;
    // LibreOffice names the PDF after the complete base name: "notes.v2.odt" gives "notes.v2.pdf".
    const QString pdf = QDir(prepared.outFolder).filePath(source.completeBaseName() + QStringLiteral(".pdf"));
    // The profile goes in every case, so a kept work folder holds only the pdf folder.
    QDir(prepared.profile).removeRecursively();
    // Without a PDF nothing of the conversion stays.
    auto removeWork = qScopeGuard([&] { prepared.work->remove(); });
    // The seconds come from integer division: 120000 ms gives 120, 1500 ms gives 1.
    if (run.outcome == ProcessRunner::Result::Outcome::TimedOut) {
        result.problem = OfficeConverterTr::tr("LibreOffice hat \"%1\" nicht innerhalb von %2 Sekunden umgewandelt.")
                             .arg(source.fileName())
                             .arg(m_timeoutMs / 1000);
        return result;
    }
    // LibreOffice ends with 0 also when it could not read the file: only the PDF counts.
    if (!run.succeeded() || !QFileInfo(pdf).isFile() || QFileInfo(pdf).size() == 0) {
        // With no error text the short message is used, otherwise the trimmed text follows on a
        // new line.
        const QString reason = QString::fromLocal8Bit(run.errors).trimmed();
        result.problem = reason.isEmpty()
            ? OfficeConverterTr::tr("LibreOffice konnte \"%1\" nicht in PDF umwandeln.").arg(source.fileName())
            : OfficeConverterTr::tr("LibreOffice konnte \"%1\" nicht in PDF umwandeln:\n%2")
                  .arg(source.fileName(), reason);
        return result;
    }
    // Both the scope guard and the QTemporaryDir's own removal are turned off, so the folder stays
    // for removeConversion.
    removeWork.dismiss();
    prepared.work->setAutoRemove(false);
    result.pdf = pdf;
    return result;
}

OfficeConverter::Result OfficeConverter::toPdf(const QString& file) const
{
    Result result;
    // Blocks until the program ends or times out; the Prepared is dropped on return, but a folder
    // holding a PDF stays.
    const std::unique_ptr<Prepared> prepared = prepare(file, result);
    if (!prepared)
        return result;
    return finish(*prepared, ProcessRunner::run(prepared->request));
}

// Members go in reverse order, so the job ends before the Prepared its callback uses is dropped.
struct OfficeConverter::Conversion::State
{
    std::unique_ptr<Prepared> prepared;
    std::unique_ptr<ProcessRunner::Job> job;
    // Carries the report of a conversion that could not start; it goes with the conversion.
    QObject guard;
};

OfficeConverter::Conversion::Conversion(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

// The job goes first (its program is killed), then the work folder unless a PDF was handed over.
OfficeConverter::Conversion::~Conversion() = default;

std::unique_ptr<OfficeConverter::Conversion> OfficeConverter::start(
    const QString& file, std::function<void(const Result& result)> finished) const
{
    auto state = std::make_unique<Conversion::State>();
    Result failure;
    state->prepared = prepare(file, failure);
    if (!state->prepared) {
        // Queued on the guard, so `finished` never runs inside start, and a Conversion dropped
        // first takes the pending call with it.
        QMetaObject::invokeMethod(
            &state->guard, [failure, finished = std::move(finished)] { finished(failure); }, Qt::QueuedConnection);
        return std::unique_ptr<Conversion>(new Conversion(std::move(state)));
    }
    // Stays valid after the State moves into the Conversion, since only the owning pointer moves.
    Conversion::State* running = state.get();
    // The converter is copied into the report: the conversion may outlive this object.
    state->job = ProcessRunner::start(state->prepared->request,
        [running, converter = *this, finished = std::move(finished)](const ProcessRunner::Result& run) {
            const Result result = converter.finish(*running->prepared, run);
            finished(result);
        });
    return std::unique_ptr<Conversion>(new Conversion(std::move(state)));
}

void OfficeConverter::removeConversion(const Result& result)
{
    // A failed result has no PDF and nothing to remove.
    if (result.pdf.isEmpty())
        return;
    // From "/tmp/office-ab12/pdf/a.pdf" this goes up to "/tmp/office-ab12"; a folder whose name
    // does not start with "office-" is left alone.
    QDir folder = QFileInfo(result.pdf).dir(); // ".../office-XXXXXX/pdf"
    folder.cdUp();
    if (folder.dirName().startsWith(QLatin1String("office-")))
        folder.removeRecursively();
}
