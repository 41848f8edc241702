#pragma once

#include <QDialog>

class Dialogs;
class QPlainTextEdit;
class QPushButton;

// The program's text window: a text shown read-only with a close button (the index information,
// the log file, the lists of the macro language), or given to the user to edit, with OK and Cancel,
// or with "Speichern" into a file (the lists of the options dialog).
class TFormTextWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { ReadOnly, Editable };

    TFormTextWindow(const QString& caption, Mode mode = Mode::ReadOnly, QWidget* parent = nullptr);

    // The text, not modified afterwards.
    void SetText(const QString& text);
    QString Text() const;
    bool IsModified() const;
    void SetWordWrap(bool wrap);
    // The editable window saves into the file: its text is read now (empty when the file is missing),
    // and OK, captioned "&Speichern", writes it. A file that cannot be written is reported and the
    // window stays open with the text.
    void SetFile(const QString& path, Dialogs& dialogs);
    // Whether the text was written into the file.
    bool Saved() const { return m_saved; }

    // Places the window at 5 % of the screen's width and height from its left and top edges, 90 %
    // of the screen's width and height in size.
    static void PlaceOnScreen(QWidget& window);

    QPlainTextEdit* Memo = nullptr;
    QPushButton* BtnOk = nullptr; // editable only
    QPushButton* BtnClose = nullptr; // "&Schließen", editable: "&Abbrechen"

protected:
    void done(int result) override;

private:
    Mode m_mode;
    QString m_file;
    Dialogs* m_dialogs = nullptr;
    bool m_saved = false;
};
