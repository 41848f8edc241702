/*
 * Opens the layout designer on the search panel or the properties dialog, and drives the layout
 * selector, a combo box offered through a QWidgetAction, that switches the archive's layout file.
 * OpenLayoutDesigner builds a TVxDesignSession for each target. Its rebuild, size-restoring and
 * closed callbacks come either from this class, for the search panel, or from the properties
 * dialog. The selector fills its list only when it drops down and otherwise shows the name of the
 * layout in use. A choice rewrites FormLayoutCfg.LayoutFile and reloads the archive, and the old
 * setting is restored when the reload fails. updateActions disables the designing commands and the
 * selector while no catalogue is active or the designer is open.
 */
#include "LayoutCommands.h"

#include "archive/DataMod.h"
#include "layoutdesigner/LayoutDesigner.h"
#include "mainwindow/ArchiveCommands.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentEditCommands.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/SearchPanel.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "properties/DBEdit.h"
#include "properties/LayoutBuilder.h"
#include "properties/LayoutModel.h"
#include "properties/VxTreeView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QWidgetAction>

#include <functional>

namespace {
// The layout selector fills its list each time it drops down.
class LayoutSelector : public QComboBox
{
public:
    // A combo box whose DropDown callback runs before the popup opens, so the list is fresh when
    // shown.
    explicit LayoutSelector(QWidget* parent)
        : QComboBox(parent)
    {
    }
    std::function<void()> DropDown;
    void showPopup() override
    {
        if (DropDown)
            DropDown();
        QComboBox::showPopup();
    }
};
} // namespace

TLayoutCommands::TLayoutCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
    , m_designSize(window.size())
{
    const QString category = QStringLiteral("Optionen");
    ActOptionsLayout_SearchFields = makeAction("ActOptionsLayout_SearchFields", tr("Primäre Suchfelder"),
        tr("Primäre Suchfelder|Layout der primären Suchfelder bearbeiten"), category);
    ActOptionsLayout_DBEditDefault = makeAction("ActOptionsLayout_DBEditDefault", tr("Eigenschaften - Hauptfenster"),
        tr("Eigenschaften - Hauptfenster|Layout des Eigenschaften-Fensters bearbeiten"), category);
    ActOptionsLayout_DBEditOther = makeAction("ActOptionsLayout_DBEditOther", tr("Eigenschaften - Weitere"),
        tr("Eigenschaften - Weitere|Layout der Seite Weitere im Fenster Datensatzeigenschaften bearbeiten"), category);
    ActOptionsUpdateLayoutFile = makeAction(
        "ActOptionsUpdateLayoutFile", tr("Layout aktualisieren..."), tr("Layoutdatei neu erstellen"), category);
    // Hidden from menus; it can still be triggered through the action itself.
    ActOptionsUpdateLayoutFile->setVisible(false);
    for (QAction* action : {ActOptionsLayout_SearchFields, ActOptionsLayout_DBEditDefault, ActOptionsLayout_DBEditOther,
             ActOptionsUpdateLayoutFile})
        action->setProperty("helpTopic", 536);
    connect(ActOptionsLayout_SearchFields, &QAction::triggered, this,
        &TLayoutCommands::ActOptionsLayout_SearchFieldsExecute);
    // Both properties actions share one handler; the action passed in picks the page to design.
    connect(ActOptionsLayout_DBEditDefault, &QAction::triggered, this,
        [this] { ActOptionsLayout_DBEditExecute(ActOptionsLayout_DBEditDefault); });
    connect(ActOptionsLayout_DBEditOther, &QAction::triggered, this,
        [this] { ActOptionsLayout_DBEditExecute(ActOptionsLayout_DBEditOther); });
    connect(ActOptionsUpdateLayoutFile, &QAction::triggered, this, &TLayoutCommands::ActOptionsUpdateLayoutFileExecute);

    // Parented to the window, which owns it.
    MOptionsLayoutDesign = new QMenu(tr("Layout &entwerfen"), &window);
    MOptionsLayoutDesign->setObjectName(QStringLiteral("MOptionsLayoutDesign"));
    MOptionsLayoutDesign->addActions(
        {ActOptionsLayout_SearchFields, ActOptionsLayout_DBEditDefault, ActOptionsLayout_DBEditOther});

    // The selector with its caption beside it.
    auto* selector = new QWidget(&window);
    selector->setObjectName(QStringLiteral("MOptSelectLayoutItem"));
    auto* line = new QHBoxLayout(selector);
    line->setContentsMargins(6, 2, 6, 2);
    line->setSpacing(6);
    line->addWidget(new QLabel(tr("Layout"), selector));
    auto* box = new LayoutSelector(selector);
    box->setObjectName(QStringLiteral("MOptSelectLayout"));
    box->setFixedWidth(100);
    box->setToolTip(tr("Layout wählen"));
    box->setStatusTip(tr("Layout wählen"));
    box->setProperty("helpTopic", 534);
    box->DropDown = [this] { MOptSelectLayoutDropDown(); };
    line->addWidget(box);
    MOptSelectLayout = box;
    MOptSelectLayoutAction = new QWidgetAction(this);
    MOptSelectLayoutAction->setObjectName(QStringLiteral("MOptSelectLayoutAction"));
    MOptSelectLayoutAction->setDefaultWidget(selector);
    // activated fires only on a user's choice, not when code sets the current index.
    connect(MOptSelectLayout, &QComboBox::activated, this, &TLayoutCommands::MOptSelectLayoutChange);
    ShowCurrentLayoutName();
}

TLayoutCommands::~TLayoutCommands() = default;

void TLayoutCommands::updateActions()
{
    const bool enabled = isCatalogueActive() && !IsLayoutDesignerOpen();
    for (QAction* action : {ActOptionsLayout_SearchFields, ActOptionsLayout_DBEditDefault, ActOptionsLayout_DBEditOther,
             ActOptionsUpdateLayoutFile})
        action->setEnabled(enabled);
    MOptSelectLayout->setEnabled(enabled);
    // Left alone while the list is open, so an update does not overwrite what the user is
    // browsing.
    if (!MOptSelectLayout->view()->isVisible())
        ShowCurrentLayoutName();
    // The menu stays enabled whenever a catalogue is active; while the designer is open, its
    // actions are disabled instead.
    MOptionsLayoutDesign->setEnabled(isCatalogueActive());
}

// --- the designer ----------------------------------------------------------------------------

bool TLayoutCommands::IsLayoutDesignerOpen() const
{
    // A designer that was created and then hidden counts as closed; the same object is reused.
    return m_designer && m_designer->isVisible();
}

void TLayoutCommands::OpenLayoutDesigner(QWidget* container)
{
    if (IsLayoutDesignerOpen() || !container)
        return;
    const QString file = m_dm.LayoutFile(m_dm.Settings.FormLayoutCfg.LayoutFile, true);
    // Without the layout file, nothing opens.
    if (!QFileInfo::exists(file))
        return;
    // Created on first use, parented to the main window, and kept afterwards.
    if (!m_designer) {
        m_designer = new TFormLayoutDesigner(m_dm, m_core.fields(), &m_window);
        m_designer->HelpHandler = [this](int topic) { m_window.helpCommands().ShowHelpTopic(topic); };
    }

    TVxDesignSession session;
    session.area = container;
    session.layoutFile = file;
    // The session receives the names of the document query's fields.
    for (const SqlField& field : m_dm.AdoQueryDoc.fields())
        session.recordFields << field.name;
    TSearchPanel* panel = m_window.searchPanel();
    if (container == panel) {
        // No search starts while the panel is being designed.
        panel->SuchTimer->stop();
        panel->SetDesignerOpen(true);
        // Designing the search panel rebuilds it from the edited layout file and restores the
        // window size recorded at construction.
        session.rebuild = [this](const QString& layoutFile) { rebuildSearchPanel(layoutFile); };
        session.designSize = m_designSize;
        session.restoreDesignSize = [this] { RestoreDesignSize(); };
        session.closed = [this] {
            m_window.searchPanel()->SetDesignerOpen(false);
            m_window.UpdateActions();
        };
    } else {
        TFormDBEdit& dialog = m_window.documentEditCommands().FormDBEdit();
        // The properties dialog reloads its own layout and restores its own design size.
        session.rebuild = [&dialog](const QString& layoutFile) { dialog.ReloadDialogLayout(layoutFile); };
        session.designSize = dialog.DesignSize();
        session.restoreDesignSize = [&dialog] { dialog.RestoreDesignSize(); };
        session.closed = [this, &dialog] {
            // The properties dialog served only as the design surface.
            dialog.reject();
            m_window.UpdateActions();
        };
    }
    m_designer->Design(std::move(session));
    // Refreshing the actions disables the designing commands now that the designer is open.
    m_window.UpdateActions();
}

void TLayoutCommands::EndSearchPanelDesign()
{
    // Only a search-panel design is discarded; a design of the properties dialog is left open.
    if (m_designer && m_designer->Area() == m_window.searchPanel())
        m_designer->Discard();
}

void TLayoutCommands::rebuildSearchPanel(const QString& layoutFile)
{
    TSearchPanel* panel = m_window.searchPanel();
    // The old controls go first, so the layout is built on an empty panel.
    panel->FreeLayoutControls();
    IniFile layout(layoutFile);
    if (!layout.load())
        return;
    panel->LoadLayout(layout, ArchiveLayoutContext(m_dm, m_core.fields(), &m_dm.AdoQueryDoc));
    const QString project = m_window.projectNavigator().SelectedPath();
    // The project selected in the navigator is put back into the project field, if the new layout
    // has one.
    if (panel->ProjectFieldControl() && !project.isEmpty())
        panel->SetProjectFieldText(project);
    // Stopped again after loading, so the rebuilt controls' texts start no search.
    panel->SuchTimer->stop();
}

void TLayoutCommands::RestoreDesignSize()
{
    // Nothing is done when the window already has the design size.
    if (m_window.size() == m_designSize)
        return;
    m_window.resize(m_window.width(), m_designSize.height());
    m_window.resize(m_designSize.width(), m_designSize.height());
}

void TLayoutCommands::ActOptionsLayout_SearchFieldsExecute()
{
    OpenLayoutDesigner(m_window.searchPanel());
}

void TLayoutCommands::ActOptionsLayout_DBEditExecute(QAction* command)
{
    // Only one designer at a time, and only with an active catalogue.
    if (IsLayoutDesignerOpen() || !isCatalogueActive())
        return;
    TFormDBEdit& dialog = m_window.documentEditCommands().FormDBEdit();
    // Lets the dialog reach the designer through this class.
    dialog.OpenLayoutDesigner = [this](QWidget* area) { OpenLayoutDesigner(area); };
    dialog.IsLayoutDesignerOpen = [this] { return IsLayoutDesignerOpen(); };
    QWidget* area = command == ActOptionsLayout_DBEditOther ? dialog.TabShOther : dialog.PanelMainFields;
    // Where it was designed, at the left edge of the screen; afterwards in the screen's centre.
    dialog.move(2, dialog.y());
    // Runs when this method returns, after ShowLayoutDesign has finished, and centres the dialog
    // on its screen.
    const auto centre = qScopeGuard([&dialog] {
        if (const QScreen* screen = dialog.screen())
            dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    });
    dialog.ShowLayoutDesign(area);
}

void TLayoutCommands::ActOptionsUpdateLayoutFileExecute()
{
    const QString path = m_dm.LayoutFile(m_dm.Settings.FormLayoutCfg.LayoutFile, false);
    if (!m_dm.dialogs().confirm(tr("Soll die Layoutdatei \"%1\" aktualisiert werden? Diese Funktion muss nur "
                                   "ausgeführt werden, wenn beim Laden des Layouts Fehler aufgetreten sind.")
                                    .arg(path)))
        return;
    // The shipped layout is not written: the user's copy is.
    const QString writable = QFileInfo::exists(path) ? WritableLayoutFile(m_dm, false) : path;
    // An empty writable path means there is nowhere to write, so the command ends.
    if (writable.isEmpty())
        return;
    UpdateLayoutFile(writable, m_core.fields(), m_dm);
    m_dm.dialogs().information(tr("Die Datenbank wird jetzt geschlossen und erneut geöffnet"));
    // The updated layout takes effect only after the archive is reloaded.
    m_window.archiveCommands().ReloadArchive();
    ShowCurrentLayoutName();
}

// --- the layout selector ---------------------------------------------------------------------

QString TLayoutCommands::currentLayoutName() const
{
    return VxLayoutSelection::NameOf(m_dm.LayoutFile(m_dm.Settings.FormLayoutCfg.LayoutFile, false));
}

void TLayoutCommands::showLayoutName(const QString& name)
{
    const QSignalBlocker quiet(MOptSelectLayout);
    // Exact, case-sensitive match. A name missing from the list is put at the top; for example,
    // {A, B} with the name C becomes {C, A, B} with C shown.
    int index = MOptSelectLayout->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0) {
        MOptSelectLayout->insertItem(0, name);
        index = 0;
    }
    MOptSelectLayout->setCurrentIndex(index);
}

void TLayoutCommands::ShowCurrentLayoutName()
{
    showLayoutName(currentLayoutName());
}

void TLayoutCommands::MOptSelectLayoutDropDown()
{
    // Blocking signals keeps the rebuild of the list from counting as a change.
    const QSignalBlocker quiet(MOptSelectLayout);
    const QString current = MOptSelectLayout->currentText();
    // At least one row is visible even when the setting is 0 or negative.
    MOptSelectLayout->setMaxVisibleItems(std::max(1, m_dm.Settings.Cfg.DropDownCount));
    MOptSelectLayout->clear();
    MOptSelectLayout->addItems(VxLayoutSelection::Items(m_dm.LayoutsFolder()));
    // Keeps the name shown before the list was rebuilt, adding it if the folder lacks it.
    showLayoutName(current);
}

void TLayoutCommands::MOptSelectLayoutChange()
{
    const QString text = MOptSelectLayout->currentText();
    QString& setting = m_dm.Settings.FormLayoutCfg.LayoutFile;
    if (text == VxLayoutSelection::kNewEntry) {
        // A copy of the layout in use under a new name becomes the layout in use; it needs no reload.
        if (const std::optional<QString> path = VxLayoutSelection::CreateNewLayout(m_dm, setting))
            setting = *path;
        ShowCurrentLayoutName();
        return;
    }
    const QString folder = m_dm.LayoutsFolder();
    // Choosing the layout already in use reloads nothing.
    if (!VxLayoutSelection::IsChange(folder, text, setting))
        return;
    const QString previous = setting;
    setting = VxLayoutSelection::PathOf(folder, text);
    // A failed reload puts the previous layout back, so the setting matches the archive as opened.
    if (!m_window.archiveCommands().ReloadArchive()) {
        setting = previous;
        ShowCurrentLayoutName();
        return;
    }
    // The panel grows to show the controls of the new layout; it never shrinks.
    QSplitter& splitter = m_window.mainSplitter();
    QList<int> sizes = splitter.sizes();
    if (sizes.size() >= 2) {
        const int total = sizes[0] + sizes[1];
        const int height = VxLayoutSelection::SearchPanelHeight(sizes[0], m_window.searchPanel()->RequiredHeight() - 5);
        if (height != sizes[0])
            splitter.setSizes({height, std::max(total - height, 1)});
    }
    ShowCurrentLayoutName();
}
