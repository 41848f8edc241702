#pragma once

#include "infowindows/SysInfoPages.h"

#include <QDialog>

class ProgramCore;
class QAction;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The system information window "System-Informationen": read-only facts about the installation,
// the open archive, the full-text index, the data connection, the choice lists and the operating
// system, one category of the tree at a time, built from current data at every choice; the text
// can be saved to a file and printed. Ctrl+A in the tree adds the "DEVELOPER" category.
class TFormVxSysInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TFormVxSysInfo(ProgramCore& core, QWidget* parent = nullptr);

    // The page of the selected node, built anew.
    void ShowSelectedPage();
    // Adds the "DEVELOPER" node at the end of the tree unless the last node is that already.
    void AddDeveloperNode();
    // The lines of the text area.
    QStringList InfoLines() const;

    // "Speichern unter...": the text into a file, each line ended by CR LF.
    void ActFileSaveAsExecute();
    // "Drucken...": every line of the text area, after one empty line, in its font.
    void ActFilePrintExecute();

    QToolBar* ToolBarFile = nullptr;
    QAction* ActFileClose = nullptr;
    QAction* ActFileSaveAs = nullptr;
    QAction* ActFilePrint = nullptr;
    QAction* ActContextHelp = nullptr;
    QTreeWidget* TreeViewCategory = nullptr;
    QSplitter* Splitter = nullptr;
    QStackedWidget* PanelText = nullptr;
    QLabel* LabelWait = nullptr; // "bitte warten..." while the text area is hidden
    QPlainTextEdit* InfoMemo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildTree();
    void setTextAreaVisible(bool visible);
    TSysInfoPage selectedPage() const;

    ProgramCore& m_core;
    TSysInfoPages m_pages;
    bool m_building = false;
    bool m_buildAgain = false;
    bool m_placed = false;
};
