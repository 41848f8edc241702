/*
 * Tests the cached desktop database that TRegApplicationInfo reads through. What comes from
 * desktop entries, MIME descriptions, templates and icon themes is reused until a periodic check
 * of those files notices a change. A snapshot a caller holds stays usable after a newer one
 * replaces it. CheckInterval sets the check interval for one scope and restores it afterwards, and
 * textType loads the .txt type afresh on each call, so every read goes through the cache.
 */
#include "DocumentsFixture.h"

#include "documents/DesktopCache.h"
#include "documents/DesktopDatabase.h"
#include "documents/RegApplList.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Sets how often the cache checks the desktop's files, for the test's time.
class CheckInterval
{
public:
    // Saves the current interval before setting the new one; the destructor puts the saved value
    // back, so later tests see the interval as it was.
    explicit CheckInterval(int milliseconds)
        : m_before(DesktopDatabase::checkInterval())
    {
        DesktopDatabase::setCheckInterval(milliseconds);
    }
    ~CheckInterval() { DesktopDatabase::setCheckInterval(m_before); }

private:
    int m_before;
};

// A new TRegApplicationInfo on each call, so no value is held over between reads.
TRegApplicationInfo textType()
{
    TRegApplicationInfo info;
    info.Load(".txt");
    return info;
}
} // namespace

TEST(DesktopCacheTest, WhatTheDesktopSaysIsKeptUntilItsFilesChange)
{
    // Each case names a change to the desktop's files, a reader, and the value that reader must
    // return once the change is seen.
    const struct
    {
        const char* what;
        std::function<void()> change;
        std::function<QString()> seen;
        QString expected;
    } cases[] = {
        {"a program for text files installed",
            [] {
                DocumentsTest::writeDesktopEntry(
                    "org.test.New.desktop", "Type=Application\nName=Neu\nExec=/opt/new %f\nMimeType=text/plain;\n");
                DocumentsTest::writeDefaults("text/plain=org.test.New.desktop\n");
            },
            [] { return textType().DesktopEntryId; }, "org.test.New.desktop"},
        {"the type's description changed",
            [] {
                TestEnv::writeFile(".local/share/mime/text/plain.xml",
                    "<?xml version=\"1.0\"?>\n<mime-type "
                    "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\" "
                    "type=\"text/plain\">\n<comment>Text</comment>\n<comment xml:lang=\"de\">Neuer Text</comment>\n"
                    "</mime-type>\n");
            },
            [] { return textType().Caption; }, "Neuer Text"},
        {"a template added", [] { TestEnv::writeFile("Templates/Brief.txt", "Vorlage"); },
            [] { return textType().ShellNewValue; }, TestEnv::home() + "Templates/Brief.txt"},
        {"an icon added to a theme", [] { DocumentsTest::writeThemeIcon("x-dxtest", qRgb(1, 2, 3)); },
            [] { return DesktopDatabase::currentIcons()->findIcon("x-dxtest", 16); },
            TestEnv::home() + ".local/share/icons/hicolor/16x16/mimetypes/x-dxtest.png"},
    };
    for (const auto& c : cases) {
        // With an hour between checks the change cannot be noticed yet; the guard restores the
        // interval at the end of each case.
        const CheckInterval never(3600 * 1000);
        const QString before = c.seen();
        // The reader must not already return the expected value, or the case would prove nothing.
        ASSERT_NE(before, c.expected) << c.what;
        c.change();
        EXPECT_EQ(c.seen(), before) << c.what << ": kept while the files are not looked at";
        // Shortens the interval to one second, then polls for up to 5000 ms until the reader
        // returns the expected value.
        DesktopDatabase::setCheckInterval(1000);
        EXPECT_TRUE(TestEnv::waitUntil([&] { return c.seen() == c.expected; }, 5000))
            << c.what << ": seen after the next check, got " << c.seen().toStdString();
    }
}

TEST(DesktopCacheTest, ASnapshotStaysValidWhenANewerOneReplacesIt)
{
    // With interval 0 the files are checked on every call, so the removal is noticed by the second
    // currentApplications call.
    const CheckInterval always(0);
    DocumentsTest::writeDesktopEntry("org.test.Old.desktop", "Type=Application\nName=Alt\nExec=/opt/old\n");
    const std::shared_ptr<const DesktopDatabase::Applications> old = DesktopDatabase::currentApplications();
    // A raw pointer into the old snapshot, held across the replacement.
    const DesktopDatabase::DesktopEntry* entry = old->byId("org.test.Old.desktop");
    ASSERT_NE(entry, nullptr);
    QFile::remove(TestEnv::home() + ".local/share/applications/org.test.Old.desktop");
    const std::shared_ptr<const DesktopDatabase::Applications> now = DesktopDatabase::currentApplications();
    EXPECT_NE(now, old);
    EXPECT_EQ(now->byId("org.test.Old.desktop"), nullptr) << "the removed program is gone";
    // The shared_ptr `old` keeps its snapshot alive, so the entry can still be read after the
    // newer snapshot has dropped the program.
    EXPECT_EQ(entry->name, "Alt") << "what a caller holds is not freed under it";
}
