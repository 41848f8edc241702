/*
 * Builds the grid's right-click menu. When the system popup setting is on and the click hits the
 * one selected row, which is also the document query's current record, the menu offers that
 * document's file: the desktop's programs for its type, file actions, and after a separator the
 * program's own popup items. Otherwise the program's own popup opens unchanged. Every file action
 * first checks that the file still exists. The built menu is kept in FileMenu and deleted before
 * the next one is built and in the destructor.
 */
#include "mainwindow/FileContextMenu.h"

#include "archive/DataMod.h"
#include "common/StandardMessages.h"
#include "documents/DesktopCache.h"
#include "documents/Document.h"
#include "documents/DocumentDeletion.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentDeleteCommands.h"
#include "mainwindow/DocumentGridModel.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileManager.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMimeDatabase>
#include <QPixmap>
#include <QTreeView>

TFileContextMenu::TFileContextMenu(TFormMain& window, ProgramCore& core, QMenu& ownPopup)
    : QObject(&window)
    , m_window(window)
    , m_core(core)
    , m_dm(core.dm())
    , m_ownPopup(ownPopup)
    , m_fileManager(std::make_unique<FileManager>(core.shell()))
{
}

TFileContextMenu::~TFileContextMenu()
{
    // The menu's parent is the window, so without this delete it would outlive this object.
    delete FileMenu.data();
}

void TFileContextMenu::setFileManager(std::unique_ptr<FileManager> manager)
{
    m_fileManager = std::move(manager);
}

QString TFileContextMenu::FileAt(const QPoint& position) const
{
    // An empty name makes GridContextMenu fall back to the program's own popup.
    if (!m_dm.Settings.Cfg.UseSystemPopupMenu)
        return {};
    const QModelIndex index = m_window.grid().indexAt(position);
    const int record = m_window.model().recordOf(index);
    const QList<int> selected = m_window.selectedRecords();
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    // The file is read from the query's current row, so the clicked row must be the only selection
    // and the row the query stands on. For example, clicking row 5 while rows 5 and 6 are selected
    // gives no file.
    if (record < 0 || selected != QList<int>{record} || documents.recordNumber() != record)
        return {};
    // Notes and web addresses have no file of their own to offer.
    return TDocumentDeletion::DocumentFile(documents);
}

void TFileContextMenu::GridContextMenu(const QPoint& position)
{
    const QPoint global = m_window.grid().viewport()->mapToGlobal(position);
    const QString file = FileAt(position);
    // No file for the click, so the program's own popup opens instead.
    if (file.isEmpty()) {
        m_ownPopup.popup(global);
        return;
    }
    QMenu* menu = nullptr;
    // If building throws a std::exception, an error is shown and no menu opens at all.
    try {
        menu = BuildMenu(file);
    } catch (const std::exception&) {
        m_dm.dialogs().error(tr("System-Kontextmenü kann nicht geöffnet werden"));
        return;
    }
    menu->popup(global);
}

QMenu* TFileContextMenu::BuildMenu(const QString& file)
{
    // Only one built menu exists at a time; the earlier one goes before the new one is made.
    delete FileMenu.data();
    auto* menu = new QMenu(&m_window);
    menu->setObjectName(QStringLiteral("FileContextMenu"));
    FileMenu = menu;

    // "Öffnen mit": the desktop's programs for the type, the default first, then the choice of any.
    QMenu* openWith = menu->addMenu(tr("Öffnen &mit"));
    openWith->setObjectName(QStringLiteral("FileOpenWith"));
    const std::shared_ptr<const DesktopDatabase::Applications> applications = DesktopDatabase::currentApplications();
    const std::shared_ptr<const DesktopDatabase::Icons> icons = DesktopDatabase::currentIcons();
    const QString type = QMimeDatabase().mimeTypeForFile(file).name();
    for (const DesktopDatabase::DesktopEntry* program : applications->allFor(type)) {
        QString name = program->name.isEmpty() ? program->id : program->name;
        // A single '&' would mark a shortcut key, so it is doubled to show as text. A name like
        // "A&B" appears unchanged.
        QAction* item = openWith->addAction(name.replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setData(program->id);
        const QImage image = icons->load(program->icon, 0, 16);
        if (!image.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(image)));
        // The entry is looked up again when chosen: the desktop's list may have been read anew.
        connect(item, &QAction::triggered, this, [this, file, id = program->id] {
            if (!stillThere(file))
                return;
            const std::shared_ptr<const DesktopDatabase::Applications> now = DesktopDatabase::currentApplications();
            const DesktopDatabase::DesktopEntry* chosen = now->byId(id);
            if (chosen && OpenFileWithProgram(m_core.shell(), *chosen, file))
                return;
            const QString reason = m_core.shell().lastFailure();
            m_dm.dialogs().error(reason.isEmpty()
                    ? tr("Das Programm für \"%1\" kann nicht gestartet werden.").arg(QDir::toNativeSeparators(file))
                    : reason);
        });
    }
    // The separator is added only when at least one program was listed above the "other
    // application" item.
    if (!openWith->isEmpty())
        openWith->addSeparator();
    connect(openWith->addAction(tr("Andere &Anwendung...")), &QAction::triggered, this,
        [this, file] { OpenWithChoice(file); });

    connect(menu->addAction(tr("Im &Dateimanager zeigen")), &QAction::triggered, this,
        [this, file] { ShowInFileManager(file); });
    connect(menu->addAction(tr("In den &Papierkorb verschieben")), &QAction::triggered, this,
        [this, file] { MoveToTrash(file); });
    connect(menu->addAction(tr("Pfad &kopieren")), &QAction::triggered, this, [this, file] { CopyPath(file); });
    connect(
        menu->addAction(tr("Datei-Eigenschaf&ten")), &QAction::triggered, this, [this, file] { ShowProperties(file); });

    // The program's own items; the popup's own preparations run as for the popup itself.
    menu->addSeparator();
    // The menu holds the popup's own QAction objects, not copies. Forwarding aboutToShow and
    // aboutToHide runs the popup's handlers for them as if the popup itself opened.
    menu->addActions(m_ownPopup.actions());
    connect(menu, &QMenu::aboutToShow, &m_ownPopup, &QMenu::aboutToShow);
    connect(menu, &QMenu::aboutToHide, &m_ownPopup, &QMenu::aboutToHide);
    return menu;
}

bool TFileContextMenu::stillThere(const QString& file)
{
    // The file may vanish between opening the menu and choosing an item. A missing file is
    // reported and the action stops.
    if (QFileInfo(file).isFile())
        return true;
    ShowFileNotFound(m_dm.dialogs(), file);
    return false;
}

void TFileContextMenu::OpenWithChoice(const QString& file)
{
    if (!stillThere(file))
        return;
    // The failure is cleared first, so a choice that ends without a new failure shows no message
    // left from an earlier call.
    m_core.shell().clearLastFailure();
    if (!OpenFileWith(m_core.shell(), file) && !m_core.shell().lastFailure().isEmpty())
        m_dm.dialogs().error(m_core.shell().lastFailure());
}

void TFileContextMenu::ShowInFileManager(const QString& file)
{
    if (!stillThere(file))
        return;
    // The file manager answers through a callback that may run after this object is gone. The
    // QPointer then skips the message.
    QPointer<TFileContextMenu> self(this);
    m_fileManager->showItem(file, [self](const FileManager::Outcome& outcome) {
        if (self && !outcome.failure.isEmpty())
            self->m_dm.dialogs().error(outcome.failure);
    });
}

void TFileContextMenu::MoveToTrash(const QString& file)
{
    if (!stillThere(file))
        return;
    // A file that stays is named by the trash's own message; the record then stays as it is.
    if (!RecycleFiles({file}, false, m_dm.dialogs(), m_core.shell()) || QFileInfo::exists(file))
        return;
    // The record of a file that is gone is asked about as "Löschen" asks (its file no longer offered).
    m_window.documentDeleteCommands().ActDocDeleteExecute();
}

void TFileContextMenu::CopyPath(const QString& file)
{
    // The path goes to the clipboard in the platform's separator form, e.g. backslashes on
    // Windows.
    QGuiApplication::clipboard()->setText(QDir::toNativeSeparators(file));
}

void TFileContextMenu::ShowProperties(const QString& file)
{
    ShowFileProperties(file, m_dm.dialogs());
}
