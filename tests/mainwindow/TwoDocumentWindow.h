/*
 * Builds a fresh archive in the test home with two document rows and points the stored settings at
 * it. It then starts the program core and the main window on that archive and waits until the
 * window shows it open. Tests derive from this fixture, and teardown destroys the window before
 * the core it was built on.
 */
#pragma once

#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "mainwindow/Deskmain.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"
#include "programcore/ProgramCore.h"

#include <gtest/gtest.h>

#include <memory>

// The main window on an archive of two documents, the second one current.
class TwoDocumentWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString common = TestEnv::home() + "common/";
        archive = TestEnv::home() + "Kunden.dva";
        {
            // The maker lives only in this block, so it is destroyed before the archive is opened
            // below with a plain connection.
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
        }
        SqlConnection db;
        db.open(archive);
        for (int id : {1, 2}) {
            const QString file
                = TestEnv::writeFile(QString("Ablage/Brief%1.txt").arg(id), "Inhalt " + QByteArray::number(id));
            db.execute(
                QString("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, FILENAME) VALUES (%1, '.txt', 'Brief %1', '%2')")
                    .arg(id)
                    .arg(file));
        }
        // Both rows were inserted with ids 1 and 2 directly, outside the id counter, so the
        // counter is set to 3 for the next document the program adds.
        db.execute("UPDATE IDENTNO SET NEXTID = 3 WHERE IDNAME = 'DOCID'");
        db.close();
        // The settings are written as files under settings/, the same folder the core is given
        // below, so the core finds the common folder, the index mode and this archive as the last
        // one opened.
        RegistryHives hives(TestEnv::home() + "settings/");
        const QString key = "SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings";
        hives.machine().writeString(key, "CommonFilesPath", common);
        hives.machine().writeInteger(key, "FtiCreateMode", 1);
        hives.user().writeString(key, "LastOpenedDocDB", archive);
        ASSERT_TRUE(hives.flush());
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), TestEnv::home() + "settings/", dialogs, "anna", "PC1");
        window = std::make_unique<TFormMain>(*core);
        window->resize(900, 500);
        window->show();
        // A title containing " @ " is taken as the sign that the window has the archive loaded;
        // the test stops here if that never happens.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(" @ "); }));
    }
    void TearDown() override
    {
        // The window goes first, since it was built on the core.
        window.reset();
        core.reset();
    }
    // Declared before core and window, so it is destroyed after both.
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;
    QString archive;
};
