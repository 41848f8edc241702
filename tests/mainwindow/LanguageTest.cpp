#include "TestEnvironment.h"
#include "mainwindow/Deskmain.h"
#include "platform/Dialogs.h"
#include "programcore/ProgramCore.h"
#include "settings/ProgramLanguage.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <map>

namespace {
// The texts of every menu, submenu, menu item and bar of a fresh main window, by position.
std::map<QString, QString> windowTexts(QCoreApplication& app, const QString& language)
{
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
            if (action->isSeparator() || action->text().isEmpty())
                continue;
            const QString key = path + QLatin1Char('/') + QString::number(i);
            texts[key] = action->text();
            if (!action->statusTip().isEmpty())
                texts[key + QStringLiteral(" hint")] = action->statusTip();
            if (action->menu())
                collect(key, action->menu());
        }
    };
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
    ASSERT_GT(german.size(), 40u);
    ASSERT_EQ(german.size(), english.size());
    EXPECT_EQ(german.at(QStringLiteral("menu/0")), QStringLiteral("Da&tei"));
    EXPECT_EQ(english.at(QStringLiteral("menu/0")), QStringLiteral("&File"));
    // Words that read the same in both languages; every other text must have changed.
    const QStringList sameInBoth
        = {QStringLiteral("Browser"), QStringLiteral("Dravonel Homepage"), QStringLiteral("Information"),
            QStringLiteral("Drag&Drop"), QStringLiteral("Permanent"), QStringLiteral("Service")};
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
