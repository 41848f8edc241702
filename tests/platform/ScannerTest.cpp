/*
 * Runs SaneScanner on a shell script written into the test home that answers `-L` with one device
 * line and `-d` with page bytes, an error on stderr, or a sixty-second sleep, depending on the
 * device. The test checks that listing, acquiring, error reporting, cancelling and a missing
 * program each behave as expected.
 */
#include "TestEnvironment.h"

#include "platform/Errors.h"
#include "platform/Scanner.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {
// A stand-in for scanimage: one source, a page from "test:0", the front end's own message for
// "kaputt:0", and a scan that never ends for "langsam:0".
QString fakeScanimage()
{
    const QString path = TestEnv::writeFile("bin/scanimage",
        "#!/bin/sh\n"
        "case \"$1\" in\n"
        "-L) echo \"device \\`test:0' is a Noname frontend-tester virtual device\" ;;\n"
        "-d) case \"$2\" in\n"
        "    kaputt:0) echo 'scanimage: open of device kaputt:0 failed: Invalid argument' >&2; exit 1 ;;\n"
        "    langsam:0) exec sleep 60 ;;\n"
        "    *) printf 'PNG-Seite' ;;\n"
        "    esac ;;\n"
        "esac\n");
    // Only the owner gets execute permission, which is enough for the scanner to start the script.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}
} // namespace

TEST(SaneScanner, ListsAcquiresReportsFailuresAndCancels)
{
    SaneScanner scanner(fakeScanimage());
    const QList<Scanner::Source> sources = scanner.sources();
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources[0].device, "test:0");
    // The page bytes come back exactly as the script printed them, with no trailing newline added.
    EXPECT_EQ(scanner.acquire("test:0"), std::optional<QByteArray>("PNG-Seite"));

    try {
        scanner.acquire("kaputt:0");
        ADD_FAILURE() << "a failed scan raises";
    } catch (const IoError& error) {
        // The IoError carries the script's stderr line unchanged.
        EXPECT_EQ(error.message(), "scanimage: open of device kaputt:0 failed: Invalid argument");
    }

    int asked = 0;
    QElapsedTimer timer;
    timer.start();
    // The callback answers true from its third call on, so the result is nullopt, and the
    // 10-second bound shows the sixty-second sleep was not waited out.
    EXPECT_EQ(scanner.acquire("langsam:0", [&] { return ++asked > 2; }), std::nullopt);
    EXPECT_LT(timer.elapsed(), 10000) << "the cancel ends the scan";

    // This path is never written, so starting the front end fails and the listing raises instead
    // of returning an empty list.
    SaneScanner missing(TestEnv::home() + "bin/gibt-es-nicht");
    try {
        missing.sources();
        ADD_FAILURE() << "a missing front end raises";
    } catch (const IoError& error) {
        EXPECT_TRUE(error.message().contains("konnte nicht gestartet werden")) << error.what();
    }
}
