/*
 * Checks ScriptedDialogs, a Dialogs double that answers each question from a queue of buttons or
 * texts. Once the queue is empty, it falls back on the answerYes setting and the offered buttons.
 * It records every question in asked() and every message text in messages(). The parameterised
 * suite pins down the unqueued answer rules, and the other tests cover queue order, recording,
 * text input, and file, delete, printer and list choices. The last tests check what the base
 * Dialogs does where a subclass brings no dialog of its own, and the static helpers that build
 * filter texts and add default suffixes.
 */
#include "PlatformTestHelpers.h"

#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace {
using B = Dialogs::Button;

// One row of the unqueued-answer table: the buttons offered, the default button, whether answerYes
// is set, and the button that must come back; name also becomes the test's name.
struct AnswerCase
{
    const char* name;
    Dialogs::Buttons buttons;
    B defaultButton;
    bool answerYes;
    B expected;
};

class UnqueuedAnswer : public testing::TestWithParam<AnswerCase>
{
};

// With an empty queue and answerYes false, an offered default other than Help wins, else a
// negative button such as No, Cancel or Abort, else Ok. With answerYes true a positive button wins
// even over the default: yesWins returns Yes although No is the default, while No|Cancel has no
// positive button and gives No.
TEST_P(UnqueuedAnswer, FollowsTheDefaultOrTheYesRule)
{
    const AnswerCase& c = GetParam();
    ScriptedDialogs dialogs;
    dialogs.setAnswerYes(c.answerYes);
    EXPECT_EQ(dialogs.message(Dialogs::Kind::Confirmation, "?", c.buttons, 0, c.defaultButton), c.expected);
}

// The name generator returns each case's name field, so every name must be unique and made only of
// letters, digits and underscores, as gtest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(ScriptedDialogs, UnqueuedAnswer,
    testing::Values(AnswerCase{"yesNo", B::Yes | B::No, B::NoButton, false, B::No},
        AnswerCase{"yesNoDefaultYes", B::Yes | B::No, B::Yes, false, B::Yes},
        AnswerCase{"defaultNotOffered", B::Ok | B::Cancel, B::Yes, false, B::Cancel},
        AnswerCase{"okCancel", B::Ok | B::Cancel, B::NoButton, false, B::Cancel},
        AnswerCase{"yesNoCancel", B::Yes | B::No | B::Cancel, B::NoButton, false, B::No},
        AnswerCase{"okOnly", B::Ok, B::NoButton, false, B::Ok},
        AnswerCase{"nothingOffered", B::NoButton, B::NoButton, false, B::Ok},
        AnswerCase{"abortRetryIgnore", B::Abort | B::Retry | B::Ignore, B::NoButton, false, B::Abort},
        AnswerCase{"helpIsNeverTheDefault", B::Ok | B::Help, B::Help, false, B::Ok},
        AnswerCase{"yesWins", B::Yes | B::No | B::Cancel, B::No, true, B::Yes},
        AnswerCase{"okWhenNoYes", B::Ok | B::Cancel, B::Cancel, true, B::Ok},
        AnswerCase{"retry", B::Abort | B::Retry | B::Ignore, B::NoButton, true, B::Retry},
        AnswerCase{"yesToAll", B::YesToAll | B::NoToAll | B::Cancel, B::NoButton, true, B::YesToAll},
        AnswerCase{"ignore", B::Abort | B::Ignore, B::NoButton, true, B::Ignore},
        AnswerCase{"noPositiveButton", B::No | B::Cancel, B::NoButton, true, B::No}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(ScriptedDialogs, QueuedButtonsAnswerFirstInOrder)
{
    ScriptedDialogs dialogs;
    dialogs.setAnswerYes(true);
    dialogs.queueButton(B::No);
    dialogs.queueButton(B::Cancel);
    // confirm takes the first queued button, No, and so returns false although answerYes is true;
    // the next question takes Cancel.
    EXPECT_FALSE(dialogs.confirm("Löschen?"));
    EXPECT_EQ(dialogs.message(Dialogs::Kind::Warning, "Weiter?", B::Ok | B::Cancel), B::Cancel);
    EXPECT_TRUE(dialogs.confirm("Noch einmal?")) << "the queue is empty, answerYes holds again";
}

TEST(ScriptedDialogs, RecordsWhatWasAskedAndEchoesMessages)
{
    ScriptedDialogs dialogs;
    QStringList echoed;
    // The echo callback gets each message text as it is shown; it must equal messages()
    // afterwards, so input prompts reach neither.
    dialogs.setEcho([&](const QString& text) { echoed.append(text); });
    dialogs.information("Fertig.");
    // Passing help topic 17 adds Help to the Ok button, as the check on asked() shows.
    dialogs.error("Kaputt.", 17);
    // Unanswered, confirm gets the No of its Yes|No question and returns false.
    EXPECT_FALSE(dialogs.confirm("Sicher?"));
    dialogs.inputText("Titel", "Name:", "x");

    ASSERT_EQ(dialogs.asked().size(), 4);
    const auto& info = dialogs.asked()[0];
    EXPECT_EQ(info.what, "message");
    EXPECT_EQ(info.kind, Dialogs::Kind::Information);
    EXPECT_EQ(info.buttons, B::Ok);
    const auto& error = dialogs.asked()[1];
    EXPECT_EQ(error.kind, Dialogs::Kind::Error);
    EXPECT_EQ(error.buttons, B::Ok | B::Help) << "a help topic offers the Help button";
    EXPECT_EQ(error.helpTopic, 17);
    EXPECT_EQ(dialogs.asked()[2].kind, Dialogs::Kind::Confirmation);
    EXPECT_EQ(dialogs.asked()[2].buttons, B::Yes | B::No);
    EXPECT_EQ(dialogs.asked()[3].what, "input");
    EXPECT_EQ(dialogs.asked()[3].text, "Name:");
    EXPECT_EQ(dialogs.asked()[3].title, "Titel");

    // Only the three message boxes, confirm included, land in messages(); the input prompt is
    // recorded in asked() alone.
    EXPECT_EQ(dialogs.messages(), QStringList({"Fertig.", "Kaputt.", "Sicher?"}));
    EXPECT_EQ(echoed, dialogs.messages());
    // clear() empties asked(); messages() after clear() is not checked here.
    dialogs.clear();
    EXPECT_TRUE(dialogs.asked().isEmpty());
}

TEST(ScriptedDialogs, InputAnswersQueuedTextsCancelsOrTakesThePreset)
{
    ScriptedDialogs dialogs;
    dialogs.queueText(QStringLiteral("Anna"));
    // A queued nullopt answers one input as cancelled, just as an empty queue does while answerYes
    // is false.
    dialogs.queueText(std::nullopt);
    EXPECT_EQ(dialogs.inputText("T", "Name:", "preset"), QStringLiteral("Anna"));
    EXPECT_EQ(dialogs.inputText("T", "Name:", "preset"), std::nullopt);
    EXPECT_EQ(dialogs.inputText("T", "Name:", "preset"), std::nullopt) << "an empty queue cancels";
    dialogs.setAnswerYes(true);
    // With answerYes set, OK is pressed and the preset comes back unchanged.
    EXPECT_EQ(dialogs.inputText("T", "Name:", "preset"), QStringLiteral("preset"));
    EXPECT_EQ(dialogs.inputText("T", "Name:", ""), QString()) << "OK on an empty box is an empty text";
    // All five calls are recorded, the cancelled ones too.
    EXPECT_EQ(dialogs.asked().size(), 5);
}

TEST(ScriptedDialogs, FileRequests)
{
    Dialogs::FileRequest request;
    request.title = "Archiv speichern";
    request.folder = "/daten";
    request.fileName = "neu";
    request.defaultSuffix = "dva";

    ScriptedDialogs dialogs;
    // Unanswered with answerYes false, a file request is cancelled.
    EXPECT_EQ(dialogs.saveFileName(request), std::nullopt);
    dialogs.queueText(QStringLiteral("/tmp/brief"));
    // A queued path without a suffix gets the request's defaultSuffix, so /tmp/brief becomes
    // /tmp/brief.dva; a path that has a suffix keeps it.
    EXPECT_EQ(dialogs.saveFileName(request), QStringLiteral("/tmp/brief.dva"));
    dialogs.queueText(QStringLiteral("/tmp/brief.txt"));
    EXPECT_EQ(dialogs.saveFileName(request), QStringLiteral("/tmp/brief.txt"));
    // openFileNames splits the queued text at newlines and drops the empty piece after the
    // trailing one.
    dialogs.queueText(QStringLiteral("/a/b\n/a/c\n"));
    EXPECT_EQ(dialogs.openFileNames(request), QStringList({"/a/b", "/a/c"}));

    dialogs.setAnswerYes(true);
    // With answerYes, the answer is folder joined to fileName; save adds the default suffix, open
    // does not.
    EXPECT_EQ(dialogs.saveFileName(request), QStringLiteral("/daten/neu.dva"));
    EXPECT_EQ(dialogs.openFileName(request), QStringLiteral("/daten/neu"));
    EXPECT_EQ(dialogs.folder("Ordner", "/daten"), QStringLiteral("/daten"));
    EXPECT_EQ(dialogs.colour("#ff8000"), QStringLiteral("#ff8000"));
    request.fileName.clear();
    // With an empty fileName, OK on the open dialog yields nullopt.
    EXPECT_EQ(dialogs.openFileName(request), std::nullopt) << "OK without a name chooses nothing";

    ASSERT_FALSE(dialogs.asked().isEmpty());
    EXPECT_EQ(dialogs.asked()[0].what, "save");
    EXPECT_EQ(dialogs.asked()[0].text, "Archiv speichern");
    // The recorded preset is the path before the suffix is added.
    EXPECT_EQ(dialogs.asked()[0].preset, "/daten/neu");
}

TEST(ScriptedDialogs, DeleteQuestionTakesTheChoicesWhereOffered)
{
    const struct
    {
        const char* name;
        bool filesPossible;
        bool files;
        bool confirm;
        bool deleteFiles;
        bool confirmEach;
    } cases[] = {
        {"nothing ticked", true, false, false, false, false},
        {"files", true, true, false, true, false},
        {"files confirmed", true, true, true, true, true},
        {"confirm without files", true, false, true, false, false},
        {"files not offered", false, true, true, false, false},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        // setDeleteChoices says which boxes the scripted user ticks. A box only counts where the
        // request offers it, and confirmEach needs files ticked too, as the confirm-without-files
        // row shows.
        dialogs.setDeleteChoices(c.files, c.confirm);
        dialogs.queueButton(B::Yes);
        // deleteFiles and confirmEach start as the opposite of the expected values, so a field
        // askDelete leaves untouched fails the check.
        Dialogs::DeleteRequest request{"Soll der markierte Datensatz \"Brief\" aus dem Archiv entfernt werden?",
            c.filesPossible, !c.deleteFiles, !c.confirmEach};
        EXPECT_EQ(dialogs.askDelete(request), B::Yes) << c.name;
        EXPECT_EQ(request.deleteFiles, c.deleteFiles) << c.name;
        EXPECT_EQ(request.confirmEach, c.confirmEach) << c.name;
        ASSERT_EQ(dialogs.asked().size(), 1);
        EXPECT_EQ(dialogs.asked()[0].what, "delete");
        EXPECT_EQ(dialogs.asked()[0].text, request.question);
        EXPECT_EQ(dialogs.asked()[0].helpTopic, 1050);
    }
    ScriptedDialogs dialogs;
    // Only the question is given; unanswered, askDelete returns No, and with answerYes it returns
    // Yes.
    Dialogs::DeleteRequest request{"Löschen?"};
    EXPECT_EQ(dialogs.askDelete(request), B::No) << "unanswered: No";
    dialogs.setAnswerYes(true);
    EXPECT_EQ(dialogs.askDelete(request), B::Yes);
}

TEST(ScriptedDialogs, PrinterChoice)
{
    ScriptedDialogs dialogs;
    const QStringList printers{"Buero", "Laser_2"};
    EXPECT_EQ(dialogs.printer(printers, "Laser_2"), std::nullopt) << "unanswered: cancelled";
    dialogs.queueText(QStringLiteral("Buero"));
    EXPECT_EQ(dialogs.printer(printers, "Laser_2"), QStringLiteral("Buero"));
    dialogs.setAnswerYes(true);
    EXPECT_EQ(dialogs.printer(printers, "Laser_2"), QStringLiteral("Laser_2"));
    ASSERT_EQ(dialogs.asked().size(), 3);
    EXPECT_EQ(dialogs.asked()[0].what, "printer");
    // The recorded text lists the printers one per line and preset holds the current printer; a
    // queued name wins over it, and answerYes takes the current one.
    EXPECT_EQ(dialogs.asked()[0].text, "Buero\nLaser_2");
    EXPECT_EQ(dialogs.asked()[0].preset, "Laser_2");
}

TEST(Dialogs, WithoutDialogsOfTheirOwnDeletingAsksYesNoAndNoPrinterIsChosen)
{
    // A Dialogs that only has message boxes.
    struct Plain : ScriptedDialogs
    {
        // These overrides call the base Dialogs versions, so the object shows what a Dialogs
        // without its own delete and printer dialogs does on top of the scripted message boxes.
        Button askDelete(DeleteRequest& request) override { return Dialogs::askDelete(request); }
        std::optional<QString> printer(const QStringList& printers, const QString& current) override
        {
            return Dialogs::printer(printers, current);
        }
    } dialogs;
    dialogs.queueButton(B::Yes);
    Dialogs::DeleteRequest request{"Löschen?", true, true, true};
    EXPECT_EQ(dialogs.askDelete(request), B::Yes);
    // The base askDelete clears both choices although the request offered files and set both, and
    // it asks the question as a message box, so it shows in messages().
    EXPECT_FALSE(request.deleteFiles) << "the files are kept";
    EXPECT_FALSE(request.confirmEach);
    EXPECT_EQ(dialogs.messages(), QStringList({"Löschen?"}));
    // The base printer chooses nothing, whatever the list.
    EXPECT_EQ(dialogs.printer({"Buero"}, "Buero"), std::nullopt);
}

TEST(ScriptedDialogs, ChoiceFromAList)
{
    ScriptedDialogs dialogs;
    const QStringList sources{"test:0", "epson2:usb"};
    EXPECT_EQ(dialogs.choose("Quelle wählen", "&Quellen:", sources, ""), std::nullopt) << "unanswered: cancelled";
    dialogs.queueText(QStringLiteral("epson2:usb"));
    EXPECT_EQ(dialogs.choose("Quelle wählen", "&Quellen:", sources, ""), QStringLiteral("epson2:usb"));
    dialogs.setAnswerYes(true);
    // With answerYes and an empty preset the first entry is taken; a preset from the list is taken
    // instead.
    EXPECT_EQ(dialogs.choose("Quelle wählen", "&Quellen:", sources, ""), QStringLiteral("test:0")) << "the first";
    EXPECT_EQ(dialogs.choose("Quelle wählen", "&Quellen:", sources, "epson2:usb"), QStringLiteral("epson2:usb"));
    // An empty list gives nullopt even with answerYes and is not recorded: five calls leave four
    // entries in asked().
    EXPECT_EQ(dialogs.choose("Quelle wählen", "&Quellen:", {}, ""), std::nullopt) << "nothing to choose from";
    ASSERT_EQ(dialogs.asked().size(), 4);
    EXPECT_EQ(dialogs.asked()[0].what, "choice");
    EXPECT_EQ(dialogs.asked()[0].title, "Quelle wählen");
    EXPECT_EQ(dialogs.asked()[0].text, "test:0\nepson2:usb");
    EXPECT_EQ(dialogs.asked()[3].preset, "epson2:usb");
}

TEST(Dialogs, NameFilterTexts)
{
    const struct
    {
        Dialogs::FileFilter filter;
        QString expected;
    } cases[] = {
        {{"Dokumentarchive (*.dva)", "*.dva"}, "Dokumentarchive (*.dva)"},
        {{"Texte", "*.txt;*.rtf"}, "Texte (*.txt *.rtf)"},
        {{"Word-Dokumente (*.doc;*.rtf)", "*.doc;*.rtf"}, "Word-Dokumente (*.doc *.rtf)"},
        {{"Bilder", "*.png *.jpg"}, "Bilder (*.png *.jpg)"},
        {{"Alle Dateien", ""}, "Alle Dateien (*)"},
        {{"", "*.lay"}, "*.lay"},
    };
    // nameFilterText writes the caption followed by the patterns in parentheses, with semicolons
    // turned into spaces. A caption that already carries parentheses gets no second pair, so
    // "Word-Dokumente (*.doc;*.rtf)" gives "Word-Dokumente (*.doc *.rtf)". An empty pattern means
    // "*", and an empty caption leaves just the pattern.
    for (const auto& c : cases)
        EXPECT_EQ(Dialogs::nameFilterText(c.filter), c.expected) << c.filter.caption.toStdString();
}

TEST(Dialogs, DefaultSuffix)
{
    const struct
    {
        QString path, suffix, expected;
    } cases[] = {
        {"/a/brief", "dva", "/a/brief.dva"},
        {"/a/brief", ".dva", "/a/brief.dva"},
        {"/a/brief.txt", "dva", "/a/brief.txt"},
        {"/a.b/brief", "dva", "/a.b/brief.dva"},
        {"/a/brief", "", "/a/brief"},
        {"", "dva", ""},
    };
    // withDefaultSuffix adds a dot and the suffix only when the last path part has none. A leading
    // dot on the suffix is not doubled, a dot in a folder name does not count, and an empty suffix
    // or an empty path comes back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(Dialogs::withDefaultSuffix(c.path, c.suffix), c.expected) << c.path.toStdString();
}
} // namespace
