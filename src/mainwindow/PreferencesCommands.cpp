/*
 * Builds the settings command and the language box for the main window, and carries the settings
 * over to the window after the options dialog. The constructor creates the action and a widget
 * action that holds a caption and a combo box filled from the program folder. The box writes the
 * language setting as soon as the user picks one, and updateActions sets it back to the stored
 * setting while its list is closed. ActOptionsPreferencesExecute runs the dialog through the
 * replaceable ShowOptions hook and hands it callbacks for applying settings and rebuilding the
 * index. A scope guard applies menus, font, caption and watched folders afterwards, and
 * RebuildIndex routes the full-text index's progress callbacks to the window's progress form for
 * the length of one rebuild.
 */
#include "mainwindow/PreferencesCommands.h"

#include "archive/DataMod.h"
#include "common/FontText.h"
#include "common/widgets/FormLook.h"
#include "fulltext/FtiThread.h"
#include "mainwindow/ArchiveCommands.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/WatchCommands.h"
#include "mainwindow/dialogs/Warten.h"
#include "options/Optionen.h"
#include "options/OptionsRules.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "programcore/ProgramCore.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {
// Icon sizes of the tool bars in pixels: 24 when the settings ask for large images, 16 otherwise.
constexpr int kLargeSymbols = 24;
constexpr int kSmallSymbols = 16;
} // namespace

TPreferencesCommands::TPreferencesCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
    , ShowOptions([](TFormOptions& dialog) { dialog.exec(); })
{
    ActOptionsPreferences = makeAction("ActOptionsPreferences", tr("&Einstellungen..."),
        tr("Einstellungen|Programmeinstellungen und Optionen"), QStringLiteral("Optionen"));
    ActOptionsPreferences->setProperty("helpTopic", 532);
    connect(ActOptionsPreferences, &QAction::triggered, this, &TPreferencesCommands::ActOptionsPreferencesExecute);

    // The language box with its caption beside it; shown only when there is a language to choose.
    auto* selector = new QWidget(&window);
    selector->setObjectName(QStringLiteral("MOptSelectLanguageItem"));
    auto* line = new QHBoxLayout(selector);
    line->setContentsMargins(6, 2, 6, 2);
    line->setSpacing(6);
    line->addWidget(new QLabel(tr("Sprache"), selector));
    MOptSelectLanguage = new QComboBox(selector);
    MOptSelectLanguage->setObjectName(QStringLiteral("MOptSelectLanguage"));
    MOptSelectLanguage->setToolTip(tr("Sprache wählen"));
    MOptSelectLanguage->setStatusTip(tr("Sprache des Programms wählen (gilt ab dem nächsten Start)"));
    MOptSelectLanguage->setProperty("helpTopic", 532);
    line->addWidget(MOptSelectLanguage);
    // The box is filled whatever the result; a false result only hides the whole widget action,
    // caption included, wherever it is placed.
    const bool languagesToChoose = FillLanguageBox(*MOptSelectLanguage, m_dm.ProgramFolder());
    MOptSelectLanguageAction = new QWidgetAction(this);
    MOptSelectLanguageAction->setObjectName(QStringLiteral("MOptSelectLanguageAction"));
    MOptSelectLanguageAction->setDefaultWidget(selector);
    MOptSelectLanguageAction->setVisible(languagesToChoose);
    // Selects the stored language before the activated handler is connected, so building the box
    // never runs MOptSelectLanguageChange.
    ShowCurrentLanguage();
    connect(MOptSelectLanguage, &QComboBox::activated, this, &TPreferencesCommands::MOptSelectLanguageChange);
}

void TPreferencesCommands::ShowCurrentLanguage()
{
    // The blocker keeps this programmatic change from emitting index signals. MatchFixedString
    // compares case-insensitively, so a stored "EN" finds item data "en"; a language missing from
    // the box (index -1) falls back to the first entry.
    const QSignalBlocker quiet(MOptSelectLanguage);
    const int index
        = MOptSelectLanguage->findData(m_dm.Settings.WindowCfg.Language, Qt::UserRole, Qt::MatchFixedString);
    MOptSelectLanguage->setCurrentIndex(std::max(index, 0));
}

void TPreferencesCommands::MOptSelectLanguageChange()
{
    const QString choice = MOptSelectLanguage->currentData().toString();
    // An entry without data, or the language already stored, does nothing, so no restart notice
    // appears.
    if (choice.isEmpty() || choice == m_dm.Settings.WindowCfg.Language)
        return;
    // A choice that cannot be written is only signalled; the restart is asked for all the same.
    if (!OptionsRules::StoreLanguageChoice(m_dm.Settings, m_core.settings(), choice))
        QApplication::beep();
    m_dm.dialogs().information(tr("Starten Sie das Programm bitte neu."));
}

void TPreferencesCommands::updateActions()
{
    ActOptionsPreferences->setEnabled(true);
    // Skipped while the drop-down list is open, so the entry the user is looking at is not moved
    // under them.
    if (!MOptSelectLanguage->view()->isVisible())
        ShowCurrentLanguage();
}

void TPreferencesCommands::ActOptionsPreferencesExecute()
{
    // Read after the inner block closes. Locals are destroyed in reverse order, so the dialog is
    // gone and the guard has applied the settings before the archive is reloaded.
    bool fieldAdded = false;
    {
        const auto afterwards = qScopeGuard([&] {
            // Whatever the dialog's result, the window takes the settings over.
            applyToWindow();
            ApplyFormFont(m_window, m_dm.Settings);
            m_window.UpdateCaption();
            // The watched folders as the dialog left them.
            m_window.watchCommands().WatchFolders();
        });
        TFormOptions dialog(m_core, &m_window);
        // The dialog shows its own text windows through the same hook this object was given.
        dialog.ShowModal = ShowModal;
        // These callbacks let the dialog apply settings or rebuild the index while it is still
        // open, without knowing the window.
        dialog.ApplyToWindow = [this] { applyToWindow(); };
        dialog.RebuildIndex = [this] { RebuildIndex(); };
        ShowOptions(dialog);
        // Reached only when ShowOptions returns normally; if it throws, the guard still applies
        // the settings but the archive is not reloaded.
        fieldAdded = dialog.IndexDateFieldAdded();
    }
    // A new column of the catalogue reaches the grid and the search panel with the archive reopened.
    if (fieldAdded && m_dm.isArchiveOpen())
        m_window.archiveCommands().ReloadArchive();
}

void TPreferencesCommands::applyToWindow()
{
    if (TSearchPanel* panel = m_window.searchPanel()) {
        // A mode of zero hides the full-text label, and the box follows it.
        const bool fullText = m_dm.Settings.Cfg.FtiCreateMode != 0;
        panel->LabelFTI->setVisible(fullText);
        // isVisibleTo judges the label relative to the panel, so the box follows the label's own
        // flag even while the panel itself is hidden.
        panel->EditFTI->setVisible(panel->LabelFTI->isVisibleTo(panel));
    }
    ApplyMenuSettings();
    m_window.ApplyLoadAllRecords();
    m_window.UpdateActions();
}

void TPreferencesCommands::ApplyMenuSettings()
{
    const TFormLayoutCfgRec& look = m_dm.Settings.FormLayoutCfg;
    TBarSettings bars;
    // The bar settings are read again from the user settings on every call, so the hint flag used
    // by eventFilter matches what was last stored.
    bars.Load(m_core.settings().user());
    m_showHints = bars.ShowHint;
    QFont menuFont = QApplication::font();
    // The application font is used unless the system font is switched off and a non-blank font
    // text is set. A ConversionError is swallowed, so a malformed font text never stops the rest
    // of the styling.
    if (!look.UseSystemFont && !look.MenuFont.trimmed().isEmpty()) {
        FontText font{menuFont};
        try {
            TextToFont(look.MenuFont, font);
        } catch (const ConversionError&) {
        }
        menuFont = font.font;
    }
    m_window.menuBar()->setFont(menuFont);
    const int side = look.MenuLargeImages ? kLargeSymbols : kSmallSymbols;
    // Captions off gives icons only; captions with large images put the text under the icon;
    // captions with small images put it beside.
    const Qt::ToolButtonStyle style = !look.MenuShowCaption ? Qt::ToolButtonIconOnly
        : look.MenuLargeImages                              ? Qt::ToolButtonTextUnderIcon
                                                            : Qt::ToolButtonTextBesideIcon;
    // The background picture of the bars and menus, when its file is there; a missing one is ignored.
    const QString picture = look.MenuBckgrndImage;
    // An empty path or a path that is not a regular file gives empty style sheets, which also
    // remove a picture set by an earlier call.
    const bool withPicture = !picture.isEmpty() && QFileInfo(picture).isFile();
    auto background = [&](const char* type) -> QString {
        // For the file bg.png and type "QToolBar", the sheet is QToolBar { background-image:
        // url("bg.png"); }.
        return withPicture ? QStringLiteral("%1 { background-image: url(\"%2\"); }").arg(QLatin1String(type), picture)
                           : QString();
    };
    m_window.menuBar()->setStyleSheet(background("QMenuBar"));
    for (QMenu* menu : m_window.findChildren<QMenu*>())
        menu->setStyleSheet(background("QMenu"));
    for (QToolBar* bar : m_window.findChildren<QToolBar*>()) {
        bar->setStyleSheet(background("QToolBar"));
        bar->setIconSize(QSize(side, side));
        bar->setToolButtonStyle(style);
        bar->setFont(menuFont);
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            // Removing first means repeated calls, at start and after each dialog, leave each
            // button with a single registration of this filter.
            button->removeEventFilter(this);
            button->installEventFilter(this);
        }
    }
}

bool TPreferencesCommands::eventFilter(QObject* watched, QEvent* event)
{
    // The bars' hints can be switched off.
    if (event->type() == QEvent::ToolTip && !m_showHints)
        return true;
    // All other events, and tooltips while hints are on, go to the base filter.
    return TWindowCommands::eventFilter(watched, event);
}

void TPreferencesCommands::RebuildIndex()
{
    // Without an open archive nothing is rebuilt and the index's callbacks stay as they are.
    if (!m_dm.isArchiveOpen())
        return;
    TFtiIndex& index = m_core.fulltext();
    TWartenForm& progress = m_window.progressWindow();
    // The previous callbacks are saved so the guard can put them back; the lambdas below hold the
    // progress form only by reference.
    const TFtiIndex::Progress before = index.progress;
    index.progress.start = [&progress](const QString& title, int maximum) {
        progress.setTitle(title);
        progress.setMaximum(maximum);
        progress.LabelTop->show();
        progress.LabelBottom->show();
        progress.BtnCancel->show();
        progress.show();
    };
    // A non-negative position moves the bar and sets the upper text; a negative one only sets the
    // lower text when it is non-empty, so step(-1, "", "a.pdf") changes just the lower line.
    // processEvents lets the window repaint without handling user input.
    index.progress.step = [&progress](int position, const QString& first, const QString& second) {
        if (position >= 0) {
            progress.setPosition(position);
            progress.SetUpperText(first);
        } else if (!second.isEmpty()) {
            progress.SetLowerText(second);
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    index.progress.cancelled = [&progress] { return progress.cancelRequested(); };
    index.progress.finish = [&progress] { progress.close(); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared after the callbacks are set, so the cursor, the callbacks and the progress window
    // are restored, and the query result is shown again, even when the rebuild throws.
    const auto restore = qScopeGuard([&] {
        QApplication::restoreOverrideCursor();
        index.progress = before;
        progress.close();
        m_window.showQueryResult(m_window.tableTitle());
    });
    // The rebuild runs over the document record set of the data module.
    index.RebuildIndex(m_dm.AdoQueryDoc);
}
