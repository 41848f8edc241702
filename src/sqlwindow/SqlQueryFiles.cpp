/*
 * Keeps the SQL window's current file as a name and a folder, and runs the open and save dialogs
 * through the data module's Dialogs. Open and SaveAs set the name and folder together, and only
 * after reading or writing has succeeded. Save falls back to SaveAs while the name is still
 * "unbenannt", so the empty starting folder is never written to. Every failure is shown as an
 * error and reported back as an empty optional or false.
 */
#include "sqlwindow/SqlQueryFiles.h"

#include "archive/DataMod.h"
#include "platform/Dialogs.h"
#include "platform/FileOperations.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
// The texts of the SQL window's files, translated in the context "TFormSqlQuery".
struct SqlQueryFilesTr
{
    // Gives these free functions the tr() of the window's context, so their texts share its
    // translations.
    Q_DECLARE_TR_FUNCTIONS(TFormSqlQuery)
};

Dialogs::FileRequest fileRequest(const QString& title, const QString& folder)
{
    Dialogs::FileRequest request;
    request.title = title;
    request.folder = folder;
    // The SQL filter comes first, then one for all files.
    request.filters = {{SqlQueryFilesTr::tr("SQL-Abfragen (*.sql)"), QStringLiteral("*.sql")},
        {SqlQueryFilesTr::tr("Alle Dateien (*.*)"), QStringLiteral("*.*")}};
    request.defaultSuffix = QStringLiteral("sql");
    return request;
}
} // namespace

TSqlQueryFiles::TSqlQueryFiles(TDModul& dm)
    : m_dm(dm)
{
    // Starts as "unbenannt" with an empty folder.
    Reset();
}

QString TSqlQueryFiles::UntitledName()
{
    return SqlQueryFilesTr::tr("unbenannt");
}

QString TSqlQueryFiles::CaptionFor(const QString& fileName)
{
    return SqlQueryFilesTr::tr("SQL-Abfrage") + QStringLiteral(" - ") + fileName;
}

QString TSqlQueryFiles::GridTitleFor(const QString& fileName)
{
    return SqlQueryFilesTr::tr("Tabelle: Ergebnis der SQL-Abfrage: %1").arg(fileName);
}

void TSqlQueryFiles::Reset()
{
    m_fileName = UntitledName();
}

QString TSqlQueryFiles::DefaultFolder() const
{
    const QString common = m_dm.CommonFolder();
    const QString sql = common + QStringLiteral("sql/");
    // Example: when the "sql" subfolder is missing, the dialogs open in the common files folder.
    // The dialogs always start here, not in the current file's folder.
    return QFileInfo(sql).isDir() ? sql : common;
}

std::optional<QString> TSqlQueryFiles::Open()
{
    Dialogs::FileRequest request = fileRequest(SqlQueryFilesTr::tr("Öffnen"), DefaultFolder());
    request.mustExist = true;
    const std::optional<QString> path = m_dm.dialogs().openFileName(request);
    // A cancelled dialog is silent; only a failed read is reported.
    if (!path)
        return std::nullopt;
    const std::optional<QString> text = FileOperations::readTextFile(*path);
    if (!text) {
        m_dm.dialogs().error(SqlQueryFilesTr::tr("Die Datei \"%1\" konnte nicht gelesen werden.").arg(*path));
        return std::nullopt;
    }
    const QFileInfo info(*path);
    m_fileName = info.fileName();
    // The folder keeps a trailing slash, so Save can build the path by plain concatenation.
    m_folder = info.absolutePath() + QLatin1Char('/');
    return text;
}

bool TSqlQueryFiles::Save(const QString& text)
{
    if (IsUntitled())
        return SaveAs(text);
    return write(m_folder + m_fileName, text);
}

bool TSqlQueryFiles::SaveAs(const QString& text)
{
    Dialogs::FileRequest request = fileRequest(SqlQueryFilesTr::tr("Speichern"), DefaultFolder());
    request.confirmOverwrite = true;
    const std::optional<QString> path = m_dm.dialogs().saveFileName(request);
    // A cancelled dialog or a failed write leaves the previous file current.
    if (!path || !write(*path, text))
        return false;
    const QFileInfo info(*path);
    m_fileName = info.fileName();
    m_folder = info.absolutePath() + QLatin1Char('/');
    return true;
}

bool TSqlQueryFiles::AskToSave(bool modified, const QString& text)
{
    if (!modified)
        return true;
    const Dialogs::Button answer = m_dm.dialogs().message(Dialogs::Kind::Confirmation,
        SqlQueryFilesTr::tr("Änderungen in Textdatei speichern?"), Dialogs::Yes | Dialogs::No | Dialogs::Cancel);
    if (answer == Dialogs::Cancel)
        return false;
    // Yes goes on only if Save wrote the file, which for "unbenannt" also needs the save dialog
    // not to be cancelled; No goes on without saving.
    if (answer == Dialogs::Yes)
        return Save(text);
    return true;
}

bool TSqlQueryFiles::write(const QString& path, const QString& text)
{
    // The text is stored as UTF-8. On failure, the error names the full path and the caller sees
    // false.
    if (FileOperations::writeFileAtomically(path, text.toUtf8()))
        return true;
    m_dm.dialogs().error(SqlQueryFilesTr::tr("Die Datei \"%1\" konnte nicht gespeichert werden.").arg(path));
    return false;
}
