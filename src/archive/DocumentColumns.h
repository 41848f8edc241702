#pragma once

#include <QString>

// The built-in columns of the catalogue table DOCUMENT, spelled once. RTFTEXT is the note's
// column, in DOCBLOBS or in DOCUMENT itself.
namespace DocColumn {
inline const QString DocId = QStringLiteral("DOCID");
inline const QString ApplName = QStringLiteral("APPLNAME");
inline const QString DocNo = QStringLiteral("DOCNO");
inline const QString Name = QStringLiteral("NAME");
inline const QString Project = QStringLiteral("PROJECT");
inline const QString Category = QStringLiteral("CATEGORY");
inline const QString State = QStringLiteral("STATE");
inline const QString UserName = QStringLiteral("USERNAME");
inline const QString MailFrom = QStringLiteral("MAILFROM");
inline const QString Template = QStringLiteral("TEMPLATE");
inline const QString FileName = QStringLiteral("FILENAME");
inline const QString Favorite = QStringLiteral("FAVORITE");
inline const QString CreateDate = QStringLiteral("CREATEDATE");
inline const QString EditDate = QStringLiteral("EDITDATE");
inline const QString FtiUpdate = QStringLiteral("FTIUPDATE");
inline const QString LastRemark = QStringLiteral("LASTREMARK");
inline const QString Notes = QStringLiteral("NOTES");
inline const QString RtfText = QStringLiteral("RTFTEXT");
} // namespace DocColumn
