/*
 * Tests TDBEditRules, the rules behind the document edit dialog, on a core archive fixture. The
 * tests cover captions and labels, how the type changes the file name, the file row and the type
 * and template controls, template names and files, validation on accept, making a new document
 * from its template when it is saved, moving or choosing a document file, dropped files, scanning
 * formats, and the extended search with its stored values. bind() puts a record set into append or
 * edit state, fills it, and binds the rules to it with a fresh TDravonelDocument. Every case
 * cancels the record before the next bind. Questions are answered by the fixture's ScriptedDialogs
 * through queued buttons, and their messages are recorded.
 */
#include "properties/DBEditRules.h"
#include "PropertiesFixture.h"
#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentRecords.h"
#include "documents/Document.h"
#include "documents/ShellIntegration.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {
using Values = QList<QPair<QString, QString>>;

// The program's core on an archive made from the template; the rules on its document record set.
class DBEditRulesTest : public CoreArchiveFixture
{
protected:
    void SetUp() override
    {
        CoreArchiveFixture::SetUp();
        // Built after the base SetUp, from the core's data module, its application list and its
        // field definitions.
        rules = std::make_unique<TDBEditRules>(dm(), core->applications(), &core->fields());
    }
    void TearDown() override
    {
        // Released before the base tears the core down: the rules first, then the document they
        // were bound to.
        rules.reset();
        document.reset();
        CoreArchiveFixture::TearDown();
    }

    TDModul& dm() { return core->dm(); }
    SqlRecordSet& records() { return dm().AdoQueryDoc; }

    // Binds the rules to a record: appended for a new document or the search, else the saved
    // record of the key put into edit state.
    void bind(TDBEditMode mode, const Values& values, qint64 key = 0)
    {
        // The search works on the AdoTableTmp scratch set, which is opened on first use; every
        // other mode uses the document query.
        SqlRecordSet& set = mode == TDBEditMode::Search ? dm().AdoTableTmp : records();
        if (mode == TDBEditMode::Search && !set.isActive())
            set.open();
        // A key must be located first (ASSERT returns from bind if it is not). The located record
        // is put into edit state, while key 0 appends a new row.
        if (key > 0) {
            ASSERT_TRUE(dm().Records().LocateOrInclude(key));
            set.edit();
        } else {
            set.append();
        }
        // The values are set before the document is made and Bind runs, so both see them.
        for (const auto& [field, value] : values)
            set.setText(field, value);
        // A new document for each bind, replacing the previous one.
        document = std::make_unique<TDravonelDocument>(dm(), dm().Settings, core->shell(), set);
        rules->Bind(mode, set, *document);
    }
    // A saved document; answers its key.
    qint64 save(const Values& values)
    {
        records().append();
        for (const auto& [field, value] : values)
            records().setText(field, value);
        records().post();
        // The key the archive gave the record that was just posted.
        return dm().Records().lastNewKey();
    }
    QString stored(qint64 key, const QString& field)
    {
        // A separate connection shows what was written to the file, not the record set's unsaved
        // values.
        SqlConnection db;
        db.open(archive);
        return db.scalar(QStringLiteral("SELECT %1 FROM DOCUMENT WHERE DOCID = %2").arg(field).arg(key)).toString();
    }
    QString templates() const { return TestEnv::home() + "Templates/"; }
    QString documents() const { return TestEnv::home() + "Dokumente/Dokumente/"; }

    std::unique_ptr<TDravonelDocument> document;
    std::unique_ptr<TDBEditRules> rules;
};
} // namespace

TEST_F(DBEditRulesTest, CaptionsByMode)
{
    const qint64 key = save({{"APPLNAME", "vxtext"}, {"NAME", "Notiz"}, {"CREATEDATE", "17.05.2004 09:30:00"}});
    bind(TDBEditMode::Edit, {}, key);
    // With no DOCNO the caption names the key. Only the date of CREATEDATE is shown, followed by
    // the name of the user the core runs as.
    EXPECT_EQ(rules->Caption(), QString("Bearbeite Datensatz %1, erstellt am 17.05.2004 von anna").arg(key));
    // A document number, once set, replaces the key in the caption.
    records().setText("DOCNO", "A-17");
    EXPECT_EQ(rules->Caption(), "Bearbeite Datensatz A-17, erstellt am 17.05.2004 von anna");
    records().clear("CREATEDATE");
    // Without a creation date the caption cannot be built and stays empty.
    EXPECT_EQ(rules->Caption(), QString()); // what cannot be named leaves the caption empty
    // Cancelled, so that the next bind starts from browse state.
    records().cancel();

    bind(TDBEditMode::New, {});
    EXPECT_EQ(rules->Caption(), "Neues Dokument");
    records().cancel();
    bind(TDBEditMode::Search, {});
    EXPECT_EQ(rules->Caption(), "Erweiterte Suche");
}

TEST_F(DBEditRulesTest, LabelsComeFromTheFieldDefinitionsOrTheBuiltInTexts)
{
    bind(TDBEditMode::New, {});
    const TDBEditFieldLabels labels = rules->FieldLabels();
    EXPECT_EQ(labels.Template, "Vorlage");
    EXPECT_EQ(labels.LastRemark, "Letzte Ereignisse");
    EXPECT_EQ(rules->TypeCaption(), "Dokumenttyp");

    // A caption given to the FILENAME definition becomes the file label.
    core->fields().Update(core->fields().IndexOf("FILENAME"), "FILENAME", nullptr, false, 0, -1, true, true, "Ablage");
    EXPECT_EQ(rules->FieldLabels().FileName, "Ablage");
    // One definition missing: all seven take the built-in texts.
    core->fields().Delete("EDITDATE", nullptr);
    EXPECT_EQ(rules->FieldLabels().FileName, "Datei");
    EXPECT_EQ(rules->FieldLabels().EditDate, "Bearbeitet");
}

TEST_F(DBEditRulesTest, TheTypeDecidesTheFileName)
{
    struct Case
    {
        TDBEditMode mode;
        QString type;
        QString before;
        QString after;
    };
    // The text that marks a file name chosen automatically.
    const QString automatic = "[automatisch]";
    // File types replace the web-address stub with the automatic name, but keep a real path. email
    // likewise drops the stub. url puts the stub in place of the automatic name, but keeps a real
    // address. Edit follows the same rules as New, while the search changes nothing.
    const QList<Case> cases = {
        {TDBEditMode::New, ".txt", automatic, automatic},
        {TDBEditMode::New, ".txt", WebAddressStub, automatic},
        {TDBEditMode::New, ".txt", "/home/anna/a.txt", "/home/anna/a.txt"},
        {TDBEditMode::New, "email", WebAddressStub, automatic},
        {TDBEditMode::New, "url", automatic, WebAddressStub},
        {TDBEditMode::New, "url", "https://example.org/", "https://example.org/"},
        {TDBEditMode::New, "vxtext", automatic, automatic},
        {TDBEditMode::Edit, "url", automatic, WebAddressStub},
        {TDBEditMode::Search, "url", automatic, automatic},
        {TDBEditMode::Search, ".txt", WebAddressStub, WebAddressStub},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.type + " " + c.before).toStdString());
        // An edit case needs a saved document to put into edit state.
        const qint64 key = c.mode == TDBEditMode::Edit ? save({{"APPLNAME", "vxtext"}}) : 0;
        bind(c.mode, {}, key);
        rules->Records().setText("APPLNAME", c.type);
        rules->Records().setText("FILENAME", c.before);
        // The type and file name are set directly, and TypeChanged then applies the rule to them.
        rules->TypeChanged();
        EXPECT_EQ(rules->Records().text("FILENAME"), c.after);
        rules->Records().cancel();
    }
}

TEST_F(DBEditRulesTest, TheFileRowFollowsTheKind)
{
    struct Case
    {
        TDBEditMode mode;
        QString type;
        bool unchanged;
        bool editVisible;
        bool readOnly;
        QString label;
        bool browse;
    };
    // When FileRow answers nothing, the row stays as DefaultFileRow describes, which is the case
    // for an empty type and for email. A file type is read-only for a new document but editable in
    // the search. vxtext hides the edit field. url is labelled Adresse.
    const QList<Case> cases = {
        {TDBEditMode::New, ".txt", false, true, true, "Dateiname", true},
        {TDBEditMode::Search, ".txt", false, true, false, "Dateiname", true},
        {TDBEditMode::New, "vxtext", false, false, false, "Datei", false},
        {TDBEditMode::New, "url", false, true, false, "Adresse", true},
        {TDBEditMode::New, "", true, true, true, "Datei", true},
        {TDBEditMode::New, "email", true, true, true, "Datei", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        bind(c.mode, {{"APPLNAME", c.type}});
        const std::optional<TDBEditFileRow> row = rules->FileRow();
        EXPECT_EQ(!row, c.unchanged);
        const TDBEditFileRow shown = row ? *row : rules->DefaultFileRow();
        EXPECT_EQ(shown.editVisible, c.editVisible);
        EXPECT_EQ(shown.readOnly, c.readOnly);
        EXPECT_EQ(shown.label, c.label);
        EXPECT_EQ(shown.browseEnabled, c.browse);
        rules->Records().cancel();
    }
    bind(TDBEditMode::New, {{"APPLNAME", "vxtext"}});
    // vxtext documents live in the archive database, and the hint says so.
    EXPECT_EQ(rules->FileRow()->hint, "Das Dokument ist in der Archiv-Datenbank gespeichert");
}

TEST_F(DBEditRulesTest, WhatATypeCanMakeByItselfAndTheTypeAndTemplateControls)
{
    TestEnv::writeFile("Templates/Leer.odt", "PK");
    struct Case
    {
        TDBEditMode mode;
        QString type;
        bool canCreate;
        bool applicationEnabled;
        bool templateEnabled;
        bool newTemplate;
        bool helpTemplate;
    };
    // email, .pdf and a type unknown to the desktop cannot make a document by themselves, so the
    // help on templates is shown instead of the new-template button. While a saved .txt is edited,
    // the type and template controls are disabled.
    const QList<Case> cases = {
        {TDBEditMode::New, "", true, true, false, true, false},
        {TDBEditMode::New, "vxtext", true, true, false, true, false},
        {TDBEditMode::New, "url", true, true, false, true, false},
        {TDBEditMode::New, "email", false, true, false, false, true},
        {TDBEditMode::New, ".txt", true, true, true, true, false}, // an empty text file
        {TDBEditMode::New, ".odt", true, true, true, true, false}, // the desktop's template
        {TDBEditMode::New, ".pdf", false, true, true, false, true},
        {TDBEditMode::New, ".unbekannt-bei-xdg", false, true, true, false, true},
        {TDBEditMode::Edit, ".txt", true, false, false, true, false},
        {TDBEditMode::Search, ".pdf", false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        // Edit cases save a document with the case's type and a name first.
        const qint64 key = c.mode == TDBEditMode::Edit ? save({{"APPLNAME", c.type}, {"NAME", "x"}}) : 0;
        bind(c.mode, {{"APPLNAME", c.type}}, key);
        rules->TypeChanged();
        EXPECT_EQ(rules->CanCreateDocumentsByItself(), c.canCreate);
        const TDBEditTypeControls controls = rules->TypeControls();
        EXPECT_EQ(controls.applicationEnabled, c.applicationEnabled);
        EXPECT_EQ(controls.templateEnabled, c.templateEnabled);
        EXPECT_EQ(controls.newTemplateVisible, c.newTemplate);
        EXPECT_EQ(controls.helpTemplateVisible, c.helpTemplate);
        rules->Records().cancel();
    }
    // An untyped document may get its type; the choice does not lock the combo while it is open.
    const qint64 untyped = save({{"APPLNAME", ".txt"}});
    // The type is blanked in the database directly, past the record rules. The query is then run
    // again so that the record set sees the blank type.
    core->dm().AdoConnectDoc.execute(QString("UPDATE DOCUMENT SET APPLNAME = '' WHERE DOCID = %1").arg(untyped));
    core->query().RunSelect(QString());
    bind(TDBEditMode::Edit, {}, untyped);
    rules->Records().setText("APPLNAME", ".pdf");
    // Because the saved type was empty, choosing one while editing keeps the type combo enabled.
    EXPECT_TRUE(rules->TypeControls().applicationEnabled);
}

TEST_F(DBEditRulesTest, TemplateNamesStayInsideTheTemplateFolder)
{
    const QStringList valid = {"Brief", "Angebot 2.0", "Rechnung (alt)", "Ä-Brief"};
    // Refused are empty names, path separators of either kind, dot names, wildcards, control
    // characters and absolute paths.
    const QStringList invalid
        = {"", "a/b", "../Brief", "..", ".", "a\\b", "x*y", "Frage?", "Zeile\tzwei", "/etc/passwd"};
    for (const QString& name : valid)
        EXPECT_TRUE(TDBEditRules::IsValidTemplateName(name)) << name.toStdString();
    for (const QString& name : invalid)
        EXPECT_FALSE(TDBEditRules::IsValidTemplateName(name)) << name.toStdString();

    // "Neue Vorlage erstellen": an empty text file, made unique; a bad name makes nothing.
    bind(TDBEditMode::New, {{"APPLNAME", ".txt"}});
    rules->TypeChanged();
    EXPECT_EQ(rules->CreateTemplate("Memo"), templates() + "Memo.txt");
    // A second template of the same name gets a number appended; the file made is empty.
    EXPECT_EQ(rules->CreateTemplate("Memo"), templates() + "Memo1.txt");
    EXPECT_EQ(TestEnv::readFile(templates() + "Memo1.txt"), QByteArray());
    // Cleared, so the messages hold only the refusal that follows.
    dialogs.clear();
    EXPECT_EQ(rules->CreateTemplate("../Memo"), std::nullopt);
    EXPECT_EQ(dialogs.messages(), QStringList({"\"../Memo\" ist kein gültiger Name für eine Dokumentvorlage."}));
    // A refused name writes nothing, neither in nor next to the template folder.
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "Memo.txt"));
    // The hint names the type's extension and the template folder.
    EXPECT_EQ(rules->TemplateHint(),
        "Eine neue Vorlage erstellen: \nStarten Sie bitte die Anwendung. Erstellen Sie die gewünschte Vorlage "
        "(*.txt-Datei) "
        "und speichern Sie diese im Verzeichnis \""
            + templates() + "\".");

    TestEnv::writeFile("Templates/Brief.txt", "Brief");
    TestEnv::writeFile("Templates/angebot.txt", "Angebot");
    TestEnv::writeFile("Templates/Rechnung.pdf", "%PDF");
    TestEnv::writeFile("geheim.txt", "nicht für Vorlagen");
    // Only the .txt files in the template folder are listed. Names are shown without extension,
    // sorted ignoring case, after an empty first item. The .pdf template and the file outside the
    // folder are left out.
    EXPECT_EQ(rules->TemplateItems(), QStringList({"", "angebot", "Brief", "Memo", "Memo1"}));
    // SetTemplateText sets both the TEMPLATE field and the document's template path.
    rules->SetTemplateText("Brief");
    EXPECT_EQ(records().text("TEMPLATE"), "Brief");
    EXPECT_EQ(document->TemplatePath, templates() + "Brief.txt");
    // A bad name is kept in the field as typed, but never becomes a path; Validate then reports it
    // with the focus on the template.
    rules->SetTemplateText("../geheim");
    EXPECT_EQ(records().text("TEMPLATE"), "../geheim");
    EXPECT_EQ(document->TemplatePath, QString()); // never the file outside
    const std::optional<TDBEditProblem> problem = rules->Validate();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, "\"../geheim\" ist kein gültiger Name für eine Dokumentvorlage.");
    EXPECT_EQ(problem->focus, TDBEditProblem::Focus::Template);
    // Empty text clears the path and sets TEMPLATE to null.
    rules->SetTemplateText(QString());
    EXPECT_EQ(document->TemplatePath, QString());
    EXPECT_TRUE(records().isNull("TEMPLATE"));
    records().cancel();

    // A type the desktop knows nothing of makes no template.
    bind(TDBEditMode::New, {{"APPLNAME", ".unbekannt-bei-xdg"}});
    rules->TypeChanged();
    // A type the desktop does not know makes no template file.
    EXPECT_EQ(rules->CreateTemplate("Neu"), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(templates() + "Neu.unbekannt-bei-xdg"));
}

TEST_F(DBEditRulesTest, ValidationOfANewDocument)
{
    // This template is what lets the unknown type's case with TEMPLATE Rechnung be accepted.
    TestEnv::writeFile("Templates/Rechnung.unbekannt-bei-xdg", "Vorlage");
    const QString scan = TestEnv::writeFile("Eingang/Scan.pdf", "%PDF-1.4");
    const QString old = TestEnv::writeFile("Alt/Angebot.pdf", "%PDF-1.4 alt");
    struct Case
    {
        Values values;
        QString templatePath; // as a copy sets it
        QString message; // empty: accepted
        int helpTopic;
        TDBEditProblem::Focus focus;
    };
    using F = TDBEditProblem::Focus;
    // In order: no type, with the focus on the type. A missing template, with its path built as
    // the template folder plus the name plus the type's extension. A url without an address. A
    // .pdf without a file, which is refused with help topic 90007 but accepted with an existing
    // file. The unknown type without and with its template. A template path set as a copy does. A
    // NAME of 51 characters against a width of 50. A vxtext note, which needs nothing else.
    const QList<Case> cases = {
        {{{"NAME", "x"}}, {}, "Geben Sie bitte einen Wert im Feld \"Dokumenttyp\" ein.", 0, F::Type},
        {{{"APPLNAME", ".txt"}, {"TEMPLATE", "Gibtsnicht"}}, {},
            "Die Dokumentvorlage \"" + templates() + "Gibtsnicht.txt\" wurde nicht gefunden.", 0, F::Template},
        {{{"APPLNAME", "url"}}, {}, "Geben Sie bitte einen Wert im Feld \"Adresse\" ein.", 0, F::FileName},
        {{{"APPLNAME", "url"}, {"FILENAME", "https://example.org/"}}, {}, {}, 0, F::None},
        {{{"APPLNAME", ".pdf"}}, {},
            "Mit dem Dokumenttyp \".pdf\" können keine neuen Dokumente erstellt, sondern nur bestehende übernommen "
            "werden. Definieren Sie bitte eine Dokumentvorlage, um neue Dokumente erstellen zu können.",
            90007, F::Type},
        {{{"APPLNAME", ".pdf"}, {"FILENAME", scan}}, {}, {}, 0, F::None},
        {{{"APPLNAME", ".unbekannt-bei-xdg"}}, {},
            "Mit dem Dokumenttyp \".unbekannt-bei-xdg\" können keine neuen Dokumente erstellt, sondern nur bestehende "
            "übernommen werden. Definieren Sie bitte eine Dokumentvorlage, um neue Dokumente erstellen zu können.",
            90007, F::Type},
        {{{"APPLNAME", ".unbekannt-bei-xdg"}, {"TEMPLATE", "Rechnung"}}, {}, {}, 0, F::None},
        {{{"APPLNAME", ".pdf"}, {"TEMPLATE", "Angebot"}}, old, {}, 0, F::None}, // a copy
        {{{"APPLNAME", ".txt"}, {"NAME", QString(51, 'x')}}, {},
            "Der Wert für das Feld \"NAME\" ist zu lang: 51 Zeichen, erlaubt sind höchstens 50.", 0, F::None},
        {{{"APPLNAME", "vxtext"}, {"NAME", "Notiz"}}, {}, {}, 0, F::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        bind(TDBEditMode::New, {});
        // Every field but TEMPLATE is set first and TypeChanged runs, because the template is
        // resolved against the type's extension and goes through SetTemplateText.
        for (const auto& [field, value] : c.values)
            if (field != "TEMPLATE")
                records().setText(field, value);
        rules->TypeChanged();
        for (const auto& [field, value] : c.values)
            if (field == "TEMPLATE")
                rules->SetTemplateText(value);
        // The copy case sets the template path directly, after SetTemplateText.
        if (!c.templatePath.isEmpty())
            document->TemplatePath = c.templatePath;
        // Accept answers nothing when the record is accepted.
        const std::optional<TDBEditProblem> problem = rules->Accept();
        EXPECT_EQ(problem ? problem->message : QString(), c.message);
        if (problem) {
            EXPECT_EQ(problem->helpTopic, c.helpTopic);
            EXPECT_EQ(problem->focus, c.focus);
        }
        records().cancel();
    }
}

TEST_F(DBEditRulesTest, ANewDocumentIsMadeFromItsTemplateWhenSaved)
{
    const QByteArray letter = "Sehr geehrte Damen und Herren,\n";
    TestEnv::writeFile("Templates/Brief.txt", letter);
    // The project "Kunden\Meier" becomes the subfolders Kunden/Meier of the documents folder.
    bind(TDBEditMode::New, {{"APPLNAME", ".txt"}, {"NAME", "Angebot Meier"}, {"PROJECT", "Kunden\\Meier"}});
    rules->TypeChanged();
    rules->SetTemplateText("Brief");
    ASSERT_FALSE(rules->Accept());
    // Posting makes the file from the template under the project folders, names it after NAME, and
    // stores the path in FILENAME.
    PostDocumentRecord(records(), core->documentFiles(), *document);
    const QString file = documents() + "Kunden/Meier/Angebot Meier.txt";
    EXPECT_EQ(records().text("FILENAME"), file);
    EXPECT_EQ(TestEnv::readFile(file), letter);

    // A save the record rules refuse is cancelled: nothing is left in insert state.
    bind(TDBEditMode::New, {{"NAME", "ohne Typ"}});
    // A record without a type is refused with DxError, and the record set is back in browse state,
    // not left inserting.
    EXPECT_THROW(PostDocumentRecord(records(), core->documentFiles(), *document), DxError);
    EXPECT_EQ(records().state(), SqlRecordSet::State::Browse);
}

TEST_F(DBEditRulesTest, ChoosingAnotherFileForAnExistingDocumentMovesItFirst)
{
    const qint64 key = save({{"APPLNAME", ".txt"}, {"NAME", "Brief"}});
    // Saving a .txt document made a file; its stored path is the one to be moved.
    const QString file = stored(key, "FILENAME");
    ASSERT_TRUE(QFileInfo(file).isFile());
    const QString renamed = documents() + "Briefe/Brief an Meier.txt";
    const QString question = QString("Soll die Dokumentdatei \"%1\" nach \"%2\" verschoben und die Änderungen in das "
                                     "Archiv gespeichert werden?")
                                 .arg(file, renamed);

    // No: nothing moves, nothing changes.
    bind(TDBEditMode::Edit, {}, key);
    // The answer is queued before the call that asks the question.
    dialogs.queueButton(Dialogs::No);
    rules->ChooseDocumentFile(renamed);
    EXPECT_EQ(dialogs.messages().last(), question);
    EXPECT_EQ(dialogs.asked().last().helpTopic, 1020);
    EXPECT_EQ(records().text("FILENAME"), file);
    EXPECT_TRUE(QFileInfo(file).isFile());
    records().cancel();

    // Yes, but the move fails: the archive and the record keep the old name.
    bind(TDBEditMode::Edit, {{"STATE", "erledigt"}}, key);
    dialogs.queueButton(Dialogs::Yes);
    // The target lies under the existing file, so the move cannot succeed. The STATE change is not
    // saved and the record stays in edit state.
    rules->ChooseDocumentFile(file + "/darunter.txt");
    EXPECT_EQ(records().text("FILENAME"), file);
    EXPECT_EQ(stored(key, "FILENAME"), file);
    EXPECT_EQ(stored(key, "STATE"), QString());
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(records().isEditing());
    records().cancel();

    // Yes: the file moves, then the record is saved with its new name and edited again.
    bind(TDBEditMode::Edit, {{"STATE", "erledigt"}}, key);
    dialogs.queueButton(Dialogs::Yes);
    rules->ChooseDocumentFile(renamed);
    EXPECT_TRUE(QFileInfo(renamed).isFile());
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(stored(key, "FILENAME"), renamed);
    EXPECT_EQ(stored(key, "STATE"), "erledigt");
    EXPECT_TRUE(records().isEditing());
    records().cancel();

    // Another existing file is taken without a question; a missing one is not.
    const QString other = TestEnv::writeFile("Andere.txt", "x");
    bind(TDBEditMode::Edit, {}, key);
    dialogs.clear();
    // Another file that exists is taken without a question, because there is nothing to move.
    rules->ChooseDocumentFile(other);
    EXPECT_EQ(records().text("FILENAME"), other);
    EXPECT_TRUE(dialogs.asked().isEmpty());
    records().setText("FILENAME", TestEnv::home() + "verloren.txt");
    // A file that does not exist is not taken while editing; FILENAME keeps its previous value.
    rules->ChooseDocumentFile(TestEnv::home() + "auch-nicht-da.txt");
    EXPECT_EQ(records().text("FILENAME"), TestEnv::home() + "verloren.txt");
    records().cancel();
}

TEST_F(DBEditRulesTest, AFileForANewDocumentAndNamesDerivedFromFiles)
{
    const QString longName = QString(60, 'L');
    // A 60-character name with an upper-case extension.
    const QString dropped = TestEnv::writeFile("Eingang/" + longName + ".PDF", "%PDF");
    bind(TDBEditMode::New, {});
    EXPECT_TRUE(rules->TakeDroppedFile(dropped));
    EXPECT_EQ(records().text("FILENAME"), dropped);
    // The type comes from the extension in lower case, and NAME is cut to the field's 50
    // characters.
    EXPECT_EQ(records().text("APPLNAME"), ".pdf");
    EXPECT_EQ(records().text("NAME"), QString(50, 'L')); // cut to the field's width
    // A dropped file that does not exist is not taken.
    EXPECT_FALSE(rules->TakeDroppedFile(TestEnv::home() + "fehlt.pdf"));
    records().cancel();

    // A name that is not there yet is kept; the file is made when the record is saved.
    bind(TDBEditMode::New, {{"APPLNAME", ".txt"}, {"NAME", "Bleibt"}});
    const QString future = TestEnv::home() + "Neu/Protokoll.txt";
    // For a new document a path that does not exist yet is kept, and NAME is not changed.
    rules->ChooseDocumentFile(future);
    EXPECT_EQ(records().text("FILENAME"), future);
    EXPECT_EQ(records().text("NAME"), "Bleibt");
    // Cancelling the file dialog offers the automatic name again.
    dialogs.queueButton(Dialogs::Yes);
    rules->FileDialogCancelled();
    EXPECT_EQ(dialogs.messages().last(), "Soll der Dateiname wieder automatisch gewählt werden?");
    EXPECT_EQ(records().text("FILENAME"), "[automatisch]");
    // The file dialog starts in the documents folder, with the type's single filter and suffix.
    const Dialogs::FileRequest request = rules->FileRequest();
    EXPECT_EQ(request.title, "Dokumentdatei");
    EXPECT_EQ(request.folder, documents());
    EXPECT_EQ(request.defaultSuffix, "txt");
    ASSERT_EQ(request.filters.size(), 1);
    EXPECT_EQ(request.filters.front().pattern, "*.txt");
    records().cancel();

    bind(TDBEditMode::Search, {});
    // The search takes no dropped file.
    EXPECT_FALSE(rules->TakeDroppedFile(dropped));
}

TEST_F(DBEditRulesTest, AScannedDocumentTakesTheTypeAndExtensionOfItsImageFormat)
{
    struct Case
    {
        int format;
        QString fileName;
        QString type; // after OK
        QString file;
    };
    const QString letters = TestEnv::home() + "Post/";
    // Format 0 is .bmp and 1 is .jpg. An empty or automatic name becomes "[automatisch]" with the
    // format's extension. An existing extension is replaced whatever its case, for example
    // Brief.JPG becomes Brief.bmp.
    const QList<Case> cases = {
        {0, "", ".bmp", "[automatisch].bmp"},
        {1, "[automatisch]", ".jpg", "[automatisch].jpg"},
        {1, letters + "Brief.bmp", ".jpg", letters + "Brief.jpg"},
        {0, letters + "Brief.JPG", ".bmp", letters + "Brief.bmp"},
    };
    for (const Case& c : cases) {
        // A preset type of another kind does not count: the picture is the file.
        bind(TDBEditMode::Scan, {{"APPLNAME", "url"}, {"FILENAME", c.fileName}, {"NAME", "Brief"}});
        EXPECT_EQ(rules->Caption(), "Dokument einscannen");
        EXPECT_EQ(rules->FileRow()->label, "Dateiname");
        EXPECT_FALSE(rules->TypeControls().templateEnabled);
        // Set before Accept, which then fixes the type and the file's extension.
        rules->SetImageFormat(c.format);
        EXPECT_EQ(rules->Accept(), std::nullopt) << c.fileName.toStdString();
        EXPECT_EQ(records().text("APPLNAME"), c.type);
        EXPECT_EQ(records().text("FILENAME"), c.file);
        records().cancel();
    }
    // The item order matches the format numbers, 0 and 1.
    EXPECT_EQ(TDBEditRules::ImageFormatItems(), QStringList({"Bitmap (*.bmp)", "JPeg (*.jpg)"}));

    // The file dialog offers the format and takes no file of another type.
    bind(TDBEditMode::Scan, {{"FILENAME", "[automatisch]"}});
    rules->SetImageFormat(1);
    const Dialogs::FileRequest request = rules->FileRequest();
    ASSERT_EQ(request.filters.size(), 1);
    EXPECT_EQ(request.filters.front().pattern, "*.jpg");
    EXPECT_EQ(request.defaultSuffix, "jpg");
    // A file of another type is refused with a message and FILENAME is left as it was. The
    // extension is compared ignoring case, and the accepted name is kept as typed.
    rules->ChooseDocumentFile(letters + "Brief.png");
    EXPECT_EQ(dialogs.messages().last(), "Die gewählte Datei ist nicht vom Typ \"jpg\".");
    EXPECT_EQ(records().text("FILENAME"), "[automatisch]");
    rules->ChooseDocumentFile(letters + "Brief.JPG");
    EXPECT_EQ(records().text("FILENAME"), letters + "Brief.JPG");
    // Without a format there is nothing to save.
    rules->SetImageFormat(-1);
    ASSERT_TRUE(rules->Accept());
    records().cancel();
}

TEST_F(DBEditRulesTest, TheExtendedSearchStoresItsValuesAndBuildsItsCondition)
{
    const QString defaults = TestEnv::home() + "SearchEx.fvl";
    // A stored default section and another section that must survive the save.
    TestEnv::writeFile("SearchEx.fvl", "[Default]\nALT=1\n\n[Andere]\nX=bleibt\n");
    bind(TDBEditMode::Search, {});
    // An empty search record builds no condition.
    EXPECT_EQ(rules->SearchCondition(), QString());
    SqlRecordSet& scratch = rules->Records();
    scratch.setText("NAME", "Brief*");
    scratch.setText("PROJECT", "Kunden");
    scratch.setText("FAVORITE", "T");
    scratch.setText("NOTES", "erste Zeile\nzweite, mit Komma");
    // Each filled field is matched with LIKE. A trailing * becomes %, otherwise % is appended, so
    // 'Kunden' becomes 'Kunden%'. NOTES is matched anywhere, with % on both sides, and its line
    // break is kept.
    EXPECT_EQ(rules->SearchCondition(),
        "WHERE NAME LIKE 'Brief%' AND PROJECT LIKE 'Kunden%' AND FAVORITE LIKE 'T%' AND NOTES LIKE '%erste "
        "Zeile\nzweite, "
        "mit Komma%'");
    // Accepting stores the values and keeps the condition for SearchConditionText.
    ASSERT_FALSE(rules->Accept());
    EXPECT_EQ(rules->SearchConditionText(), rules->SearchCondition());

    IniFile written(defaults);
    ASSERT_TRUE(written.load());
    // The Default section holds exactly the four fields, in the order they were filled; the
    // earlier ALT key is gone.
    EXPECT_EQ(written.keys("Default"), QStringList({"NAME", "PROJECT", "FAVORITE", "NOTES"}));
    EXPECT_EQ(written.value("Default", "NAME"), "Brief*");
    // A multi-line value is stored as a comma-separated list of quoted lines, one per line.
    EXPECT_EQ(written.value("Default", "NOTES"), "\"erste Zeile\",\"zweite, mit Komma\"");
    EXPECT_EQ(written.value("Andere", "X"), "bleibt");
    // The previous file is kept as the backup SearchEx.~fvl.
    EXPECT_TRUE(TestEnv::readFile(TestEnv::home() + "SearchEx.~fvl").contains("ALT=1"));

    // "&Löschen" empties the record; the stored values come back.
    rules->ClearSearchRecord();
    EXPECT_EQ(rules->SearchCondition(), QString());
    // Loading the defaults restores the values, including the multi-line NOTES.
    rules->LoadSearchDefaults();
    EXPECT_EQ(scratch.text("NAME"), "Brief*");
    EXPECT_EQ(scratch.text("NOTES"), "erste Zeile\nzweite, mit Komma");
    EXPECT_EQ(scratch.text("FAVORITE"), "T");
}
