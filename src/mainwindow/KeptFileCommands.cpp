/*
 * Watches files checked out of the open archive, checks them in once they have changed and are
 * closed, and runs the archive-wide moves of files into and out of the archive. The constructor
 * hooks TDravonelDocument::CheckedOut, so each check-out for the open archive reaches Watch. Watch
 * records the file's stamp and starts a two-second timer. On each tick, CheckInClosedFiles hashes
 * a file only when its stamp moved, and calls checkIn once the content differs from the
 * checked-out digest and FileInUse reports the file free. m_watched belongs to the archive path in
 * m_archive and is emptied when another archive is open. The two move actions run KeptFiles under
 * the progress window, run the query again so the list shows the new file names, and list the
 * outcomes in the text window.
 */
#include "KeptFileCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentStore.h"
#include "documents/Document.h"
#include "fulltext/FtiThread.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/ServiceCommands.h"
#include "mainwindow/dialogs/Warten.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileUse.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace {
// Each tick reads one stamp per watched file; a file's content is hashed only when its stamp
// changed.
constexpr int kLookEveryMilliseconds = 2000;
} // namespace

TKeptFileCommands::TKeptFileCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
    , FileInUse(&FileUse::isOpen)
{
    const QString document = tr("Dokument");
    const QString file = tr("Datei");
    ActDocCheckIn = makeAction("ActDocCheckIn", tr("Datei &einchecken"),
        tr("Einchecken|Übernimmt die bearbeitete Datei des Dokuments ins Archiv"), document);
    connect(ActDocCheckIn, &QAction::triggered, this, &TKeptFileCommands::ActDocCheckInExecute);
    ActFileDbKeepFiles = makeAction("ActFileDbKeepFiles", tr("Dateien ins Archiv &übernehmen..."),
        tr("Dateien übernehmen|Bewahrt die Dateien aller Dokumente im Archiv auf"), file);
    connect(ActFileDbKeepFiles, &QAction::triggered, this, &TKeptFileCommands::ActFileDbKeepFilesExecute);
    ActFileDbReleaseFiles = makeAction("ActFileDbReleaseFiles", tr("Dateien aus dem Archiv &auslagern..."),
        tr("Dateien auslagern|Schreibt die im Archiv aufbewahrten Dateien in einen Ordner"), file);
    connect(ActFileDbReleaseFiles, &QAction::triggered, this, &TKeptFileCommands::ActFileDbReleaseFilesExecute);

    m_timer = new QTimer(this);
    m_timer->setInterval(kLookEveryMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &TKeptFileCommands::CheckInClosedFiles);
    // A static hook: check-outs from an archive other than the open connection's are ignored.
    TDravonelDocument::CheckedOut = [this](const QString& archive, qint64 key, const QString& path) {
        if (archive == m_dm.AdoConnectDoc.path())
            Watch(key, path);
    };
}

TKeptFileCommands::~TKeptFileCommands()
{
    // Clears the static hook, whose lambda captures this, so a later check-out cannot call into a
    // destroyed object.
    TDravonelDocument::CheckedOut = nullptr;
}

void TKeptFileCommands::updateActions()
{
    const TDravonelDocument* current = m_window.currentDocument();
    // Checking in applies only to a document whose file is kept in the archive.
    ActDocCheckIn->setEnabled(isCatalogueActive() && current && current->IsKept());
    ActFileDbKeepFiles->setEnabled(isCatalogueActive());
    ActFileDbReleaseFiles->setEnabled(isCatalogueActive());
}

void TKeptFileCommands::Watch(qint64 key, const QString& path)
{
    // Entries recorded for a previous archive are dropped before the first one of the new archive.
    if (m_archive != m_dm.AdoConnectDoc.path()) {
        m_watched.clear();
        m_archive = m_dm.AdoConnectDoc.path();
    }
    // A second check-out of the same document replaces its entry; the stamp is empty when the file
    // cannot be read.
    m_watched.insert(key, {path, FileHashes::stampOf(path), false});
    // QTimer::start restarts the interval when the timer is already running.
    m_timer->start();
}

void TKeptFileCommands::CheckInClosedFiles()
{
    // m_checkingIn is set for the whole of checkIn, so a tick arriving while it runs returns here.
    // Closing or switching the archive forgets all entries, and the timer stops only once nothing
    // is left to watch.
    if (m_checkingIn || !m_dm.isArchiveOpen() || m_archive != m_dm.AdoConnectDoc.path()) {
        if (!m_dm.isArchiveOpen() || m_archive != m_dm.AdoConnectDoc.path())
            m_watched.clear();
        if (m_watched.isEmpty())
            m_timer->stop();
        return;
    }
    const QString folder = KeptFiles::checkOutFolder(m_archive);
    // keys() returns a copy, so removing entries inside the loop does not disturb the iteration.
    for (const qint64 key : m_watched.keys()) {
        Watched& watched = m_watched[key];
        const std::optional<KeptFiles::CheckOut> checkOut = KeptFiles::checkedOut(folder, key);
        // With no check-out record the file was checked in or released elsewhere, and the entry is
        // dropped.
        if (!checkOut) {
            m_watched.remove(key);
            continue;
        }
        // The content is read only when the file's stamp changed.
        const std::optional<FileStamp> stamp = FileHashes::stampOf(checkOut->path);
        // A vanished file gives no stamp; it then differs from a present stamp, the hash fails,
        // and changed becomes false.
        if (stamp != watched.stamp) {
            watched.stamp = stamp;
            const std::optional<FileFingerprint> now = FileHashes::compute(checkOut->path);
            // For example, an editor saves new text: the stamp moves, the digest differs, and
            // changed is set. A save with identical bytes leaves changed false.
            watched.changed = now && now->digest != checkOut->digest;
        }
        // While a program holds the file, changed stays set and the stamp unchanged, so the file
        // is retried on the next tick without being hashed again.
        if (!watched.changed || (FileInUse && FileInUse(checkOut->path)))
            continue;
        if (checkIn(key, true)) {
            // After a successful check-in, the current content becomes the new baseline, so the
            // file is checked in again only after another edit.
            Watched& after = m_watched[key];
            after.changed = false;
            after.stamp = FileHashes::stampOf(checkOut->path);
        }
    }
}

bool TKeptFileCommands::checkIn(qint64 key, bool quietWhenUnchanged)
{
    const QString folder = KeptFiles::checkOutFolder(m_dm.AdoConnectDoc.path());
    const std::optional<KeptFiles::CheckOut> checkOut = KeptFiles::checkedOut(folder, key);
    // Nothing checked out counts as done, so callers reset their watch state.
    if (!checkOut) {
        if (!quietWhenUnchanged)
            m_dm.dialogs().information(
                tr("Die Datei dieses Dokuments wurde nicht ausgecheckt: Es gibt nichts einzuchecken."));
        return true;
    }
    const QString name = QFileInfo(checkOut->path).fileName();
    m_checkingIn = true;
    // The guard clears the flag on every way out, including the error return.
    const auto done = qScopeGuard([this] { m_checkingIn = false; });
    KeptFiles::CheckInResult result;
    try {
        result = KeptFiles::checkIn(m_dm.AdoConnectDoc, *checkOut, m_dm.userName());
    } catch (const DxError& error) {
        m_dm.dialogs().error(
            tr("Die Datei \"%1\" kann nicht ins Archiv eingecheckt werden: %2").arg(name, error.message()));
        return false;
    }
    switch (result.kind) {
    case KeptFiles::CheckInResult::Kind::Stored: {
        m_dm.LogQuietly(tr("Datei \"%1\" von Dokument %2 eingecheckt").arg(name).arg(key));
        // The words of the new content, for the document shown.
        SqlRecordSet& documents = m_dm.AdoQueryDoc;
        // New words are indexed only when FtiCreateMode equals 2 and the row shown in the document
        // query is this document.
        if (m_dm.Settings.Cfg.FtiCreateMode == 2 && documents.isActive() && documents.recordNumber() >= 0
            && documents.integer(DocColumn::DocId) == key)
            m_core.fulltext().renewRecordWords(documents);
        break;
    }
    case KeptFiles::CheckInResult::Kind::Unchanged:
        if (!quietWhenUnchanged)
            m_dm.dialogs().information(tr("Die Datei \"%1\" ist unverändert.").arg(name));
        break;
    // A refusal is reported but still returns true, like the other outcomes.
    case KeptFiles::CheckInResult::Kind::Refused: m_dm.dialogs().warning(KeptFiles::refusedText(name, result)); break;
    }
    return true;
}

void TKeptFileCommands::ActDocCheckInExecute()
{
    const TDravonelDocument* current = m_window.currentDocument();
    // Pending edits must be posted first; if posting fails, nothing is checked in.
    if (!current || !current->IsKept() || !m_window.postPendingEdits())
        return;
    // The key comes from the current row of the document query, which is the current document's
    // row.
    const qint64 key = m_dm.AdoQueryDoc.integer(DocColumn::DocId);
    // A loud check-in; resetting the watch keeps the timer from checking the same content in
    // again.
    if (checkIn(key, false) && m_watched.contains(key)) {
        Watched& watched = m_watched[key];
        watched.changed = false;
        watched.stamp = FileHashes::stampOf(watched.path);
    }
}

void TKeptFileCommands::ActFileDbKeepFilesExecute()
{
    if (!isCatalogueActive() || !m_window.postPendingEdits())
        return;
    if (!m_dm.dialogs().confirm(
            tr("Die Dateien aller Dokumente werden im Archiv aufbewahrt, ebenso die Dateien neuer Dokumente. Die "
               "Dateien selbst bleiben, wo sie sind. Möchten Sie fortfahren?")))
        return;
    const std::optional<std::vector<KeptFiles::Outcome>> outcomes = withProgress(tr("Dateien ins Archiv übernehmen"),
        [&](ProgressSink* progress) { return KeptFiles::moveAllIn(m_dm.AdoConnectDoc, m_dm.userName(), progress); });
    // No value means the whole run failed and withProgress has already shown the error.
    if (!outcomes)
        return;
    // The moves change the documents' file names, so the list is read again before the outcomes
    // appear.
    showChangedNames();
    showOutcomes(tr("Dateien ins Archiv übernommen"), *outcomes, tr("%1 Dateien übernommen, %2 mit Fehlern."));
}

void TKeptFileCommands::ActFileDbReleaseFilesExecute()
{
    if (!isCatalogueActive() || !m_window.postPendingEdits())
        return;
    const std::optional<QString> folder
        = m_dm.dialogs().folder(tr("Ordner für die Dateien aus dem Archiv"), TDravonelDocument::DocumentFolder());
    // Cancelling the folder choice ends the command.
    if (!folder || folder->isEmpty())
        return;
    const std::optional<std::vector<KeptFiles::Outcome>> outcomes = withProgress(tr("Dateien aus dem Archiv auslagern"),
        [&](ProgressSink* progress) { return KeptFiles::moveAllOut(m_dm.AdoConnectDoc, *folder, progress); });
    if (!outcomes)
        return;
    showChangedNames();
    showOutcomes(tr("Dateien aus dem Archiv ausgelagert"), *outcomes, tr("%1 Dateien ausgelagert, %2 mit Fehlern."));
}

std::optional<std::vector<KeptFiles::Outcome>> TKeptFileCommands::withProgress(
    const QString& title, const std::function<std::vector<KeptFiles::Outcome>(ProgressSink*)>& move)
{
    TWartenForm& progress = m_window.progressWindow();
    progress.setTitle(title);
    progress.SetUpperText(QString());
    progress.BtnCancel->show();
    progress.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor and closes the progress window on both the normal and the error return.
    const auto restore = qScopeGuard([&] {
        QApplication::restoreOverrideCursor();
        progress.close();
    });
    try {
        // Only DxError is turned into a message; any other exception passes on after the guard has
        // run.
        return move(&progress);
    } catch (const DxError& error) {
        m_dm.dialogs().error(error.message());
        return std::nullopt;
    }
}

void TKeptFileCommands::showChangedNames()
{
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    // The current document's id is taken before the query runs again; 0 means no row was current.
    const qint64 current
        = documents.isActive() && documents.recordNumber() >= 0 ? documents.integer(DocColumn::DocId) : 0;
    if (!m_core.query().RunAgain())
        return;
    m_window.showQueryResult(m_window.tableTitle());
    // Selects the remembered document again in the refreshed list.
    if (current != 0)
        m_window.selectDocument(current);
}

void TKeptFileCommands::showOutcomes(
    const QString& caption, const std::vector<KeptFiles::Outcome>& outcomes, const QString& summary)
{
    int done = 0;
    QString failures;
    QString list;
    for (const KeptFiles::Outcome& outcome : outcomes) {
        // An outcome with an empty failure text counts as done.
        if (outcome.failure.isEmpty()) {
            ++done;
            list += QStringLiteral("%1\t%2 → %3\n").arg(outcome.key).arg(outcome.from, outcome.to);
        } else {
            failures += QStringLiteral("%1\t%2: %3\n").arg(outcome.key).arg(outcome.from, outcome.failure);
        }
    }
    // For example, 5 outcomes of which 3 succeeded give "3 Dateien übernommen, 2 mit Fehlern."
    QString text = summary.arg(done).arg(outcomes.size() - size_t(done)) + QStringLiteral("\n\n");
    // Failures come before the list of files that were moved.
    if (!failures.isEmpty())
        text += tr("Fehler:") + QLatin1Char('\n') + failures + QLatin1Char('\n');
    text += list;
    m_window.serviceCommands().ShowTextWindow(caption, text);
}
