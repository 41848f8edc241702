/*
 * Builds the program's core objects and wires them into the data module through its hooks and the
 * record rules' pointers: field definitions, query runner, document file maker, full-text index
 * and macro interpreter. Hooks that call back into this object are installed only after the object
 * they reach exists. applications() and maintenance() create their objects on first call, and
 * maintenance() creates the type list through applications(). The destructor undoes the wiring: it
 * waits for the index thread before detaching the index and the query runner, then closes the
 * archive. openArchive connects, checks that one record can be read, then loads the field
 * definitions and fills the choice lists.
 */
#include "ProgramCore.h"

#include "archive/DocumentRecords.h"
#include "documents/ApplicationList.h"
#include "documents/DesktopDatabase.h"
#include "documents/Document.h"
#include "documents/Macros.h"
#include "documents/Maintenance.h"
#include "fulltext/FtiThread.h"
#include "platform/Errors.h"
#include "settings/SettingsCatalogue.h"

#include <QCoreApplication>

// The record rules ask the field definitions how a field's choice list grows.
class ProgramCore::FieldRulesOfDefinitions : public FieldRules
{
public:
    // Holds a reference to the definitions. m_fields is declared before m_fieldRules, so it is
    // destroyed after this object.
    explicit FieldRulesOfDefinitions(const TVxDBFields& fields)
        : m_fields(fields)
    {
    }
    // A field without a definition gives no rule. Otherwise the rule is built from the
    // definition's edit style, its UpdateList flag and its visibility.
    std::optional<Rule> ruleFor(const QString& fieldName) const override
    {
        const TVxDBField* field = m_fields.Find(fieldName);
        if (!field)
            return std::nullopt;
        return Rule{field->EditStyle, field->UpdateList, field->Visible};
    }

private:
    const TVxDBFields& m_fields;
};

// An empty settingsFolder falls back to the default folder. m_linuxShell is declared before
// m_shell, so its address is valid when no other shell is given. ProgramFor is set on m_linuxShell
// even when another shell replaces it.
ProgramCore::ProgramCore(const QString& programFolder, const QString& settingsFolder, Dialogs& dialogs,
    const QString& userName, const QString& computerName, Shell* shell)
    : m_hives(settingsFolder.isEmpty() ? defaultSettingsFolder() : settingsFolder)
    , m_shell(shell ? shell : &m_linuxShell)
{
    // Documents open with the program the desktop names for their type, so that a failure can say why.
    m_linuxShell.ProgramFor = DesktopDatabase::programForFile;
    // The common files path is read from the settings hives before the data module exists. find's
    // result is dereferenced, so "CommonFilesPath" must be in the settings catalogue.
    const QString common
        = SettingsCatalogue::readText(m_hives, *SettingsCatalogue::find(QStringLiteral("CommonFilesPath")));
    m_dm = std::make_unique<TDModul>(TDModul::Environment{programFolder, common, userName, computerName, &dialogs});
    m_dm->Settings.setProgramFolder(m_dm->ProgramFolder());
    // Office documents printed are turned into PDF in the program's temporary folder.
    OfficeConverter office;
    office.setTempFolder(m_dm->TempFolder());
    m_linuxShell.setOfficeConverter(office);
    m_fields = std::make_unique<TVxDBFields>(*m_dm);
    m_fieldRules = std::make_unique<FieldRulesOfDefinitions>(*m_fields);
    m_dm->Records().fieldRules = m_fieldRules.get();
    m_query = std::make_unique<DocumentQuery>(*m_dm);
    m_dm->Records().setQueryRunner(m_query.get());
    // The document file maker works through m_shell, so the shell passed in is the one that
    // handles documents.
    m_documentFiles = std::make_unique<TDocumentFileMaker>(*m_dm, m_dm->Settings, *m_shell);
    m_dm->Records().documentFiles = m_documentFiles.get();
    // Saved records hand their words to the index thread.
    m_fulltext = std::make_unique<TFtiIndex>(*m_dm, m_query.get());
    m_dm->Records().indexUpdates = m_fulltext.get();
    // The data module learns whether the index thread runs only through this hook.
    m_dm->IndexThreadRunning = [this] { return m_fulltext->IsIndexThreadRunning(); };
    // APPLNAME also gives the words of the document type's caption.
    m_fulltext->Words().TypeCaption
        = [this](const QString& key) -> QString { return applications().CaptionOfKey(key); };
    m_macros = std::make_unique<TMacroInterpreter>(*m_dm, *m_shell);
    m_dm->ExpandLine = [this](const QString& line) { return m_macros->ExpandMacros(line); };
    // Stored defaults come from files made elsewhere: the restricted form, which asks nothing.
    m_dm->ExpandText = [this](const QString& text) -> QString {
        // When restricted expansion gives no value, the stored text is used unchanged.
        return m_macros->ExpandMacros(text, TMacroInterpreter::Mode::Restricted).value_or(text);
    };
    // These macros reach maintenance(), which is created on the first such call.
    m_macros->CreateDemoDocs = [this] { maintenance().InsertSampleDocuments(); };
    m_macros->CreateTestDocs = [this](int count) { maintenance().InsertTestDocuments(count); };
}

TDravonelApplicationList& ProgramCore::applications()
{
    if (!m_applications)
        m_applications = std::make_unique<TDravonelApplicationList>(m_dm->Settings); // reads "appl.ini"
    return *m_applications;
}

// Building maintenance also creates the type list through applications() when it does not exist
// yet. Its refresh of changed documents is forwarded to the full-text index.
TArchiveMaintenance& ProgramCore::maintenance()
{
    if (!m_maintenance) {
        m_maintenance = std::make_unique<TArchiveMaintenance>(*m_dm, *m_query, applications());
        m_maintenance->RefreshChangedDocuments = [this](SqlRecordSet& catalogue, const std::function<bool()>& step) {
            m_fulltext->RefreshChangedDocuments(catalogue, step);
        };
    }
    return *m_maintenance;
}

// Maintenance goes first, while the data module, query and type list it was built on still exist.
// The hooks that capture this object are then replaced, because the data module outlives the macro
// interpreter, index and file maker destroyed after this body.
ProgramCore::~ProgramCore()
{
    m_maintenance.reset();
    if (m_dm) {
        m_dm->ExpandLine = TDModul::LineWithoutMacros;
        m_dm->ExpandText = [](const QString& text) -> QString { return text; };
        m_dm->Records().fieldRules = nullptr;
        m_dm->Records().documentFiles = nullptr;
        // The index thread finishes before the record rules lose their index pointer and before
        // the archive closes.
        m_fulltext->WaitForIndexThread();
        m_dm->Records().indexUpdates = nullptr;
        m_dm->IndexThreadRunning = nullptr;
        m_dm->Records().setQueryRunner(nullptr);
        m_dm->CloseArchive();
    }
}

// Problems of the settings files are logged before loading. The common files path is taken from
// the loaded configuration even when loading answers false.
bool ProgramCore::loadSettings()
{
    for (const QString& problem : SettingsCatalogue::problems(m_hives))
        m_dm->LogQuietly(problem);
    const bool ok = m_dm->Settings.LoadSettings(
        m_hives, m_dm->dialogs(), [this](const QString& text) { m_dm->LogQuietly(text); });
    m_dm->setCommonFilesPath(m_dm->Settings.Cfg.CommonFilesPath);
    return ok;
}

// The path is set before connecting. If the connection throws, the path is cleared before the
// error passes on, so CurrentArchive never names an archive that failed to open.
void ProgramCore::openArchive(const QString& path)
{
    m_dm->CurrentArchive.setPath(path);
    try {
        m_dm->OpenArchive();
    } catch (...) {
        m_dm->CurrentArchive.clear();
        throw;
    }
    // Selecting DocID=1 checks that the document table can be read. When it cannot, the archive is
    // closed again and an AbortError carrying the path is raised.
    if (!m_query->RunSelect(QStringLiteral("WHERE DocID=1"))) {
        closeArchive();
        throw AbortError(
            QCoreApplication::translate("ProgramCore", "Das Archiv \"%1\" enthält keine lesbare Dokumenttabelle.")
                .arg(path));
    }
    // Definitions are loaded from the archive first. Then every column of the document record set
    // without a definition gets a default one, and only after that are the choice lists filled.
    m_fields->LoadFromArchive(m_dm->AdoConnectDoc);
    QStringList columns;
    for (const SqlField& field : m_dm->AdoQueryDoc.fields())
        columns << field.name;
    m_fields->AddDefaultDefinitions(columns);
    m_dm->Records().FillChoiceLists();
}

// The path is cleared after the close, just as a failed open leaves it.
void ProgramCore::closeArchive()
{
    // The index work of this archive is finished before it closes.
    m_fulltext->WaitForIndexThread();
    m_dm->CloseArchive();
    m_dm->CurrentArchive.clear();
}
