#pragma once

#include "properties/DBFieldsEditor.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;
class TDModul;

// "Dokumentattribute definieren": the fields of the archive with their definitions. The user adds
// fields, changes their name, type and size, deletes them and edits their captions, styles and
// flags; the work is done by TDBFieldsEditor, this window shows and wires it. It reports three
// facts to the main window (Facts()).
class TFormDBFields : public QDialog
{
    Q_OBJECT
public:
    TFormDBFields(TDModul& dm, TVxDBFields& fields, QWidget* parent = nullptr);
    ~TFormDBFields() override;

    // The progress window a rename shows; none by default.
    void SetProgress(TVxColumnChangeProgress* progress) { m_progress = progress; }
    // Called with the help topic when "Überblick" is pressed.
    void setHelpHandler(std::function<void(int)> handler) { m_help = std::move(handler); }
    const TVxFieldChangeFacts& Facts() const { return m_editor->Facts(); }
    TDBFieldsEditor& Editor() const { return *m_editor; }

    // --- the handlers
    void ListBoxFieldsClick();
    void BtnNewClick();
    void BtnDeleteClick();
    void BtnApplyClick();
    void BtnDiscardClick();
    void BtnHelpClick();

    // --- the controls
    QListWidget* ListBoxFields = nullptr;
    QPushButton* BtnNew = nullptr;
    QPushButton* BtnDelete = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* TabShView = nullptr;
    QWidget* TabShProperties = nullptr;
    QLineEdit* EditCaption = nullptr;
    QComboBox* CoBoxEditStyle = nullptr;
    QCheckBox* CBUpdateList = nullptr;
    QCheckBox* CBShowInSearchMenu = nullptr;
    QCheckBox* CBHidden = nullptr;
    QComboBox* CoBoxPage = nullptr; // "Kategorie", not shown
    QLineEdit* EditName = nullptr;
    QComboBox* CoBoxDataType = nullptr;
    QLineEdit* EditSize = nullptr;
    QLabel* LabelProtected = nullptr;
    QPushButton* BtnApply = nullptr;
    QPushButton* BtnDiscard = nullptr;
    QPushButton* BtnClose = nullptr;
    QPushButton* BtnHelp = nullptr;

private:
    void fillList(const QString& selectName, int fallbackRow);
    void showInput(const TVxFieldInput& input, bool protectedField);
    TVxFieldInput readInput() const;
    void fillStyles(int selectStyle);
    void updateBoxes();
    void setPending(bool pending);
    bool isPending() const;
    void changed();
    void focusPart(TVxFieldPart part);
    QString selectedName() const;

    TDModul& m_dm;
    std::unique_ptr<TDBFieldsEditor> m_editor;
    TVxColumnChangeProgress* m_progress = nullptr;
    std::function<void(int)> m_help = [](int) {};
    TVxFieldSnapshot m_snapshot;
    bool m_newField = false;
    bool m_loading = false;
    int m_lastRow = -1;
    int m_page = -1;
};
