#pragma once

#include "mainwindow/WindowCommands.h"

#include <functional>

class QComboBox;
class QDialog;
class QWidgetAction;
class TFormOptions;

// The program settings: "&Einstellungen..." opens the options dialog; afterwards the window takes
// the settings over (the index box of the search panel, the menus and bars, the window font, the
// title). Also how the window applies the look of its menus and bars, at start and after the dialog,
// and the language box of "&Anpassen", which changes the same setting as the dialog's.
class TPreferencesCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TPreferencesCommands(TFormMain& window, ProgramCore& core);

    void updateActions() override;

    void ActOptionsPreferencesExecute();
    // The menus and bars as the settings want them: the symbols' size, the captions, the menu font
    // and the bars' hints.
    void ApplyMenuSettings();
    // Rebuilds the whole full-text index of the open archive with the progress window; the grid
    // then shows all documents.
    void RebuildIndex();

    // How the dialog and its text windows are shown: modally by default; tests drive them instead.
    std::function<void(TFormOptions&)> ShowOptions;
    std::function<void(QDialog&)> ShowModal;

    // The language chosen in the box becomes the setting at once; it takes effect at the next start.
    void MOptSelectLanguageChange();
    // The box shows the setting (the dialog may have changed it).
    void ShowCurrentLanguage();

    QAction* ActOptionsPreferences = nullptr;
    QComboBox* MOptSelectLanguage = nullptr;
    QWidgetAction* MOptSelectLanguageAction = nullptr; // the box with its caption, for menus and bars

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyToWindow();
    bool m_showHints = true;
};
