#pragma once

#include "slideshow/DiaShowRules.h"

#include <QDialog>

#include <functional>

class Dialogs;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;
class Registry;

// The options of the slideshow ("Diashow"): which documents, in which order, how the show
// advances, whether it loops and its background colour. The values are read from the user's
// component settings when the dialog is made and written back whenever it closes.
class TFormDiaShowOptions : public QDialog
{
    Q_OBJECT
public:
    TFormDiaShowOptions(Dialogs& dialogs, Registry& user, QWidget* parent = nullptr);

    // The options as the controls show them.
    TDiaShowOptions Options() const;
    void SetOptions(const TDiaShowOptions& options);

    // "&Überblick" opens its help topic through this; without it the button is hidden.
    std::function<void(int topic)> HelpHandler;
    static constexpr int kHelpTopic = 13500;

    QGroupBox* RGSelection;
    QRadioButton* RBSelectionMarked;
    QRadioButton* RBSelectionAll;
    QGroupBox* RGSort;
    QRadioButton* RBSortTable;
    QRadioButton* RBSortRandom;
    QGroupBox* RGPause;
    QRadioButton* RBPauseTimed;
    QRadioButton* RBPauseKey;
    QLineEdit* EditPause;
    QCheckBox* CBAutoRetry;
    QLabel* LabelBackground;
    QFrame* PanelBackground;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    QPushButton* BtnHelp;

    // A click on the colour panel: the colour dialog.
    void PanelBackgroundClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void showBackground();

    Dialogs& m_dialogs;
    Registry& m_user;
    TDiaShowOptions m_options;
};
