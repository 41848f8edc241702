/*
 * Reads the entries of a zip container through libzip, loaded while the program runs, within a
 * byte budget spent across all reads of one ZipArchive. LibZip loads the library and resolves its
 * functions once. Each ZipArchive opens its file read-only in the constructor and discards the
 * handle in the destructor. read gathers an entry through readPieces, which reads in 64 KiB chunks
 * and takes each chunk off m_budget. Once the budget is spent, a one-byte probe records in
 * m_exhausted whether the entry had more. libzip failures raise IoError with libzip's message.
 */
#include "documents/ZipArchive.h"

#include "platform/Errors.h"
#include "platform/LoadedLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

#include <zip.h>

#include <algorithm>

namespace {
// Gives tr() the translation context "ZipArchive" for the messages of these free functions.
struct ZipArchiveTr
{
    Q_DECLARE_TR_FUNCTIONS(ZipArchive)
};

// libzip, opened when the first zip container is read (see LoadedLibrary).
class LibZip
{
public:
    // Raises IoError when the library or one of its functions cannot be loaded.
    static const LibZip& get()
    {
        // A function-local static is built once, even with concurrent callers. A load problem
        // stays recorded, so every later get() throws again.
        static const LibZip library;
        if (!library.m_library.problem().isEmpty())
            throw IoError(ZipArchiveTr::tr("Die Bibliothek \"%1\" kann nicht geladen werden (%2).")
                              .arg(QString::fromLatin1(kFileName), library.m_library.problem()));
        return library;
    }

    // Each pointer has the exact type of the libzip function, so calls through it are checked
    // against zip.h.
    decltype(&::zip_discard) zip_discard = nullptr;
    decltype(&::zip_error_fini) zip_error_fini = nullptr;
    decltype(&::zip_error_init_with_code) zip_error_init_with_code = nullptr;
    decltype(&::zip_error_strerror) zip_error_strerror = nullptr;
    decltype(&::zip_fclose) zip_fclose = nullptr;
    decltype(&::zip_file_strerror) zip_file_strerror = nullptr;
    decltype(&::zip_fopen_index) zip_fopen_index = nullptr;
    decltype(&::zip_fread) zip_fread = nullptr;
    decltype(&::zip_get_name) zip_get_name = nullptr;
    decltype(&::zip_get_num_entries) zip_get_num_entries = nullptr;
    decltype(&::zip_name_locate) zip_name_locate = nullptr;
    decltype(&::zip_open) zip_open = nullptr;
    decltype(&::zip_strerror) zip_strerror = nullptr;

private:
    // The library's file name comes from the build.
    static constexpr const char* kFileName = DOXAREL_LIBZIP_FILE;

    LibZip()
        : m_library(kFileName)
    {
        m_library.resolve(zip_discard, "zip_discard");
        m_library.resolve(zip_error_fini, "zip_error_fini");
        m_library.resolve(zip_error_init_with_code, "zip_error_init_with_code");
        m_library.resolve(zip_error_strerror, "zip_error_strerror");
        m_library.resolve(zip_fclose, "zip_fclose");
        m_library.resolve(zip_file_strerror, "zip_file_strerror");
        m_library.resolve(zip_fopen_index, "zip_fopen_index");
        m_library.resolve(zip_fread, "zip_fread");
        m_library.resolve(zip_get_name, "zip_get_name");
        m_library.resolve(zip_get_num_entries, "zip_get_num_entries");
        m_library.resolve(zip_name_locate, "zip_name_locate");
        m_library.resolve(zip_open, "zip_open");
        m_library.resolve(zip_strerror, "zip_strerror");
    }

    LoadedLibrary m_library;
};

const LibZip& libzip()
{
    return LibZip::get();
}

// Turns the untyped handle kept in m_zip back into libzip's type.
zip_t* handle(void* zip)
{
    return static_cast<zip_t*>(zip);
}

QString zipErrorText(int code)
{
    // libzip gives text only for a zip_error_t, so the code is wrapped in one and released after
    // the text is copied.
    zip_error_t error;
    libzip().zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(libzip().zip_error_strerror(&error));
    libzip().zip_error_fini(&error);
    return text;
}
} // namespace

ZipArchive::ZipArchive(const QString& path, qint64 budget)
    : m_path(path)
    , m_budget(budget)
{
    int code = 0;
    // encodeName gives the file name in the system's 8-bit encoding; on failure libzip leaves its
    // error code in code.
    m_zip = libzip().zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip)
        throw IoError(
            ZipArchiveTr::tr("Die Datei \"%1\" ist kein lesbares Zip-Archiv: %2").arg(path, zipErrorText(code)));
}

ZipArchive::~ZipArchive()
{
    // zip_discard closes the archive without writing anything back.
    libzip().zip_discard(handle(m_zip));
}

QStringList ZipArchive::entryNames() const
{
    QStringList names;
    const zip_int64_t count = libzip().zip_get_num_entries(handle(m_zip), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = libzip().zip_get_name(handle(m_zip), zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            names << QString::fromUtf8(name);
    return names;
}

bool ZipArchive::contains(const QString& name) const
{
    // zip_name_locate answers -1 when no entry has that name.
    return libzip().zip_name_locate(handle(m_zip), name.toUtf8().constData(), ZIP_FL_ENC_GUESS) >= 0;
}

QByteArray ZipArchive::read(const QString& name)
{
    QByteArray contents;
    // The callback never stops the reading, so read gathers the entry to its end or until the
    // budget runs out.
    readPieces(name, [&contents](QByteArrayView piece) {
        contents.append(piece);
        return true;
    });
    return contents;
}

void ZipArchive::readPieces(const QString& name, const std::function<bool(QByteArrayView piece)>& take)
{
    const zip_int64_t index = libzip().zip_name_locate(handle(m_zip), name.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    // A missing entry passes nothing and raises nothing, so read answers an empty array.
    if (index < 0)
        return;
    zip_file_t* file = libzip().zip_fopen_index(handle(m_zip), zip_uint64_t(index), 0);
    if (!file)
        throw IoError(ZipArchiveTr::tr("Der Eintrag \"%1\" in \"%2\" kann nicht gelesen werden: %3")
                          .arg(name, m_path, QString::fromLocal8Bit(libzip().zip_strerror(handle(m_zip)))));
    // Closes the entry on every way out, the throws below included.
    const auto closing = qScopeGuard([file] { libzip().zip_fclose(file); });
    // The sizes the container states are not trusted: the bytes read count.
    char buffer[64 * 1024];
    for (;;) {
        if (m_budget <= 0) {
            // With 100 bytes of budget left and an entry of 150 bytes, the first chunk takes 100
            // and the probe finds more, so m_exhausted becomes true. Each probe overwrites the
            // flag.
            char probe = 0;
            m_exhausted = libzip().zip_fread(file, &probe, 1) > 0;
            break;
        }
        // No chunk is larger than the budget left.
        const zip_int64_t n = libzip().zip_fread(file, buffer, zip_uint64_t(std::min<qint64>(sizeof buffer, m_budget)));
        if (n < 0)
            throw IoError(ZipArchiveTr::tr("Der Eintrag \"%1\" in \"%2\" ist beschädigt: %3")
                              .arg(name, m_path, QString::fromLocal8Bit(libzip().zip_file_strerror(file))));
        if (n == 0)
            break;
        m_budget -= n;
        // The piece has already been taken off the budget when take stops the reading.
        if (!take(QByteArrayView(buffer, qsizetype(n))))
            break;
    }
}
