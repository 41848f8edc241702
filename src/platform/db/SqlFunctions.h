#pragma once

#include <QString>

struct sqlite3;

// Text comparison as the archive's users expect it: letter case is ignored, umlauts included, and
// text sorts in German dictionary order.
namespace SqlFunctions {
// Installs the collation DXNOCASE and the functions like(), lower(), upper(), ucase(), lcase()
// and now() on a connection.
void install(sqlite3* db);

// The version of the order of DXNOCASE. An archive file records the version its key trees were
// sorted in (PRAGMA user_version); one with a lower number is reindexed when it is opened.
inline constexpr int kTextOrderVersion = 1;

// Whether the database holds text columns of DXNOCASE whose key trees were sorted in an order
// older than kTextOrderVersion.
bool writtenInOlderOrder(sqlite3* db);
// Lets DXNOCASE sort as before kTextOrderVersion 1 (compareFolded), for a database that is read
// as it was written; equality is the same in both orders.
void installOlderOrder(sqlite3* db);

// The comparisons behind them, usable without a database.
// The order of DXNOCASE: German dictionary order (DIN 5007, variant 1), which is the root order of
// the Unicode collation (ICU) compared at its second level: "ä" sorts as "a", "ß" as "ss", letter
// case is not looked at, and accents decide between texts that are otherwise alike ("Apfel" before
// "äpfel"). Texts alike to that level are ordered by their case-folded code points, so that two
// texts are equal exactly when they are equal ignoring letter case ("Straße" and "Strasse" are
// not). Any bytes are accepted; what is not UTF-8 compares as the decoder replaces it.
int compareText(const char* a, int aLength, const char* b, int bLength);
// Texts equal ignoring letter case compare 0; otherwise the order of their case-folded code points.
int compareFolded(const char* a, int aLength, const char* b, int bLength);
// SQL LIKE with "%" and "_" and an optional escape character, ignoring letter case.
bool like(const QString& pattern, const QString& text, QChar escape = QChar());
} // namespace SqlFunctions
