/*
 * Provides the shared fixture for the archive tests. Each test gets its own program folder holding
 * the archive templates, plus scripted dialogs. An Archive creates or opens an archive file and
 * wires together the data module, macro interpreter, document query, document types and
 * maintenance. Lines to run are expanded in full macro mode and texts in restricted mode. Its
 * query is registered as the record set's runner, and the destructor removes that link before the
 * members go. RecordingProgress records progress calls and can simulate a cancel.
 */
#pragma once

#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "documents/ApplicationList.h"
#include "documents/Macros.h"
#include "documents/Maintenance.h"
#include "platform/Dialogs.h"
#include "platform/FileOperations.h"
#include "platform/Shell.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace MaintenanceTesting {
// One archive with the program's rules: the interpreter in its places, the document types and
// the maintenance on the document record set.
struct Archive
{
    Archive(const QString& path, const QString& program, ScriptedDialogs& dialogs)
    {
        dm = std::make_unique<TDModul>(
            TDModul::Environment{program, TestEnv::home() + "common/", "anna", "PC1", &dialogs});
        dm->Settings.setProgramFolder(program);
        macros = std::make_unique<TMacroInterpreter>(*dm, shell);
        dm->ExpandLine = [this](const QString& line) { return macros->ExpandMacros(line); };
        dm->ExpandText = [this](const QString& text) -> QString {
            // In restricted mode a cancelled expansion leaves the text unchanged rather than
            // empty.
            return macros->ExpandMacros(text, TMacroInterpreter::Mode::Restricted).value_or(text);
        };
        // An existing file is reused, so a second Archive with the same name opens the archive the
        // first one built.
        if (!QFileInfo::exists(path))
            ArchiveSchema(*dm).CreateArchive(path);
        dm->CurrentArchive.setPath(path);
        dm->OpenArchive();
        query = std::make_unique<DocumentQuery>(*dm);
        // The record set runs its selects through this query. The destructor clears this link
        // because query is destroyed before dm.
        dm->Records().setQueryRunner(query.get());
        applications = std::make_unique<TDravonelApplicationList>(dm->Settings);
        applications->Load();
        maintenance = std::make_unique<TArchiveMaintenance>(*dm, *query, *applications);
        // An initial select opens the record set so that tests can read rows at once.
        query->RunSelect({});
    }
    ~Archive() { dm->Records().setQueryRunner(nullptr); }
    int count()
    {
        query->RunSelect({});
        return dm->AdoQueryDoc.recordCount();
    }
    // The record set is closed before the table changes and reselected afterwards, so the reads
    // that follow see the change.
    void execute(const QString& sql)
    {
        dm->AdoQueryDoc.close();
        dm->AdoConnectDoc.execute(sql);
        query->RunSelect({});
    }

    // shell is declared first, so it is destroyed last, after the interpreter built on it.
    RecordingShell shell;
    std::unique_ptr<TDModul> dm;
    std::unique_ptr<TMacroInterpreter> macros;
    std::unique_ptr<DocumentQuery> query;
    std::unique_ptr<TDravonelApplicationList> applications;
    std::unique_ptr<TArchiveMaintenance> maintenance;
};

struct RecordingProgress : ProgressSink
{
    void setTitle(const QString& t) override { title = t; }
    void setMaximum(int m) override { maximum = m; }
    void setPosition(int p) override { position = p; }
    void setText(const QString& t) override { texts << t; }
    // Reports a cancel once the position reaches cancelAt. A cancelAt of 0 never cancels.
    bool cancelled() override { return cancelAt > 0 && position >= cancelAt; }
    QString title;
    int maximum = 0;
    int position = 0;
    int cancelAt = 0;
    QStringList texts;
};

// A program folder of the test's own, with the archive templates, and scripted dialogs.
class ArchiveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        program = TestEnv::makeFolder("program");
        for (const char* name : {"Default.mdb", "Empty.mdb"})
            QFile::copy(TestEnv::programFolder() + name, program + name);
    }
    std::unique_ptr<Archive> archive(const QString& name)
    {
        return std::make_unique<Archive>(TestEnv::home() + name, program, dialogs);
    }

    QString program;
    ScriptedDialogs dialogs;
};
} // namespace MaintenanceTesting
