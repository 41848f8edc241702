#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>

class FileManager;
class ProgramCore;
class QMenu;
class TDModul;
class TFormMain;

// The file's own menu on the grid. With "UseSystemPopupMenu" on, a right click on the one document
// row whose own file exists shows the file's menu: "Öffnen mit" (the desktop's programs for the file's
// type, the default first), "Im Dateimanager zeigen", "In den Papierkorb verschieben" (then the
// record is asked about as "Löschen" asks), "Pfad kopieren" and "Eigenschaften", and below a separator
// the items of the grid's own popup. Otherwise the grid's own popup shows.
class TFileContextMenu : public QObject
{
    Q_OBJECT
public:
    TFileContextMenu(TFormMain& window, ProgramCore& core, QMenu& ownPopup);
    ~TFileContextMenu() override;

    // The right click at the position of the grid's viewport.
    void GridContextMenu(const QPoint& position);
    // The file the file's menu is for at that position: the document's own existing file when the
    // setting is on and the row under the mouse is the only selected document row; empty otherwise.
    QString FileAt(const QPoint& position) const;
    // The file's menu for the file, with the own popup's items below it (made anew each time).
    QMenu* BuildMenu(const QString& file);

    // The commands of the file's menu, for the file.
    void OpenWithChoice(const QString& file);
    void ShowInFileManager(const QString& file);
    void MoveToTrash(const QString& file);
    void CopyPath(const QString& file);
    void ShowProperties(const QString& file);

    // The file manager the menu asks (the desktop's unless set).
    void setFileManager(std::unique_ptr<FileManager> manager);

    // The menu made by the last right click on a file (gone once it is closed and another made).
    QPointer<QMenu> FileMenu;

private:
    // The file is still there; otherwise it says so and answers false.
    bool stillThere(const QString& file);

    TFormMain& m_window;
    ProgramCore& m_core;
    TDModul& m_dm;
    QMenu& m_ownPopup;
    std::unique_ptr<FileManager> m_fileManager;
};
