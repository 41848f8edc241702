#pragma once

#include "infowindows/InfoLines.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ProgramCore;

// The pages of the system information window, in the order of its category tree.
enum class TSysInfoPage {
    General,
    ArchiveSummary,
    Archive,
    FullTextIndex,
    Connection,
    ChoiceLists,
    WatchedFolders,
    OperatingSystem,
    Developer,
};

// A node of the category tree: its text (shown with the first letter upper-cased), its level (0
// top, 1 under the node before it on level 0) and its page.
struct TSysInfoCategory
{
    QString text;
    int level = 0;
    TSysInfoPage page = TSysInfoPage::General;
};

// The texts of the system information window's pages, built from current data every time, so that
// the window and "doxarel-cli info" show the same lines. Nothing is changed in the archive; asking
// for the common files folder and the archive folder makes them when they are missing.
class TSysInfoPages
{
public:
    explicit TSysInfoPages(ProgramCore& core);

    // Adds the lines of the page. An error of the page passes on (the lines added before it stay),
    // except where the page reads quietly: the counters of the archive page and the values of the
    // data connection page.
    void Build(TSysInfoPage page, TInfoLines& lines);
    QStringList Lines(TSysInfoPage page);

    // The category tree, positions 0 to 7; the developer node is added by hand (Ctrl+A).
    static QList<TSysInfoCategory> Categories();
    static TSysInfoCategory DeveloperCategory();
    // The pages doxarel-cli prints, by its names: general, archive, index, connection, lists, watch, os.
    static QStringList PageNames();
    static std::optional<TSysInfoPage> PageNamed(const QString& name);

    // The text of the service command "Info Volltextindex" for a document: the index figures, a
    // separator and the document's words.
    QString IndexInformation(qint64 documentKey);

    // The program file: "doxarel" in the program folder.
    QString ProgramFile() const;

private:
    void general(TInfoLines& lines);
    void archiveSummary(TInfoLines& lines);
    void archive(TInfoLines& lines);
    void fullTextIndex(TInfoLines& lines);
    void connection(TInfoLines& lines);
    void choiceLists(TInfoLines& lines);
    void watchedFolders(TInfoLines& lines);
    void operatingSystem(TInfoLines& lines);
    void developer(TInfoLines& lines);

    ProgramCore& m_core;
};
