#pragma once

#include "platform/ProcessRunner.h"

#include <QString>

#include <functional>
#include <memory>

// Office documents (OpenDocument, Word, Excel, PowerPoint, RTF) turned into PDF by LibreOffice
// without a window, for printing and for the slideshow. Each conversion runs with a user profile
// folder of its own, so that it never meets a LibreOffice the user has open, and within a time
// limit. The program is a name on the PATH or a path (tests put a stand-in there).
class OfficeConverter
{
public:
    static constexpr int kDefaultTimeoutMs = 120000;

    explicit OfficeConverter(QString program = QStringLiteral("soffice"), int timeoutMs = kDefaultTimeoutMs);

    // Where the conversions are written (a folder of their own below it for each); the system's
    // temporary folder unless set.
    void setTempFolder(const QString& folder) { m_tempFolder = folder; }
    QString tempFolder() const;
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    // Whether the file is an office document by its extension (ignoring case).
    static bool isOfficeFile(const QString& path);
    // The program's path; empty when it is not installed.
    QString programPath() const;
    bool available() const { return !programPath().isEmpty(); }

    struct Result
    {
        QString pdf; // the PDF written; empty when the conversion failed
        QString problem; // why it failed, in a sentence for the user
        bool succeeded() const { return !pdf.isEmpty(); }
    };
    // Converts the file into a PDF in a new folder below the temporary folder. The caller removes
    // the PDF's folder (removeConversion) when done with it.
    Result toPdf(const QString& file) const;
    // Removes the folder a conversion wrote.
    static void removeConversion(const Result& result);

    // A conversion running while the event loop goes on. Dropping it before it has reported kills
    // LibreOffice (with the programs it started) and removes what it wrote.
    class Conversion
    {
    public:
        ~Conversion();
        Conversion(const Conversion&) = delete;
        Conversion& operator=(const Conversion&) = delete;

    private:
        friend class OfficeConverter;
        struct State;
        explicit Conversion(std::unique_ptr<State> state);
        std::unique_ptr<State> m_state;
    };
    // Starts converting the file as toPdf does and answers at once; `finished` is called from the
    // calling thread's event loop with the result (also when it could not start), unless the
    // conversion has been dropped before. The caller removes the PDF's folder (removeConversion).
    std::unique_ptr<Conversion> start(const QString& file, std::function<void(const Result& result)> finished) const;

private:
    // A conversion made ready to run: its work folder, the program's request and the PDF it writes.
    struct Prepared;
    // Makes the work folder and the request; nothing, with the problem in `failure`, when the file
    // is missing, LibreOffice is not installed or the temporary folder takes nothing.
    std::unique_ptr<Prepared> prepare(const QString& file, Result& failure) const;
    // The result of the run: the PDF (the work folder then stays), or why there is none.
    Result finish(Prepared& prepared, const ProcessRunner::Result& run) const;

    QString m_program;
    int m_timeoutMs;
    QString m_tempFolder;
};
