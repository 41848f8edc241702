/*
 * Tests the delete confirmation dialog through its real modal loop. A polling timer waits until
 * the dialog is visible, then runs a check and clicks or types an answer, and the test reads what
 * AskDelete or Ask returned. Each test keeps one dialog, so every question in a test sees the
 * check box state left by the one before. The tests cover captions, tooltips and help topics, and
 * how the two boxes enable the confirmation box and the warning image. They also cover which keys
 * and buttons give Yes or No, and how a request's file flags are filled in.
 */
#include "mainwindow/dialogs/DeleteFileDlg.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {
class DeleteFileDlgTest : public testing::Test
{
protected:
    // Runs act inside the dialog's modal loop once the dialog is shown; act answers the question.
    // A dialog left open is closed after a while, failing the test instead of hanging it.
    void whenShown(std::function<void()> act)
    {
        // The timer is a child of the dialog, so it is deleted with the dialog even if the dialog
        // never shows.
        auto* poll = new QTimer(&dialog);
        poll->setInterval(5);
        // Ticks come every 5 ms and are ignored until the dialog is visible, because the timer
        // starts before AskDelete enters its modal loop.
        QObject::connect(poll, &QTimer::timeout, &dialog, [this, poll, act = std::move(act)] {
            if (!dialog.isVisible())
                return;
            // Stopped and deleted before act runs, so act runs at most once for each whenShown.
            poll->stop();
            poll->deleteLater();
            act();
            // If act left the dialog open, a 5 second guard rejects it, so the modal call returns
            // instead of blocking the test run.
            if (dialog.isVisible())
                QTimer::singleShot(5000, &dialog, [this] {
                    if (dialog.isVisible()) {
                        ADD_FAILURE() << "the dialog was not answered";
                        dialog.reject();
                    }
                });
        });
        poll->start();
    }

    // Asks, looks at the dialog while it is shown and answers with the button.
    Dialogs::Button ask(
        QPushButton* answer, const std::function<void()>& look = [] {})
    {
        // Armed before AskDelete, so the timer is already running when the modal loop starts.
        whenShown([=] {
            look();
            answer->click();
        });
        return dialog.AskDelete(QStringLiteral("Sollen die 2 markierten Dokumente gelöscht werden?"));
    }

    // Uses isHidden rather than isVisible, so the check also holds while the dialog itself is not
    // shown.
    bool warningShown() const { return !dialog.ImageWarning->isHidden(); }

    TFormDeleteFileDlg dialog;
};
} // namespace

TEST_F(DeleteFileDlgTest, CaptionsAccessKeysHintsAndHelpTopics)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bestätigen"));
    EXPECT_EQ(dialog.size(), QSize(463, 148));
    EXPECT_TRUE(dialog.LabelMessage->wordWrap());
    struct Control
    {
        QWidget* widget;
        QString text;
        QString hint;
        int helpTopic;
    };
    // Each entry pairs a control with its caption, including the & access-key mark, its tooltip
    // and its helpTopic property. The help button has no tooltip and shares topic 1050 with Yes.
    const Control controls[] = {
        {dialog.CBDelFiles, QStringLiteral("&Datei(en) löschen"),
            QStringLiteral("Auch die Dateien vom Datenträger löschen"), 1051},
        {dialog.CBDelConfirm, QStringLiteral("&Einzeln bestätigen"), QStringLiteral("Löschen jeder Datei bestätigen"),
            1052},
        {dialog.BtnYes, QStringLiteral("&Ja"), QStringLiteral("Dokumente löschen"), 1050},
        {dialog.BtnNo, QStringLiteral("&Nein"), QStringLiteral("Dokumente nicht löschen"), 1053},
        {dialog.BtnHelp, QStringLiteral("&Hilfe"), QString(), 1050},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.text.toStdString());
        // The cast holds because every listed widget is a button or a check box.
        EXPECT_EQ(static_cast<QAbstractButton*>(c.widget)->text(), c.text);
        EXPECT_EQ(c.widget->toolTip(), c.hint);
        EXPECT_EQ(c.widget->property("helpTopic").toInt(), c.helpTopic);
    }
    // Before anything is ticked, the confirmation box is disabled and No is the default button.
    EXPECT_FALSE(dialog.CBDelConfirm->isEnabled());
    EXPECT_TRUE(dialog.BtnNo->isDefault());
}

TEST_F(DeleteFileDlgTest, TheCheckBoxesRuleTheConfirmationAndTheWarning)
{
    struct Step
    {
        QCheckBox* box;
        bool ticked;
        bool confirmEnabled;
        bool warning;
    };
    // Each step sets one box and checks both outcomes. The warning shows only while files are to
    // be deleted without confirming each one. For example, step four ticks files again while
    // confirm still holds its tick from step two, so confirm is enabled and no warning shows.
    const Step steps[] = {
        {dialog.CBDelFiles, true, true, true},
        {dialog.CBDelConfirm, true, true, false},
        {dialog.CBDelFiles, false, false, false},
        {dialog.CBDelFiles, true, true, false}, // the confirmation kept its tick
        {dialog.CBDelConfirm, false, true, true},
        {dialog.CBDelFiles, false, false, false},
    };
    int index = 0;
    for (const Step& step : steps) {
        // The step's position shows in any failure message.
        SCOPED_TRACE(index++);
        step.box->setChecked(step.ticked);
        EXPECT_EQ(dialog.CBDelConfirm->isEnabled(), step.confirmEnabled);
        EXPECT_EQ(warningShown(), step.warning);
    }

    // the boxes work with the mouse and the access keys inside the shown dialog
    bool clicked = false;
    // Both boxes are unticked after the last step. A click near the left edge ticks files, which
    // enables confirm, and Alt+E, the key marked in "&Einzeln", then ticks confirm.
    const Dialogs::Button answer = ask(dialog.BtnNo, [&] {
        QTest::mouseClick(dialog.CBDelFiles, Qt::LeftButton, {}, QPoint(8, dialog.CBDelFiles->height() / 2));
        QTest::keyClick(&dialog, Qt::Key_E, Qt::AltModifier);
        // The access key animates its click, so the tick arrives later and is waited for.
        clicked = TestEnv::waitUntil([&] { return dialog.CBDelConfirm->isChecked(); }) // an animated click
            && dialog.CBDelFiles->isChecked() && !warningShown();
    });
    EXPECT_EQ(answer, Dialogs::No);
    EXPECT_TRUE(clicked);
}

TEST_F(DeleteFileDlgTest, AskDeleteAnswersYesOnlyForTheYesButton)
{
    // The label still holds the question after the dialog has closed.
    EXPECT_EQ(ask(dialog.BtnYes), Dialogs::Yes);
    EXPECT_EQ(dialog.LabelMessage->text(), QStringLiteral("Sollen die 2 markierten Dokumente gelöscht werden?"));
    EXPECT_EQ(ask(dialog.BtnNo), Dialogs::No);

    // Escape, closing the window and Return each give No; only Alt+J, the key marked in "&Ja",
    // gives Yes.
    whenShown([this] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(dialog.AskDelete(QStringLiteral("Löschen?")), Dialogs::No);
    whenShown([this] { dialog.close(); });
    EXPECT_EQ(dialog.AskDelete(QStringLiteral("Löschen?")), Dialogs::No);
    whenShown([this] { QTest::keyClick(&dialog, Qt::Key_Return); }); // No is the default button
    EXPECT_EQ(dialog.AskDelete(QStringLiteral("Löschen?")), Dialogs::No);
    whenShown([this] { QTest::keyClick(&dialog, Qt::Key_J, Qt::AltModifier); });
    EXPECT_EQ(dialog.AskDelete(QStringLiteral("Löschen?")), Dialogs::Yes);
}

TEST_F(DeleteFileDlgTest, TheBoxesKeepTheirStateAndADisabledFileBoxIsUnticked)
{
    // The same dialog serves every question, so ticks set before one question are still there
    // during the next.
    dialog.CBDelFiles->setChecked(true);
    dialog.CBDelConfirm->setChecked(true);
    EXPECT_EQ(ask(dialog.BtnYes), Dialogs::Yes);
    bool kept = false;
    ask(dialog.BtnYes, [&] { kept = dialog.CBDelFiles->isChecked() && dialog.CBDelConfirm->isChecked(); });
    EXPECT_TRUE(kept);

    // a record without a file
    dialog.CBDelFiles->setEnabled(false);
    // A disabled file box before asking stands for a record without a file. During the question
    // the box shows unticked and confirm stays disabled, and afterwards the file box is enabled
    // again.
    bool filesEnabled = true, filesTicked = true, confirmEnabled = true;
    ask(dialog.BtnYes, [&] {
        filesEnabled = dialog.CBDelFiles->isEnabled();
        filesTicked = dialog.CBDelFiles->isChecked();
        confirmEnabled = dialog.CBDelConfirm->isEnabled();
    });
    EXPECT_FALSE(filesEnabled);
    EXPECT_FALSE(filesTicked);
    EXPECT_FALSE(confirmEnabled);
    EXPECT_TRUE(dialog.CBDelFiles->isEnabled()) << "enabled again after the question";

    // the next question for several records
    filesEnabled = false;
    // On the next question the file box is offered but stays unticked, so confirm stays disabled
    // although it still holds its earlier tick.
    filesTicked = true;
    bool confirmTicked = false;
    ask(dialog.BtnNo, [&] {
        filesEnabled = dialog.CBDelFiles->isEnabled();
        filesTicked = dialog.CBDelFiles->isChecked();
        confirmEnabled = dialog.CBDelConfirm->isEnabled();
        confirmTicked = dialog.CBDelConfirm->isChecked();
    });
    EXPECT_TRUE(filesEnabled);
    EXPECT_FALSE(filesTicked);
    EXPECT_FALSE(confirmEnabled);
    EXPECT_TRUE(confirmTicked);
}

TEST_F(DeleteFileDlgTest, HelpShowsTheTopicAndKeepsTheQuestion)
{
    QList<int> topics;
    // The handler records topics instead of opening help, so the test sees that Help asks for
    // topic 1050 and leaves the dialog open.
    dialog.setHelpHandler([&](int topic) { topics.append(topic); });
    bool stillShown = false;
    ask(dialog.BtnNo, [&] {
        dialog.BtnHelp->click();
        stillShown = dialog.isVisible();
    });
    EXPECT_EQ(topics, QList<int>{1050});
    EXPECT_TRUE(stillShown);
}

TEST_F(DeleteFileDlgTest, AnswersTheDeletionQuestionOfTheDialogs)
{
    // The files ticked and confirmed one by one.
    Dialogs::DeleteRequest request{
        QStringLiteral("Sollen die 2 markierten Datensätze aus dem Archiv entfernt werden?")};
    whenShown([this] {
        dialog.CBDelFiles->setChecked(true);
        dialog.CBDelConfirm->setChecked(true);
        dialog.BtnYes->click();
    });
    // Ask shows the request's question and writes the box states back into deleteFiles and
    // confirmEach.
    EXPECT_EQ(dialog.Ask(request), Dialogs::Yes);
    EXPECT_EQ(dialog.LabelMessage->text(), request.question);
    EXPECT_TRUE(request.deleteFiles);
    EXPECT_TRUE(request.confirmEach);

    // A record without a file: the box is not offered, whatever it held before.
    Dialogs::DeleteRequest withoutFile{QStringLiteral("Löschen?"), false};
    // A request built with false as its second field stands for a record without a file. The file
    // box is disabled during the question, and both flags come back false even though the last
    // question left both boxes ticked.
    bool offered = true;
    whenShown([&] {
        offered = dialog.CBDelFiles->isEnabled();
        dialog.BtnYes->click();
    });
    EXPECT_EQ(dialog.Ask(withoutFile), Dialogs::Yes);
    EXPECT_FALSE(offered);
    EXPECT_FALSE(withoutFile.deleteFiles);
    EXPECT_FALSE(withoutFile.confirmEach);

    // Without the files the confirmation does not count.
    Dialogs::DeleteRequest filesOff{QStringLiteral("Löschen?")};
    // Confirm keeps its tick from the first question, yet confirmEach comes back false because
    // deleteFiles is false.
    whenShown([this] {
        dialog.CBDelFiles->setChecked(false);
        dialog.BtnYes->click();
    });
    EXPECT_EQ(dialog.Ask(filesOff), Dialogs::Yes);
    EXPECT_FALSE(filesOff.deleteFiles);
    EXPECT_FALSE(filesOff.confirmEach);
}
