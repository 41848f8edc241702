#include "TestEnvironment.h"
#include "ToolRun.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>

namespace {
// The Debian package made once for the whole suite by CPack from the build, as scripts/package.sh
// makes it, in a folder of its own.
class PackageTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/doxarel-package-XXXXXX"));
        const QString cpack
            = QFileInfo(QStringLiteral(DOXAREL_CMAKE_COMMAND)).absolutePath() + QStringLiteral("/cpack");
        s_make = run(cpack,
            {QStringLiteral("--config"), QStringLiteral(DOXAREL_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-G"),
                QStringLiteral("DEB"), QStringLiteral("-B"), s_folder->path()});
        const QStringList made = QDir(s_folder->path()).entryList({QStringLiteral("doxarel_*.deb")}, QDir::Files);
        if (made.size() == 1)
            s_package = s_folder->filePath(made.first());
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override { ASSERT_FALSE(s_package.isEmpty()) << s_make.out << s_make.err; }

    static QString control(const QString& field)
    {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), s_package, field}).out;
    }
    // A file of the package's data, extracted into the test's folder.
    static QString extracted(const QString& path)
    {
        const QString folder = TestEnv::makeFolder(QStringLiteral("package"));
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), s_package, folder});
        return folder + path;
    }

    static inline std::unique_ptr<QTemporaryDir> s_folder;
    static inline ToolRun s_make;
    static inline QString s_package;
};
} // namespace

// lintian, pedantic and with its information tags, reports nothing but the overridden tags.
TEST_F(PackageTest, LintianReportsNothingButTheOverrides)
{
    ASSERT_TRUE(have("lintian")) << "lintian is not installed (scripts/install-deps.sh installs it)";
    const ToolRun lintian = run(QStringLiteral("lintian"),
        {QStringLiteral("--pedantic"), QStringLiteral("--display-info"), QStringLiteral("--show-overrides"),
            QStringLiteral("--tag-display-limit"), QStringLiteral("0"), s_package});
    const QStringList lines = lintian.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lintian.err.contains(QStringLiteral("E: ")) || lintian.err.contains(QStringLiteral("internal error")))
        << lintian.err;
    for (const QString& line : lines) {
        // Errors, warnings, information and pedantic tags alike; "O:" and "N:" are the overrides.
        for (const char* kind : {"E: ", "W: ", "I: ", "P: "})
            EXPECT_FALSE(line.startsWith(QLatin1String(kind))) << line;
        // Hardening that Debian's own builds have: read-only relocations resolved at start.
        EXPECT_FALSE(line.contains(QStringLiteral("hardening-no-bindnow"))
            || line.contains(QStringLiteral("hardening-no-relro")))
            << line;
    }
    // The overrides are read: each one names a tag lintian would otherwise report.
    const QByteArray overrides = TestEnv::readFile(extracted(QStringLiteral("usr/share/lintian/overrides/doxarel")));
    for (const QByteArray& line : overrides.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // "tag", "tag hint [path]", each of hint and path with "*" for any text.
        const QString tag = QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
        const QRegularExpression overridden(QStringLiteral("^O: doxarel: ")
                + QRegularExpression::escape(tag).replace(QStringLiteral("\\*"), QStringLiteral(".*")),
            QRegularExpression::MultilineOption);
        EXPECT_TRUE(lintian.out.contains(overridden)) << tag << " is overridden for nothing";
    }
    // Every override has its reason: a comment right above it.
    const QList<QByteArray> overrideLines = overrides.split('\n');
    for (qsizetype i = 0; i < overrideLines.size(); ++i) {
        if (overrideLines[i].isEmpty() || overrideLines[i].startsWith('#'))
            continue;
        EXPECT_TRUE(i > 0 && overrideLines[i - 1].startsWith('#')) << overrideLines[i].toStdString();
    }
}

TEST_F(PackageTest, LibrariesOpenedWhenNeededAreRecommended)
{
    // libpq (server archives) and libzip (office documents and EPUB books) are opened at run time:
    // the programs start without them, so the package only recommends them.
    const QStringList depends = control(QStringLiteral("Depends")).split(QStringLiteral(", "));
    const QStringList recommends = control(QStringLiteral("Recommends")).split(QStringLiteral(", "));
    for (const QString& package : {QStringLiteral("libpq5"), QStringLiteral("libzip4")}) {
        EXPECT_FALSE(depends.filter(QRegularExpression(QLatin1Char('^') + package + QStringLiteral("\\b"))).size() > 0)
            << package << " in " << depends.join(", ");
        EXPECT_TRUE(recommends.contains(package)) << package;
    }
    EXPECT_TRUE(recommends.contains(QStringLiteral("qt6-translations-l10n"))) << "Qt's own texts in German";
    for (const char* program : {"usr/bin/doxarel", "usr/bin/doxarel-cli"}) {
        const ToolRun dynamic
            = run(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), extracted(QLatin1String(program))});
        ASSERT_EQ(dynamic.status, 0) << dynamic.err;
        EXPECT_TRUE(dynamic.out.contains(QStringLiteral("(NEEDED)"))) << dynamic.out;
        EXPECT_FALSE(dynamic.out.contains(QStringLiteral("libpq")) || dynamic.out.contains(QStringLiteral("libzip")))
            << program << ": linked instead of opened when needed";
        EXPECT_TRUE(dynamic.out.contains(QRegularExpression(QStringLiteral("FLAGS.*\\bBIND_NOW\\b")))) << program;
    }
    // The SQLite extension lies in a private folder: no maintainer script calls ldconfig for it.
    const ToolRun scripts = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--info"), s_package});
    EXPECT_FALSE(scripts.out.contains(QStringLiteral("postinst")) || scripts.out.contains(QStringLiteral("postrm")))
        << scripts.out;
}

TEST_F(PackageTest, TheDocumentationDebianAsksFor)
{
    const QString copyright
        = QString::fromUtf8(TestEnv::readFile(extracted(QStringLiteral("usr/share/doc/doxarel/copyright"))));
    EXPECT_TRUE(copyright.startsWith(
        QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")))
        << copyright;
    EXPECT_TRUE(copyright.contains(QStringLiteral("\nFiles: *\n")));

    const QString changelog = extracted(QStringLiteral("usr/share/doc/doxarel/changelog.Debian.gz"));
    const ToolRun text = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), changelog});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(
        text.out.startsWith(QStringLiteral("doxarel (") + control(QStringLiteral("Version")) + QStringLiteral(") ")))
        << text.out;
    // The date of its entry is the release date of the metadata, as RFC 2822 writes it.
    const QString metainfo = QString::fromUtf8(
        TestEnv::readFile(extracted(QStringLiteral("usr/share/metainfo/de.dravonel_lumaris.doxarel.metainfo.xml"))));
    const QRegularExpressionMatch release
        = QRegularExpression(QStringLiteral("<release [^>]*date=\"([0-9-]+)\"")).match(metainfo);
    ASSERT_TRUE(release.hasMatch()) << metainfo;
    const QDate date = QDate::fromString(release.captured(1), Qt::ISODate);
    EXPECT_TRUE(text.out.endsWith(
        QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy")) + QStringLiteral(" 12:00:00 +0000")))
        << text.out;
}

TEST_F(PackageTest, TheMetadataShowsScreenshotsOfTheDocs)
{
    const QString metainfo = extracted(QStringLiteral("usr/share/metainfo/de.dravonel_lumaris.doxarel.metainfo.xml"));
    QFile file(metainfo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList images;
    QStringList languages;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("image")) {
            languages << xml.attributes().value(QStringLiteral("xml:lang")).toString();
            images << xml.readElementText();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString();
    ASSERT_GE(images.size(), 3);
    EXPECT_TRUE(languages.contains(QString())) << "pictures of the German window";
    EXPECT_TRUE(languages.contains(QStringLiteral("en"))) << "pictures of the English window";
    for (const QString& image : images) {
        EXPECT_TRUE(image.startsWith(QStringLiteral("https://"))) << image;
        const QString name = image.section(QLatin1Char('/'), -1);
        EXPECT_TRUE(QFileInfo(QStringLiteral(DOXAREL_SOURCE_DIR "/docs/screenshots/") + name).isFile()) << image;
    }
}
