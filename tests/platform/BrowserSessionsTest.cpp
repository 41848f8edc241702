#include "TestEnvironment.h"

#include "platform/BrowserSessions.h"
#include "platform/BrowserWindows.h"
#include "platform/Errors.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace BrowserSessions;

namespace {
QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

// An LZ4 block of one sequence of literals only (valid, if not compressed).
QByteArray literalBlock(const QByteArray& text)
{
    QByteArray block;
    qsizetype length = text.size();
    if (length < 15) {
        block += char(length << 4);
    } else {
        block += char(0xf0);
        for (length -= 15; length >= 255; length -= 255)
            block += char(0xff);
        block += char(length);
    }
    return block + text;
}

QByteArray mozLz4(const QByteArray& json)
{
    return QByteArray("mozLz40\0", 8) + le32(quint32(json.size())) + literalBlock(json);
}

// A command of a Chromium session file: its size (2 bytes), its id, its payload.
QByteArray command(quint8 id, const QByteArray& payload)
{
    const qsizetype size = payload.size() + 1;
    return QByteArray(1, char(size & 0xff)) + char(size >> 8) + char(id) + payload;
}
QByteArray ints(std::initializer_list<qint32> values)
{
    QByteArray bytes;
    for (const qint32 value : values)
        bytes += le32(quint32(value));
    return bytes;
}
QByteArray padded(QByteArray bytes)
{
    while (bytes.size() % 4)
        bytes += '\0';
    return bytes;
}
QByteArray navigation(qint32 tab, qint32 index, const QByteArray& url, const QString& title)
{
    QByteArray body = ints({tab, index}) + le32(quint32(url.size())) + padded(url) + le32(quint32(title.size()))
        + padded(QByteArray(reinterpret_cast<const char*>(title.utf16()), title.size() * 2)) + ints({0, 0});
    return command(6, le32(quint32(body.size())) + body);
}

// Two windows: window 1 with tabs 10 (index 0) and 11 (index 1, selected, second navigation
// selected), a closed tab 12; window 2 closed; window 3 with tab 30, active.
QByteArray chromiumSession()
{
    QByteArray file = QByteArray("SNSS") + le32(3);
    file += command(0, ints({1, 10})) + command(2, ints({10, 0}));
    file += navigation(10, 0, "https://example.org/eins", "Eins");
    file += command(0, ints({1, 11})) + command(2, ints({11, 1}));
    file += navigation(11, 0, "https://example.org/alt", "Alt");
    file += navigation(11, 1, "https://example.org/preise", QString::fromUtf8("Preise & Tarife – Übersicht"));
    file += command(7, ints({11, 1})) + command(8, ints({1, 1}));
    file += command(0, ints({1, 12})) + command(2, ints({12, 2})) + navigation(12, 0, "https://example.org/zu", "Zu");
    file += command(16, ints({12, 0, 0}));
    file += command(0, ints({2, 20})) + navigation(20, 0, "https://example.org/weg", "Weg");
    file += command(17, ints({2, 0, 0}));
    file += command(0, ints({3, 30})) + navigation(30, 0, "https://example.org/drei", "Drei");
    file += command(20, ints({3}));
    file += command(99, "unbekannt");
    return file;
}

const QByteArray kFirefoxJson = R"({"selectedWindow": 2, "windows": [
    {"selected": 2, "tabs": [
        {"entries": [{"url": "https://example.org/a", "title": "A"}]},
        {"index": 1, "entries": [{"url": "https://example.org/preise", "title": "Preise & Tarife"},
                                 {"url": "https://example.org/weiter", "title": "Weiter"}]}]},
    {"tabs": [{"entries": [{"url": "https://example.org/eins"}, {"url": "https://example.org/zwei", "title": "Zwei"}]}]},
    {"tabs": []}
]})";
} // namespace

TEST(BrowserSessionsTest, Lz4BlocksUnpackLiteralsAndOverlappingMatches)
{
    // "abc" then a match 3 back of 9 bytes, then the literals "!".
    EXPECT_EQ(DecodeLz4Block(QByteArray("\x35"
                                        "abc"
                                        "\x03\x00"
                                        "\x10!",
                                 8),
                  13),
        "abcabcabcabc!");
    // A match of one byte repeated (offset 1), with its length carried on in the next byte.
    EXPECT_EQ(DecodeLz4Block(QByteArray("\x1f"
                                        "x"
                                        "\x01\x00"
                                        "\x05",
                                 5),
                  25),
        QByteArray(25, 'x'));
    const QByteArray text = QByteArray("Lumaris ").repeated(100);
    EXPECT_EQ(DecodeLz4Block(literalBlock(text), text.size()), text);
    EXPECT_EQ(DecodeMozLz4(mozLz4(kFirefoxJson)), kFirefoxJson);
}

TEST(BrowserSessionsTest, DamagedBlocksAndContainersGiveAMessageNotACrash)
{
    struct Case
    {
        const char* what;
        QByteArray block;
        qint64 size;
    };
    const QList<Case> blocks{
        {"offset zero",
            QByteArray("\x10"
                       "a"
                       "\x00\x00",
                4),
            5},
        {"offset before the start",
            QByteArray("\x10"
                       "a"
                       "\x05\x00",
                4),
            10},
        {"literals past the end",
            QByteArray("\x50"
                       "ab",
                3),
            5},
        {"length carried past the end", QByteArray("\xf0", 1), 20},
        {"offset cut off",
            QByteArray("\x11"
                       "a"
                       "\x01",
                3),
            6},
        {"match past the size",
            QByteArray("\x1f"
                       "a"
                       "\x01\x00"
                       "\xff\xff\x10",
                7),
            50},
        {"lengths without end", QByteArray(1, '\xf0') + QByteArray(100000, '\xff'), 1000},
        {"shorter than its size",
            QByteArray("\x50"
                       "hello",
                6),
            10},
        {"longer than its size",
            QByteArray("\x50"
                       "hello",
                6),
            3},
        {"larger than allowed",
            QByteArray("\x50"
                       "hello",
                6),
            kMaxUnpackedBytes + 1},
    };
    for (const Case& test : blocks) {
        try {
            DecodeLz4Block(test.block, test.size);
            ADD_FAILURE() << test.what << ": no error";
        } catch (const ConversionError& error) {
            EXPECT_FALSE(error.message().isEmpty()) << test.what;
        }
    }
    const QList<QPair<const char*, QByteArray>> containers{
        {"empty", QByteArray()},
        {"other magic", QByteArray("mozLz41\0", 8) + le32(5) + "\x50hello"},
        {"size cut off", QByteArray("mozLz40\0\x05\x00", 10)},
        {"four gigabytes announced", QByteArray("mozLz40\0", 8) + le32(0xffffffffu) + "\x50hello"},
    };
    for (const auto& [what, file] : containers)
        EXPECT_THROW(DecodeMozLz4(file), ConversionError) << what;

    // Every byte of a valid file changed, and every shorter piece of it: an answer or a message.
    const QByteArray file = mozLz4(kFirefoxJson);
    for (qsizetype at = 0; at < file.size(); ++at) {
        for (const char value : {'\x00', '\x0f', '\xf0', '\xff'}) {
            QByteArray changed = file;
            changed[at] = value;
            try {
                DecodeMozLz4(changed);
            } catch (const ConversionError&) {
            }
        }
        try {
            DecodeMozLz4(file.left(at));
        } catch (const ConversionError&) {
        }
    }
}

TEST(BrowserSessionsTest, FirefoxSessionsGiveEachWindowsSelectedTabAtItsCurrentEntry)
{
    const QList<SessionWindow> windows = FirefoxWindows(kFirefoxJson);
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0].address, "https://example.org/preise");
    EXPECT_EQ(windows[0].title, "Preise & Tarife");
    EXPECT_FALSE(windows[0].active);
    EXPECT_EQ(windows[1].address, "https://example.org/zwei") << "without an index the last entry";
    EXPECT_TRUE(windows[1].active);
    EXPECT_EQ(windows[1].browser, "firefox");

    for (const QByteArray& bad : {QByteArray("{\"windows\": [ {\"tabs\""), QByteArray("[]"), QByteArray("\xff\xfe")})
        EXPECT_THROW(FirefoxWindows(bad), ConversionError) << bad.constData();
    // Odd values are no crash: a selection out of range, entries of the wrong type.
    EXPECT_EQ(FirefoxWindows(
                  R"({"windows": [{"selected": 99, "tabs": [{"index": -3, "entries": [{"url": "https://x.org/"}]}]},
                                           {"tabs": "keine"}, 7]})")
                  .size(),
        1);
}

TEST(BrowserSessionsTest, ChromiumSessionsFollowTheCommandsOfTheFile)
{
    const QList<SessionWindow> windows = ChromiumWindows(chromiumSession(), "chromium");
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0].address, "https://example.org/preise");
    EXPECT_EQ(windows[0].title, QString::fromUtf8("Preise & Tarife – Übersicht"));
    EXPECT_FALSE(windows[0].active);
    EXPECT_EQ(windows[1].address, "https://example.org/drei");
    EXPECT_TRUE(windows[1].active);
    EXPECT_EQ(windows[1].browser, "chromium");

    EXPECT_THROW(ChromiumWindows("SNSX\x01\0\0\0", "chromium"), ConversionError);
    EXPECT_THROW(ChromiumWindows(QByteArray("SNSS") + le32(77), "chromium"), ConversionError);
    // A file the browser was still writing: what is complete is read; no piece of it crashes.
    const QByteArray session = chromiumSession();
    for (qsizetype length = 8; length < session.size(); ++length)
        ChromiumWindows(session.left(length), "chromium");
    // A navigation whose lengths point past its command.
    QByteArray lying = QByteArray("SNSS") + le32(1) + command(0, ints({1, 10}))
        + command(6, ints({40, 10, 0, 0x7fffffff}) + "https://");
    EXPECT_TRUE(ChromiumWindows(lying, "chromium").isEmpty());
}

TEST(BrowserSessionsTest, TheProfilesSessionFilesAreFoundAndADamagedOneIsNamed)
{
    const QString home = TestEnv::home();
    TestEnv::writeFile(".mozilla/firefox/profiles.ini",
        "[Install4F96D1932A9F858E]\nDefault=abcd.default-release\n\n"
        "[Profile0]\nName=default-release\nIsRelative=1\nPath=abcd.default-release\n\n"
        "[Profile1]\nName=leer\nIsRelative=1\nPath=leer.default\n\n"
        "[Profile2]\nName=kaputt\nIsRelative=0\nPath="
            + home.toUtf8() + "kaputt\n");
    TestEnv::writeFile(
        ".mozilla/firefox/abcd.default-release/sessionstore-backups/recovery.jsonlz4", mozLz4(kFirefoxJson));
    const QString damaged = TestEnv::writeFile("kaputt/sessionstore-backups/recovery.jsonlz4",
        QByteArray("mozLz40\0", 8) + le32(400)
            + "\xf0\x01"
              "abc");
    TestEnv::writeFile(".config/chromium/Default/Sessions/Session_13350000000000000", chromiumSession());
    const QString huge = TestEnv::writeFile(".config/google-chrome/Profile 1/Current Session", "SNSS");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(kMaxSessionFileBytes + 1)); // sparse: no disk space taken
    }

    const QList<SessionFile> files = FindSessionFiles(home);
    ASSERT_EQ(files.size(), 4);
    const Sessions sessions = ReadSessions(files);
    QStringList addresses;
    for (const SessionWindow& window : sessions.windows)
        addresses << window.browser + " " + window.address;
    EXPECT_EQ(addresses,
        (QStringList{"firefox https://example.org/zwei", "chromium https://example.org/drei",
            "firefox https://example.org/preise", "chromium https://example.org/preise"}))
        << "the windows the browsers had in front first";
    ASSERT_EQ(sessions.problems.size(), 2);
    EXPECT_TRUE(sessions.problems[0].contains(damaged)) << sessions.problems[0].toStdString();
    EXPECT_TRUE(sessions.problems[0].contains("beschädigt")) << sessions.problems[0].toStdString();
    EXPECT_TRUE(sessions.problems[1].contains(huge)) << sessions.problems[1].toStdString();
    EXPECT_TRUE(sessions.problems[1].contains("zu groß")) << sessions.problems[1].toStdString();
}

TEST(BrowserSessionsTest, TheWindowListIsJoinedWithTheSessionsByTitle)
{
    const QList<SessionWindow> sessions{
        {"firefox", "Preise & Tarife", "https://example.org/preise", true},
        {"firefox", "Kontakt", "https://example.org/kontakt", false},
        {"chromium", "Neuer Titel", "https://example.org/chromium", false},
    };
    const DesktopBrowserWindows::WindowList list = QList<DesktopBrowserWindows::TopLevel>{
        {"Gedit", "Notizen - Editor"},
        {"firefox", QString::fromUtf8("Kontakt — Mozilla Firefox")},
        {"Chromium", "Alter Titel - Chromium"},
        {"firefox-esr", QString::fromUtf8("Preise & Tarife — Mozilla Firefox")},
        {"firefox", QString::fromUtf8("Privat — Mozilla Firefox Private Browsing")},
    };
    const QList<BrowserWindows::Window> joined = DesktopBrowserWindows::Join(list, sessions);
    ASSERT_EQ(joined.size(), 5);
    EXPECT_TRUE(joined[0].browser.isEmpty());
    EXPECT_EQ(joined[1].address, "https://example.org/kontakt");
    EXPECT_EQ(joined[1].pageTitle, "Kontakt");
    EXPECT_EQ(joined[2].address, "https://example.org/chromium") << "the one window left of its browser";
    EXPECT_EQ(joined[2].pageTitle, "Neuer Titel");
    EXPECT_EQ(joined[3].address, "https://example.org/preise");
    EXPECT_EQ(joined[4].address, "") << "a private window is in no session";

    // Without a window list the session windows stand for themselves.
    const QList<BrowserWindows::Window> alone = DesktopBrowserWindows::Join(std::nullopt, sessions);
    ASSERT_EQ(alone.size(), 3);
    EXPECT_EQ(alone[0].pageTitle, "Preise & Tarife");
    EXPECT_EQ(alone[0].address, "https://example.org/preise");

    const QList<QPair<QString, QString>> titles{
        {QString::fromUtf8("Preise - Tarife — Mozilla Firefox"), "Preise - Tarife"},
        {"Mozilla Firefox", ""},
        {"Start - Google Chrome", "Start"},
        {"Ohne Namen", "Ohne Namen"},
    };
    for (const auto& [title, page] : titles)
        EXPECT_EQ(DesktopBrowserWindows::PageTitleOf(title), page) << title.toStdString();
}
