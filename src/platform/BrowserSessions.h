#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The browsers' own session files, from which the page of each open browser window is read:
// Firefox keeps its session in "sessionstore-backups/recovery.jsonlz4" of the profile (JSON in
// Mozilla's LZ4 container), Chromium and Google Chrome in "Sessions/Session_*" or "Current Session"
// of the profile (a list of the browser's commands, "SNSS"). Damaged files raise ConversionError
// with a message naming what is wrong; nothing here reads outside the bytes it was given.
namespace BrowserSessions {
// The browser families, as the desktop names their windows' class.
inline constexpr char kFirefox[] = "firefox";
inline constexpr char kChromium[] = "chromium";
inline constexpr char kChrome[] = "google-chrome";

// The page of a window's current tab.
struct SessionWindow
{
    QString browser; // kFirefox, kChromium or kChrome
    QString title;
    QString address;
    bool active = false; // the window the browser had last in front
};

// A session file is read only up to this size, and a Firefox session unpacked only up to this size.
inline constexpr qint64 kMaxSessionFileBytes = 64 * 1024 * 1024;
inline constexpr qint64 kMaxUnpackedBytes = 256 * 1024 * 1024;

// One LZ4 block (without frame) unpacked to exactly decodedSize bytes. Raises ConversionError when
// a length or offset points outside the block or the output, or the size does not come out.
QByteArray DecodeLz4Block(const QByteArray& block, qint64 decodedSize);
// A "mozLz40\0" container: the magic, the unpacked size as 4 bytes little-endian, one LZ4 block.
QByteArray DecodeMozLz4(const QByteArray& file);
// The windows of a Firefox session (its JSON): each window's selected tab at its current entry.
QList<SessionWindow> FirefoxWindows(const QByteArray& json);
// The windows of a Chromium session file (SNSS): each window's selected tab at its selected
// navigation; closed tabs and windows are left out.
QList<SessionWindow> ChromiumWindows(const QByteArray& snss, const QString& browser);

// The session files of the user's browsers below the home folder: the Firefox profiles named in
// ~/.mozilla/firefox/profiles.ini (and the folders beside it holding a session), the newest
// session of each Chromium and Chrome profile below ~/.config.
struct SessionFile
{
    QString browser;
    QString path;
};
QList<SessionFile> FindSessionFiles(const QString& home);

// Everything read from the session files: the windows (the active ones first) and a message for
// each file that could not be read.
struct Sessions
{
    QList<SessionWindow> windows;
    QStringList problems;
};
Sessions ReadSessions(const QList<SessionFile>& files);
} // namespace BrowserSessions
