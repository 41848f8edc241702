#include "documents/ZipArchive.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QFile>

#include <zip.h>

#include <algorithm>

namespace {
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(ZipArchive)
};

zip_t* handle(void* zip)
{
    return static_cast<zip_t*>(zip);
}

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}
} // namespace

ZipArchive::ZipArchive(const QString& path, qint64 budget)
    : m_path(path)
    , m_budget(budget)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip)
        throw IoError(Text::tr("Die Datei \"%1\" ist kein lesbares Zip-Archiv: %2").arg(path, zipErrorText(code)));
}

ZipArchive::~ZipArchive()
{
    zip_discard(handle(m_zip));
}

QStringList ZipArchive::entryNames() const
{
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(handle(m_zip), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(handle(m_zip), zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            names << QString::fromUtf8(name);
    return names;
}

bool ZipArchive::contains(const QString& name) const
{
    return zip_name_locate(handle(m_zip), name.toUtf8().constData(), ZIP_FL_ENC_GUESS) >= 0;
}

QByteArray ZipArchive::read(const QString& name)
{
    const zip_int64_t index = zip_name_locate(handle(m_zip), name.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        return {};
    zip_file_t* file = zip_fopen_index(handle(m_zip), zip_uint64_t(index), 0);
    if (!file)
        throw IoError(Text::tr("Der Eintrag \"%1\" in \"%2\" kann nicht gelesen werden: %3")
                          .arg(name, m_path, QString::fromLocal8Bit(zip_strerror(handle(m_zip)))));
    // The sizes the container states are not trusted: the bytes read count.
    QByteArray contents;
    char buffer[64 * 1024];
    for (;;) {
        if (m_budget <= 0) {
            char probe = 0;
            m_exhausted = zip_fread(file, &probe, 1) > 0;
            break;
        }
        const zip_int64_t n = zip_fread(file, buffer, zip_uint64_t(std::min<qint64>(sizeof buffer, m_budget)));
        if (n < 0) {
            const QString reason = QString::fromLocal8Bit(zip_file_strerror(file));
            zip_fclose(file);
            throw IoError(Text::tr("Der Eintrag \"%1\" in \"%2\" ist beschädigt: %3").arg(name, m_path, reason));
        }
        if (n == 0)
            break;
        contents.append(buffer, qsizetype(n));
        m_budget -= n;
    }
    zip_fclose(file);
    return contents;
}
