// doxarel-makelogo: draws the program's logo ("logo.bmp" of the program folder, shown when no
// archive is open): a filing box with a document and a magnifier, in shapes only, so that no font
// is needed at build time. With --icons it draws the same picture as the desktop's icons instead:
// PNG files at the sizes given and an SVG file, in the folders of the hicolor theme.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <cstdio>

namespace {
constexpr int kSize = 96;
const QString kIconName = QStringLiteral("doxarel");

void drawLogo(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The ground: a rounded square in the program's blue.
    QLinearGradient ground(0, 0, 0, kSize);
    ground.setColorAt(0, QColor(0x3b, 0x7d, 0xd8));
    ground.setColorAt(1, QColor(0x1f, 0x4e, 0x9a));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(2, 2, kSize - 4, kSize - 4), 16, 16);

    // A document standing in the box, its corner folded.
    QPainterPath page;
    page.moveTo(30, 14);
    page.lineTo(58, 14);
    page.lineTo(68, 24);
    page.lineTo(68, 60);
    page.lineTo(30, 60);
    page.closeSubpath();
    p.setBrush(QColor(0xfb, 0xfb, 0xf7));
    p.drawPath(page);
    p.setBrush(QColor(0xd6, 0xdc, 0xe4));
    QPainterPath corner;
    corner.moveTo(58, 14);
    corner.lineTo(58, 24);
    corner.lineTo(68, 24);
    corner.closeSubpath();
    p.drawPath(corner);
    p.setPen(QPen(QColor(0x9a, 0xa8, 0xba), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int y = 30; y <= 50; y += 7)
        p.drawLine(QPointF(36, y), QPointF(y == 30 ? 54 : 62, y));

    // The filing box in front.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xb1, 0x3c));
    p.drawRoundedRect(QRectF(18, 46, 60, 34), 5, 5);
    p.setBrush(QColor(0xd9, 0x93, 0x1f));
    p.drawRoundedRect(QRectF(18, 46, 60, 8), 3, 3);
    p.setBrush(QColor(0x7a, 0x4a, 0x08));
    p.drawRoundedRect(QRectF(38, 62, 20, 6), 3, 3);

    // The magnifier over the box: finding is what the archive is for.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(73, 73), QPointF(85, 85));
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QPointF(64, 64), 12, 12);
}

bool writeBitmap(const QString& folder)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(QColor(0xf0, 0xf0, 0xf0)); // the window's background: a bitmap has no transparency
    QPainter painter(&image);
    drawLogo(painter);
    painter.end();
    return image.save(QDir(folder).absoluteFilePath(QStringLiteral("logo.bmp")), "BMP");
}

// The icons of the theme: hicolor/NxN/apps/doxarel.png and hicolor/scalable/apps/doxarel.svg.
bool writeIcons(const QString& themeFolder, const QList<int>& sizes)
{
    const QDir theme(themeFolder);
    for (const int size : sizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(qreal(size) / kSize, qreal(size) / kSize);
        drawLogo(painter);
        painter.end();
        if (!theme.mkpath(folder) || !image.save(theme.filePath(folder + QLatin1Char('/') + kIconName + ".png"), "PNG"))
            return false;
    }
    if (!theme.mkpath(QStringLiteral("scalable/apps")))
        return false;
    QSvgGenerator svg;
    svg.setFileName(theme.filePath(QStringLiteral("scalable/apps/") + kIconName + ".svg"));
    svg.setSize(QSize(kSize, kSize));
    svg.setViewBox(QRect(0, 0, kSize, kSize));
    svg.setTitle(QStringLiteral("Dravonel Lumaris"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    drawLogo(painter);
    return painter.end();
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const bool icons = arguments.size() >= 2 && arguments.first() == QLatin1String("--icons");
    QList<int> sizes;
    bool sizesValid = true;
    for (const QString& argument : arguments.mid(2)) {
        bool number = false;
        const int size = argument.toInt(&number);
        sizesValid = sizesValid && number && size > 0;
        sizes.append(size);
    }
    if (icons ? !sizesValid || sizes.isEmpty() : arguments.size() != 1) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER | --icons THEME-FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const QString folder = arguments.at(icons ? 1 : 0);
    if (!(icons ? writeIcons(folder, sizes) : writeBitmap(folder))) {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], qPrintable(folder));
        return 1;
    }
    return 0;
}
