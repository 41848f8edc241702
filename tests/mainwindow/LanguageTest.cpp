/*
 * Checks that the program run in English shows none of its own German texts. One test builds the
 * main window once with German and once with English translators and compares every menu item,
 * hint and toolbar title position by position. The other starts a first run in English and looks
 * at the main window, the grid's cells, an HTML export, the properties dialog and every page of
 * the options dialog. A shown text counts as German when, after plain() strips accelerators and
 * trailing colons and dots, it is one of the German sources of the English translation file or the
 * shipped texts that have no identical English text, or when it contains an umlaut or sharp s. It
 * also checks that no visible single-line plain-text label is narrower than its text.
 */
#include "TestEnvironment.h"
#include "common/LocaleFormats.h"
#include "common/ShippedTexts.h"
#include "documents/ApplicationList.h"
#include "export/GridTables.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentEditCommands.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/PreferencesCommands.h"
#include "options/Optionen.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "programcore/ProgramCore.h"
#include "properties/DBEdit.h"
#include "properties/VxTreeView.h"
#include "settings/ProgramLanguage.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QXmlStreamReader>

#include <map>

namespace {
// The texts of every menu, submenu, menu item and bar of a fresh main window, by position.
std::map<QString, QString> windowTexts(QCoreApplication& app, const QString& language)
{
    // The translators stay installed only for this function's lifetime, so the window built below
    // gets the requested language.
    ProgramLanguage::Translators translators;
    translators.install(app, language, ProgramLanguage::translationsFolder(TestEnv::programFolder()));
    ScriptedDialogs dialogs;
    ProgramCore core(TestEnv::programFolder(), TestEnv::home() + QStringLiteral("settings/"), dialogs,
        QStringLiteral("anna"), QStringLiteral("PC1"));
    TFormMain window(core);
    std::map<QString, QString> texts;
    std::function<void(const QString&, QMenu*)> collect = [&](const QString& path, QMenu* menu) {
        const QList<QAction*> actions = menu->actions();
        for (int i = 0; i < actions.size(); ++i) {
            QAction* action = actions.at(i);
            // Skipped entries still use up their index, so keys of both languages line up as long
            // as the menus have the same structure.
            if (action->isSeparator() || action->text().isEmpty())
                continue;
            // The key is the path of positions, e.g. "menu/0/3" for the fourth entry of the first
            // menu; its status tip is stored under "menu/0/3 hint".
            const QString key = path + QLatin1Char('/') + QString::number(i);
            texts[key] = action->text();
            if (!action->statusTip().isEmpty())
                texts[key + QStringLiteral(" hint")] = action->statusTip();
            if (action->menu())
                collect(key, action->menu());
        }
    };
    // The menu bar's actions are copied into a temporary menu so the recursion can start from one
    // QMenu.
    QMenu top;
    top.addActions(window.menuBar()->actions());
    collect(QStringLiteral("menu"), &top);
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        texts[QStringLiteral("bar ") + bar->objectName()] = bar->windowTitle();
    return texts;
}
} // namespace

TEST(LanguageTest, EnglishWindowShowsNoGermanMenuText)
{
    QCoreApplication& app = *QCoreApplication::instance();
    const std::map<QString, QString> german = windowTexts(app, QStringLiteral("de"));
    const std::map<QString, QString> english = windowTexts(app, QStringLiteral("en"));
    // The lower bound keeps the test from passing on an empty collection; english.at() below
    // throws for any key the English window lacks.
    ASSERT_GT(german.size(), 40u);
    ASSERT_EQ(german.size(), english.size());
    EXPECT_EQ(german.at(QStringLiteral("menu/0")), QStringLiteral("Da&tei"));
    EXPECT_EQ(english.at(QStringLiteral("menu/0")), QStringLiteral("&File"));
    // Words that read the same in both languages; every other text must have changed.
    const QStringList sameInBoth
        = {QStringLiteral("Browser"), QStringLiteral("Dravonel Homepage"), QStringLiteral("Information"),
            QStringLiteral("Drag&Drop"), QStringLiteral("Permanent"), QStringLiteral("Service")};
    // "&&" stands for a literal ampersand: it is parked as \x01 while single accelerator marks are
    // removed, then restored, so "Drag&&Drop" becomes "Drag&Drop" and "&File" becomes "File".
    auto withoutAccelerator = [](const QString& text) -> QString {
        return QString(text)
            .replace(QStringLiteral("&&"), QStringLiteral("\x01"))
            .remove(QLatin1Char('&'))
            .replace(QStringLiteral("\x01"), QStringLiteral("&"));
    };
    for (const auto& [key, text] : german) {
        // Web addresses read the same in both languages too.
        if (sameInBoth.contains(withoutAccelerator(text)) || text.startsWith(QLatin1String("https://")))
            continue;
        EXPECT_NE(english.at(key), text) << key.toStdString() << " has no English text";
    }
}

namespace {
// The German texts of the program that read differently in English: the sources of the English
// translation file whose translation differs, without accelerators, colons and dots at the end.
QString plain(QString text)
{
    // Rich text is reduced to what it displays before anything else is stripped.
    if (Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    text = text.trimmed();
    // Repeats so several marks go, e.g. "&Name:" becomes "Name" and "Open..." becomes "Open"; the
    // second trim removes a space the chopped dots leave behind.
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.trimmed();
}

QSet<QString> germanTexts()
{
    QSet<QString> texts;
    QSet<QString> english;
    QFile file(QStringLiteral(DOXAREL_ENGLISH_TRANSLATIONS));
    // An unreadable file gives an empty set, which the first assertion of the English test
    // catches.
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // Only start elements matter; readElementText moves the reader past the whole element,
        // including nested elements' text.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            texts.insert(plain(xml.readElementText(QXmlStreamReader::IncludeChildElements)));
        else if (xml.name() == QLatin1String("translation"))
            english.insert(plain(xml.readElementText(QXmlStreamReader::IncludeChildElements)));
    }
    // Texts the program ships outside the translation file are added as German too, before the
    // English ones are subtracted.
    for (const QString& text : ShippedTexts::all())
        texts.insert(text);
    // A word that is also English somewhere ("Name", "Status", "Browser") does not count.
    texts.subtract(english);
    // Texts that plain() reduces to nothing never count as German.
    texts.remove(QString());
    return texts;
}

// A text of the program that is German: one of the German texts, or with an umlaut or sharp s. The
// language box names German by its own name.
bool isGerman(const QString& text, const QSet<QString>& german)
{
    const QString shown = plain(text);
    // The language box names German as "Deutsch", which is meant to appear in every language.
    if (shown == QLatin1String("Deutsch"))
        return false;
    static const QRegularExpression umlaut(QStringLiteral("[äöüÄÖÜß]"));
    return german.contains(shown) || umlaut.match(shown).hasMatch();
}

// What a person reads in a window, apart from the values of the records: the texts of labels,
// buttons, group boxes, tabs and column titles, the entries of the lists and trees named, and the
// window's title; each with the widget it is shown by.
QList<QPair<QString, QString>> windowTexts(QWidget& window, const QStringList& listsToRead)
{
    // The window's own title comes first, keyed by the window's object name.
    QList<QPair<QString, QString>> texts{{window.objectName() + QStringLiteral(" title"), window.windowTitle()}};
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Visibility is judged relative to the window, so hidden pages and widgets are skipped;
        // dialogs must be shown page by page to be read.
        if (!widget->isVisibleTo(&window))
            continue;
        // Widgets without an object name are reported by class name.
        const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                            : widget->objectName();
        // Each widget contributes only through the first type it matches in this chain.
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts.append({name, label->text()});
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts.append({name, button->text()});
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            texts.append({name, group->title()});
        else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts.append({name, tabs->tabText(i)});
        } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            // Hidden columns are skipped, and a header without a model yields nothing.
            for (int section = 0; header->model() && section < header->count(); ++section) {
                if (!header->isSectionHidden(section))
                    texts.append({name, header->model()->headerData(section, header->orientation()).toString()});
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget);
                   view && view->model() && listsToRead.contains(widget->objectName())) {
            // Depth first over column 0, so every node of a tree is read, not only the top rows.
            std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
                for (int row = 0; row < view->model()->rowCount(parent); ++row) {
                    const QModelIndex index = view->model()->index(row, 0, parent);
                    texts.append({name, index.data().toString()});
                    collect(index);
                }
            };
            collect(view->rootIndex());
        } else if (auto* box = qobject_cast<QComboBox*>(widget); box && listsToRead.contains(widget->objectName())) {
            for (int i = 0; i < box->count(); ++i)
                texts.append({name, box->itemText(i)});
        }
    }
    return texts;
}

// Labels are as wide as their texts: none is cut.
void expectLabelsShowTheirWholeText(QWidget& window)
{
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // Only visible, non-empty, single-line plain-text labels without a picture are compared
        // with their size hint.
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull()
            || Qt::mightBeRichText(label->text()))
            continue;
        EXPECT_GE(label->width(), label->sizeHint().width())
            << label->objectName().toStdString() << ": \"" << label->text().toStdString() << "\" is cut";
    }
}

class EnglishWindowTest : public testing::Test
{
protected:
    QString settingsFolder() const { return TestEnv::home() + QStringLiteral("settings/"); }
    void start()
    {
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), settingsFolder(), dialogs, QStringLiteral("anna"), QStringLiteral("PC1"));
        window = std::make_unique<TFormMain>(*core);
        window->resize(1100, 600);
        window->show();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(QLatin1String(" @ ")); }));
        // Waits up to 30000 ms for the index thread to finish after the archive opened, so the
        // grid's content is settled before it is read.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !core->dm().IsIndexThreadRunning(); }, 30000));
    }
    void stop()
    {
        window.reset();
        core.reset();
    }
    // Saves a picture where DOXAREL_SCREENSHOT_DIR asks for one.
    static void shoot(QWidget& widget, const QString& name)
    {
        // Without the variable no picture is saved.
        const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            widget.grab().save(folder + QLatin1Char('/') + name);
    }
    void expectEnglish(QWidget& shown, const QStringList& listsToRead)
    {
        for (const auto& [where, text] : windowTexts(shown, listsToRead))
            EXPECT_FALSE(isGerman(text, m_german)) << where.toStdString() << ": \"" << text.toStdString() << "\"";
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;
    // Built once per test from the translation file and the shipped texts.
    const QSet<QString> m_german = germanTexts();
};
} // namespace

// The English program from its first start: the main window, the properties dialog and the options
// dialog show no German text of the program's own. The captions of the default fields, the labels
// of the default layout and the navigator's first node, stored in German, are shown in English;
// dates are written the English way; labels show their whole texts.
TEST_F(EnglishWindowTest, TheWindowsShowNoGermanText)
{
    // Guards that the translation file was read at all.
    ASSERT_GT(m_german.size(), 500);
    {
        RegistryHives hives(settingsFolder());
        const QString key = QStringLiteral("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings");
        hives.machine().writeString(
            key, QStringLiteral("CommonFilesPath"), TestEnv::home() + QStringLiteral("common/"));
        // Marks the start as a first run, so the program sets up a new archive with its sample
        // documents.
        hives.machine().writeString(key, QStringLiteral("Initialize"), QStringLiteral("FirstRun"));
        ASSERT_TRUE(hives.flush());
    }
    ProgramLanguage::Translators translators;
    // Installed before start() so every window is built in English; it outlives the window because
    // stop() runs before the end of the test.
    ASSERT_TRUE(translators.install(*QCoreApplication::instance(), QStringLiteral("en"),
        ProgramLanguage::translationsFolder(TestEnv::programFolder())));
    start();
    auto* grid = window->findChild<QTreeView*>(QStringLiteral("DBGridDoc"));
    ASSERT_TRUE(grid);
    ASSERT_GE(grid->model()->rowCount(), 4);
    shoot(*window, QStringLiteral("mainwindow-en.png"));
    // The samples a new English archive gets are English too.
    expectEnglish(*window, {QStringLiteral("CoBoxApplication"), QStringLiteral("ProjectNavigator")});
    expectLabelsShowTheirWholeText(*window);
    auto* navigator = window->findChild<TVxTreeView*>(QStringLiteral("ProjectNavigator"));
    ASSERT_TRUE(navigator);
    EXPECT_EQ(navigator->model()->index(0, 0).data().toString(), QStringLiteral("[all projects]"));
    // Only the shown text is translated; FirstNodeText keeps the shipped constant that other code
    // compares against.
    EXPECT_EQ(navigator->FirstNodeText(), ShippedTexts::kAllProjects) << "what is compared stays as it is";

    // The grid's document types, dates and the mark of a note.
    EXPECT_EQ(ShownDateFormat(), QStringLiteral("M/d/yyyy"));
    auto* model = grid->model();
    QStringList notes;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString field = model->headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole).toString();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString cell = model->index(row, column).data().toString();
            if (field == QLatin1String("NAME") || field == QLatin1String("PROJECT") || field == QLatin1String("STATE"))
                EXPECT_FALSE(isGerman(cell, m_german)) << cell.toStdString();
            if (field == QLatin1String("APPLNAME"))
                EXPECT_FALSE(isGerman(cell, m_german) || cell.contains(QLatin1String("Dokument")))
                    << cell.toStdString();
            if (field == QLatin1String("CREATEDATE"))
                EXPECT_TRUE(QDateTime::fromString(cell, ShownDateTimeFormat()).isValid()) << cell.toStdString();
            if (field == QLatin1String("FILENAME")) {
                EXPECT_FALSE(isGerman(cell, m_german)) << cell.toStdString();
                // A note shows its mark in English; the archive keeps the German one.
                if (model->index(row, column).data(DocumentGridModel::ValueRole)
                    == QStringLiteral("(internes Dokument)"))
                    notes << cell;
            }
        }
    }
    EXPECT_EQ(notes, QStringList{QStringLiteral("(internal document)")});
    {
        QBuffer exported;
        ASSERT_TRUE(exported.open(QIODevice::WriteOnly));
        QList<int> columns;
        for (int column = 0; column < model->columnCount(); ++column)
            columns << column;
        // The export must write the displayed English mark, not the stored German one.
        GridExport::GridModelTable table(window->model(), core->dm().AdoQueryDoc, columns);
        GridExport::write(table, GridExport::Format::Html, exported);
        EXPECT_TRUE(exported.data().contains("(internal document)"));
        EXPECT_FALSE(exported.data().contains("(internes Dokument)"));
    }

    // The properties dialog of the first document.
    grid->selectionModel()->setCurrentIndex(
        model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    bool propertiesShown = false;
    // propertiesShown is checked right after trigger() returns, so this must run while trigger()
    // is still inside the dialog's event loop; rejecting the dialog lets trigger() return.
    QTimer::singleShot(0, window.get(), [&] {
        TFormDBEdit* dialog = nullptr;
        const bool open = TestEnv::waitUntil([&] {
            dialog = window->findChild<TFormDBEdit*>();
            return dialog && dialog->isVisible();
        });
        if (open) {
            propertiesShown = true;
            shoot(*dialog, QStringLiteral("dbedit-edit-en.png"));
            expectEnglish(*dialog, {QStringLiteral("CoBoxApplication")});
            expectLabelsShowTheirWholeText(*dialog);
            dialog->reject();
        }
    });
    window->documentEditCommands().ActDocEditDB->trigger();
    EXPECT_TRUE(propertiesShown);

    // The options dialog, page by page.
    bool optionsShown = false;
    // Replaces the modal run: the dialog is shown without a loop and each page is brought forward
    // in turn, because windowTexts skips widgets on hidden pages.
    window->preferencesCommands().ShowOptions = [&](TFormOptions& dialog) {
        optionsShown = true;
        dialog.show();
        const QStringList lists{QStringLiteral("TreeCategories"), QStringLiteral("ApplListBox"),
            QStringLiteral("CoBoxLanguage"), QStringLiteral("CoBoxMenuStyle"), QStringLiteral("CoBoxMenuAnimation"),
            QStringLiteral("CoBoxFtiCreateMode")};
        for (int page = 0; page < TFormOptions::PageCount; ++page) {
            dialog.ShowPage(page);
            if (page == TFormOptions::PageMain)
                shoot(dialog, QStringLiteral("options-general-en.png"));
            expectEnglish(dialog, lists);
            expectLabelsShowTheirWholeText(dialog);
        }
    };
    window->preferencesCommands().ActOptionsPreferences->trigger();
    EXPECT_TRUE(optionsShown);
    // Window and core are destroyed while the English translators are still installed.
    stop();
}
