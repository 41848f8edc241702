#pragma once

#include <QString>

// An archive is named by a file path or by the address of a database on a server
// ("postgresql://[user[:password]@]host[:port]/dbname[?parameters]").
inline bool IsServerArchiveAddress(const QString& name)
{
    return name.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// The text with the password of every server address in it left out ("postgresql://anna:geheim@host/db"
// becomes "postgresql://anna@host/db", a "password=" parameter goes): what an address may be shown,
// logged or kept as. Connecting takes the address as it was given.
QString WithoutPasswords(const QString& text);
