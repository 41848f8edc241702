#pragma once

#include "mainwindow/WindowCommands.h"

#include <QPointer>
#include <QSize>

class QComboBox;
class QMenu;
class QWidgetAction;
#include "layoutdesigner/LayoutDesigner.h"

// The layout commands of "&Anpassen": designing the search panel ("Primäre Suchfelder") and the
// two areas of the properties dialog with the layout designer, bringing the layout file up to
// date, and the layout selector, which chooses the layout file of the program or makes a new one
// as a copy of the current one.
class TLayoutCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TLayoutCommands(TFormMain& window, ProgramCore& core);
    ~TLayoutCommands() override;

    void updateActions() override;

    // The layout designer exists and is visible.
    bool IsLayoutDesignerOpen() const;
    // Opens the designer on the container (the search panel or an area of the properties dialog)
    // with the current layout file; nothing happens while it is open.
    void OpenLayoutDesigner(QWidget* container);
    // The window takes the size it had when it was made.
    void RestoreDesignSize();
    // The designer, made on first use and kept (null before).
    TFormLayoutDesigner* LayoutDesigner() const { return m_designer; }
    // The archive closes: a design of the search panel ends unsaved, the panel built from the file.
    void EndSearchPanelDesign();

    void ActOptionsLayout_SearchFieldsExecute();
    // "Eigenschaften - Hauptfenster" and "Eigenschaften - Weitere": the properties dialog shows
    // modally as the design surface of its main fields panel or of its page "Weitere".
    void ActOptionsLayout_DBEditExecute(QAction* command);
    void ActOptionsUpdateLayoutFileExecute();
    // The layout selector: its list is filled as it drops down; a choice changes the layout.
    void MOptSelectLayoutDropDown();
    void MOptSelectLayoutChange();
    // The selector shows the name of the layout in use.
    void ShowCurrentLayoutName();

    QAction* ActOptionsLayout_SearchFields = nullptr;
    QAction* ActOptionsLayout_DBEditDefault = nullptr;
    QAction* ActOptionsLayout_DBEditOther = nullptr;
    QAction* ActOptionsUpdateLayoutFile = nullptr;
    QMenu* MOptionsLayoutDesign = nullptr; // "Layout &entwerfen"
    QComboBox* MOptSelectLayout = nullptr;
    QWidgetAction* MOptSelectLayoutAction = nullptr; // the selector with its caption, for menus and bars

private:
    void rebuildSearchPanel(const QString& layoutFile);
    void showLayoutName(const QString& name);
    QString currentLayoutName() const;

    QPointer<TFormLayoutDesigner> m_designer;
    QSize m_designSize;
};
