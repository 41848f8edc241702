/*
 * Reads who and where the program runs from the password database, the environment, the host name,
 * /proc/cpuinfo, sysconf and the terminal size of standard error; each answer falls back to a
 * default instead of failing.
 */
#include "platform/SystemInfo.h"

#include <QFile>
#include <QStringList>
#include <QSysInfo>

#include <pwd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace SystemInfo {
QString userName()
{
    // The account of the effective user id comes first; USER and LOGNAME are asked only when it
    // has no name.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    for (const char* variable : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QString computerName()
{
    return QSysInfo::machineHostName();
}

QString processorNameOf(const QString& cpuInfo)
{
    // x86 names the model "model name"; other architectures use one of the other keys.
    for (const char* key : {"model name", "Processor", "cpu model", "Hardware"}) {
        // The key order is the outer loop, so a "model name" line anywhere wins over an earlier
        // "Processor" line.
        for (const QString& line : cpuInfo.split(QLatin1Char('\n'))) {
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            if (colon > 0 && line.left(colon).trimmed() == QLatin1String(key)) {
                const QString value = line.mid(colon + 1).simplified();
                if (!value.isEmpty())
                    return value;
            }
        }
    }
    return {};
}

QString processorName()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return processorNameOf(QString::fromLocal8Bit(file.readAll()));
}

int processorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf answers -1 when it cannot tell; then 1 is assumed.
    return count > 0 ? int(count) : 1;
}

int errorTerminalColumns()
{
    if (!isatty(STDERR_FILENO))
        return 0;
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}
} // namespace SystemInfo
