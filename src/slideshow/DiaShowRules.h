#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <random>

class Registry;

// The rules of the slideshow without its windows: how a file is shown, how a picture fits the
// window, the order of the show and the options the options dialog keeps.

// How a file is shown, by its lower-cased extension.
enum class TDiaShowKind {
    Text, // ".txt": the HTML viewer, as plain text
    WebPage, // ".htm", ".html": the HTML viewer
    Pdf, // ".pdf": its pages, rendered one after another
    Office, // office documents (".odt", ".docx", ".xls", ".rtf" ...): as PDF through LibreOffice, else their words
    Picture, // ".jpg", ".jpeg", ".bmp" and the other pictures Qt reads
    Other, // "Keine Vorschau"
};
TDiaShowKind DiaShowKindOf(const QString& path);

// The size of a picture of the given size fitted into the window: as large as the window allows,
// the proportions kept, small pictures enlarged; halves rounded to the even neighbour. An empty
// size (a picture without width or height) cannot be shown.
QSize FitPicture(const QSize& window, const QSize& picture);
// The top left corner of a fitted picture: centred, cut toward zero, a negative top becomes 0.
QPoint PicturePosition(const QSize& area, const QSize& fitted);

// The files in random order: each drawn uniformly from those that remain.
QStringList ShuffledFiles(QStringList files, std::mt19937& generator);

// The order of a show: the files in list order, those that do not exist skipped; after the last
// one the show starts again while it loops, unless the pass showed nothing (no file existed):
// then, as with an empty list, it ends.
class TDiaShowSequence
{
public:
    using Exists = std::function<bool(const QString& path)>;
    TDiaShowSequence(QStringList files, bool loop, Exists exists = {});

    // The index of the next file to show; nullopt when the show ends.
    std::optional<int> next();
    int count() const { return int(m_files.size()); }
    const QStringList& files() const { return m_files; }

private:
    QStringList m_files;
    bool m_loop;
    Exists m_exists;
    int m_position = 0; // the next index to look at
    bool m_shownInPass = false;
};

// The options of the slideshow dialog, kept per user under the component settings
// "FormDiaShowOpt".
struct TDiaShowOptions
{
    static inline const QString kKey = QStringLiteral("FormDiaShowOpt");

    std::optional<int> Top; // the dialog's position; centred without
    std::optional<int> Left;
    int Selection = 1; // 0: the marked documents, 1: all documents of the search
    int Sort = 0; // 0: as sorted in the table, 1: random
    int Pause = 0; // 0: automatically after the seconds, 1: after a key press
    QString PauseText = QStringLiteral("4");
    bool AutoRetry = true; // loop until Escape
    quint32 Background = 0xFFFFFF; // the colour value: 0x00BBGGRR

    // Reads the values in the order Top, Left, Selection, Sort, RGPause, EditPause, AutoRetry,
    // Background; the first that is missing or unreadable ends the reading, the rest keep theirs.
    void Read(const Registry& user);
    void Write(Registry& user) const;

    // The seconds of the pause; -1 for a text that is not a number.
    int PauseSeconds() const;
    bool Timed() const { return Pause == 0; }
    bool Random() const { return Sort == 1; }
    // The background as "#rrggbb" and back.
    QString BackgroundName() const;
    void SetBackgroundName(const QString& name);
};
