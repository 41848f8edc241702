#include "documents/TextRecognition.h"

#include "documents/TextConversion.h"

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <mutex>

namespace TextRecognition {
namespace {
const QString kProgram = QStringLiteral("tesseract");

bool holdsText(const QString& page)
{
    return std::any_of(page.begin(), page.end(), [](QChar c) { return c.isLetterOrNumber(); });
}
} // namespace

QString program()
{
    return TextConversion::converterProgram(kProgram);
}

QString languages()
{
    static std::once_flag asked;
    static QString chosen;
    std::call_once(asked, [] {
        const std::optional<QByteArray> list = TextConversion::runConverter(kProgram, {QStringLiteral("--list-langs")});
        QStringList installed;
        if (list)
            for (const QByteArray& line : list->split('\n'))
                installed << QString::fromUtf8(line.trimmed());
        QStringList wanted;
        for (const QString& language : {QStringLiteral("deu"), QStringLiteral("eng")})
            if (installed.contains(language))
                wanted << language;
        chosen = wanted.join(QLatin1Char('+'));
    });
    return chosen;
}

bool IsPictureFile(const QString& path)
{
    static const QStringList kSuffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff")};
    return kSuffixes.contains(QFileInfo(path).suffix().toLower());
}

std::optional<QString> PictureText(const QString& picture)
{
    if (!QFileInfo(picture).isFile())
        return std::nullopt;
    QStringList arguments = {picture, QStringLiteral("stdout")};
    if (const QString wanted = languages(); !wanted.isEmpty())
        arguments << QStringLiteral("-l") << wanted;
    const std::optional<QByteArray> text = TextConversion::runConverter(kProgram, arguments);
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text);
}

QString WithRecognisedPages(const QString& pdf, const QString& text)
{
    QStringList pages = text.split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed: the piece after the last one is no page.
    if (pages.size() > 1 && pages.last().trimmed().isEmpty())
        pages.removeLast();
    if (std::all_of(pages.begin(), pages.end(), holdsText) || program().isEmpty())
        return text;
    QTemporaryDir folder;
    if (!folder.isValid())
        return text;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (holdsText(pages[i]))
            continue;
        const QString number = QString::number(i + 1);
        const QString root = folder.filePath(QStringLiteral("page") + number);
        const std::optional<QByteArray> rendered = TextConversion::runConverter(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(kPageDpi), QStringLiteral("-gray"), QStringLiteral("-f"), number,
                QStringLiteral("-l"), number, QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, root});
        const QString picture = root + QStringLiteral(".png");
        if (!rendered)
            continue;
        if (const std::optional<QString> read = PictureText(picture))
            pages[i] = *read;
        QFile::remove(picture);
    }
    return pages.join(QLatin1Char('\f')) + QLatin1Char('\f');
}
} // namespace TextRecognition
