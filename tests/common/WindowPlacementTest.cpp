#include "common/widgets/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>

#include <gtest/gtest.h>

TEST(WindowPlacementTest, AFrameIsMadeToFitTheArea)
{
    const QRect area(0, 0, 1024, 740);
    struct Case
    {
        QRect frame;
        QRect fitted;
    };
    const Case cases[] = {
        {{100, 100, 600, 400}, {100, 100, 600, 400}}, // already inside
        {{10, -18, 600, 400}, {10, 0, 600, 400}}, // the title bar above the top
        {{900, 500, 600, 400}, {424, 340, 600, 400}}, // over the right and bottom edges
        {{-50, 20, 1300, 900}, {0, 0, 1024, 740}}, // larger than the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::fittedFrame(c.frame, area), c.fitted) << c.frame.x() << "," << c.frame.y();
}

TEST(WindowPlacementTest, AToolWindowGoesBesideItsOwnerNotOverIt)
{
    const QRect area(0, 0, 1280, 800);
    const QSize tool(300, 500);
    // Room on the right.
    EXPECT_EQ(WindowPlacement::besideOwner(tool, QRect(10, 40, 700, 600), area), QPoint(714, 40));
    // None on the right, room on the left.
    EXPECT_EQ(WindowPlacement::besideOwner(tool, QRect(500, 40, 700, 600), area), QPoint(196, 40));
    // Room on neither side: at the right edge, kept on the screen.
    EXPECT_EQ(WindowPlacement::besideOwner(tool, QRect(100, 500, 1100, 300), area), QPoint(980, 300));
}

TEST(WindowPlacementTest, EveryWindowOpensOnTheScreen)
{
    WindowPlacement::fitAllWindows(*qApp);
    QDialog restored;
    const QRect area = WindowPlacement::availableArea(restored);
    restored.setGeometry(area.right() - 100, area.top() - 5, area.width() + 200, 300);
    restored.show();
    const QRect frame = restored.geometry().marginsAdded(WindowPlacement::frameMargins(restored));
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();

    // Moved by the user after it was shown: left where the user put it.
    restored.move(area.right() - 50, area.top() + 10);
    EXPECT_EQ(restored.pos(), QPoint(area.right() - 50, area.top() + 10));
}

// A window that belongs to another one (the note editor, the quick view) and that nobody placed opens
// centred over it, fully on the screen even when its owner stands at the screen's edge.
TEST(WindowPlacementTest, AWindowNobodyPlacedOpensOverItsOwner)
{
    WindowPlacement::fitAllWindows(*qApp);
    QMainWindow owner;
    const QRect area = WindowPlacement::availableArea(owner);
    owner.setGeometry(area.left() + 20, area.top() + 40, area.width() / 2, area.height() / 2);
    owner.show();
    QMainWindow child(&owner, Qt::Window);
    child.resize(area.width() / 4, area.height() / 4);
    child.show();
    EXPECT_EQ(child.frameGeometry().center(), owner.frameGeometry().center());

    owner.move(area.right() - 100, area.bottom() - 100);
    QMainWindow late(&owner, Qt::Window);
    late.resize(area.width() * 3 / 4, area.height() * 3 / 4);
    late.show();
    const QRect frame = late.geometry().marginsAdded(WindowPlacement::frameMargins(late));
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}
