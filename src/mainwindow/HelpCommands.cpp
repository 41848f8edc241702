/*
 * Provides the help menu's actions and the program's F1 and what's-this handling. The constructor
 * creates the actions and menus and installs this object as an event filter on the whole
 * application; the destructor removes it. Both F1 and what's-this clicks go through
 * WhatsThisGetContext, which walks up from the widget under the pointer to a help topic number.
 * ShowHelpTopic turns that number into an anchor for the help window. The help window is created
 * on first use and its modality is adjusted on each call. The How-To submenu is rebuilt from PDF
 * files every time it opens.
 */
#include "mainwindow/HelpCommands.h"

#include "archive/DataMod.h"
#include "common/LocaleFormats.h"
#include "help/HelpWindow.h"
#include "mail/MailClient.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/SearchPanel.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "programcore/ProgramCore.h"
#include "properties/LayoutBuilder.h"
#include "properties/LayoutModel.h"
#include "settings/RegistryKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWhatsThis>

THelpCommands::THelpCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    const QString help = QStringLiteral("Hilfe");
    ActHelpContents
        = makeAction("ActHelpContents", tr("&Hilfethemen"), tr("Hilfethemen|Zeigt den Inhalt der Hilfe"), help);
    ActHelpContents->setIcon(QIcon::fromTheme(QStringLiteral("help-contents")));
    ActHelpToSearch
        = makeAction("ActHelpToSearch", tr("&Suchfunktionen"), tr("Suchfunktionen|Hilfe zu den Suchfunktionen"), help);
    // WhatsThisGetContext reads this helpTopic property when the action is under the pointer in a
    // menu or on a toolbar.
    ActHelpToSearch->setProperty("helpTopic", kSearchFunctionsHelpTopic);
    ActHelpContextHelp = makeAction("ActHelpContextHelp", tr("&Direkthilfe"),
        tr("Direkthilfe|Hilfe zu dem Element, das Sie anschließend anklicken"), help);
    ActHelpContextHelp->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    ActHelpContextHelp->setIcon(QIcon::fromTheme(QStringLiteral("help-contextual")));
    ActHelpAbout = makeAction("ActHelpAbout", tr("In&fo..."), tr("Info|Programminformationen"), help);
    ActHelpAbout->setIcon(QIcon::fromTheme(QStringLiteral("help-about")));
    ActHelpWebHome
        = makeAction("ActHelpWebHome", QStringLiteral("Dravonel") + QLatin1Char(' ') + tr("Homepage"), kHomePage, help);
    ActHelpWebUpdate = makeAction("ActHelpWebUpdate", tr("Software-&Update"),
        tr("Software-Update|Sucht auf der Homepage nach einer neueren Programmversion"), help);
    ActHelpWebSupportMail = makeAction(
        "ActHelpWebSupportMail", tr("Su&pportanfrage"), tr("Supportanfrage|Schreibt eine E-Mail an den Support"), help);
    ActHelpWebSupportSeiten = makeAction(
        "ActHelpWebSupportSeiten", tr("Supp&ortseiten"), tr("Supportseiten|Öffnet die Supportseiten"), help);
    // The action is still added to the Internet menu below, but stays hidden there.
    ActHelpWebSupportSeiten->setVisible(false);
    MHelpHowToList = new QMenu(tr("&Kurzanleitungen"), &window);
    MHelpHowToList->setObjectName(QStringLiteral("MHelpHowToList"));
    MFileInternet = new QMenu(tr("&Internet"), &window);
    MFileInternet->setObjectName(QStringLiteral("MFileInternet"));
    MFileInternet->setIcon(QIcon::fromTheme(QStringLiteral("internet-web-browser")));
    MFileInternet->addAction(ActHelpWebHome);
    MFileInternet->addSeparator();
    MFileInternet->addActions({ActHelpWebUpdate, ActHelpWebSupportMail, ActHelpWebSupportSeiten});

    connect(ActHelpContents, &QAction::triggered, this, &THelpCommands::ActHelpContentsExecute);
    connect(ActHelpToSearch, &QAction::triggered, this, &THelpCommands::ActHelpToSearchExecute);
    connect(ActHelpContextHelp, &QAction::triggered, this, &THelpCommands::ActHelpContextHelpExecute);
    connect(ActHelpAbout, &QAction::triggered, this, &THelpCommands::ActHelpAboutExecute);
    connect(ActHelpWebHome, &QAction::triggered, this, &THelpCommands::ActHelpWebHomeExecute);
    connect(ActHelpWebUpdate, &QAction::triggered, this, &THelpCommands::ActHelpWebUpdateExecute);
    connect(ActHelpWebSupportMail, &QAction::triggered, this, &THelpCommands::ActHelpWebSupportMailExecute);
    connect(ActHelpWebSupportSeiten, &QAction::triggered, this, &THelpCommands::ActHelpWebSupportSeitenExecute);
    // Rebuilt on every opening, so PDF files added while the program runs show up.
    connect(MHelpHowToList, &QMenu::aboutToShow, this, &THelpCommands::MHelpHowToListGetData);
    // F1 and the what's-this clicks reach every window of the program.
    qApp->installEventFilter(this);
}

THelpCommands::~THelpCommands()
{
    // Pairs with the installEventFilter call in the constructor, so the application stops passing
    // events to this object once it is destroyed.
    qApp->removeEventFilter(this);
}

void THelpCommands::updateActions()
{
}

THelpWindow& THelpCommands::helpWindow()
{
    if (!m_helpWindow)
        m_helpWindow = std::make_unique<THelpWindow>(LocalisedFolder(m_dm.ProgramFolder() + QStringLiteral("help")));
    return *m_helpWindow;
}

void THelpCommands::ShowHelpTopic(int topic)
{
    // A topic of zero or less gives an empty anchor, which shows the contents. For example, 0
    // shows the contents and 42 shows anchor "42".
    ShowHelpAnchor(topic > 0 ? QString::number(topic) : QString());
}

void THelpCommands::ShowHelpAnchor(const QString& name)
{
    // Asked from a modal dialog, the help window is modal above it, else the dialog would block it.
    THelpWindow& window = helpWindow();
    QWidget* modal = QApplication::activeModalWidget();
    // The help window itself can be the active modal widget; it must not count as a dialog above
    // which it has to sit.
    const bool aboveModal = modal && modal != &window;
    // The window is hidden only when its modality has to change, because Qt does not apply a
    // modality change to a window that is already visible.
    if (window.isModal() != aboveModal) {
        window.hide();
        window.setWindowModality(aboveModal ? Qt::ApplicationModal : Qt::NonModal);
    }
    if (name.isEmpty())
        window.ShowContents();
    else
        window.ShowAnchor(name);
}

void THelpCommands::ActHelpContentsExecute()
{
    // This goes straight to the contents and skips the modality adjustment that ShowHelpAnchor
    // makes.
    helpWindow().ShowContents();
}

void THelpCommands::ActHelpToSearchExecute()
{
    ShowHelpTopic(kSearchFunctionsHelpTopic);
}

void THelpCommands::ActHelpContextHelpExecute()
{
    // In this mode the next click sends the QueryWhatsThis and WhatsThis events that eventFilter
    // answers.
    QWhatsThis::enterWhatsThisMode();
}

void THelpCommands::ActHelpAboutExecute()
{
    // The ShowAbout callback is used when one is set; otherwise a plain message shows the title,
    // the program version and the Qt version.
    if (ShowAbout)
        ShowAbout();
    else
        m_dm.dialogs().information(RegistryKeys::kProductTitle + QLatin1Char('\n')
            + tr("Version %1").arg(m_dm.Settings.ProgramVersion) + QLatin1Char('\n')
            + tr("Dokumentarchiv für Linux, mit Qt %1 und SQLite").arg(QString::fromLatin1(qVersion())));
    m_window.UpdateCaption();
}

void THelpCommands::MHelpHowToListGetData()
{
    MHelpHowToList->clear();
    const QDir folder(LocalisedFolder(m_dm.ProgramFolder() + QStringLiteral("HowTo")));
    // Only files matching *.pdf are listed, sorted by name. The entry text drops the last suffix
    // only, so "Scan Guide.v2.pdf" is listed as "Scan Guide.v2".
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name)) {
        const QString path = file.absoluteFilePath();
        QAction* item = MHelpHowToList->addAction(file.completeBaseName());
        // The path is captured by value, so each entry keeps its own file after the loop moves on.
        connect(item, &QAction::triggered, this, [this, path] { m_core.shell().open(path); });
    }
}

void THelpCommands::ActHelpWebHomeExecute()
{
    m_core.shell().open(kHomePage);
}

void THelpCommands::ActHelpWebUpdateExecute()
{
    m_core.shell().open(kUpdatePage);
}

void THelpCommands::ActHelpWebSupportMailExecute()
{
    // The message carries only the recipient and subject, and is handed to the shell as a mailto
    // request.
    TMailMessage mail;
    mail.Recipients = {kSupportMail};
    mail.Subject = RegistryKeys::kProductTitle + QStringLiteral(" Support");
    OpenMailto(m_core.shell(), mail);
}

void THelpCommands::ActHelpWebSupportSeitenExecute()
{
    m_core.shell().open(kSupportPages);
}

int THelpCommands::WhatsThisGetContext(QWidget* widget, const QPoint& globalPosition) const
{
    auto actionTopic
        = [](const QAction* action) { return action && !action->menu() ? action->property("helpTopic").toInt() : 0; };
    const QTreeView& grid = m_window.grid();
    const TSearchPanel* panel = m_window.searchPanel();
    // The walk goes from the clicked widget up through its parents, and the first check that
    // matches returns. A widget therefore wins over its containers, and the order of the checks
    // within one widget matters.
    for (QWidget* control = widget; control; control = control->parentWidget()) {
        if (auto* menu = qobject_cast<QMenu*>(control))
            return actionTopic(menu->actionAt(menu->mapFromGlobal(globalPosition)));
        if (qobject_cast<QMenuBar*>(control))
            return 0; // the main menu's items are submenus
        // A tool button counts only when it sits directly on a toolbar; any other tool button
        // falls through to the later checks.
        if (auto* button = qobject_cast<QToolButton*>(control); button && button->defaultAction())
            if (qobject_cast<QToolBar*>(button->parentWidget()))
                return actionTopic(button->defaultAction());
        if (auto* bar = qobject_cast<QToolBar*>(control))
            return actionTopic(bar->actionAt(bar->mapFromGlobal(globalPosition)));
        // Layout elements take their topic from their field. The flags tell whether the element is
        // on the search panel and whether it is a check box.
        if (IsLayoutElementName(control->objectName())) {
            const bool onPanel = panel && panel->isAncestorOf(control);
            return HelpTopicForField(ElementField(control), onPanel, qobject_cast<QCheckBox*>(control) != nullptr);
        }
        if (control == grid.header()) {
            const int column = grid.header()->logicalIndexAt(grid.header()->mapFromGlobal(globalPosition));
            // A point past the last header section gives the topic for the empty header area.
            if (column < 0)
                return kHeaderEmptyHelpTopic;
            const QString field
                = grid.model()->headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole).toString();
            return HelpTopicForField(field, false, false);
        }
        if (control == grid.viewport()) {
            const QModelIndex index = grid.indexAt(grid.viewport()->mapFromGlobal(globalPosition));
            const auto* model = qobject_cast<const DocumentGridModel*>(grid.model());
            // A negative record marks a group row. Record rows, and points where no index is
            // valid, get the general grid topic.
            return index.isValid() && model && model->recordOf(index) < 0 ? kGroupRowHelpTopic : kGridHelpTopic;
        }
        if (control == &m_window.groupPanel())
            return kGroupPanelHelpTopic;
        if (control->objectName() == QLatin1String("PanelTableInfo"))
            return kTableInfoHelpTopic;
        // A helpTopic property of 0, or no property at all, keeps the walk going to the parent.
        if (const int topic = control->property("helpTopic").toInt())
            return topic;
        // Buttons without a topic fall back to their tag property, if it is nonzero.
        if (qobject_cast<QAbstractButton*>(control))
            if (const int tag = control->property("tag").toInt())
                return tag;
    }
    // When no ancestor matched, the result is 0, and ShowHelpTopic then shows the contents.
    return 0;
}

bool THelpCommands::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only an unmodified F1 sent to a widget is handled, so Shift+F1 is left for the
        // context-help shortcut.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !watched->isWidgetType())
            break;
        // The control under the mouse, else the one with the focus.
        const QPoint position = QCursor::pos();
        QWidget* control = QApplication::widgetAt(position);
        // With no widget under the mouse, the focused widget is used. With neither, topic 0 shows
        // the contents. Returning true keeps any widget from also handling F1.
        if (!control)
            control = QApplication::focusWidget();
        ShowHelpTopic(control ? WhatsThisGetContext(control, position) : 0);
        return true;
    }
    case QEvent::QueryWhatsThis:
        // Every widget answers QueryWhatsThis, so what's-this mode accepts a click anywhere, even
        // on widgets without their own what's-this text.
        if (watched->isWidgetType()) {
            event->accept();
            return true;
        }
        break;
    case QEvent::WhatsThis: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            break;
        const auto* help = static_cast<QHelpEvent*>(event);
        const int topic = WhatsThisGetContext(widget, help->globalPos());
        event->accept();
        // The mode is left after one click, before the help window opens.
        QWhatsThis::leaveWhatsThisMode();
        ShowHelpTopic(topic);
        return true;
    }
    default: break;
    }
    // All other events, and F1 with modifiers, go on to the base class filter.
    return TWindowCommands::eventFilter(watched, event);
}
