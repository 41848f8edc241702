#pragma once

#include <QCoreApplication>
#include <QString>

// The FILENAME of a note, a document kept in the archive without a file of its own. The mark is
// stored as it is in every language: archives, other programs and the command-line tool compare
// it. Where a FILENAME is shown to the user, shown() gives the mark in the program's language.
namespace FileNameMarks {
inline const QString InternalDocument = QStringLiteral("(internes Dokument)");
// The FILENAME of a new document whose file the program names when it saves it (the start of the value:
// a template's name may follow).
inline const QString Automatic = QStringLiteral("[automatisch]");
// The start of the FILENAME of a document whose file is kept in the archive (see DocumentStore): the
// file's own name follows.
inline const QString Kept = QStringLiteral("[archiv]/");
inline bool isKept(const QString& stored)
{
    return stored.startsWith(Kept);
}

// The mark as the user reads it.
inline QString shownInternalDocument()
{
    return QCoreApplication::translate("FileNameMarks", "(internes Dokument)");
}

// A stored FILENAME as the user reads it: a note's mark translated, anything else as it is.
inline QString shown(const QString& stored)
{
    return stored == InternalDocument ? shownInternalDocument() : stored;
}
} // namespace FileNameMarks
