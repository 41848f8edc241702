#pragma once

#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "programcore/ProgramCore.h"
#include "settings/RegistryKeys.h"

#include <gtest/gtest.h>

#include <memory>

// The program's core with its common files folder in the test's home; an archive on request.
class InfoFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        common = TestEnv::home() + QStringLiteral("common/");
        RegistryHives hives(settingsFolder());
        hives.machine().writeString(RegistryKeys::kSettings, QStringLiteral("CommonFilesPath"), common);
        ASSERT_TRUE(hives.flush());
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), settingsFolder(), dialogs, QStringLiteral("anna"), QStringLiteral("PC1"));
        core->loadSettings();
    }

    void TearDown() override { core.reset(); }

    QString settingsFolder() const { return TestEnv::home() + QStringLiteral("settings/"); }
    TDModul& dm() { return core->dm(); }

    // Makes the archive "Test.dva" in the archive folder and opens it as the window does.
    QString openNewArchive()
    {
        const QString path = dm().ArchiveFolder() + QStringLiteral("Test.dva");
        ArchiveSchema(dm()).CreateArchive(path);
        core->openArchive(path);
        return path;
    }

    QString common;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
};
