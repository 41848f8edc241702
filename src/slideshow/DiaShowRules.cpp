/*
 * Holds the slideshow rules that need no window: the display kind of a file, the size and place of
 * a fitted picture, a random file order, the walk through a show and the stored options.
 * PicturePosition takes the size that FitPicture returns. TDiaShowSequence keeps its position
 * between calls, so each call to next continues where the last one stopped. TDiaShowOptions reads
 * and writes all its values under one settings key.
 */
#include "slideshow/DiaShowRules.h"

#include "platform/OfficeConverter.h"

#include "platform/Registry.h"
#include "settings/RegistryKeys.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

TDiaShowKind DiaShowKindOf(const QString& path)
{
    // The extension is lower-cased, so "Photo.JPG" counts as a picture. The office check comes
    // after every fixed extension.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("txt"))
        return TDiaShowKind::Text;
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return TDiaShowKind::WebPage;
    if (suffix == QLatin1String("pdf"))
        return TDiaShowKind::Pdf;
    static const QStringList kPictures = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"),
        QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("tif"), QStringLiteral("tiff")};
    if (kPictures.contains(suffix))
        return TDiaShowKind::Picture;
    if (OfficeConverter::isOfficeFile(path))
        return TDiaShowKind::Office;
    return TDiaShowKind::Other;
}

namespace {
// The nearest whole number, a value exactly halfway going to the even neighbour.
int roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double difference = value - lower;
    if (difference > 0.5)
        return int(lower) + 1;
    if (difference < 0.5)
        return int(lower);
    // Exactly halfway: 2.5 has an even lower neighbour 2, so it gives 2; 3.5 has an odd lower
    // neighbour 3, so it gives 4.
    return std::fmod(lower, 2.0) == 0 ? int(lower) : int(lower) + 1;
}
} // namespace

QSize FitPicture(const QSize& window, const QSize& picture)
{
    const double W = window.width();
    const double H = window.height();
    const double w = picture.width();
    const double h = picture.height();
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return {};
    int width = 0;
    int height = 0;
    // The picture is fitted to the width when it overshoots the window more across than down.
    // Window 800×600, picture 1600×900: 300 < 800, so the width is 800 and the height is
    // 800·900/1600 = 450, which fits.
    if (h - H < w - W) {
        width = int(W);
        height = roundHalfEven(W * h / w);
        // Fitting the width can still leave the picture too tall. Window 1000×100, picture
        // 2000×1000: 900 < 1000 gives a height of 500, which is more than 100, so the height
        // becomes 100 and the width 100/(1000/2000) = 200.
        if (height > H) {
            height = int(H);
            width = roundHalfEven(H / (h / w));
        }
    } else {
        height = int(H);
        width = roundHalfEven(H * w / h);
        if (width > W) {
            width = int(W);
            height = roundHalfEven(W / (w / h));
        }
    }
    return {width, height};
}

QPoint PicturePosition(const QSize& area, const QSize& fitted)
{
    // Integer division cuts toward zero.
    const int left = (area.width() - fitted.width()) / 2;
    // Each offset is half the spare room: area 800×600 with fitted 800×450 gives (0, 75). Only the
    // top is held at 0, so a picture wider than the area gets a negative left.
    const int top = (area.height() - fitted.height()) / 2;
    return {left, std::max(top, 0)};
}

QStringList ShuffledFiles(QStringList files, std::mt19937& generator)
{
    QStringList shuffled;
    while (!files.isEmpty()) {
        // Each draw ranges over the files still left, so three files give draws among 3, then 2,
        // then 1. An empty list returns an empty result without using the generator.
        std::uniform_int_distribution<qsizetype> pick(0, files.size() - 1);
        shuffled << files.takeAt(pick(generator));
    }
    return shuffled;
}

// --- the order of a show ----------------------------------------------------------------------

TDiaShowSequence::TDiaShowSequence(QStringList files, bool loop, Exists exists)
    : m_files(std::move(files))
    , m_loop(loop)
    , m_exists(exists ? std::move(exists) : Exists([](const QString& path) { return QFileInfo::exists(path); }))
{
}

std::optional<int> TDiaShowSequence::next()
{
    while (true) {
        if (m_position >= m_files.size()) {
            // A pass that showed nothing would only go round again.
            if (!m_loop || !m_shownInPass)
                return std::nullopt;
            m_position = 0;
            m_shownInPass = false;
        }
        const int index = m_position++;
        // Empty paths and files the Exists test rejects are skipped. The position has already
        // moved past them, so the next call goes on after them.
        if (!m_files[index].isEmpty() && m_exists(m_files[index])) {
            m_shownInPass = true;
            return index;
        }
    }
}

// --- options ----------------------------------------------------------------------------------

namespace {
QString optionsKey()
{
    return RegistryKeys::kComponentSettings + TDiaShowOptions::kKey;
}
} // namespace

void TDiaShowOptions::Read(const Registry& user)
{
    const QString key = optionsKey();
    auto integer = [&](const char* name) { return user.readInteger(key, QLatin1String(name)); };
    const std::optional<int> top = integer("Top");
    if (!top)
        return;
    const std::optional<int> left = integer("Left");
    if (!left)
        return;
    // Top and Left are only taken together and only when both are stored; without them the dialog
    // is centred.
    Top = top;
    Left = left;
    const std::optional<int> selection = integer("Selection");
    if (!selection)
        return;
    // A stored value out of range is pulled in: 5 becomes 1 and -3 becomes 0. Sort and Pause are
    // handled the same way.
    Selection = std::clamp(*selection, 0, 1);
    const std::optional<int> sort = integer("Sort");
    if (!sort)
        return;
    Sort = std::clamp(*sort, 0, 1);
    const std::optional<int> pause = integer("RGPause");
    if (!pause)
        return;
    Pause = std::clamp(*pause, 0, 1);
    const std::optional<QString> pauseText = user.readString(key, QStringLiteral("EditPause"));
    if (!pauseText)
        return;
    PauseText = *pauseText;
    const std::optional<bool> autoRetry = user.readBool(key, QStringLiteral("AutoRetry"));
    if (!autoRetry)
        return;
    AutoRetry = *autoRetry;
    // Only the low 24 bits are kept, so a stored -1 (all bits set) becomes 0xFFFFFF, which is
    // white.
    if (const std::optional<int> background = integer("Background"))
        Background = quint32(*background) & 0xFFFFFF;
}

void TDiaShowOptions::Write(Registry& user) const
{
    const QString key = optionsKey();
    // The position is written only as a pair, matching Read, which takes it only as a pair.
    if (Top && Left) {
        user.writeInteger(key, QStringLiteral("Top"), *Top);
        user.writeInteger(key, QStringLiteral("Left"), *Left);
    }
    user.writeInteger(key, QStringLiteral("Selection"), Selection);
    user.writeInteger(key, QStringLiteral("Sort"), Sort);
    user.writeInteger(key, QStringLiteral("RGPause"), Pause);
    user.writeString(key, QStringLiteral("EditPause"), PauseText);
    user.writeBool(key, QStringLiteral("AutoRetry"), AutoRetry);
    user.writeInteger(key, QStringLiteral("Background"), int(Background & 0xFFFFFF));
}

int TDiaShowOptions::PauseSeconds() const
{
    bool ok = false;
    // Surrounding spaces are ignored: " 7 " gives 7, while "7s" gives -1.
    const int seconds = PauseText.trimmed().toInt(&ok);
    return ok ? seconds : -1;
}

QString TDiaShowOptions::BackgroundName() const
{
    // Red sits in the low byte: Background 0x0000FF gives the name "#ff0000".
    const int red = int(Background & 0xFF);
    const int green = int((Background >> 8) & 0xFF);
    const int blue = int((Background >> 16) & 0xFF);
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'));
}

void TDiaShowOptions::SetBackgroundName(const QString& name)
{
    // Only "#" followed by six characters is accepted; any other form leaves Background as it was.
    if (name.size() != 7 || !name.startsWith(QLatin1Char('#')))
        return;
    bool ok = false;
    const uint rgb = name.mid(1).toUInt(&ok, 16);
    if (!ok)
        return;
    const uint red = (rgb >> 16) & 0xFF;
    const uint green = (rgb >> 8) & 0xFF;
    const uint blue = rgb & 0xFF;
    // The bytes go back into the 0x00BBGGRR layout: "#ff8000" reads as rgb 0xFF8000 and gives
    // Background 0x0080FF.
    Background = red | (green << 8) | (blue << 16);
}
