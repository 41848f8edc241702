#pragma once

#include "archive/FileHashes.h"
#include "documents/KeptFiles.h"
#include "mainwindow/WindowCommands.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QTimer;

// The files kept in the archive: checking opened files in again, and moving an archive's files in
// and out ("Dateien ins Archiv übernehmen", "Dateien aus dem Archiv auslagern"). Each file checked
// out for a program is watched: once it was changed and no program holds it open any more, it is
// checked in; "Datei &einchecken" does so at once for the current document. The work is
// KeptFiles'; the unit asks, shows the progress, the refusals and the result list.
class TKeptFileCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TKeptFileCommands(TFormMain& window, ProgramCore& core);
    ~TKeptFileCommands() override;

    void updateActions() override;

    void ActDocCheckInExecute();
    void ActFileDbKeepFilesExecute();
    void ActFileDbReleaseFilesExecute();

    // A file of the open archive checked out for a program: watched until it is checked in.
    void Watch(qint64 key, const QString& path);
    // One look at the watched files: those changed and closed are checked in.
    void CheckInClosedFiles();
    // Whether a program still holds the file (the platform's answer unless replaced; tests).
    std::function<bool(const QString& path)> FileInUse;

    QAction* ActDocCheckIn = nullptr;
    QAction* ActFileDbKeepFiles = nullptr;
    QAction* ActFileDbReleaseFiles = nullptr;

private:
    // Checks the document's check-out in and says what became of it (a refusal, a failure; with
    // quietWhenUnchanged nothing for an unchanged file). Answers whether it is done with.
    bool checkIn(qint64 key, bool quietWhenUnchanged);
    // The catalogue read again, with the file names as they are now; the current document stays.
    // Runs a move of all files under the progress window; nothing when it failed as a whole (said).
    std::optional<std::vector<KeptFiles::Outcome>> withProgress(
        const QString& title, const std::function<std::vector<KeptFiles::Outcome>(ProgressSink*)>& move);
    void showChangedNames();
    // Shows the outcomes of a run over the archive's files in the text window, under the summary
    // ("%1 … %2": the files done, those that failed).
    void showOutcomes(const QString& caption, const std::vector<KeptFiles::Outcome>& outcomes, const QString& summary);

    QTimer* m_timer = nullptr;
    QString m_archive; // the archive of the watched files
    struct Watched
    {
        QString path;
        std::optional<FileStamp> stamp; // when last looked at
        bool changed = false; // not the content it was checked out with
    };
    QHash<qint64, Watched> m_watched; // the check-outs by document
    bool m_checkingIn = false;
};
