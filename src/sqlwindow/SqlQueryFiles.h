#pragma once

#include <QString>

#include <optional>

class TDModul;

// The statement files of the SQL window: the current file (a name, "unbenannt" for a statement not
// yet saved, and its folder), the file dialogs over the folder "sql" of the common files folder,
// loading and saving, and the save question asked before the text is replaced or the window
// closes. Failures are reported through the data module's dialogs; the text is never lost.
class TSqlQueryFiles
{
public:
    explicit TSqlQueryFiles(TDModul& dm);

    // The name of a statement not yet saved: "unbenannt".
    static QString UntitledName();
    // The window's caption for a file name: "SQL-Abfrage - name".
    static QString CaptionFor(const QString& fileName);
    // The grid's title after a statement ran: "Tabelle: Ergebnis der SQL-Abfrage: name".
    static QString GridTitleFor(const QString& fileName);

    const QString& FileName() const { return m_fileName; }
    const QString& Folder() const { return m_folder; }
    bool IsUntitled() const { return m_fileName == UntitledName(); }
    // Back to "unbenannt" (every showing of the window starts so).
    void Reset();
    QString Caption() const { return CaptionFor(m_fileName); }
    QString GridTitle() const { return GridTitleFor(m_fileName); }

    // The folder the file dialogs start in: "sql" in the common files folder when it exists,
    // otherwise the common files folder.
    QString DefaultFolder() const;

    // The open dialog; the file's text, which becomes the current file. Nothing when the dialog
    // was cancelled or the file could not be read (reported).
    std::optional<QString> Open();
    // Writes the text to the current file; for "unbenannt" as SaveAs. Answers false when nothing
    // was written (cancelled, or the failure reported).
    bool Save(const QString& text);
    // The save dialog with an empty name; the chosen file becomes the current file.
    bool SaveAs(const QString& text);
    // Before opening a file, taking the current query and closing: for a modified text asks
    // "Änderungen in Textdatei speichern?" (Yes/No/Cancel). Answers whether the action goes on:
    // not after Cancel, nor after Yes when the saving was cancelled or failed.
    bool AskToSave(bool modified, const QString& text);

private:
    bool write(const QString& path, const QString& text);

    TDModul& m_dm;
    QString m_fileName;
    QString m_folder;
};
