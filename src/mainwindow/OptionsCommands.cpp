/*
 * Runs the field definitions and choice lists dialogs with the main window's steps around them.
 * Before the field dialog, the command turns off loading all records, shows all documents,
 * detaches the grid from the catalogue and suspends its display. A scope guard undoes these on
 * every exit. A change of definitions reloads the archive, and an exception from the dialog is
 * held until that is done. WartenProgress shows the program's progress window while the dialog
 * renames columns.
 */
#include "OptionsCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentRecords.h"
#include "mainwindow/ArchiveCommands.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/SearchCommands.h"
#include "mainwindow/dialogs/Warten.h"
#include "platform/Errors.h"
#include "programcore/ProgramCore.h"
#include "properties/DBFieldsEditor.h"
#include "properties/DBFieldsForm.h"
#include "properties/OptItems.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>

#include <exception>

// The program's progress window as a column rename shows it.
class TOptionsCommands::WartenProgress : public TVxColumnChangeProgress
{
public:
    WartenProgress(Dialogs& dialogs, QWidget* owner)
        : m_dialogs(dialogs)
        , m_owner(owner)
    {
    }
    // The form is made on the first Start and reused after that. Because it is held by a QPointer,
    // the other calls do nothing once it is gone.
    void Start(const QString& caption, const QString& upperText, const QString& lowerText, int maximum) override
    {
        if (!m_form)
            m_form = new TWartenForm(m_dialogs, m_owner);
        m_form->setTitle(caption);
        m_form->LabelTop->show();
        m_form->LabelBottom->show();
        m_form->SetUpperText(upperText);
        m_form->SetLowerText(lowerText);
        m_form->ProgressBar->setRange(0, maximum);
        m_form->show();
        repaint();
    }
    void SetCaption(const QString& caption) override
    {
        if (m_form)
            m_form->setTitle(caption);
    }
    void SetUpperText(const QString& text) override
    {
        if (m_form)
            m_form->SetUpperText(text);
    }
    void Step() override
    {
        if (!m_form)
            return;
        m_form->StepProgress();
        repaint();
    }
    void Finish() override
    {
        if (m_form)
            m_form->close();
    }

private:
    // Processing events other than user input lets the window repaint during a long column change
    // without taking clicks or keys meanwhile.
    void repaint()
    {
        m_form->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    Dialogs& m_dialogs;
    QWidget* m_owner;
    QPointer<TWartenForm> m_form;
};

TOptionsCommands::TOptionsCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
    , ShowFieldDefinitions([](TFormDBFields& dialog) { dialog.exec(); })
    , ShowChoiceLists([](TOptItemsForm& dialog) { return dialog.Execute(); })
{
    ActFileDBFields = makeAction(
        "ActFileDBFields", tr("&Felder definieren..."), tr("Datenbankfelder definieren"), QStringLiteral("Datei"));
    ActFileDBFields->setProperty("helpTopic", 555);
    connect(ActFileDBFields, &QAction::triggered, this, &TOptionsCommands::ActFileDBFieldsExecute);
    ActOptionsChoiceLists = makeAction("ActOptionsChoiceLists", tr("Auswahl&listen..."),
        tr("Auswahllisten|Inhalte der Auswahllisten (Projekte, Gruppen usw.) definieren"), QStringLiteral("Optionen"));
    ActOptionsChoiceLists->setProperty("helpTopic", 531);
    connect(ActOptionsChoiceLists, &QAction::triggered, this, &TOptionsCommands::ActOptionsChoiceListsExecute);
    // The progress object lives as long as the commands and is handed to each field definitions
    // dialog.
    m_progress = std::make_unique<WartenProgress>(m_dm.dialogs(), &m_window);
}

TOptionsCommands::~TOptionsCommands() = default;

void TOptionsCommands::updateActions()
{
    // Both commands need an active catalogue.
    ActFileDBFields->setEnabled(isCatalogueActive());
    ActOptionsChoiceLists->setEnabled(isCatalogueActive());
}

void TOptionsCommands::ActFileDBFieldsExecute()
{
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    // Nothing happens when a pending edit can't be posted or the documents are not in Browse
    // state.
    if (!m_window.postPendingEdits() || documents.state() != SqlRecordSet::State::Browse)
        return;
    // Records are loaded on demand while the dialog is open.
    TCfgRec& cfg = m_dm.Settings.Cfg;
    const bool loadAll = cfg.LoadAllRecords;
    cfg.LoadAllRecords = false;
    m_window.ApplyLoadAllRecords();
    auto dataChange = documents.hooks().dataChange;
    bool reattachGrid = true;
    // The guard runs at every exit, including the rethrow at the end, and after the reload below.
    // A successful ReloadArchive turns reattachGrid off.
    const auto restore = qScopeGuard([&] {
        documents.hooks().dataChange = dataChange;
        cfg.LoadAllRecords = loadAll;
        m_window.ApplyLoadAllRecords();
        // Without a reload the grid shows the catalogue again.
        if (reattachGrid && m_dm.isArchiveOpen() && documents.isActive())
            m_window.showQueryResult(m_window.tableTitle());
    });
    TSearchCommands& search = m_window.searchCommands();
    if (!search.ActSearchAll->isChecked())
        search.ShowAllDocuments();

    TVxFieldChangeFacts facts;
    std::exception_ptr failure;
    {
        // The dialog changes the catalogue's columns: the grid lets go of it meanwhile, its layout
        // stored as it is now.
        const SuspendedDisplay suspended(documents);
        documents.hooks().dataChange = nullptr;
        m_window.saveGridLayout();
        m_window.model().setRecords(nullptr);
        // The exception is held rather than let through, so the display resumes when this block
        // ends and a changed table still reloads before the exception is thrown on.
        try {
            TFormDBFields dialog(m_dm, m_core.fields(), &m_window);
            dialog.setHelpHandler([this](int topic) { m_window.helpCommands().ShowHelpTopic(topic); });
            dialog.SetProgress(m_progress.get());
            ShowFieldDefinitions(dialog);
            facts = dialog.Facts();
            // The window is repainted before FinishFieldChanges, so the area the dialog covered is
            // drawn again first.
            m_window.repaint();
            FinishFieldChanges(m_dm, m_core.fields(), facts);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // If the reload fails while the archive is still open, the catalogue is opened again.
    if (facts.DefinitionsChanged || facts.LayoutDefinitionsChanged) {
        // Closed, the catalogue leaves the grid layout stored above as it is while the archive closes.
        documents.close();
        if (m_window.archiveCommands().ReloadArchive())
            reattachGrid = false;
        else if (m_dm.isArchiveOpen())
            documents.open();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TOptionsCommands::ActOptionsChoiceListsExecute()
{
    EditChoiceLists(&m_window);
    m_window.repaint();
}

bool TOptionsCommands::EditChoiceLists(QWidget* parent)
{
    bool changed = false;
    {
        // The dialog is destroyed in its own scope before the views hear of the change.
        TOptItemsForm dialog(m_dm, m_core.fields(), parent);
        changed = ShowChoiceLists(dialog);
    }
    // The lists in memory are the stored ones: the window's controls take them, as after a list
    // grew while a record was saved.
    if (changed && m_dm.Records().views)
        m_dm.Records().views->choiceListsChanged();
    return changed;
}
