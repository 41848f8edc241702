#include "platform/ArchiveAddress.h"

#include <gtest/gtest.h>

// A server address is shown and logged without its password, wherever it stands in a text.
TEST(ArchiveAddress, PasswordsAreLeftOut)
{
    const struct
    {
        const char* text;
        const char* shown;
    } cases[] = {
        {"postgresql://anna:geheim@server:5432/archiv", "postgresql://anna@server:5432/archiv"},
        {"POSTGRES://anna:ge:h@im@server/archiv", "POSTGRES://anna@server/archiv"},
        {"postgresql://anna:%40geheim@[::1]:5432/archiv", "postgresql://anna@[::1]:5432/archiv"},
        {"postgresql://anna:geheim@server", "postgresql://anna@server"},
        {"postgresql://server/archiv?password=geheim", "postgresql://server/archiv"},
        {"postgresql://server/archiv?sslmode=require&PASSWORD=geheim&connect_timeout=5",
            "postgresql://server/archiv?sslmode=require&connect_timeout=5"},
        {"postgresql://server/archiv?password=geheim&sslmode=require", "postgresql://server/archiv?sslmode=require"},
        {"postgresql://anna@server:5432/archiv", "postgresql://anna@server:5432/archiv"},
        {"postgresql://server:5432/archiv", "postgresql://server:5432/archiv"},
        {"Das Archiv \"postgresql://a:b@h/d\" kann nicht geöffnet werden.\rpostgresql://c:d@h/e (x)",
            "Das Archiv \"postgresql://a@h/d\" kann nicht geöffnet werden.\rpostgresql://c@h/e (x)"},
        {"Data Source=postgresql://a:b@h/d;Server=h", "Data Source=postgresql://a@h/d;Server=h"},
        {"/home/anna/a:b@c.dva", "/home/anna/a:b@c.dva"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutPasswords(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}
