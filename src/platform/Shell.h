#pragma once

#include "platform/OfficeConverter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// Hands files to the desktop: opening documents and programs, printing, the trash.
class Shell
{
public:
    virtual ~Shell() = default;

    // Why the last open or openWith answered false, in a sentence for the user ("" when unknown).
    QString lastFailure() const { return m_lastFailure; }
    void clearLastFailure() { m_lastFailure.clear(); }
    // Called when a program started for a file ends with an error soon after its start (its window
    // never showed): the file and why, in a sentence for the user. Called on the thread that
    // started the program, from its event loop.
    std::function<void(const QString& file, const QString& reason)> ProgramFailed;

    // A program file (an executable ELF file or script) is started with the parameters; a
    // document, folder or URL is handed to the desktop's opener and the parameters do not count.
    // A relative name is looked up in workFolder, then (for a bare name) on the PATH. Parameters
    // are split at blanks, double quotes group words and three double quotes stand for one (as
    // QProcess::splitCommand reads them). Answers whether the start succeeded; a missing local
    // file answers false.
    virtual bool open(const QString& fileOrUrl, const QString& parameters = {}, const QString& workFolder = {}) = 0;
    // Prints the file with the default or the named printer; answers whether the print job was
    // accepted (when not, lastFailure says why where it is known).
    virtual bool print(const QString& file, const QString& printer = {}) = 0;
    // The printers the system knows (their names as print() takes them), and the user's default
    // printer ("" when there is none). Choosing a printer never changes the default.
    virtual QStringList printers() { return {}; }
    virtual QString defaultPrinter() { return {}; }
    // Moves the files to the desktop's trash; answers whether all of them went there (it goes on
    // with the others after a failure).
    virtual bool moveToTrash(const QStringList& files) = 0;
    // Starts the program with the file. The program is a path, a name on the PATH or a command
    // line (quoted as for open()); in a command line the desktop entry codes %f %F %u %U stand
    // for the file (it is appended when there is none), %% for "%", and other codes are dropped.
    virtual bool openWith(const QString& program, const QString& file) = 0;
    // The same for a program that runs in a terminal: it is started in the desktop's terminal.
    virtual bool openInTerminal(const QString& program, const QString& file) { return openWith(program, file); }

protected:
    void setLastFailure(const QString& reason) { m_lastFailure = reason; }

private:
    QString m_lastFailure;
};

// The program that opens a file, as the desktop names it for the file's type.
struct ShellProgram
{
    QString name; // as the user knows it ("Texteditor")
    QString commandLine; // the desktop entry's Exec line, field codes kept
    bool terminal = false; // it runs in a terminal
};

// The desktop's own tools: xdg-open and CUPS' lp and lpstat. Printing goes the way the file's own
// program would print it: PDF, PostScript, text and pictures straight to CUPS, office documents
// through LibreOffice into PDF first; any other file is refused rather than sent as raw bytes.
class LinuxShell : public Shell
{
public:
    // The programs used can be replaced (tests use scripts that record their arguments).
    explicit LinuxShell(QString opener = QStringLiteral("xdg-open"), QString printCommand = QStringLiteral("lp"),
        QString printerQuery = QStringLiteral("lpstat"));

    bool open(const QString& fileOrUrl, const QString& parameters = {}, const QString& workFolder = {}) override;
    bool print(const QString& file, const QString& printer = {}) override;
    // The CUPS destinations ("lpstat -e") and the default one ("lpstat -d").
    QStringList printers() override;
    QString defaultPrinter() override;
    bool moveToTrash(const QStringList& files) override;
    bool openWith(const QString& program, const QString& file) override;
    bool openInTerminal(const QString& program, const QString& file) override;

    // The program for a document file; when set, documents are opened with it (a program that runs
    // in a terminal in the desktop's terminal) instead of being handed to the opener, and a type
    // without a program is a failure that says so. It answers nullopt for a type without one; the
    // text is the type's description.
    std::function<std::optional<ShellProgram>(const QString& file, QString& typeDescription)> ProgramFor;
    // The terminal and its arguments before a command: $TERMINAL, else x-terminal-emulator, else a
    // known terminal on the PATH; empty when there is none.
    static QStringList terminalCommand();
    // A program that ends with an error within this time after its start is reported.
    void setWatchTime(int milliseconds) { m_watchTime = milliseconds; }

    // Waiting longer than this for the print command counts as a failure.
    void setPrintTimeout(int milliseconds) { m_printTimeout = milliseconds; }
    // How office documents become PDF for printing (its program and temporary folder).
    void setOfficeConverter(const OfficeConverter& converter) { m_office = converter; }
    const OfficeConverter& officeConverter() const { return m_office; }
    // Whether CUPS prints the file as it is: PDF, PostScript, text or a picture (by its content type).
    static bool isPrintableAsIs(const QString& path);

    // Whether the file is one the system can run: executable and an ELF file or a script.
    static bool isProgramFile(const QString& path);
    // The arguments of a command line with the file put in place of %f, %F, %u or %U.
    static QStringList commandWithFile(const QString& commandLine, const QString& file);

private:
    // The lines the printer query writes for the option, read in the C locale; empty when it fails.
    QStringList queryPrinters(const QString& option) const;
    // Hands the file to the print command.
    bool sendToPrinter(const QString& path, const QString& printer);
    // Starts the program for the file in a session of its own and watches it for a while: an end with
    // an error then is reported through ProgramFailed. False (with lastFailure) when it cannot start.
    bool startWatched(const QString& program, const QStringList& arguments, const QString& file, const QString& name);

    QString m_opener;
    QString m_printCommand;
    QString m_printerQuery;
    static QString noTerminal(const QString& name);

    int m_printTimeout = 30000;
    OfficeConverter m_office;
    int m_watchTime = 10000;
    // The programs watched report through it while the shell is there.
    std::unique_ptr<QObject> m_watcher;
};

// Records what it was asked and answers the results set for each operation (true by default).
class RecordingShell : public Shell
{
public:
    enum class Operation { Open, Print, MoveToTrash, OpenWith };
    struct Call
    {
        Operation operation;
        // Open: file, parameters, work folder; Print: file, printer; MoveToTrash: the files;
        // OpenWith: program, file.
        QStringList arguments;
    };

    void setResult(Operation operation, bool result);
    // What printers() and defaultPrinter() answer.
    void setPrinters(const QStringList& printers, const QString& defaultPrinter)
    {
        m_printers = printers;
        m_defaultPrinter = defaultPrinter;
    }
    const QList<Call>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

    bool open(const QString& fileOrUrl, const QString& parameters = {}, const QString& workFolder = {}) override;
    bool print(const QString& file, const QString& printer = {}) override;
    bool moveToTrash(const QStringList& files) override;
    bool openWith(const QString& program, const QString& file) override;
    // Recorded as OpenWith with a third argument "terminal".
    bool openInTerminal(const QString& program, const QString& file) override;
    QStringList printers() override { return m_printers; }
    QString defaultPrinter() override { return m_defaultPrinter; }

private:
    bool answer(Operation operation, QStringList arguments);

    QList<Call> m_calls;
    bool m_results[4] = {true, true, true, true};
    QStringList m_printers;
    QString m_defaultPrinter;
};
