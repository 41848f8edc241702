#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

namespace TestEnv {
// German text that text recognition must read back.
inline const QString kScannedText = QStringLiteral("Die Gärtnerei liefert Sonnenblumen\nund Rechnungsbeträge für März");

// A page as a scanner gives it: the text drawn into a white picture.
inline QImage scannedPage()
{
    QImage page(1240, 1754, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(44);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(100, 200, 1040, 400), Qt::AlignLeft | Qt::TextWordWrap, kScannedText);
    return page;
}
} // namespace TestEnv
