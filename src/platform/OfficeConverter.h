#pragma once

#include <QString>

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

private:
    QString m_program;
    int m_timeoutMs;
    QString m_tempFolder;
};
