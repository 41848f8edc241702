/*
 * Checks the progress line of the command-line program. ProgressLineText formats done, total,
 * current item and elapsed milliseconds into one line shorter than the given width. ProgressLine
 * writes such lines to a device, each starting with a carriage return. It takes its time from a
 * replaceable clock, which lets the second test control when redraws happen. The last test runs
 * the long commands with and without a terminal width of 40 and checks that the progress appears
 * only with it. It also checks that stdout and the messages stay the same either way.
 */
#include "CliRun.h"
#include "TestEnvironment.h"
#include "cli/ProgressLine.h"

#include <QBuffer>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(CliProgressTest, TheLineShowsCountShareTimeLeftAndTheCurrentItemWithinTheWidth)
{
    // The fourth figure is elapsed milliseconds. With 12 of 340 done in 3000 ms, the remaining 328
    // items at 250 ms each give 82000 ms, shown as "noch 1:22". The share of 3.5 % shows as 3 %.
    const struct
    {
        ProgressFigures figures;
        int width;
        const char* text;
    } cases[] = {
        {{0, 340, QString(), 0}, 80, "0 von 340 (0 %)"},
        {{12, 340, "/daten/brief.txt", 3000}, 80, "12 von 340 (3 %), noch 1:22 – /daten/brief.txt"},
        {{1, 3, "a", 3723000}, 80, "1 von 3 (33 %), noch 2:04:06 – a"},
        {{340, 340, "fertig", 99000}, 80, "340 von 340 (100 %) – fertig"},
        {{7, 0, "Schritt", 500}, 80, "7 – Schritt"},
        // a long item loses its beginning; the line stays one column short of the width
        {{5, 10, "/sehr/langer/pfad/zur/datei.txt", 1000}, 40, "5 von 10 (50 %), noch 0:01 – …datei.txt"},
        {{5, 10, "/x/y.txt", 1000}, 20, "5 von 10 (50 %), no"},
        {{5, 10, "zwei\nZeilen", 0}, 80, "5 von 10 (50 %) – zwei Zeilen"},
    };
    // Every case must also stay below its width, leaving the last column unused.
    for (const auto& c : cases) {
        const QString text = ProgressLineText(c.figures, c.width);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.text;
        EXPECT_LT(text.size(), c.width) << c.text;
    }
}

TEST(CliProgressTest, TheLineIsRewrittenAtMostTenTimesASecondAndEndedOnce)
{
    // A width of 0 means no terminal, so nothing at all may be written.
    for (const int width : {0, 60}) {
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        {
            ProgressLine line(device, width);
            qint64 now = 0;
            // Replacing the clock with a lambda over a local variable lets the loop set the time
            // explicitly.
            line.clock = [&now] { return now; };
            line.setTotal(4);
            // The times 10, 50 and 90 give setDone(0), (1) and (2): only the first draws, and the
            // other two fall within 100 ms of it.
            for (now = 10; now <= 90; now += 40)
                line.setDone(now / 40); // within 100 ms of the first: not drawn
            now = 150;
            line.setCurrent(QStringLiteral("c.txt"));
            line.clear();
            line.setDone(4);
        } // finishes
        const QString second = QStringLiteral("2 von 4 (50 %), noch 0:01 – c.txt");
        // After the first two draws, clear() writes spaces over the current line. setDone(4) then
        // draws the final figures, and leaving the scope writes them once more with the line
        // break.
        const QString expected = width == 0 ? QString()
                                            : QStringLiteral("\r0 von 4 (0 %)\r") + second + QLatin1Char('\r')
                + QString(second.size(), QLatin1Char(' ')) + QStringLiteral("\r\r4 von 4 (100 %) – c.txt")
                + QStringLiteral("\r4 von 4 (100 %) – c.txt\n");
        EXPECT_EQ(QString::fromUtf8(device.data()), expected) << width;
    }
}

namespace {
class CliProgressCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The eight letters are spread over the subfolders "0" and "1".
        for (int i = 0; i < 8; ++i)
            TestEnv::writeFile(QStringLiteral("Ablage/%1/brief%2.txt").arg(i % 2).arg(i), "Text");
        ASSERT_EQ(runCliForTest({"config", "set", "FtiCreateMode", "1"}).status, 0);
    }
};
} // namespace

TEST_F(CliProgressCommandsTest, LongCommandsShowAProgressLineOnlyWhenStderrIsATerminal)
{
    const QString folder = TestEnv::home() + "Ablage";
    const QString plain = TestEnv::home() + "ohne.dva";
    const QString shown = TestEnv::home() + "mit.dva";
    for (const QString& archive : {plain, shown})
        ASSERT_EQ(runCliForTest({"create", archive}).status, 0);
    const struct
    {
        QStringList args; // after the command's archive
        const char* last; // the progress line's final text
    } cases[] = {
        {{"import", folder, "--recursive"}, "\r8 von 8 (100 %) – …"},
        {{"index", "--rebuild"}, "\r8 von 8 (100 %)\n"},
        {{"maintain", "--integrity", "--refresh-index"}, "\r18 von 18 (100 %) – Fertig\n"},
    };
    // Lines of at most 39 characters, each written over the one before, and a line break after them.
    static const QRegularExpression progressLines(QStringLiteral("^(\\r[^\\r\\n]{0,39})+\\n$"));
    for (const auto& c : cases) {
        const QString command = c.args.front();
        // The same command runs against two archives, so the outputs can be compared after
        // swapping the archive names.
        const CliRun quiet = runCliForTest(QStringList{command, plain} + c.args.mid(1));
        const CliRun terminal
            = runCliForTest(QStringList{command, shown} + c.args.mid(1), TestEnv::home() + "settings", 40);
        EXPECT_EQ(quiet.status, 0) << quiet.err.toStdString();
        EXPECT_EQ(terminal.status, 0) << terminal.err.toStdString();
        EXPECT_FALSE(quiet.err.contains(QLatin1Char('\r'))) << quiet.err.toStdString();
        EXPECT_EQ(terminal.out, QString(quiet.out).replace(plain, shown)) << command.toStdString();
        // The messages come after the progress line, as they come without it; maintain's status texts
        // are messages as well, each on a line of its own while the work goes on (the progress line is
        // taken off before each and drawn again after it).
        QString progress;
        if (command == QLatin1String("maintain")) {
            progress = terminal.err;
            qsizetype from = 0;
            for (const QString& message : quiet.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                // Each message must stand on its own line after a carriage return. Removing the
                // message and its line break leaves that carriage return, so only progress lines
                // remain, and searching on from "at" keeps the messages in order.
                const qsizetype at = progress.indexOf(QLatin1Char('\r') + message + QLatin1Char('\n'), from);
                ASSERT_GE(at, 0) << message.toStdString() << " in " << terminal.err.toStdString();
                progress.remove(at + 1, message.size() + 1);
                from = at;
            }
        } else {
            // For import and index, all messages follow the progress, so cutting off the quiet
            // run's stderr leaves only the progress lines.
            ASSERT_TRUE(terminal.err.endsWith(quiet.err)) << terminal.err.toStdString();
            progress = terminal.err.chopped(quiet.err.size());
        }
        EXPECT_TRUE(progressLines.match(progress).hasMatch()) << progress.toStdString();
        EXPECT_TRUE(progress.contains(QString::fromUtf8(c.last))) << progress.toStdString();
    }
}
