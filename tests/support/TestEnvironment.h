#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The two engines an archive runs on; suites that must hold on both are parameterised by it.
enum class ArchiveEngine { File, Server };

inline std::string engineLabel(const testing::TestParamInfo<ArchiveEngine>& info)
{
    return info.param == ArchiveEngine::File ? "File" : "Server";
}

// In a fixture's SetUp: the server instance of a test is skipped when no server was given.
#define DOXAREL_SKIP_WITHOUT_SERVER(engine)                                                                            \
    if ((engine) == ArchiveEngine::Server && TestEnv::serverAddress().isEmpty())                                       \
    GTEST_SKIP() << "Kein Datenbankserver: DOXAREL_TEST_SERVER ist nicht gesetzt (scripts/test.sh startet einen)"

// Gives every test its own temporary HOME, XDG folders and settings folder, so that no test
// touches the real home or sees what another test left behind.
class TemporaryHomeListener : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo& info) override;
    void OnTestEnd(const testing::TestInfo& info) override;
};

namespace TestEnv {
// The temporary home of the running test ("/tmp/…/" with a trailing "/").
QString home();
// A fresh folder below the home, made on request.
QString makeFolder(const QString& relativePath);
// Writes a file below the home (folders made as needed) and answers its full path.
QString writeFile(const QString& relativePath, const QByteArray& contents);
QByteArray readFile(const QString& path);
// The folder that holds the executables and the shipped data files of the build.
QString programFolder();
// Whether the process whose number the file holds is gone (and reaped).
bool processGone(const QString& pidFile);
// Lets events run until the condition holds or the time is up; answers the condition.
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000);
// The test run's database server as DOXAREL_TEST_SERVER gives it ("postgresql://user@host:port",
// no database); empty when none is given.
QString serverAddress();
// The address of a database on that server that does not exist yet, for the running test; it is
// removed when the test ends.
QString newServerArchive();
// An archive name for a test on the engine: a file below the home, or a new server database.
QString archiveName(ArchiveEngine engine, const QString& fileName);
} // namespace TestEnv
