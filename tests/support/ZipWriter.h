#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <gtest/gtest.h>
#include <zip.h>

namespace TestEnv {
// Letters that hardly pack: a damaged byte among them lies in the packed data.
inline QByteArray scrambledLetters(qsizetype size)
{
    QByteArray letters(size, 'a');
    quint32 x = 12345;
    for (char& c : letters) {
        x = x * 1103515245u + 12345u;
        c = char('a' + (x >> 16) % 26);
    }
    return letters;
}

// Writes a zip container with the entries in the order given (compressed).
inline void writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr) << path.toStdString();
    for (const auto& [name, contents] : entries) {
        zip_source_t* source = zip_source_buffer(zip, contents.constData(), zip_uint64_t(contents.size()), 0);
        ASSERT_GE(zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0) << name.toStdString();
    }
    ASSERT_EQ(zip_close(zip), 0) << path.toStdString();
}
} // namespace TestEnv
