#include "platform/OfficeConverter.h"

#include "platform/Paths.h"
#include "platform/ProcessRunner.h"
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {
struct OfficeConverterTr
{
    Q_DECLARE_TR_FUNCTIONS(OfficeConverter)
};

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
    static const QStringList suffixes{QStringLiteral("odt"), QStringLiteral("ods"), QStringLiteral("odp"),
        QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("xls"), QStringLiteral("xlsx"),
        QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("rtf")};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

QString OfficeConverter::programPath() const
{
    if (m_program.contains(QLatin1Char('/')))
        return QFileInfo(m_program).isFile() && QFileInfo(m_program).isExecutable() ? m_program : QString();
    return QStandardPaths::findExecutable(m_program);
}

OfficeConverter::Result OfficeConverter::toPdf(const QString& file) const
{
    Result result;
    const QFileInfo source(file);
    if (!source.isFile()) {
        result.problem = OfficeConverterTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(file);
        return result;
    }
    const QString program = programPath();
    if (program.isEmpty()) {
        result.problem = OfficeConverterTr::tr(
            "Um \"%1\" umzuwandeln, wird LibreOffice (soffice) benötigt; es ist nicht installiert.")
                             .arg(source.fileName());
        return result;
    }
    QDir().mkpath(tempFolder());
    QTemporaryDir work(tempFolder() + QStringLiteral("office-XXXXXX"));
    if (!work.isValid()) {
        result.problem
            = OfficeConverterTr::tr("Im temporären Ordner \"%1\" kann nicht geschrieben werden.").arg(tempFolder());
        return result;
    }
    const QString outFolder = work.filePath(QStringLiteral("pdf"));
    const QString profile = work.filePath(QStringLiteral("profile"));
    QDir().mkpath(outFolder);
    ProcessRunner::Request request;
    request.program = program;
    request.arguments = {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
        outFolder, source.absoluteFilePath()};
    request.timeoutMs = m_timeoutMs;
    request.outputLimit = ProcessRunner::kDiscard;
    request.errorLimit = kErrorBytes;
    const ProcessRunner::Result run = ProcessRunner::run(request);
    const QString pdf = QDir(outFolder).filePath(source.completeBaseName() + QStringLiteral(".pdf"));
    QDir(profile).removeRecursively();
    if (run.outcome == ProcessRunner::Result::Outcome::TimedOut) {
        result.problem = OfficeConverterTr::tr("LibreOffice hat \"%1\" nicht innerhalb von %2 Sekunden umgewandelt.")
                             .arg(source.fileName())
                             .arg(m_timeoutMs / 1000);
        return result;
    }
    // LibreOffice ends with 0 also when it could not read the file: only the PDF counts.
    if (!run.succeeded() || !QFileInfo(pdf).isFile() || QFileInfo(pdf).size() == 0) {
        const QString reason = QString::fromLocal8Bit(run.errors).trimmed();
        result.problem = reason.isEmpty()
            ? OfficeConverterTr::tr("LibreOffice konnte \"%1\" nicht in PDF umwandeln.").arg(source.fileName())
            : OfficeConverterTr::tr("LibreOffice konnte \"%1\" nicht in PDF umwandeln:\n%2")
                  .arg(source.fileName(), reason);
        return result;
    }
    work.setAutoRemove(false);
    result.pdf = pdf;
    return result;
}

void OfficeConverter::removeConversion(const Result& result)
{
    if (result.pdf.isEmpty())
        return;
    QDir folder = QFileInfo(result.pdf).dir(); // ".../office-XXXXXX/pdf"
    folder.cdUp();
    if (folder.dirName().startsWith(QLatin1String("office-")))
        folder.removeRecursively();
}
