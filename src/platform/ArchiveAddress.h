#pragma once

#include <QString>

// An archive is named by a file path or by the address of a database on a server
// ("postgresql://host[:port]/dbname").
inline bool IsServerArchiveAddress(const QString& name)
{
    return name.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}
