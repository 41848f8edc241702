#pragma once

#include "platform/Dialogs.h"
#include "properties/ChoiceLists.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QStringList>

#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStandardItem;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDModul;
class TVxDBFields;
class TVxTreeView;

// "Auswahllisten": the choice lists of the open archive. At the left the lists (project, group,
// state, the fields of the properties dialog's main part, and under "Weitere" those of its pages),
// at the right the entries of the selected list with the commands to add, change, delete, load,
// insert and save them. Every change replaces the list in memory; nothing reaches the archive
// before "Übernehmen" or "OK". Closing with changes that were not stored asks first and, when the
// changes are discarded, reads the lists from the archive again.
class TOptItemsForm : public QDialog
{
    Q_OBJECT
public:
    TOptItemsForm(TDModul& dm, const TVxDBFields& fields, QWidget* parent = nullptr);
    ~TOptItemsForm() override;

    // Shows the dialog modally; answers whether choice lists were changed and stored, so that the
    // caller shows them anew.
    bool Execute();
    bool ListsChanged() const { return m_result; }
    bool IsChanged() const { return m_changed; }

    // The image of an edit style in the list tree.
    static QIcon EditStyleImage(int editStyle);

    // --- the commands
    void ActNewItemExecute();
    void ActNewSubItemExecute();
    void ActEditItemExecute();
    void ActDeleteItemExecute();
    void ActFullExpandExecute();
    void ActFullCollapseExecute();
    void ActLoadExecute();
    void ActInsertExecute();
    void ActSaveExecute();
    // Stores every list; answers false when that failed (reported).
    bool ActApplyExecute();

    // --- the controls
    QTreeWidget* TreeViewLists = nullptr;
    TVxTreeView* TreeViewItems = nullptr;
    QLabel* LabelItems = nullptr;
    QToolButton* BtnNew = nullptr;
    QPushButton* BtnEdit = nullptr;
    QPushButton* BtnDelete = nullptr;
    QPushButton* BtnLoad = nullptr;
    QPushButton* BtnInsert = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnApply = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QMenu* PopupItems = nullptr;
    QAction* ActNewItem = nullptr;
    QAction* ActNewSubItem = nullptr;
    QAction* ActEditItem = nullptr;
    QAction* ActDeleteItem = nullptr;
    QAction* ActFullExpand = nullptr;
    QAction* ActFullCollapse = nullptr;
    QAction* ActLoad = nullptr;
    QAction* ActInsert = nullptr;
    QAction* ActSave = nullptr;
    QAction* ActApply = nullptr;

    void accept() override;
    void reject() override;

private:
    void buildListTree();
    // The list of the selected node of the list tree, or none.
    const TVxChoiceLists::ListInfo* selectedList() const;
    void showSelectedList();
    // Shows the lines of the selected list and selects the entry of the path.
    void showLines(const QString& selectPath);
    // After a change: the list in memory becomes the lines, the tree shows them.
    void changeLines(const QStringList& lines, const QString& selectPath);
    QString selectedPath() const;
    void itemEditedInPlace(QStandardItem* item);
    // Asks for an entry's text; none when cancelled, unchanged or refused (the refusal is shown).
    std::optional<QString> askEntry(const QString& title, const QString& preset, const QString& prefix,
        const QStringList& siblings, int descendantTail = 0);
    // Checks an entry and shows its refusal; true when it may be used.
    bool acceptsEntry(const QString& prefix, const QString& text, const QStringList& siblings, int descendantTail);
    Dialogs::FileRequest fileRequest(const QString& title) const;
    std::optional<TVxChoiceLists::FileLines> readFile();
    void updateActions();
    // Asks before closing with unsaved changes; answers whether the dialog may close.
    bool mayClose();

    TDModul& m_dm;
    const TVxDBFields& m_fields;
    QList<TVxChoiceLists::ListInfo> m_lists;
    QStringList m_lines; // the selected list, complete with the parents a structured list lacked
    bool m_changed = false; // something changed since it was stored
    bool m_savedOnce = false;
    bool m_result = false;
    bool m_showing = false; // the tree is being filled: no edits to react to
    QString m_lastFolder;
};
