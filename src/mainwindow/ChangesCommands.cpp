/*
 * Keeps the main window's documents in step with changes made through other connections. A timer
 * started in ArchiveOpened calls Poll every kPollMilliseconds. Poll asks the ChangeFeed, when
 * there is one, and sets m_pending, which ShowChangesSoon also sets. Once windowIsBusy is false,
 * showChanges runs the core's query again, restores the selected document and the scroll position,
 * and refills the choice lists. ArchiveClosed stops the timer and drops the feed.
 */
#include "mainwindow/ChangesCommands.h"

#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "archive/RecordServices.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/GridColumns.h"
#include "mainwindow/dialogs/Warten.h"
#include "platform/Errors.h"
#include "platform/db/ChangeFeed.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"

#include <QApplication>
#include <QScrollBar>
#include <QTreeView>

namespace {
// How often the archive is asked: changes show within a second.
constexpr int kPollMilliseconds = 500;
} // namespace

TChangesCommands::TChangesCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    m_poll.setInterval(kPollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &TChangesCommands::Poll);
}

TChangesCommands::~TChangesCommands() = default;

void TChangesCommands::ArchiveOpened()
{
    m_pending = false;
    m_lost = false;
    try {
        // A feed is made only when the archive has one installed. Without it, only ShowChangesSoon
        // leads to a refresh, which is why the timer is started anyway.
        if (ChangeFeed::isInstalled(m_dm.AdoConnectDoc))
            m_feed = std::make_unique<ChangeFeed>(m_dm.AdoConnectDoc, ArchiveSchema::SharedTables());
    } catch (const DxError& error) {
        // A read-only archive of an older version, a server that refuses: the window works as before.
        m_dm.LogQuietly(error.message());
        m_feed.reset();
    }
    m_poll.start();
}

void TChangesCommands::ArchiveClosed()
{
    m_poll.stop();
    m_feed.reset();
    m_pending = false;
}

void TChangesCommands::ShowChangesSoon()
{
    m_pending = true;
    if (!m_poll.isActive())
        m_poll.start();
}

void TChangesCommands::Poll()
{
    if (!m_dm.isArchiveOpen())
        return;
    // Not within a transaction of the window's own: the file's version and the counts are read by
    // its connection.
    if (m_feed && !m_lost && !m_dm.AdoConnectDoc.inTransaction()) {
        try {
            if (m_feed->changedByOthers())
                m_pending = true;
        } catch (const DxError& error) {
            // After one failure, m_lost stops any further asking until the next ArchiveOpened, so
            // the message is logged once.
            m_lost = true;
            m_dm.LogQuietly(tr("Änderungen anderer Benutzer werden nicht mehr angezeigt: %1").arg(error.message()));
        }
    }
    // A busy window leaves m_pending set, so the next tick tries again.
    if (m_pending && !windowIsBusy())
        showChanges();
}

bool TChangesCommands::windowIsBusy() const
{
    const SqlRecordSet& documents = m_dm.AdoQueryDoc;
    return documents.isEditing() || QApplication::activeModalWidget() || QApplication::activePopupWidget()
        || m_window.progressWindow().isVisible() || m_window.gridColumns().isEditing()
        || m_dm.AdoConnectDoc.inTransaction();
}

void TChangesCommands::showChanges()
{
    // The flag is cleared first, so a refresh that is skipped or fails is not retried until new
    // changes are seen.
    m_pending = false;
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    if (!isCatalogueActive())
        return;
    // 0 stands for no selected document, and nothing is reselected after the query.
    const qint64 current = documents.recordNumber() >= 0 ? documents.integer(DocColumn::DocId) : 0;
    QScrollBar* scroll = m_window.grid().verticalScrollBar();
    const int scrolled = scroll->value();
    if (!m_core.query().RunAgain())
        return;
    m_window.showQueryResult(m_window.tableTitle());
    if (current != 0)
        m_window.selectDocument(current);
    // The old position is clamped to the new range; for example, a scroll value of 400 with a new
    // maximum of 250 ends at 250.
    scroll->setValue(std::min(scrolled, scroll->maximum()));
    // Choice lists, projects and fields may have changed with the documents.
    DocumentRecords& records = m_dm.Records();
    records.FillChoiceLists();
    if (records.views)
        records.views->choiceListsChanged();
}
