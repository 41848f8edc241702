#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Every message box, question, input box and file, folder, colour and font dialog of the program
// goes through this one service. The Qt implementation shows real dialogs; tests and
// doxarel-cli use ScriptedDialogs, which records what was asked and answers from a queue.
class Dialogs
{
public:
    enum class Kind { Information, Warning, Error, Confirmation };
    enum Button {
        NoButton = 0,
        Ok = 1 << 0,
        Cancel = 1 << 1,
        Yes = 1 << 2,
        No = 1 << 3,
        Retry = 1 << 4,
        Abort = 1 << 5,
        Ignore = 1 << 6,
        All = 1 << 7,
        YesToAll = 1 << 8,
        NoToAll = 1 << 9,
        Help = 1 << 10,
    };
    using Buttons = int;

    struct FileFilter
    {
        QString caption; // "Dokumentarchive (*.dva)"
        QString pattern; // "*.dva"
    };
    struct FileRequest
    {
        QString title;
        QString folder; // initial folder
        QString fileName; // preset name
        QList<FileFilter> filters;
        QString defaultSuffix; // without the dot
        bool mustExist = false;
        bool confirmOverwrite = true;
        int filterIndex = 0; // the filter offered first (save dialogs that answer their filter)
        // When set, the dialog offers beside the file choice a field of this label for a server
        // address; an address entered there is answered instead of a file.
        QString addressLabel;
    };
    // What a save dialog chose: the file, and the position of its filter among the request's.
    struct SaveChoice
    {
        QString path;
        int filter = 0;
    };
    // What a print dialog chose.
    struct PrintChoice
    {
        QString printerName; // empty: the default printer
        QString outputFile; // a PDF file instead of a printer, when not empty
        int copies = 1;
    };

    virtual ~Dialogs() = default;

    // Shows a message with the given buttons and answers the button chosen. A Help button opens
    // the help topic (when helpTopic > 0) and does not close the box.
    virtual Button message(
        Kind kind, const QString& text, Buttons buttons, int helpTopic = 0, Button defaultButton = NoButton)
        = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString& title, const QString& prompt, const QString& value) = 0;
    virtual std::optional<QString> openFileName(const FileRequest& request) = 0;
    virtual std::optional<QStringList> openFileNames(const FileRequest& request) = 0;
    virtual std::optional<QString> saveFileName(const FileRequest& request) = 0;
    // A save dialog that answers the filter chosen too; a name without an extension gets the one of
    // that filter (its first pattern's) before the dialog asks about replacing the file. Without a
    // dialog of its own it answers saveFileName's file with the filter offered first.
    virtual std::optional<SaveChoice> saveFile(const FileRequest& request);
    virtual std::optional<QString> folder(const QString& title, const QString& startFolder) = 0;
    // Colours are exchanged as "#rrggbb"; fonts as Qt's font description (QFont::toString).
    virtual std::optional<QString> colour(const QString& current) = 0;
    virtual std::optional<QString> font(const QString& current) = 0;
    // A print dialog; nullopt when cancelled.
    virtual std::optional<PrintChoice> printSetup(const QString& title) = 0;

    // The question before documents are deleted, with its two choices: the files too ("&Datei(en)
    // löschen", offered only when filesPossible), and each file confirmed on its own ("&Einzeln
    // bestätigen"). The choices are read after a Yes.
    struct DeleteRequest
    {
        QString question;
        bool filesPossible = true;
        bool deleteFiles = false;
        bool confirmEach = false;
    };
    // Answers Yes or No. Without a deletion dialog of its own it asks Yes/No and keeps the files.
    virtual Button askDelete(DeleteRequest& request);
    // The choice of a printer among the printers, the current one chosen at first; nullopt when
    // cancelled. Without a printer dialog of its own nothing is chosen.
    virtual std::optional<QString> printer(const QStringList& printers, const QString& current);
    // The choice of one of the items (the current one chosen at first), titled and with a prompt;
    // the item chosen, nullopt when cancelled or when there is nothing to choose from. Without a
    // dialog of its own nothing is chosen.
    virtual std::optional<QString> choose(
        const QString& title, const QString& prompt, const QStringList& items, const QString& current);
    // A password, typed without being shown; nullopt when cancelled. Without a dialog of its own
    // nothing is typed.
    virtual std::optional<QString> password(const QString& title, const QString& prompt);

    // Shorthands for the standard boxes; with a help topic they offer a Help button too.
    void information(const QString& text, int helpTopic = 0);
    void warning(const QString& text, int helpTopic = 0);
    void error(const QString& text, int helpTopic = 0);
    bool confirm(const QString& text, int helpTopic = 0); // Yes/No, true on Yes

    // The answer of a box nobody answers (closed, or asked without a user): the default button
    // when given and offered, else No, Cancel, Abort or Ok, whichever is offered first in that
    // order, else Ok.
    static Button unansweredButton(Buttons buttons, Button defaultButton = NoButton);
    // The filter text for a file dialog: "Dokumentarchive (*.dva)". A caption that already ends in
    // its patterns keeps its text; patterns separated by ';' are separated by blanks instead.
    static QString nameFilterText(const FileFilter& filter);
    // The name with ".suffix" appended when its file name has no suffix (as save dialogs do).
    static QString withDefaultSuffix(const QString& path, const QString& suffix);
    // The extension of a filter's first pattern without the dot ("" for "*" or "*.*").
    static QString filterSuffix(const FileFilter& filter);
    // The folder and the preset name of a request as one path ("" without a name).
    static QString presetPath(const FileRequest& request);
};

// Answers from a queue; with the queue empty, a question gets its default answer (No, Cancel or
// nothing) unless answerYes is set, which answers Yes or OK instead: Yes, Ok, Retry, YesToAll,
// All or Ignore, whichever is offered first; a text, file, folder, colour or font request then
// gets its preset (nothing when it has none). Message texts can be echoed to a text sink
// (doxarel-cli prints them to stderr). Buttons and texts have separate queues; a queued button
// or text is answered as it is, even when the box does not offer it.
class ScriptedDialogs : public Dialogs
{
public:
    struct Asked
    {
        // "message", "input", "open", "save", "folder", "colour", "font", "delete", "printer", "print",
        // "choice"
        QString what;
        Kind kind = Kind::Information;
        QString text; // the message, the prompt of an input box, the title of a file or folder dialog
        Buttons buttons = NoButton;
        int helpTopic = 0;
        QString title;
        // The value offered: input text, file path, folder, colour, font, the current printer (the
        // printers are the text, one a line).
        QString preset;
    };

    void setAnswerYes(bool yes) { m_answerYes = yes; }
    // A question left unanswered gets No (or Cancel, Abort, OK, in that order) even where it
    // offers Yes as its default: doxarel-cli answers Yes only with --yes.
    void setRefuseUnanswered(bool refuse) { m_refuseUnanswered = refuse; }
    void setEcho(std::function<void(const QString&)> echo) { m_echo = std::move(echo); }

    void queueButton(Button button) { m_buttons.append(button); }
    // The answer of the next input, file, folder, colour or font request; nullopt cancels it. For
    // openFileNames the text holds the names one per line.
    void queueText(std::optional<QString> text) { m_texts.append(text); }
    // The filter the next saveFile chooses (its position); without one the filter offered first.
    void queueFilter(int filter) { m_filters.append(filter); }
    // The check boxes of the deletion question, as the user leaves them ticked for the run; the
    // files only where they are offered, each file confirmed only with the files.
    void setDeleteChoices(bool deleteFiles, bool confirmEach)
    {
        m_deleteFiles = deleteFiles;
        m_confirmEach = confirmEach;
    }

    const QList<Asked>& asked() const { return m_asked; }
    QStringList messages() const; // the texts of all messages, in order
    void clear() { m_asked.clear(); }

    Button message(
        Kind kind, const QString& text, Buttons buttons, int helpTopic = 0, Button defaultButton = NoButton) override;
    std::optional<QString> inputText(const QString& title, const QString& prompt, const QString& value) override;
    std::optional<QString> openFileName(const FileRequest& request) override;
    std::optional<QStringList> openFileNames(const FileRequest& request) override;
    std::optional<QString> saveFileName(const FileRequest& request) override;
    // Recorded as "save"; the name gets the chosen filter's extension when it has none.
    std::optional<SaveChoice> saveFile(const FileRequest& request) override;
    std::optional<QString> folder(const QString& title, const QString& startFolder) override;
    std::optional<QString> colour(const QString& current) override;
    std::optional<QString> font(const QString& current) override;
    // Recorded as "delete" (text: the question) and answered from the button queue like a message.
    Button askDelete(DeleteRequest& request) override;
    // Answered from the text queue; with answerYes the current printer.
    std::optional<QString> printer(const QStringList& printers, const QString& current) override;
    // Recorded as "choice" (text: the items, one a line; preset: the current item, else the
    // first): answered from the text queue; with answerYes the preset.
    std::optional<QString> choose(
        const QString& title, const QString& prompt, const QStringList& items, const QString& current) override;
    // A queued text is the PDF file printed to; with the queue empty the print is cancelled, or
    // with answerYes goes to the default printer.
    std::optional<PrintChoice> printSetup(const QString& title) override;

private:
    std::optional<QString> nextText(Asked asked);
    Button nextButton(Buttons buttons, Button defaultButton);

    bool m_answerYes = false;
    bool m_refuseUnanswered = false;
    bool m_deleteFiles = false;
    bool m_confirmEach = false;
    std::function<void(const QString&)> m_echo;
    QList<Button> m_buttons;
    QList<std::optional<QString>> m_texts;
    QList<int> m_filters;
    QList<Asked> m_asked;
};
