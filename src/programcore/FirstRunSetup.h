#pragma once

#include <QString>

#include <functional>

class ProgramCore;

// What a window adds to the setup of a first start.
struct FirstRunHooks
{
    // Opens the default archive. The window opens it with its catalogue and reports a failure itself;
    // without the hook ProgramCore::openArchive opens it, and its error passes on.
    std::function<void(const QString& path)> openArchive;
    // Called once the sample documents are in the archive (the window shows them); an error it raises
    // is logged as one of the insertion is.
    std::function<void()> samplesInserted;
};

// The setup of a user's first start, as the window and doxarel-cli can run it: the default archive
// ("Archiv.dva" in the archive folder) becomes the archive of the settings, which are stored at once
// (without the window's part), and is created when missing; a failure to create it is reported
// ("Datenbank konnte nicht erstellt werden."). The archive, when it exists, is opened and receives the
// sample documents; the common document types (.doc, .xls, .pdf, .txt, .bmp, .jpg) are made sure of,
// the stored component settings (bar and grid layouts) are removed and the archive file type is
// registered with the desktop for the program at programPath. Failures after the creation are logged.
void RunFirstRunSetup(ProgramCore& core, const QString& programPath, const FirstRunHooks& hooks = {});
