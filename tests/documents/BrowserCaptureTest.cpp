/*
 * Tests BrowserCapture's helpers, which turn browser window titles and address fields into pages
 * and menu captions. Also tests the SANE scanner wrapper: parsing scanimage's device list and,
 * where scanimage is installed, scanning a page from the SANE test backend.
 */
#include "documents/BrowserCapture.h"
#include "TestEnvironment.h"
#include "platform/Errors.h"
#include "platform/Scanner.h"

#include <vector>

using namespace BrowserCapture;

TEST(BrowserCaptureTest, ThePageTitleIsTheWindowTitleWithoutTheBrowser)
{
    const QStringList markers = TitleMarkers(QStringLiteral("Konqueror"));
    struct Case
    {
        QString window;
        std::optional<QString> page;
    };
    // A title without any browser name gives std::nullopt, while a title that is only the browser
    // name gives an empty page title.
    const std::vector<Case> cases = {
        {"Startseite - Mozilla Firefox", QString("Startseite")},
        {"Rechnungen – Übersicht - Microsoft Internet Explorer", QString("Rechnungen – Übersicht")},
        {"Opera - [Nachrichten - heute] ", QString("Nachrichten - heute")}, // the last two characters go
        {"Netscape", QString("")},
        {"Handbuch - Konqueror", QString("Handbuch")},
        {"Terminal", std::nullopt},
    };
    // The window title is streamed after the check, so a failure names the case it came from.
    for (const Case& c : cases)
        EXPECT_EQ(PageTitle(c.window, markers), c.page) << c.window.toStdString();
    EXPECT_FALSE(PageTitle("Handbuch - Konqueror", TitleMarkers(QString())));
}

TEST(BrowserCaptureTest, OnlyAddressesOfTheAddressFieldAreTakenTheUpperBrowserFirst)
{
    const QString file = TestEnv::writeFile("seite.htm", "<p>x</p>");
    // Each window is a title plus its controls, given as a class and a text.
    const QList<BrowserWindows::Window> windows = {
        {"Editor", {{"Edit", "http://nicht.de"}}},
        {"Preise & Tarife - Mozilla", {{"Edit", "https://a.example/preise"}, {"Button", "http://b.example"}}},
        {"Suche - Mozilla", {{"Edit", "Suchbegriff"}, {"Edit", file}, {"Edit", "FTP://c.example/"}}},
    };
    // With true only the first browser window with an address counts. "Editor" has no browser name
    // and the Button control is not of the "Edit" class, so the page is the Mozilla price page.
    const QList<Page> first = FindPages(windows, TitleMarkers({}), "Edit", true);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].title, "Preise & Tarife");
    EXPECT_EQ(first[0].address, "https://a.example/preise");
    const QList<Page> all = FindPages(windows, TitleMarkers({}), "Edit", false);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[1].address, file);
    EXPECT_EQ(all[2].address, "FTP://c.example/");
    // "&" is doubled in the menu and comes back single.
    EXPECT_EQ(MenuCaption(first[0]), "Preise && Tarife");
    EXPECT_EQ(MenuCaptionText(MenuCaption(first[0])), "Preise & Tarife");
    // A page without a title is captioned with its address, with "&" doubled there too.
    EXPECT_EQ(MenuCaption({QString(), "http://x.de/?a&b"}), "http://x.de/?a&&b");
}

TEST(BrowserCaptureTest, TheScannerSourcesAreReadFromScanimagesList)
{
    // Only the lines starting with "device `" give sources: the name lies between the backtick and
    // the quote, and the description follows "is a" or "is an". The blank line and the closing
    // sentence add nothing.
    const QList<Scanner::Source> sources
        = SaneScanner::parseSourceList("device `test:0' is a Noname frontend-tester virtual device\n"
                                       "device `epson2:libusb:001:004' is an Epson Perfection flatbed scanner\n"
                                       "\nNo scanners were identified.\n");
    ASSERT_EQ(sources.size(), 2);
    EXPECT_EQ(sources[0].device, "test:0");
    EXPECT_EQ(sources[0].description, "Noname frontend-tester virtual device");
    EXPECT_EQ(sources[1].device, "epson2:libusb:001:004");
}

TEST(BrowserCaptureTest, TheSaneTestDeviceGivesAPage)
{
    // Points SANE at a private config folder that loads only the test backend with one small
    // device, so the scan is quick.
    const QString config = TestEnv::makeFolder("sane");
    TestEnv::writeFile("sane/dll.conf", "test\n");
    TestEnv::writeFile("sane/test.conf", "number_of_devices 1\nresolution 50.0\nbr_x 40.0\nbr_y 50.0\n");
    qputenv("SANE_CONFIG_DIR", config.toLocal8Bit());
    SaneScanner scanner;
    QList<Scanner::Source> sources;
    // sources() throws DxError when scanimage cannot be run; the test then restores the
    // environment and skips itself instead of failing.
    try {
        sources = scanner.sources();
    } catch (const DxError&) {
        qunsetenv("SANE_CONFIG_DIR");
        GTEST_SKIP() << "scanimage is not installed";
    }
    ASSERT_FALSE(sources.isEmpty());
    EXPECT_EQ(sources[0].device, "test:0");
    const std::optional<QByteArray> page = scanner.acquire("test:0");
    ASSERT_TRUE(page);
    // A PNG file begins with byte 0x89 followed by "PNG", so the page came back as a PNG image.
    EXPECT_TRUE(page->startsWith("\x89PNG"));
    // An unknown device makes acquire throw IoError instead of returning an empty optional.
    EXPECT_THROW(scanner.acquire("nirgends:9"), IoError);
    qunsetenv("SANE_CONFIG_DIR");
}
