// libdoxarel_sqlite: the archive's collation and SQL functions for other SQLite programs, so that
// the sqlite3 shell (".load"), Python and the like can read and query an archive as the program does.

#include "platform/db/SqlFunctions.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

// SQLite derives this entry point from the file name "libdoxarel_sqlite.so".
extern "C" __attribute__((visibility("default"))) int sqlite3_doxarelsqlite_init(
    sqlite3* db, char** errorMessage, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    SqlFunctions::install(db);
    // An archive that the program has not opened since the text order changed is read in the
    // order its key trees were written in; the program sorts them anew when it opens the archive.
    if (SqlFunctions::writtenInOlderOrder(db))
        SqlFunctions::installOlderOrder(db);
    return SQLITE_OK;
}
