/*
 * Tests the slide show's rules without a window: how a picture is scaled and placed in the show
 * area, which viewer kind a file extension picks, and how TDiaShowSequence steps through files. It
 * also covers shuffling, and how TDiaShowOptions are written to the user settings and read back.
 * The sequence is driven through the shown() helper, which calls next() until it returns nothing
 * or enough indexes are collected.
 */
#include "slideshow/DiaShowRules.h"
#include "TestEnvironment.h"
#include "platform/Registry.h"
#include "settings/RegistryKeys.h"

#include <QSet>

#include <vector>

TEST(DiaShowRulesTest, PicturesFillTheWindowWithTheirProportionsKept)
{
    struct Case
    {
        QSize window, picture, fitted;
    };
    // The picture is scaled by the smaller of the width and height ratios, so one side fills the
    // window. Example: 300x3000 in 1024x768 gives min(3.41, 0.256) = 0.256, and the width 76.8
    // rounds to 77.
    const std::vector<Case> cases = {
        {{1024, 768}, {400, 300}, {1024, 768}}, // small pictures are enlarged
        {{1024, 768}, {2000, 500}, {1024, 256}}, {{1024, 768}, {300, 3000}, {77, 768}}, // 76.8
        {{100, 100}, {200, 50}, {100, 25}}, {{100, 100}, {5, 1}, {100, 20}},
        {{10, 100}, {4, 1}, {10, 2}}, // 2.5: halves go to the even neighbour
        {{14, 100}, {4, 1}, {14, 4}}, // 3.5 goes to 4
    };
    // The picture size is printed with a failure to show which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(FitPicture(c.window, c.picture), c.fitted) << c.picture.width() << "x" << c.picture.height();
}

TEST(DiaShowRulesTest, APictureWithoutWidthOrHeightHasNoSize)
{
    // A picture with a zero side yields an empty size.
    for (const QSize& picture : {QSize(0, 300), QSize(400, 0), QSize(0, 0)})
        EXPECT_TRUE(FitPicture({1024, 768}, picture).isEmpty());
}

TEST(DiaShowRulesTest, APictureIsCentredAndNeverAboveTheArea)
{
    // Each coordinate is half the free space: (768 - 256) / 2 = 256, and (1024 - 77) / 2 = 473.5
    // becomes 473. A picture taller than the area gets 0 rather than a negative offset, so its top
    // stays visible.
    EXPECT_EQ(PicturePosition({1024, 768}, {1024, 256}), QPoint(0, 256));
    EXPECT_EQ(PicturePosition({1024, 768}, {77, 768}), QPoint(473, 0));
    EXPECT_EQ(PicturePosition({100, 100}, {100, 120}), QPoint(0, 0));
}

TEST(DiaShowRulesTest, FilesAreShownByTheirExtension)
{
    // The kind comes from the extension alone, in any letter case; an unknown extension or a name
    // without one gives Other.
    EXPECT_EQ(DiaShowKindOf("/a/Brief.TXT"), TDiaShowKind::Text);
    EXPECT_EQ(DiaShowKindOf("/a/Seite.htm"), TDiaShowKind::WebPage);
    EXPECT_EQ(DiaShowKindOf("/a/Seite.HTML"), TDiaShowKind::WebPage);
    EXPECT_EQ(DiaShowKindOf("/a/Plan.pdf"), TDiaShowKind::Pdf);
    for (const char* picture : {"/a/Bild.jpg", "/a/Bild.JPEG", "/a/Scan.bmp", "/a/Foto.png"})
        EXPECT_EQ(DiaShowKindOf(picture), TDiaShowKind::Picture) << picture;
    for (const char* office : {"/a/Tabelle.xls", "/a/Brief.DOCX", "/a/Notiz.rtf", "/a/Folien.odp"})
        EXPECT_EQ(DiaShowKindOf(office), TDiaShowKind::Office) << office;
    EXPECT_EQ(DiaShowKindOf("/a/Archiv.zip"), TDiaShowKind::Other);
    EXPECT_EQ(DiaShowKindOf("/a/ohne"), TDiaShowKind::Other);
}

namespace {
// Collects at most `most` indexes and stops early when the sequence ends; the limit keeps a
// looping sequence from running forever.
std::vector<int> shown(TDiaShowSequence& sequence, int most)
{
    std::vector<int> indexes;
    while (int(indexes.size()) < most) {
        const std::optional<int> next = sequence.next();
        if (!next)
            break;
        indexes.push_back(*next);
    }
    return indexes;
}
} // namespace

TEST(DiaShowRulesTest, MissingFilesAreSkippedAndTheShowEndsOrLoops)
{
    const QStringList files = {"eins", "zwei", "drei"};
    // Only "zwei" counts as missing, so index 1 is skipped on every pass.
    auto exists = [](const QString& path) { return path != "zwei"; };
    TDiaShowSequence once(files, false, exists);
    EXPECT_EQ(shown(once, 10), (std::vector<int>{0, 2}));
    TDiaShowSequence looping(files, true, exists);
    // The looping sequence starts over after the last file and skips the missing one again.
    EXPECT_EQ(shown(looping, 5), (std::vector<int>{0, 2, 0, 2, 0}));
}

TEST(DiaShowRulesTest, AShowWithNothingToShowEndsAlsoWhenItLoops)
{
    // A looping sequence that finds no existing file still ends: next() returns nothing at once.
    TDiaShowSequence noneExists({"a", "b"}, true, [](const QString&) { return false; });
    EXPECT_FALSE(noneExists.next());
    TDiaShowSequence empty({}, true);
    EXPECT_FALSE(empty.next());
    // Empty names are skipped even though the check accepts them.
    TDiaShowSequence emptyNames({"", ""}, true, [](const QString&) { return true; });
    EXPECT_FALSE(emptyNames.next());
}

TEST(DiaShowRulesTest, InRandomOrderEveryDocumentCanComeFirstAndLast)
{
    const QStringList files = {"a", "b", "c", "d"};
    // The fixed seed makes the 200 shuffles repeatable. Each shuffle must hold the same files, and
    // across all of them every file must appear both first and last.
    std::mt19937 generator(7);
    QSet<QString> first;
    QSet<QString> last;
    for (int i = 0; i < 200; ++i) {
        const QStringList shuffled = ShuffledFiles(files, generator);
        ASSERT_EQ(QSet<QString>(shuffled.begin(), shuffled.end()), QSet<QString>(files.begin(), files.end()));
        first << shuffled.first();
        last << shuffled.last();
    }
    EXPECT_EQ(first.size(), 4);
    EXPECT_EQ(last.size(), 4);
}

TEST(DiaShowRulesTest, OptionsAreReadInTheirOrderUntilOneIsMissing)
{
    const QString key = RegistryKeys::kComponentSettings + "FormDiaShowOpt";
    Registry user(TestEnv::home() + "user.ini");
    TDiaShowOptions written;
    written.Top = 40;
    written.Left = 50;
    written.Selection = 0;
    written.Sort = 1;
    written.Pause = 1;
    written.PauseText = "9";
    written.AutoRetry = false;
    // The stored number holds the name's three bytes in reverse order, with 0x10 lowest;
    // BackgroundName turns it back into the name.
    written.SetBackgroundName("#102030");
    EXPECT_EQ(written.Background, 0x302010u);
    written.Write(user);
    ASSERT_TRUE(user.flush());

    TDiaShowOptions read;
    // Reads through a new Registry on the same file, so the values come from what flush wrote.
    read.Read(Registry(TestEnv::home() + "user.ini"));
    EXPECT_EQ(read.Top, 40);
    EXPECT_EQ(read.Selection, 0);
    EXPECT_EQ(read.PauseText, "9");
    EXPECT_FALSE(read.AutoRetry);
    EXPECT_EQ(read.BackgroundName(), "#102030");

    // "Sort" unreadable: it and everything after it keep their defaults.
    user.writeString(key, "Sort", "zufällig");
    // Reading stops at the first value that cannot be read. Sort and the values after it keep
    // their defaults: 0, pause text "4", retry on and background 0xFFFFFF.
    TDiaShowOptions partly;
    partly.Read(user);
    EXPECT_EQ(partly.Selection, 0);
    EXPECT_EQ(partly.Sort, 0);
    EXPECT_EQ(partly.PauseText, "4");
    EXPECT_TRUE(partly.AutoRetry);
    EXPECT_EQ(partly.Background, 0xFFFFFFu);
}

TEST(DiaShowRulesTest, APauseThatIsNoNumberIsMinusOne)
{
    TDiaShowOptions options;
    // The default pause text "4" gives 4 seconds; spaces around the number are ignored, and text
    // that is no number gives -1.
    EXPECT_EQ(options.PauseSeconds(), 4);
    options.PauseText = " 12 ";
    EXPECT_EQ(options.PauseSeconds(), 12);
    options.PauseText = "vier";
    EXPECT_EQ(options.PauseSeconds(), -1);
}
