/*
 * Carries out the archive-care tasks on the data module's document record set (AdoQueryDoc):
 * exporting and importing exchange files, inserting sample and test documents, the maintenance run
 * (counter repair, compaction, full-text refresh), changing the folders inside stored file names,
 * checking links and relinking files that have moved. Most tasks walk the record set under a
 * SuspendedDisplay, report to an optional ProgressSink and stop between records once it is
 * cancelled. Errors are shown and logged through the data module, but an AbortError is taken as
 * the user's own cancel and is not shown again. Each write to a record goes through edit, setText
 * and post, and a failure cancels the edit so the record set is back in browse state.
 * ImportRecords resets Failed and Declined, and InsertSampleDocuments resets Failed; the caller
 * reads them afterwards to learn how the import ended.
 */
#include "Maintenance.h"

#include <optional>

#include "archive/ArchiveCompaction.h"
#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentKind.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "archive/DocumentStore.h"
#include "archive/FileNameMarks.h"
#include "archive/MovedFiles.h"
#include "common/Helpers.h"
#include "common/LocaleFormats.h"
#include "common/StandardMessages.h"
#include "documents/ApplicationList.h"
#include "documents/Document.h"
#include "documents/ExchangeFiles.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/db/SqlConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {
// The texts of the archive care, translated in the context "TArchiveMaintenance".
struct MaintenanceTr
{
    Q_DECLARE_TR_FUNCTIONS(TArchiveMaintenance)
};

// True only for LongLong, Int and Double variants. A QString such as "12" is not a number here.
bool isNumber(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double;
}

// Assigns a value read from an exchange file to a field of another kind where it fits.
void assign(SqlRecordSet& records, const SqlField& field, const QVariant& value)
{
    // The order of the checks decides the result. A null value clears the field whatever its kind.
    // Any string value, and any value for a text or memo field, is written as text: a QString goes
    // in even when the field is an integer field, and a Double becomes up to 15 significant digits
    // (1/3 gives "0.333333333333333"). Integer fields round with llround (2.5 gives 3). Float and
    // date fields take the double, and binary fields take only a QByteArray. Any other pairing
    // throws ConversionError with the field's name.
    const FieldKind kind = field.kind;
    if (value.isNull())
        records.clear(field.name);
    else if (value.typeId() == QMetaType::QString || isTextKind(kind) || isMemoKind(kind))
        records.setText(field.name,
            value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 15) : value.toString());
    else if (isIntegerKind(kind) && isNumber(value))
        records.setInteger(field.name, qint64(std::llround(value.toDouble())));
    else if ((isFloatKind(kind) || isDateKind(kind)) && isNumber(value))
        records.setValue(field.name, value.toDouble());
    else if (isBinaryKind(kind) && value.typeId() == QMetaType::QByteArray)
        records.setValue(field.name, value);
    else
        throw ConversionError(field.name);
}

// Only the file part of the stored name is used. Backslashes become slashes first, so
// "C:\Samples\a.pdf" gives "a.pdf" on any system. The folders are tried in order: localised
// Examples, Examples, HowTo, then the program folder itself. The first existing file wins.
// programFolder must end with a separator, because the names are appended to it directly.
QString sampleFile(const QString& programFolder, const QString& stored)
{
    const QString name = QFileInfo(QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (name.isEmpty())
        return {};
    // The result is empty when the stored name has no file part or no folder holds the file.
    for (const QString& folder : {LocalisedFolder(programFolder + QStringLiteral("Examples")) + QLatin1Char('/'),
             programFolder + QStringLiteral("Examples/"), programFolder + QStringLiteral("HowTo/"), programFolder}) {
        if (QFileInfo(folder + name).isFile())
            return folder + name;
    }
    return {};
}
} // namespace

// Only references are kept, so the data module, the query and the application list must outlive
// this object.
TArchiveMaintenance::TArchiveMaintenance(
    TDModul& dataModule, DocumentQuery& query, TDravonelApplicationList& applications)
    : m_dm(dataModule)
    , m_query(query)
    , m_applications(applications)
{
}

bool TArchiveMaintenance::cancelled() const
{
    // Without a Progress sink nothing can cancel, so the loops run to their end.
    return Progress && Progress->cancelled();
}

void TArchiveMaintenance::step(int position, int maximum)
{
    if (!Progress)
        return;
    Progress->setPosition(position);
    // The text uses the "Maintenance" translation context, unlike counterLine's
    // "TArchiveMaintenance".
    Progress->setText(QCoreApplication::translate("Maintenance", "%1 von %2").arg(position).arg(maximum));
}

bool TArchiveMaintenance::ensureDocumentQuery()
{
    // An open record set that cannot be modified is reopened by an unfiltered select (the empty
    // string). The result is whether that select succeeded.
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    if (records.isActive() && records.canModify())
        return true;
    return m_query.RunSelect(QString());
}

void TArchiveMaintenance::ExportRecords(const QString& file, bool asXml)
{
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    // Exporting needs an open query. When none is open, an unfiltered one is run first.
    if (!records.isActive() && !m_query.RunSelect(QString()))
        throw AbortError(QCoreApplication::translate("Maintenance", "Es ist keine Datenabfrage geöffnet."));
    // An existing file is backed up before it is removed. If the backup fails the export aborts
    // and the old file stays untouched.
    if (QFileInfo::exists(file)) {
        if (!BackupFile(file, m_dm.dialogs()))
            throw AbortError(
                QCoreApplication::translate("Maintenance", "Die Datei \"%1\" konnte nicht gesichert werden.")
                    .arg(file));
        QFile::remove(file);
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit. If writing
    // throws, no half-written file takes the name.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw IoError(QCoreApplication::translate("Maintenance", "Die Datei \"%1\" kann nicht geschrieben werden: %2")
                          .arg(file, out.errorString()));
    SuspendedDisplay disabled(records);
    // The writer moves through the records, so the current record is remembered and restored
    // afterwards.
    const SqlRecordSet::Bookmark position = records.bookmark();
    ExchangeFiles::write(records, out, asXml ? ExchangeFiles::Format::Xml : ExchangeFiles::Format::Binary);
    records.gotoBookmark(position);
    if (!out.commit())
        throw IoError(QCoreApplication::translate("Maintenance", "Die Datei \"%1\" kann nicht geschrieben werden: %2")
                          .arg(file, out.errorString()));
}

std::optional<ExchangeFiles::Table> TArchiveMaintenance::readImportFile(const QString& file)
{
    try {
        // Any DxError from reading sets Failed and is shown with the file's name. The callers then
        // return an empty key list.
        return ExchangeFiles::readFile(file);
    } catch (const DxError& error) {
        Failed = true;
        m_dm.ShowErrorAndLog(
            QCoreApplication::translate("Maintenance", "Die Importdatei \"%1\" kann nicht gelesen werden:").arg(file)
            + QLatin1Char('\r') + error.message());
        return std::nullopt;
    }
}

QList<qint64> TArchiveMaintenance::ImportRecords(const QString& file)
{
    Failed = false;
    Declined = false;
    const std::optional<ExchangeFiles::Table> read = readImportFile(file);
    if (!read)
        return {};
    const ExchangeFiles::Table& table = *read;
    // An empty file is a plain information and neither sets Failed nor asks for confirmation.
    if (table.rows.empty()) {
        m_dm.dialogs().information(
            QCoreApplication::translate("Maintenance", "Die Importdatei \"%1\" enthält keine Datensätze.").arg(file));
        return {};
    }
    // Only the answer Yes goes on. Any other answer sets Declined, so the caller can tell a
    // refusal from a failure.
    if (m_dm.dialogs().message(Dialogs::Kind::Confirmation,
            QCoreApplication::translate("Maintenance", "Möchten Sie jetzt die %1 Datensätze aus \"%2\" importieren?")
                .arg(table.rows.size())
                .arg(file),
            Dialogs::Yes | Dialogs::No | Dialogs::Help, 5001, Dialogs::Yes)
        != Dialogs::Yes) {
        Declined = true;
        return {};
    }
    return importRows(table, Source::Exchange);
}

QList<qint64> TArchiveMaintenance::InsertSampleDocuments()
{
    Failed = false;
    // The samples in the program's language, their entries and files together.
    const QString file
        = LocalisedFolder(m_dm.ProgramFolder() + QStringLiteral("Examples")) + QStringLiteral("/Import.xml");
    // A missing sample file is a failure shown as an error, not a silent no-op.
    if (!QFileInfo::exists(file)) {
        Failed = true;
        m_dm.dialogs().error(
            QCoreApplication::translate("Maintenance", "Die Datei \"%1\" wurde nicht gefunden.").arg(file));
        return {};
    }
    const std::optional<ExchangeFiles::Table> read = readImportFile(file);
    if (!read)
        return {};
    const ExchangeFiles::Table& table = *read;
    return importRows(table, Source::Samples);
}

// A note's text that the catalogue has no column for goes to the notes' own table.
void TArchiveMaintenance::storeNoteOfRow(
    const ExchangeFiles::Table& table, const std::vector<QVariant>& row, qint64 key)
{
    // When the catalogue has an RtfText column, the note was already assigned with the row's other
    // fields.
    if (m_dm.AdoQueryDoc.hasField(DocColumn::RtfText))
        return;
    // Every column named RtfText, in any letter case, with a non-empty value is stored under the
    // new record's key.
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        if (table.columns[c].name.compare(DocColumn::RtfText, Qt::CaseInsensitive) == 0 && !row[c].isNull()
            && !row[c].toString().isEmpty())
            m_dm.Records().StoreNoteText(key, row[c].toString());
}

QList<qint64> TArchiveMaintenance::importRows(const ExchangeFiles::Table& table, Source source)
{
    QList<qint64> keys;
    // Without a writable query nothing can be appended, and the import counts as failed.
    if (!ensureDocumentQuery()) {
        Failed = true;
        return keys;
    }
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    // The file names of records made elsewhere make no file outside the document folder.
    m_dm.Records().NewFilesOnlyInDocumentFolder = source == Source::Exchange;
    const auto confined = qScopeGuard([this] { m_dm.Records().NewFilesOnlyInDocumentFolder = false; });
    const int maximum = int(table.rows.size());
    if (Progress) {
        Progress->setTitle(QCoreApplication::translate("Maintenance", "Daten importieren") + QStringLiteral("..."));
        Progress->setMaximum(maximum);
        Progress->setText(QCoreApplication::translate("Maintenance", "%1 von %2").arg(1).arg(maximum));
    }
    SuspendedDisplay disabled(records);
    for (int number = 1; number <= maximum; ++number) {
        const std::vector<QVariant>& row = table.rows[std::size_t(number - 1)];
        // One new record per table row. The loop counts from 1 because that number is also the
        // progress position.
        records.append();
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const QString& name = table.columns[c].name;
            const int index = records.fieldIndex(name);
            // Columns the record set lacks are dropped, and DocId is never copied, so every
            // imported row gets a new key.
            if (index < 0 || name.compare(DocColumn::DocId, Qt::CaseInsensitive) == 0)
                continue;
            const SqlField& field = records.fields()[std::size_t(index)];
            // Auto-increment and read-only fields are skipped because the record set would not
            // accept a value for them.
            if (field.kind == FieldKind::AutoInc || field.readOnly)
                continue;
            QVariant value = row[c];
            // Only sample rows have their macro texts (those holding "{") expanded, and only text
            // values.
            if (source == Source::Samples && value.typeId() == QMetaType::QString
                && value.toString().contains(QLatin1Char('{')))
                value = m_dm.ExpandText(value.toString());
            // A value that does not fit its field is only logged. The field stays as appended and
            // the row is still posted.
            try {
                assign(records, field, value);
            } catch (const DxError&) {
                m_dm.LogQuietly(QStringLiteral("Fieldvalue from \"%1\" could not be read.").arg(field.name));
            }
        }
        bool keep = true;
        // For exchange rows, only the file name is expanded. Their other fields keep their "{...}"
        // text as written.
        if (records.hasField(DocColumn::FileName) && source == Source::Exchange) {
            const QString fileName = records.text(DocColumn::FileName);
            if (fileName.contains(QLatin1Char('{')))
                records.setText(DocColumn::FileName, m_dm.ExpandText(fileName));
        }
        if (source == Source::Samples) {
            QString key = records.hasField(DocColumn::ApplName) ? records.text(DocColumn::ApplName) : QString();
            // EnsureDocumentType decides whether the sample's document type can be used, and the
            // key it leaves is written back. A refusal drops the row.
            keep = m_applications.EnsureDocumentType(key);
            if (keep) {
                records.setText(DocColumn::ApplName, key);
                const QString stored = records.text(DocColumn::FileName);
                // A sample of the file kind whose stored file is missing is looked up beside the
                // program. If no copy is found the row is dropped rather than saved without its
                // file.
                if (KindOfKey(key) == dtkFile && !QFileInfo(stored).isFile()) {
                    const QString found = sampleFile(m_dm.ProgramFolder(), stored);
                    keep = !found.isEmpty();
                    if (keep)
                        records.setText(DocColumn::FileName, found);
                }
            }
        }
        if (!keep) {
            // A dropped row is cancelled silently. It neither fails the import nor produces a key.
            records.cancel();
        } else {
            try {
                records.post();
                // The key is taken right after the post, which produced it, and is then used for
                // the note text.
                keys << m_dm.Records().lastNewKey();
                storeNoteOfRow(table, row, keys.back());
                // The record rules make the user the owner of a new record; samples keep theirs.
                if (source == Source::Samples && records.hasField(DocColumn::UserName)) {
                    records.edit();
                    records.setText(DocColumn::UserName, SampleOwner());
                    records.post();
                }
            } catch (const DxError& error) {
                // The first failing row ends the import. Its edit is cancelled, and the keys of
                // the rows saved before it are still returned.
                Failed = true;
                records.cancel();
                if (!dynamic_cast<const AbortError*>(&error))
                    m_dm.ShowErrorAndLog(error.message() + QLatin1Char('\r')
                        + QCoreApplication::translate(
                            "Maintenance", "Der Import wurde nach %1 Datensätzen abgebrochen.")
                              .arg(keys.size()));
                break;
            }
        }
        // Progress advances for dropped rows too. The cancel check comes after the row is
        // finished, so no half-written record is left.
        step(number, maximum);
        if (cancelled())
            break;
    }
    return keys;
}

QList<qint64> TArchiveMaintenance::InsertTestDocuments(int count)
{
    QList<qint64> keys;
    // The question is not translated. Only Ok goes on, and a refusal returns no keys.
    if (m_dm.dialogs().message(Dialogs::Kind::Confirmation,
            QStringLiteral("Creating ") + QString::number(count) + QStringLiteral(" test documents"),
            Dialogs::Ok | Dialogs::Cancel, 0, Dialogs::Ok)
        != Dialogs::Ok)
        return keys;
    if (Progress) {
        Progress->setTitle(QStringLiteral("Test documents..."));
        Progress->setText(QString());
        Progress->setMaximum(count);
    }
    DocumentRecords& rules = m_dm.Records();
    QStringList projects;
    // The projects come from the Project choice list, one per non-blank line, trimmed. Without
    // such a list no Project value is set.
    const int list = rules.choiceListIndex(DocColumn::Project);
    if (list >= 0)
        for (const QString& line : rules.ChoiceLists[list].split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                projects << line.trimmed();
    // A filtered query is replaced by an unfiltered one, presumably so the new records are not
    // hidden by the filter.
    if (m_dm.AdoQueryDoc.isActive() && rules.HasWhereClause())
        m_query.RunSelect(QString());
    if (!ensureDocumentQuery())
        return keys;
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    SuspendedDisplay disabled(records);
    const QString lastRemark = QStringLiteral("Dravonel Lumaris") + QStringLiteral(" testdata");
    int position = 1;
    int project = 0;
    for (int i = 1; i <= count; ++i) {
        if (Progress)
            Progress->setText(QCoreApplication::translate("Maintenance", "%1 von %2").arg(i).arg(count));
        // Cycles through the application list from index 1 up to Count()-1, never using index 0.
        // With Count() 5 the keys are taken at 2, 3, 4, 1, 2, ... With Count() of 1 or less it
        // stays at 1.
        position = position >= m_applications.Count() - 1 ? 1 : position + 1;
        const QString key = m_applications.KeyAt(position);
        const TDocTypeKind kind = KindOfKey(key);
        QList<QPair<QString, QString>> values{{DocColumn::Category, QStringLiteral("Testdata (auto)")},
            {DocColumn::State, QStringLiteral("Test only")}, {DocColumn::LastRemark, lastRemark},
            {DocColumn::ApplName, key}};
        if (!projects.isEmpty()) {
            values.append({DocColumn::Project, projects[project]});
            // The projects are handed out round-robin, one per document.
            project = (project + 1) % int(projects.size());
        }
        // Notes get the internal-document mark, web links a test address, and every other kind the
        // automatic file-name mark.
        values.append({DocColumn::FileName,
            kind == dtkNote          ? FileNameMarks::InternalDocument
                : kind == dtkWebLink ? TestWebAddress()
                                     : FileNameMarks::Automatic});
        // The NUMBER column is filled only in catalogues that have one. The test number i makes
        // each entry distinct.
        if (records.hasField(QStringLiteral("NUMBER")))
            values.append({QStringLiteral("NUMBER"), QStringLiteral("Test") + QString::number(i)});
        values.append({DocColumn::Name, QStringLiteral("CreateTestDocs-") + key});
        try {
            // The first failure cancels the pending record and ends the run. The keys made so far
            // are returned.
            keys << rules.AddDocumentToTable(values);
        } catch (const DxError& error) {
            records.cancel();
            if (!dynamic_cast<const AbortError*>(&error))
                m_dm.ShowErrorAndLog(error.message());
            break;
        }
        // File and e-mail documents get an empty file at their resolved absolute name, with its
        // folders, so they do not count as broken links. A file that cannot be opened is not
        // reported.
        if (kind == dtkFile || kind == dtkEmail) {
            const QString file = rules.CurrentFileName();
            if (QFileInfo(file).isAbsolute() && !QFileInfo::exists(file)) {
                QDir().mkpath(QFileInfo(file).absolutePath());
                QFile empty(file);
                if (empty.open(QIODevice::WriteOnly))
                    empty.close();
            }
        }
        if (Progress)
            Progress->setPosition(i);
        if (cancelled())
            break;
    }
    return keys;
}

// --- maintenance --------------------------------------------------------------------------

namespace {
// Lends a long step's cancel flag to the file operations inside it; their own progress is not
// shown.
class CancelOnly : public ProgressSink
{
public:
    // Passes only the outer cancel flag through. A null outer sink means never cancelled.
    explicit CancelOnly(ProgressSink* outer)
        : m_outer(outer)
    {
    }
    void setTitle(const QString&) override { }
    void setMaximum(int) override { }
    void setPosition(int) override { }
    void setText(const QString&) override { }
    bool cancelled() override { return m_outer && m_outer->cancelled(); }

private:
    ProgressSink* m_outer;
};

QString counterLine(int position, int maximum)
{
    // The same "%1 von %2" line as in step, but translated in the "TArchiveMaintenance" context.
    return MaintenanceTr::tr("%1 von %2").arg(position).arg(maximum);
}
} // namespace

QString TArchiveMaintenance::IntegrityCaption()
{
    // The "&" marks the menu accelerator. RunMaintenance strips it with MenuCaptionText before
    // showing the caption as progress text.
    return MaintenanceTr::tr("Daten-&Integrität sicherstellen");
}

QString TArchiveMaintenance::CompressCaption()
{
    return MaintenanceTr::tr("Archiv &komprimieren");
}

QString TArchiveMaintenance::FtiUpdateCaption()
{
    return MaintenanceTr::tr("&Volltextindex aktualisieren");
}

// Runs the chosen steps in a fixed order: integrity, compaction, full-text refresh. Its result is
// false when a step failed or a pending edit could not be saved. A cancel stops the later steps
// but still returns true.
bool TArchiveMaintenance::RunMaintenance(const MaintenanceSteps& steps, ProgressSink* progress, MaintenanceViews* views)
{
    m_dm.LogQuietly(MaintenanceTr::tr("Datenbankpflege gestartet"));
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    // A pending edit is saved first; the maintenance does not start when it cannot be.
    if (records.isEditing()) {
        try {
            // PostOrCancel either saves or drops the pending edit. An error is shown, and the
            // check below decides whether to go on.
            DocumentRecords::PostOrCancel(records, 1);
        } catch (const DxError& error) {
            if (!dynamic_cast<const AbortError*>(&error))
                m_dm.ShowErrorAndLog(error.message());
        }
        if (records.isEditing())
            return false;
    }
    // The full-text refresh walks the whole catalogue, so every document is shown first, through
    // the views when there are any, else by an unfiltered select.
    if (steps.ftiUpdate) {
        if (views)
            views->showAllDocuments();
        else if (m_dm.isArchiveOpen())
            m_query.RunSelect(QString());
    }
    const bool open = m_dm.isArchiveOpen();
    const int catalogue = steps.ftiUpdate && records.isActive() ? records.recordCount() : 0;
    // One unit per compaction step, 10 for the integrity step and one per catalogue record.
    // Integrity plus refresh over 250 records with the archive open gives 10 + 250 = 260.
    const int maximum = (steps.compress && open ? ArchiveCompaction::kTotalSteps : 0)
        + (steps.integrity && open ? 10 : 0) + catalogue;
    int position = 0;
    auto show = [&](const QString& text) {
        if (progress)
            progress->setText(text);
    };
    auto moveTo = [&](int to) {
        position = to;
        if (progress)
            progress->setPosition(position);
    };
    if (progress) {
        progress->setMaximum(maximum);
        moveTo(0);
    }
    show(QString());

    bool ok = true;
    // The cancel flag is honoured between the steps and inside them.
    auto goOn = [&] { return ok && !(progress && progress->cancelled()); };
    // The integrity step is the first one, so it needs no goOn check. A failure is shown, clears
    // ok and skips the later steps.
    if (steps.integrity && open) {
        show(MenuCaptionText(IntegrityCaption()) + QStringLiteral("..."));
        try {
            m_dm.Records().RepairCounters(m_dm.AdoConnectDoc);
        } catch (const DxError& error) {
            m_dm.ShowErrorAndLog(error.message());
            ok = false;
        }
        // The bar jumps to 10 whether the repair worked or not, so the later positions stay where
        // they belong.
        moveTo(10);
    }
    if (goOn() && steps.compress && open) {
        show(MenuCaptionText(CompressCaption()) + QStringLiteral("..."));
        // The compaction reports its own positions from position on. Afterwards the bar moves past
        // its whole share, even after an early stop.
        ok = compactOpenArchive(progress, position, views);
        moveTo(position + ArchiveCompaction::kTotalSteps);
    }
    if (goOn() && steps.ftiUpdate && RefreshChangedDocuments && records.isActive()) {
        show(MenuCaptionText(FtiUpdateCaption()) + QStringLiteral("..."));
        // The callback advances the bar by one per document and tells the refresh whether to go
        // on.
        RefreshChangedDocuments(records, [&]() -> bool {
            moveTo(position + 1);
            return !(progress && progress->cancelled());
        });
    }
    // The bar is filled at the end in every case. The text then says failure before cancel before
    // done.
    moveTo(maximum);
    // "Fertig" only when every step succeeded; a failure has been reported by then.
    if (!ok)
        show(MaintenanceTr::tr("Fehlgeschlagen"));
    else if (progress && progress->cancelled())
        show(MaintenanceTr::tr("Abgebrochen"));
    else
        show(CapitaliseFirst(MaintenanceTr::tr("fertig")));
    return ok;
}

bool TArchiveMaintenance::compactOpenArchive(ProgressSink* progress, int firstPosition, MaintenanceViews* views)
{
    // The path is read before CloseArchive, because the compaction needs it after the connection
    // is gone.
    const QString archive = m_dm.CurrentArchive.FullPath;
    // A second connection of this program, or one of another program, would keep writing into
    // the old file after the compacted copy took its name.
    if (m_dm.IsIndexThreadRunning()) {
        ShowIndexBusyMessage(m_dm.dialogs());
        return false;
    }
    // Compaction replaces the archive file, so it is refused while another process has the archive
    // open.
    if (SqlConnection::isOpenInOtherProcess(archive)) {
        m_dm.ShowErrorAndLog(ArchiveCompaction::InUseText(archive));
        return false;
    }
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    // Only a record set that was open before is reopened afterwards.
    const bool queryWasOpen = records.isActive();
    // The views are told before the close and after the reopen, so they can let go of the data and
    // fetch it again.
    if (views)
        views->archiveClosing();
    m_dm.CloseArchive();
    QString failure;
    bool cancelled = false;
    // An AbortError is the user's cancel and stays silent. Any other DxError is kept and shown
    // only after the archive is open again.
    try {
        CompactArchive(archive, m_dm.TempFolder(), progress, firstPosition);
    } catch (const AbortError&) {
        cancelled = true;
    } catch (const DxError& error) {
        failure = error.message();
    }
    // The connection and the record set are open again, whatever happened.
    QString reopenFailure;
    // Reopening is tried after every outcome, so the program is never left without its archive. A
    // failure here is reported on its own.
    try {
        m_dm.OpenArchive();
        if (queryWasOpen)
            records.open();
    } catch (const DxError& error) {
        reopenFailure = MaintenanceTr::tr("Datenbank \"%1\" konnte nicht geöffnet werden.").arg(archive)
            + QStringLiteral(":\r") + error.message();
    }
    if (views)
        views->archiveReopened();
    if (!failure.isEmpty())
        m_dm.ShowErrorAndLog(failure);
    if (!reopenFailure.isEmpty())
        m_dm.ShowErrorAndLog(reopenFailure);
    // True only when the compaction ran to its end and the archive opened again.
    return failure.isEmpty() && reopenFailure.isEmpty() && !cancelled;
}

// --- folders of the document files --------------------------------------------------------

namespace {
bool endsWithSeparator(const QString& path)
{
    // An empty path ends with no separator.
    return !path.isEmpty() && IsPathSeparator(path.back());
}

// A path the dialog takes: not blank, no doubled separator but at its start, no ":" in its name
// part and none in its folder part but a drive's, none of the characters " * < > ? | and no
// control characters. "\" separates folders too: records may hold the paths of another system.
bool isValidPathText(const QString& path)
{
    // The doubled-separator check starts at the third character, so a network path such as
    // "//server/share" or "\\server\share" is accepted.
    if (path.trimmed().isEmpty())
        return false;
    for (qsizetype i = 2; i < path.size(); ++i)
        if (IsPathSeparator(path[i]) && IsPathSeparator(path[i - 1]))
            return false;
    for (const QChar c : path)
        if (c.unicode() < 0x20 || QStringLiteral("\"*<>?|").contains(c))
            return false;
    // last is the last separator of either kind, or -1 when there is none.
    const qsizetype last = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // A colon in the name part is refused, so "C:" alone fails while "C:\" passes: its only colon
    // is at index 1, inside the folder part.
    if (path.mid(last + 1).contains(QLatin1Char(':')))
        return false;
    // Inside the folder part, only a drive colon at index 1 is allowed. "C:\a:b\x" is refused.
    for (qsizetype i = 0; i <= last; ++i)
        if (path[i] == QLatin1Char(':') && i != 1)
            return false;
    return true;
}
} // namespace

QStringList TArchiveMaintenance::PathChangeWarnings(
    const QString& oldPath, const QString& newPath, const QString& oldCaption, const QString& newCaption)
{
    QStringList warnings;
    // Warns when only one path ends with a separator, as "/data/" and "/archive" do, since
    // replacing one with the other would join or split names wrongly.
    if (endsWithSeparator(oldPath) != endsWithSeparator(newPath))
        warnings << QStringLiteral("- ") + MaintenanceTr::tr("Eine Pfadangabe endet mit \"/\", die andere nicht");
    for (const auto& [path, caption] : {std::pair(oldPath, oldCaption), std::pair(newPath, newCaption)}) {
        // An empty path gets only the emptiness warning, not the invalid-character warning as
        // well.
        if (path.isEmpty())
            warnings << QStringLiteral("- ") + MaintenanceTr::tr("\"%1\" ist leer").arg(caption);
        else if (!isValidPathText(path))
            warnings << QStringLiteral("- ") + MaintenanceTr::tr("Ungültiges Zeichen in \"%1\".").arg(caption);
    }
    return warnings;
}

QString TArchiveMaintenance::PathChangeSummary(const PathChangeCounts& counts)
{
    // The "\r" line breaks match the other message texts of this file.
    return MaintenanceTr::tr(
        "Änderung der Verzeichnisse abgeschlossen. %1 Dokumenteinträge durchlaufen, davon wurden:\r"
        "%2 Datensätze geändert und\r%3 Dateien kopiert.\r%4 Dateien konnten nicht kopiert werden.")
        .arg(counts.visited)
        .arg(counts.changed)
        .arg(counts.copied)
        .arg(counts.notCopied);
}

// Writes a new file name into the current record. On any error the edit is cancelled and false
// returned, which the callers use to undo a file copy or move they have just made.
bool TArchiveMaintenance::storeFileName(const QString& fileName)
{
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    try {
        records.edit();
        records.setText(DocColumn::FileName, fileName);
        records.post();
        return true;
    } catch (const DxError& error) {
        records.cancel();
        if (!dynamic_cast<const AbortError*>(&error))
            m_dm.ShowErrorAndLog(error.message());
        return false;
    }
}

std::optional<PathChangeCounts> TArchiveMaintenance::ChangeDocumentPaths(
    const QString& oldPath, const QString& newPath, DocumentFileTransfer transfer, ProgressSink* progress)
{
    // nullopt means refused before anything was touched. Empty counts mean there was nothing to
    // change.
    if (m_dm.IsIndexThreadRunning()) {
        ShowIndexBusyMessage(m_dm.dialogs());
        return std::nullopt;
    }
    if (SqlConnection::isOpenInOtherProcess(m_dm.CurrentArchive.FullPath)) {
        m_dm.dialogs().error(
            MaintenanceTr::tr("Das Archiv \"%1\" ist noch in einem anderen Programm geöffnet. Die Verzeichnisse "
                              "können nur geändert werden, wenn kein anderes Programm es verwendet.")
                .arg(m_dm.CurrentArchive.FullPath));
        return std::nullopt;
    }
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    if (!records.isActive() || !records.hasField(DocColumn::FileName) || oldPath.isEmpty())
        return PathChangeCounts{};
    m_dm.LogQuietly(MaintenanceTr::tr("Dateipfade geändert von \"%1\" nach \"%2\".").arg(oldPath, newPath));
    PathChangeCounts counts;
    bool all = false;
    SuspendedDisplay suspended(records);
    const int total = records.recordCount();
    if (progress) {
        progress->setMaximum(total);
        progress->setPosition(0);
        progress->setText(counterLine(0, total));
    }
    CancelOnly fileProgress(progress);
    // The file first: the record takes the new name only when its file is there. Answers what
    // was done with the file, or nothing when that failed.
    enum class Done { Nothing, Copied, Moved };
    // Returns nullopt only when the copy or move itself failed, and then the record keeps its old
    // name. With transfer None only the record changes. A missing source file is counted as not
    // copied, but the record still takes the new name.
    auto transferFile = [&](const QString& from, const QString& to) -> std::optional<Done> {
        if (transfer == DocumentFileTransfer::None)
            return Done::Nothing;
        if (!QFileInfo(from).isFile()) {
            ++counts.notCopied; // no file to lose: the record takes the new name
            return Done::Nothing;
        }
        const FileOperations::Result result = transfer == DocumentFileTransfer::Copy
            ? FileOperations::copyFiles({{from, to}}, &fileProgress)
            : FileOperations::moveFiles({{from, to}}, &fileProgress);
        if (!result.ok) {
            ++counts.notCopied;
            m_dm.LogQuietly(
                result.error + (result.detail.isEmpty() ? QString() : QStringLiteral(" (") + result.detail + ')'));
            return std::nullopt;
        }
        // The counter "copied" counts moved files as well.
        ++counts.copied;
        return transfer == DocumentFileTransfer::Copy ? Done::Copied : Done::Moved;
    };
    for (records.first(); !records.eof(); records.next()) {
        if (progress && progress->cancelled())
            break;
        const QString name = records.text(DocColumn::FileName);
        // Folder names differ in letter case on this system: "/Daten" is not "/daten".
        if (name.startsWith(oldPath, Qt::CaseSensitive)) {
            const QString changed = newPath + name.mid(oldPath.size());
            Dialogs::Button answer = Dialogs::Yes;
            // Once All was answered no more questions come, and every later match is treated as
            // Yes.
            if (!all)
                answer = m_dm.dialogs().message(Dialogs::Kind::Confirmation,
                    MaintenanceTr::tr("Dateiname \"%1\" in \"%2\" ändern ?").arg(name, changed),
                    Dialogs::Yes | Dialogs::No | Dialogs::Cancel | Dialogs::All | Dialogs::Help, 5401);
            // Cancel ends the walk before this record is counted as visited.
            if (answer == Dialogs::Cancel)
                break;
            all = all || answer == Dialogs::All;
            if (answer == Dialogs::Yes || answer == Dialogs::All) {
                const std::optional<Done> done = transferFile(name, changed);
                // A record that could not be saved sends its file back, so record and file agree
                // again. The copy count drops and the walk ends.
                if (done && !storeFileName(changed)) {
                    // The file goes back where the record still points to.
                    if (*done == Done::Moved)
                        FileOperations::moveFiles({{changed, name}});
                    else if (*done == Done::Copied)
                        QFile::remove(changed);
                    if (*done != Done::Nothing)
                        --counts.copied;
                    break;
                }
                // Changed counts only records whose new name was stored. A failed transfer leaves
                // the record as it was.
                if (done)
                    ++counts.changed;
            }
        }
        // Visited counts every record passed: matching or not, answered No or changed.
        ++counts.visited;
        if (progress) {
            progress->setPosition(counts.visited);
            progress->setText(counterLine(counts.visited, total));
        }
    }
    return counts;
}

// --- links --------------------------------------------------------------------------------

LinkCheckResult TArchiveMaintenance::CheckLinks(ProgressSink* progress)
{
    // Checks first and then offers a query of the broken links. The result carries the counts of
    // both.
    LinkCheckResult result = CheckDocumentFiles(progress);
    OfferInvalidLinks(result);
    return result;
}

LinkCheckResult TArchiveMaintenance::CheckDocumentFiles(ProgressSink* progress)
{
    LinkCheckResult result;
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    // Without an open query or a file-name column there is nothing to check, and all counts stay
    // 0.
    if (!records.isActive() || !records.hasField(DocColumn::FileName))
        return result;
    const int maximum = records.recordCount();
    if (progress) {
        progress->setTitle(MaintenanceTr::tr("Datensätze werden geprüft") + QStringLiteral("..."));
        progress->setMaximum(maximum);
        progress->setText(QString());
    }
    {
        // The inner block ends the suspended display before the result is returned.
        SuspendedDisplay suspended(records);
        CancelOnly fileProgress(progress);
        for (records.first(); !records.eof(); records.next()) {
            ++result.checked;
            if (progress) {
                progress->setPosition(result.checked);
                progress->setText(counterLine(result.checked, maximum));
            }
            const QString file = records.text(DocColumn::FileName);
            // A file kept in the archive is no link to check.
            if (DocumentStore::isMarked(file))
                continue;
            // A missing file is a broken link only for file and e-mail documents. Other kinds
            // store names that need not be files.
            if (!QFileInfo::exists(file)) {
                const TDocTypeKind kind
                    = KindOfKey(records.hasField(DocColumn::ApplName) ? records.text(DocColumn::ApplName) : QString());
                if (kind == dtkFile || kind == dtkEmail)
                    result.invalid << records.integer(DocColumn::DocId);
                continue;
            }
            // The separators of the path stay; only the characters names must not hold go.
            const QString cleaned = CleanFileName(file, false);
            if (cleaned == file)
                continue;
            const QString unique = MakeUniqueFileName(cleaned);
            const Dialogs::Button answer = AskRenameInvalidFileName(m_dm.dialogs(), file, unique);
            if (answer == Dialogs::Cancel)
                break;
            // When the record cannot take the new name, the file moves back so the record still
            // finds it. renamed counts only complete renames.
            if (answer == Dialogs::Yes && MoveDocFile(file, unique, false, m_dm.dialogs(), &fileProgress)) {
                if (storeFileName(unique))
                    ++result.renamed;
                else
                    FileOperations::moveFiles({{unique, file}}); // the record still names the old file
            }
            if (progress && progress->cancelled())
                break;
        }
    }
    return result;
}

void TArchiveMaintenance::OfferInvalidLinks(LinkCheckResult& result)
{
    if (result.invalid.isEmpty()) {
        m_dm.dialogs().information(
            MaintenanceTr::tr("%1 Datensätze überprüft. Es wurden keine ungültigen Verknüpfungen gefunden.")
                .arg(result.checked));
        return;
    }
    const QString text
        = MaintenanceTr::tr("%1 Datensätze überprüft. Es wird jetzt eine Datenabfrage nach den %2 ungültigen "
                            "Verknüpfungen erstellt.")
              .arg(result.checked)
              .arg(result.invalid.size());
    // Only Ok builds the query. Otherwise queried keeps its value.
    if (m_dm.dialogs().message(Dialogs::Kind::Information, text, Dialogs::Ok | Dialogs::Cancel, 0, Dialogs::Ok)
        != Dialogs::Ok)
        return;
    // The keys are numbers, so the IN list holds only digits and commas.
    QStringList keys;
    for (qint64 key : result.invalid)
        keys << QString::number(key);
    result.queried = m_query.ExecuteDocQuery({QStringLiteral("SELECT *"), QStringLiteral("FROM DOCUMENT"),
        QStringLiteral("WHERE DOCID in (") + keys.join(QLatin1Char(',')) + QLatin1Char(')')});
}

// --- moved files --------------------------------------------------------------------------

bool TArchiveMaintenance::relinkCurrent(
    const QString& file, const std::optional<FileFingerprint>& fingerprint, QStringList* log)
{
    // The key and the old name are read before storeFileName changes the record.
    const qint64 key = m_dm.AdoQueryDoc.integer(DocColumn::DocId);
    const QString before = m_dm.AdoQueryDoc.text(DocColumn::FileName);
    if (!storeFileName(file))
        return false;
    // The content is the one fingerprinted before: the row stays, with the stamp the file has now.
    if (fingerprint && FileHashes::hasTable(m_dm.AdoConnectDoc)) {
        try {
            SqlTransaction transaction(m_dm.AdoConnectDoc, true);
            FileHashes::store(m_dm.AdoConnectDoc, key, *fingerprint);
            transaction.commit();
        } catch (const DxError& error) {
            m_dm.LogQuietly(error.message());
        }
    }
    const QString line = MaintenanceTr::tr("Dokument \"%1\" neu verknüpft: \"%2\" statt \"%3\"")
                             .arg(QString::number(key), file, before);
    // Inside a batch the line is collected and written only after the batch commits. Otherwise it
    // is logged at once.
    if (log)
        *log << line;
    else
        m_dm.LogQuietly(line);
    return true;
}

std::optional<QString> TArchiveMaintenance::chooseCandidate(const RelinkResult::Document& document, bool askForOne)
{
    const QStringList& candidates = document.candidates;
    // Candidates are documents' files found by content, or by name when no fingerprint was stored.
    if (candidates.isEmpty())
        return std::nullopt;
    // One match by content is taken without asking, unless askForOne wants every choice confirmed.
    if (candidates.size() == 1 && !document.byNameOnly && !askForOne)
        return candidates.front();
    // One match found only by name, or one that must be confirmed, is a yes-or-no question.
    if (candidates.size() == 1) {
        const QString question = document.byNameOnly
            ? MaintenanceTr::tr(
                "Die Datei \"%1\" des Dokuments fehlt. Eine Datei mit demselben Namen wurde gefunden (ihr "
                "Inhalt konnte nicht verglichen werden, da von der Datei kein Fingerabdruck gespeichert ist):\n"
                "%2\nSoll das Dokument mit dieser Datei verknüpft werden?")
            : MaintenanceTr::tr(
                "Die Datei \"%1\" des Dokuments fehlt. Eine Datei mit demselben Inhalt wurde gefunden:\n%2\n"
                "Soll das Dokument mit dieser Datei verknüpft werden?");
        if (!m_dm.dialogs().confirm(question.arg(document.oldFile, candidates.front())))
            return std::nullopt;
        return candidates.front();
    }
    const QString prompt = document.byNameOnly
        ? MaintenanceTr::tr(
            "Die Datei \"%1\" des Dokuments fehlt. Diese Dateien haben denselben Namen (ihr Inhalt konnte "
            "nicht verglichen werden). Mit welcher soll das Dokument verknüpft werden?")
        : MaintenanceTr::tr(
            "Die Datei \"%1\" des Dokuments fehlt. Diese Dateien haben denselben Inhalt. Mit welcher soll das "
            "Dokument verknüpft werden?");
    // Several matches are offered in a list with the first preselected.
    const std::optional<QString> chosen = m_dm.dialogs().choose(
        MaintenanceTr::tr("Verschobene Datei"), prompt.arg(document.oldFile), candidates, candidates.front());
    // A choice that is not among the candidates counts as no choice.
    if (!chosen || !candidates.contains(*chosen))
        return std::nullopt;
    return chosen;
}

RelinkResult TArchiveMaintenance::RelinkMissingFiles(
    const QStringList& folders, RelinkChoice choice, ProgressSink* progress)
{
    RelinkResult result;
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    if (!records.isActive() || !records.hasField(DocColumn::FileName))
        return result;
    if (progress) {
        progress->setTitle(MaintenanceTr::tr("Fehlende Dateien werden gesucht") + QStringLiteral("..."));
        // The maximum is 0 while the folders are searched. It becomes the number of lost documents
        // once the matching starts.
        progress->setMaximum(0);
        progress->setText(QString());
    }
    SuspendedDisplay suspended(records);
    // The documents of the result whose files are missing, with their rows and stored fingerprints.
    std::vector<MovedFiles::Lost> lost;
    std::vector<int> rows;
    QHash<qint64, FileFingerprint> stored;
    // All stored fingerprints are read once into a hash by document key, rather than queried per
    // record.
    for (const FileHashes::Row& row : FileHashes::allRows(m_dm.AdoConnectDoc))
        stored.insert(row.key, row.fingerprint);
    const bool typed = records.hasField(DocColumn::ApplName);
    for (records.first(); !records.eof(); records.next()) {
        ++result.checked;
        const QString file = records.text(DocColumn::FileName);
        const TDocTypeKind kind = KindOfKey(typed ? records.text(DocColumn::ApplName) : QString());
        // Only file and e-mail documents whose file is missing and not kept in the archive are
        // searched for.
        if ((kind != dtkFile && kind != dtkEmail) || QFileInfo::exists(file) || DocumentStore::isMarked(file))
            continue;
        const qint64 key = records.integer(DocColumn::DocId);
        const auto fingerprint = stored.constFind(key);
        lost.push_back({key, file,
            fingerprint == stored.constEnd() ? std::nullopt : std::optional<FileFingerprint>(*fingerprint)});
        // The record number is kept so the record can be made current again when its match is
        // stored.
        rows.push_back(records.recordNumber());
    }
    if (lost.empty())
        return result;

    MovedFiles::Search search(lost, MovedFiles::filesInUse(m_dm.AdoConnectDoc));
    const std::function<bool()> goOn = [progress] { return !progress || !progress->cancelled(); };
    // The document folder is searched first, then the folders given, in their order.
    QStringList searched{TDravonelDocument::DocumentFolder()};
    searched += folders;
    for (const QString& folder : searched) {
        if (progress)
            progress->setText(MaintenanceTr::tr("Durchsucht: %1").arg(folder));
        // The document folder is searched where there is one; a folder named but not there is a failure.
        if (folder == searched.front() && !QFileInfo(folder).isDir())
            continue;
        // A walk that returns false ends the search of the remaining folders; the documents are
        // still matched against what was found.
        if (!search.walk(folder, -1, goOn))
            break;
    }
    result.failures = search.failures();

    if (progress) {
        progress->setMaximum(int(lost.size()));
        progress->setPosition(0);
    }
    // The certain ones are saved in batches, each in one transaction (a question ends a batch first,
    // so that nobody waits for the archive while the user decides).
    constexpr int kBatch = 250;
    std::optional<SqlTransaction> batch;
    qsizetype batchStart = 0;
    QStringList batchLog; // the log lines of the batch, written once it is saved
    // Commits the open batch and writes its log lines. If the commit fails, every relink of the
    // batch moves back to undecided with its file as the only candidate. takeLast with prepend
    // keeps their order: with A and B relinked, B is prepended first and A before it, giving A, B.
    const auto endBatch = [&] {
        if (!batch)
            return;
        try {
            batch->commit();
            m_dm.LogQuietly(std::exchange(batchLog, {}));
        } catch (const DxError& error) {
            batchLog.clear();
            m_dm.ShowErrorAndLog(error.message());
            while (result.relinked.size() > batchStart) {
                RelinkResult::Document document = result.relinked.takeLast();
                document.candidates = QStringList{document.newFile};
                document.newFile.clear();
                result.undecided.prepend(document);
            }
        }
        batch.reset();
    };
    for (std::size_t i = 0; i < lost.size(); ++i) {
        if (progress) {
            progress->setPosition(int(i) + 1);
            progress->setText(counterLine(int(i) + 1, int(lost.size())));
        }
        // byNameOnly is set when no fingerprint is stored for the document.
        RelinkResult::Document document{lost[i].key, lost[i].file, {}, {}, !lost[i].fingerprint};
        // After a cancel no more candidates are asked for, so every remaining document ends up
        // among the missing.
        const std::vector<MovedFiles::Candidate> candidates
            = progress && progress->cancelled() ? std::vector<MovedFiles::Candidate>{} : search.candidatesFor(lost[i]);
        for (const MovedFiles::Candidate& candidate : candidates)
            document.candidates << candidate.path;
        if (candidates.empty()) {
            result.missing << document;
            continue;
        }
        // Certain means one candidate matched by content.
        const bool certain = candidates.size() == 1 && !document.byNameOnly;
        std::optional<QString> chosen;
        // An uncertain match is decided only in the Ask mode; otherwise chosen stays empty and the
        // document becomes undecided.
        if (certain || choice == RelinkChoice::Ask) {
            // A question ends the open batch first, so no transaction stays open while the user
            // decides.
            if (!certain)
                endBatch();
            else if (!batch) {
                batch.emplace(m_dm.AdoConnectDoc, true);
                batchStart = result.relinked.size();
            }
            // The record is made current here because relinkCurrent writes to the current record.
            records.moveTo(rows[i]);
            chosen = chooseCandidate(document, false);
        }
        const auto found = std::find_if(candidates.begin(), candidates.end(),
            [&](const MovedFiles::Candidate& candidate) { return chosen && candidate.path == *chosen; });
        if (found == candidates.end() || !relinkCurrent(found->path, found->fingerprint, batch ? &batchLog : nullptr)) {
            result.undecided << document;
            continue;
        }
        // The file is taken out of the search once a document has it, so the same path is not
        // relinked twice.
        search.take(found->path);
        document.newFile = found->path;
        document.candidates.clear();
        result.relinked << document;
        // A batch holds at most kBatch relinks, e.g. 600 certain matches commit as 250, 250 and
        // 100.
        if (batch && result.relinked.size() - batchStart >= kBatch)
            endBatch();
    }
    // The last, possibly partial, batch is committed here. Its failure moves its relinks back to
    // undecided.
    endBatch();
    return result;
}

QString TArchiveMaintenance::RelinkSummary(const RelinkResult& result)
{
    QStringList lines;
    // Undecided and missing documents both count as still missing in the first line.
    lines << MaintenanceTr::tr("%1 Dateien wurden wiedergefunden und neu verknüpft, %2 fehlen weiterhin.")
                 .arg(result.relinked.size())
                 .arg(result.undecided.size() + result.missing.size());
    for (const RelinkResult::Document& document : result.relinked)
        lines << MaintenanceTr::tr("Neu verknüpft: \"%1\" statt \"%2\"").arg(document.newFile, document.oldFile);
    for (const RelinkResult::Document& document : result.undecided)
        lines << (document.byNameOnly ? MaintenanceTr::tr("Nicht entschieden: \"%1\" (gleicher Name: %2)")
                                      : MaintenanceTr::tr("Nicht entschieden: \"%1\" (gleicher Inhalt: %2)"))
                     .arg(document.oldFile, document.candidates.join(QStringLiteral(", ")));
    for (const RelinkResult::Document& document : result.missing)
        lines << MaintenanceTr::tr("Nicht gefunden: \"%1\"").arg(document.oldFile);
    lines += result.failures;
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> TArchiveMaintenance::OfferMovedFile()
{
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    // Only in browse state on a current record, so an open edit is never overwritten.
    if (!records.isActive() || records.recordNumber() < 0 || !records.hasField(DocColumn::FileName)
        || records.state() != SqlRecordSet::State::Browse)
        return std::nullopt;
    const QString file = records.text(DocColumn::FileName);
    const TDocTypeKind kind
        = KindOfKey(records.hasField(DocColumn::ApplName) ? records.text(DocColumn::ApplName) : QString());
    if ((kind != dtkFile && kind != dtkEmail) || QFileInfo::exists(file) || DocumentStore::isMarked(file))
        return std::nullopt;
    // Without a neighbourhood for the old path there is nowhere to look, and nothing is offered.
    const std::optional<QString> neighbourhood = MovedFiles::neighbourhoodOf(file);
    if (!neighbourhood)
        return std::nullopt;
    const qint64 key = records.integer(DocColumn::DocId);
    const MovedFiles::Lost lost{key, file, FileHashes::stored(m_dm.AdoConnectDoc, key)};
    MovedFiles::Search search({lost}, MovedFiles::filesInUse(m_dm.AdoConnectDoc));
    // The search is limited to kNeighbourhoodDepth around the old place. Its failures are logged,
    // not shown.
    search.walk(*neighbourhood, MovedFiles::kNeighbourhoodDepth);
    for (const QString& failure : search.failures())
        m_dm.LogQuietly(failure);
    const std::vector<MovedFiles::Candidate> candidates = search.candidatesFor(lost);
    RelinkResult::Document document{key, file, {}, {}, !lost.fingerprint};
    for (const MovedFiles::Candidate& candidate : candidates)
        document.candidates << candidate.path;
    // askForOne is true, so even a certain match is confirmed before it is used.
    const std::optional<QString> chosen = chooseCandidate(document, true);
    if (!chosen)
        return std::nullopt;
    // chooseCandidate returns only paths of the list, so found always points into candidates.
    const auto found = std::find_if(candidates.begin(), candidates.end(),
        [&](const MovedFiles::Candidate& candidate) { return candidate.path == *chosen; });
    if (!relinkCurrent(found->path, found->fingerprint))
        return std::nullopt;
    return found->path;
}
