/*
 * Shows the data module's log file in a read-only text window, then asks whether to delete it and
 * removes it on Yes. The window lives in its own scope, so it is destroyed before the confirmation
 * appears. The result is Yes only when the file was actually removed.
 */
#include "infowindows/ErrorLog.h"

#include "archive/DataMod.h"
#include "infowindows/TextWindow.h"
#include "platform/FileOperations.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace {
// The texts of the log viewer, translated in the context "ShowErrorLog".
struct ErrorLogTr
{
    Q_DECLARE_TR_FUNCTIONS(ShowErrorLog)
};
} // namespace

Dialogs::Button ShowErrorLog(TDModul& dm, QWidget* parent, const std::function<void(QDialog&)>& showModal)
{
    const QString path = dm.LogFile();
    // Anything that is not a regular file at the path, such as a missing file or a folder, ends at
    // once with No, before any window is built.
    if (!QFileInfo(path).isFile())
        return Dialogs::No;
    {
        TFormTextWindow window(ErrorLogTr::tr("Logdatei ") + path, TFormTextWindow::Mode::ReadOnly, parent);
        // A file that cannot be read is shown as an empty text instead of failing.
        window.SetText(FileOperations::readTextFile(path).value_or(QString()));
        window.Memo->moveCursor(QTextCursor::End); // the newest lines in view
        TFormTextWindow::PlaceOnScreen(window);
        // A caller can show the window its own way through showModal; an empty function falls back
        // to exec().
        if (showModal)
            showModal(window);
        else
            window.exec();
    }
    Dialogs& dialogs = dm.dialogs();
    if (dialogs.message(Dialogs::Kind::Confirmation, ErrorLogTr::tr("Soll die Logdatei gelöscht werden?"),
            Dialogs::Yes | Dialogs::No)
        != Dialogs::Yes)
        return Dialogs::No;
    if (!QFile::remove(path)) {
        dialogs.error(ErrorLogTr::tr("Die Logdatei \"%1\" konnte nicht gelöscht werden.").arg(path));
        return Dialogs::No;
    }
    return Dialogs::Yes;
}
