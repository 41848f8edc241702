#include "ProgramUsage.h"
#include "archive/DataMod.h"
#include "common/widgets/WindowPlacement.h"
#include "documents/Document.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/dialogs/DeleteFileDlg.h"
#include "noteeditor/VxText.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/SystemInfo.h"
#include "platform/widgets/QtDialogs.h"
#include "programcore/ProgramCore.h"
#include "settings/ProgramLanguage.h"
#include "settings/SettingsCatalogue.h"

#include <QApplication>

#include <exception>
#include <functional>
#include <optional>

namespace {
// An error that no command caught ends in the log and an error box, not in a crash.
class DoxarelApplication : public QApplication
{
public:
    using QApplication::QApplication;

    std::function<void(const QString&)> reportError;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const DxError& error) {
            report(error.message());
        } catch (const std::exception& error) {
            report(QString::fromLocal8Bit(error.what()));
        }
        return false;
    }

private:
    void report(const QString& text)
    {
        if (reportError)
            reportError(text);
    }
};
} // namespace

int main(int argc, char** argv)
{
    // --help and --version answer before a window system is needed.
    if (const std::optional<int> status = ProgramUsage::printRequested(argc, argv))
        return *status;
    DoxarelApplication app(argc, argv);
    SetApplicationNames();
    WindowPlacement::fitAllWindows(app);

    const QString programFolder = ProgramFolderOf(QApplication::applicationDirPath());
    // The language chosen in the options, before the first text is made.
    ProgramLanguage::Translators translators;
    {
        RegistryHives hives;
        const QString choice = SettingsCatalogue::readText(hives, *SettingsCatalogue::find(QStringLiteral("Language")));
        const QString folder = ProgramLanguage::translationsFolder(programFolder);
        translators.install(app, ProgramLanguage::codeOfChoice(choice, folder), folder);
    }

    QtDialogs dialogs;
    // The data module first, then the windows; the data module is destroyed last.
    ProgramCore core(programFolder, QString(), dialogs, SystemInfo::userName(), SystemInfo::computerName());
    app.reportError = [&core](const QString& text) {
        try {
            core.dm().ShowErrorAndLog(text);
        } catch (...) {
            // The log cannot be written: the message box was shown or the error is lost quietly.
        }
    };
    TFormMain mainWindow(core);
    dialogs.setDeleteDialog(
        [&mainWindow](Dialogs::DeleteRequest& request) { return mainWindow.deleteFileDialog().Ask(request); });
    dialogs.setHelpHandler([&mainWindow](int topic) { mainWindow.helpCommands().ShowHelpTopic(topic); });
    InstallNoteEditor(core, &mainWindow);
    mainWindow.show();
    const int status = app.exec();
    app.reportError = nullptr;
    TDravonelDocument::setNoteVerbHandler({});
    return status;
}
