#pragma once

#include "noteeditor/NoteBinding.h"
#include "noteeditor/NoteRuler.h"

#include <QMainWindow>
#include <QTextEdit>

#include <functional>
#include <optional>

class ProgramCore;
class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class SqlRecordSet;
class TDModul;

// The note's text control: files dropped on it are inserted at the caret, as one step that can
// be undone, when they are text or RTF and not too large; anything else is refused with a message.
class TNoteTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit TNoteTextEdit(QWidget* parent = nullptr);

    // The largest file that is inserted.
    static constexpr qint64 kMaxInsertedFile = 1024 * 1024;

    // Inserts the file's text at the caret; answers false (and says why) when it is refused.
    bool InsertFile(const QString& path);
    std::function<void(const QString& message)> Refused;
    // The default font of the note's text.
    QFont NoteFont() const;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

// "Textverarbeitung": the small word processor of an internal note. It shows the note of the
// current document, formats characters and paragraphs, prints and exports it, and writes it back
// to the archive when it is closed.
class TFormVxText : public QMainWindow
{
    Q_OBJECT
public:
    TFormVxText(ProgramCore& core, SqlRecordSet& documents, SqlRecordSet& blobs, QWidget* parent = nullptr);
    ~TFormVxText() override;

    // Reads the note of the current document into the editor; nothing changed afterwards. Raises
    // DbError.
    void BindNote();
    // Shows the window and waits until it is closed.
    void ShowModal(bool readOnly);
    // Prints the whole note on the printer (the default one when empty) titled with the
    // document's name; answers whether the print job was accepted. Failures are shown.
    bool PrintNote(const QString& printer);
    // Writes the editor's text to the file: RTF into a ".rtf" file, plain text otherwise. Raises
    // IoError.
    void ExportTo(const QString& path);
    // The editor's text as the note's RTF.
    QString NoteRtfText() const;
    // Whether the editor shows the note with its formatting: RTF, ours or another program's (other
    // notes are shown as their plain text).
    bool ShowsFormattedNote() const { return m_formatted; }
    const TNoteBinding& binding() const { return m_binding; }

    // --- commands
    bool ActDataPostExecute(); // answers whether the note was written
    void ActDataUndoAllExecute();
    void ActFileExportExecute();
    void ActFilePrintExecute();
    void ActFormatFontExecute();

    TNoteTextEdit* EditText = nullptr;
    TNoteRuler* PanelRuler = nullptr;
    QFontComboBox* CoBoxFontName = nullptr;
    QComboBox* CoBoxFontSize = nullptr;
    QLabel* StatusPosition = nullptr;
    QLabel* StatusModified = nullptr;
    QLabel* StatusHint = nullptr;
    QToolBar* ToolBarFile = nullptr;
    QToolBar* ToolBarEdit = nullptr;
    QToolBar* ToolBarFormat = nullptr;
    QToolBar* ToolBarHelp = nullptr;
    QMenu* PopupEdit = nullptr;
    QAction* ActDataPost = nullptr;
    QAction* ActFileExport = nullptr;
    QAction* ActFilePrint = nullptr;
    QAction* ActFileClose = nullptr;
    QAction* ActEditUndo = nullptr;
    QAction* ActDataUndoAll = nullptr;
    QAction* ActEditCut = nullptr;
    QAction* ActEditCopy = nullptr;
    QAction* ActEditPaste = nullptr;
    QAction* ActEditDelete = nullptr;
    QAction* ActEditSelectAll = nullptr;
    QAction* ActFormatFont = nullptr;
    QAction* ActFormatBold = nullptr;
    QAction* ActFormatItalic = nullptr;
    QAction* ActFormatUnderline = nullptr;
    QAction* ActFormatAlignLeft = nullptr;
    QAction* ActFormatAlignJustify = nullptr;
    QAction* ActFormatAlignRight = nullptr;
    QAction* ActFormatBullets = nullptr;
    QAction* ActHelpContents = nullptr;
    QAction* ActHelpEditor = nullptr;
    QAction* ActHelpContext = nullptr;

    // The help of a topic ("6000"; empty for the contents). Without one the help pages of the
    // program folder are opened at the topic's anchor.
    std::function<void(const QString& topic)> ShowHelp;

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void createActions();
    void createBars();
    void applyLook();
    void loadText(const QString& stored);
    void textChanged();
    void selectionChanged();
    void UpdateStatus();
    void updatePaste();
    // Character formats act on the selection, or on the format of what is typed next.
    void mergeFormat(const QTextCharFormat& format);
    void applyAlignment(Qt::Alignment alignment);
    void toggleBullets(bool on);
    void applyIndents(const TNoteRuler::Indents& indents);
    void openHelp(const QString& topic);
    bool writePdf(const QString& path);
    void restoreBarLayout();
    void saveBarLayout();

    ProgramCore& m_core;
    TDModul& m_dm;
    TNoteBinding m_binding;
    QString m_posted; // the text of the last post (or as read)
    bool m_formatted = true;
    bool m_updating = false; // the tool buttons follow the selection: no formatting
    bool m_readOnly = false;
    QActionGroup* m_alignment = nullptr;
};

// Opens the note of the current document for the verb: "open" shows the editor modally, "print"
// prints the note without showing it (on the printer given, the default one when empty). Errors
// are shown.
void OpenNote(ProgramCore& core, SqlRecordSet& documents, SqlRecordSet& blobs, const QString& verb, bool readOnly,
    QWidget* parent = nullptr, const QString& printer = {});

// Makes the note editor the one that opens and prints notes for the document object.
void InstallNoteEditor(ProgramCore& core, QWidget* parent);
