#pragma once

#include "platform/Dialogs.h"

#include <functional>

class QDialog;
class QWidget;
class TDModul;

// The error log viewer: shows the log file (where the log is written) in a read-only text window
// titled "Logdatei " and the file's path, placed over 90 % of the screen, then asks "Soll die
// Logdatei gelöscht werden?" and deletes the file on Yes. Answers Yes when the file was deleted,
// otherwise No (also at once when there is no log file). A file that cannot be deleted is reported.
// showModal shows the window (exec() when not given).
Dialogs::Button ShowErrorLog(
    TDModul& dm, QWidget* parent = nullptr, const std::function<void(QDialog&)>& showModal = {});
