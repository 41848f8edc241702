/*
 * The command-line front end: runCli reads the program's own options, answers help, version and
 * shell completion without opening anything, and otherwise hands the command and its arguments to
 * a CliSession. The session builds a ProgramCore whose dialogs are scripted and whose messages go
 * to stderr through say. It dispatches the command by name to a member, and each member parses its
 * own options with parseArguments. The archive is opened either plainly (openArchive) or with
 * field definitions and choice lists (openForRecords), results go to the output device and
 * messages to the error device. After every command the session waits for the full-text index
 * thread, and an index left incomplete turns the exit status into failure. UsageError anywhere
 * gives the usage text and status 2.
 */
#include "CliApplication.h"

#include "archive/ArchiveCopy.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentKind.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "archive/FileHashes.h"
#include "cli/CliUsage.h"
#include "cli/ProgressLine.h"
#include "cli/RowWriter.h"
#include "common/MacroText.h"
#include "documents/ApplicationList.h"
#include "documents/Document.h"
#include "documents/KeptFiles.h"
#include "documents/Macros.h"
#include "documents/Maintenance.h"
#include "export/GridExport.h"
#include "export/GridTables.h"
#include "fulltext/FtiRanking.h"
#include "fulltext/FtiSearch.h"
#include "fulltext/FtiThread.h"
#include "import/DropImport.h"
#include "infowindows/SysInfoPages.h"
#include "noteeditor/NoteBinding.h"
#include "noteeditor/NoteFiles.h"
#include "platform/ArchiveAddress.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/StopSignals.h"
#include "platform/SystemInfo.h"
#include "programcore/ProgramCore.h"
#include "properties/DBEditRules.h"
#include "settings/SettingsCatalogue.h"
#include "settings/WatchedFolders.h"
#include "sqlwindow/SqlStatementRules.h"
#include "watch/WatchService.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QIODevice>
#include <QMap>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>
#include <optional>

namespace {
// Gives the free functions and helper types of this file tr() with the translation context
// CliApplication.
struct CliApplicationTr
{
    Q_DECLARE_TR_FUNCTIONS(CliApplication)
};

// The exit statuses: 0 when the work succeeded, 1 when it failed, 2 when the command line itself
// was wrong (usage errors and unknown completion queries).
constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

// Thrown by any argument check; runCli catches it and prints the message with the usage lines of
// the command, then returns kUsage.
struct UsageError
{
    QString message;
};

// The status texts of a long run, one a line, each as it changes; the progress line shows the
// position and the current text.
class StatusLines : public ProgressLineSink
{
public:
    // Forwards status texts to the progress line and also prints each new text as a line of its
    // own on the given device.
    StatusLines(QIODevice& out, ProgressLine& progress)
        : ProgressLineSink(progress)
        , m_out(out)
        , m_progress(progress)
    {
    }
    void setText(const QString& text) override
    {
        // A text is printed only when it is not empty and differs from the last one. m_last is
        // updated even for an empty text, so the sequence "A", "", "A" prints "A" twice. The
        // progress line is cleared first so the message does not run into it.
        if (!text.isEmpty() && text != m_last) {
            m_progress.clear();
            m_out.write((text + QLatin1Char('\n')).toUtf8());
        }
        m_last = text;
        ProgressLineSink::setText(text);
    }

private:
    QIODevice& m_out;
    ProgressLine& m_progress;
    QString m_last;
};

// The arguments of one command: positional values and options with their values.
struct Arguments
{
    QStringList positional;
    // Options may repeat; value() gives the most recently inserted value of a QMultiMap and
    // values() lists the latest first, which is why callers reverse that list to get the given
    // order.
    QMultiMap<QString, QString> options;
    QString value(const QString& option) const { return options.value(option); }
    bool has(const QString& option) const { return options.contains(option); }
};

// Reads "--name=value" or "--name value" for the value options and a bare "--name" for flags. "--"
// ends the options and is itself dropped, and everything else, a lone "-" included, is positional.
// Unknown options, a flag written with '=' and a value option at the very end without its value
// all throw UsageError. Since the split is at the first '=', "--where=A=B" gives the value "A=B".
Arguments parseArguments(const QStringList& args, const QSet<QString>& valueOptions, const QSet<QString>& flags = {})
{
    Arguments parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true; // what follows are arguments, whatever they begin with
        } else if (!optionsEnded && arg.startsWith(QLatin1String("--")) && arg.size() > 2) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            const QString name = eq > 0 ? arg.left(eq) : arg;
            if (valueOptions.contains(name)) {
                if (eq > 0)
                    parsed.options.insert(name, arg.mid(eq + 1));
                else if (i + 1 < args.size())
                    parsed.options.insert(name, args[++i]);
                else
                    throw UsageError{CliApplicationTr::tr("Die Option %1 braucht einen Wert.").arg(name)};
            } else if (flags.contains(name) && eq < 0) {
                parsed.options.insert(name, QString());
            } else {
                throw UsageError{CliApplicationTr::tr("Unbekannte Option %1.").arg(arg)};
            }
        } else {
            parsed.positional << arg;
        }
    }
    return parsed;
}

// The output format --format names, tsv without it.
RowWriter::Format formatOf(const Arguments& args)
{
    // The name is checked here, before any archive is opened, so a bad --format is a usage error
    // that touches nothing.
    const QString name
        = args.has(QStringLiteral("--format")) ? args.value(QStringLiteral("--format")) : QStringLiteral("tsv");
    const std::optional<RowWriter::Format> format = RowWriter::parseFormat(name);
    if (!format)
        throw UsageError{CliApplicationTr::tr("Unbekanntes Ausgabeformat \"%1\".").arg(name)};
    return *format;
}

class CliSession
{
public:
    // The scripted dialogs are set up before ProgramCore is made with them: --yes answers
    // questions, questions without an answer are refused rather than waited on, and every message
    // they show goes through say. The macro dialogs get no --yes, so macros that ask the user are
    // cancelled either way. The settings are loaded last, once the core exists.
    CliSession(QIODevice& out, QIODevice& err, const QString& programFolder, const QString& configDir, bool yes,
        int errorTerminalColumns, QIODevice* in)
        : m_answerYes(yes)
        , m_out(out)
        , m_err(err)
        , m_in(in)
        , m_errorTerminalColumns(errorTerminalColumns)
    {
        m_dialogs.setAnswerYes(yes);
        m_dialogs.setRefuseUnanswered(true);
        m_dialogs.setEcho([this](const QString& text) { say(text); });
        m_macroDialogs.setEcho([this](const QString& text) { say(text); });
        m_core = std::make_unique<ProgramCore>(
            programFolder, configDir, m_dialogs, SystemInfo::userName(), SystemInfo::computerName());
        m_dm = &m_core->dm();
        m_core->macros().InteractiveDialogs = &m_macroDialogs;
        m_core->loadSettings();
    }

    // Even a command that succeeded ends in failure when the index thread could not write what the
    // command queued.
    int run(const QString& command, const QStringList& args)
    {
        const int status = runCommand(command, args);
        return indexWritten() ? status : kFailure;
    }

private:
    // Waits for the index thread to write what the command queued; reports what it could not. A
    // thread that found the archive locked all the while (by this command's own writing, say) is
    // started again a few times.
    bool indexWritten()
    {
        // Up to kIndexAttempts waits in all. The thread is started again only when its failure was
        // a busy archive and work is still queued. For example, a first wait that ends busy with
        // two entries left is followed by a restart, and a second wait without failure answers
        // true.
        TFtiIndex& fulltext = m_core->fulltext();
        std::optional<TFtiIndex::ThreadFailure> failure;
        for (int attempt = 1;; ++attempt) {
            fulltext.WaitForIndexThread();
            failure = fulltext.TakeIndexThreadFailure();
            if (!failure || !failure->busy || attempt == kIndexAttempts || fulltext.Queue().size() == 0)
                break;
            fulltext.StartIndexThread();
        }
        if (!failure)
            return true;
        say(CliApplicationTr::tr(
            "Der Volltextindex des Archivs \"%1\" wurde nicht vollständig geschrieben:\n%2\nDie "
            "Dokumente mit Dateien, deren Wörter fehlen, nimmt die nächste Aktualisierung des Index "
            "auf (index --refresh), alle anderen ein Neuaufbau (index --rebuild).")
                .arg(m_dm->CurrentArchive.FullPath, failure->message));
        return false;
    }
    static constexpr int kIndexAttempts = 3;

    // Maps each command word to its member; "delete" runs remove, and a word not listed here
    // raises UsageError.
    int runCommand(const QString& command, const QStringList& args)
    {
        if (command == QLatin1String("create"))
            return create(args);
        if (command == QLatin1String("list"))
            return list(args);
        if (command == QLatin1String("sql"))
            return sql(args);
        if (command == QLatin1String("config"))
            return config(args);
        if (command == QLatin1String("add"))
            return add(args);
        if (command == QLatin1String("set"))
            return set(args);
        if (command == QLatin1String("delete"))
            return remove(args);
        if (command == QLatin1String("search"))
            return search(args);
        if (command == QLatin1String("fulltext"))
            return fulltext(args);
        if (command == QLatin1String("index"))
            return index(args);
        if (command == QLatin1String("expand"))
            return expand(args);
        if (command == QLatin1String("api"))
            return api(args);
        if (command == QLatin1String("export"))
            return exportRecords(args);
        if (command == QLatin1String("import"))
            return importFiles(args);
        if (command == QLatin1String("import-records"))
            return importRecords(args);
        if (command == QLatin1String("info"))
            return info(args);
        if (command == QLatin1String("copy-archive"))
            return copyArchive(args);
        if (command == QLatin1String("maintain"))
            return maintain(args);
        if (command == QLatin1String("duplicates"))
            return duplicates(args);
        if (command == QLatin1String("export-files"))
            return exportFiles(args);
        if (command == QLatin1String("watch"))
            return watch(args);
        if (command == QLatin1String("note"))
            return note(args);
        throw UsageError{CliApplicationTr::tr("Unbekannter Befehl \"%1\".").arg(command)};
    }

    // Messages of the program; a line break inside a box's text is a line break here.
    void say(QString text)
    {
        // The progress line is cleared first so the message starts on a clean line. "\r\n" and
        // lone '\r' become '\n', and the text is passed through WithoutPasswords before it is
        // written.
        if (m_progress)
            m_progress->clear();
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        m_err.write((WithoutPasswords(text) + QLatin1Char('\n')).toUtf8());
    }

    // The progress line of a long command on stderr, taken off before any message is written there.
    class CommandProgress
    {
    public:
        // Registers its line with the session while a long command runs, so that say and
        // printSavedKeys can take it off before writing; the destructor finishes the line and
        // unregisters it.
        explicit CommandProgress(CliSession& session)
            : line(session.m_err, session.m_errorTerminalColumns)
            , m_session(session)
        {
            m_session.m_progress = &line;
        }
        ~CommandProgress()
        {
            line.finish();
            m_session.m_progress = nullptr;
        }
        ProgressLine line;

    private:
        CliSession& m_session;
    };

    // The reason follows the message after one colon, on the same line.
    void reportOpenFailure(const QString& path, const DxError& error)
    {
        // Goes through ShowErrorAndLog, so the failure is logged as well as printed through the
        // scripted dialogs.
        m_dm->ShowErrorAndLog(
            CliApplicationTr::tr("Datenbank \"%1\" konnte nicht geöffnet werden: %2").arg(path, error.message()));
    }

    // A file argument: "-" stands for standard input, copied into a temporary file for the reader.
    std::optional<QString> inputFile(const QString& argument)
    {
        // Any argument other than "-" is only made absolute; whether that file exists is left to
        // the reader.
        if (argument != QLatin1String("-"))
            return QFileInfo(argument).absoluteFilePath();
        QFile stdinFile;
        QIODevice* in = m_in;
        if (!in) {
            if (!stdinFile.open(stdin, QIODevice::ReadOnly)) {
                say(CliApplicationTr::tr("Die Standardeingabe kann nicht gelesen werden."));
                return std::nullopt;
            }
            in = &stdinFile;
        }
        // The whole input is read into memory and written to a temporary file in the program's
        // temp folder. The file lives as long as m_stdinCopy: QTemporaryFile removes it when
        // destroyed, and a second call replaces and so removes an earlier copy.
        m_stdinCopy
            = std::make_unique<QTemporaryFile>(WithTrailingSlash(m_dm->TempFolder()) + QStringLiteral("stdin-XXXXXX"));
        if (!m_stdinCopy->open()) {
            say(CliApplicationTr::tr("Die Standardeingabe kann nicht zwischengespeichert werden: %1")
                    .arg(m_stdinCopy->errorString()));
            return std::nullopt;
        }
        const QByteArray data = in->readAll();
        if (m_stdinCopy->write(data) != data.size()) {
            say(CliApplicationTr::tr("Die Standardeingabe kann nicht zwischengespeichert werden: %1")
                    .arg(m_stdinCopy->errorString()));
            return std::nullopt;
        }
        m_stdinCopy->flush();
        return m_stdinCopy->fileName();
    }

    // Opens the archive the way the window does; reports and answers false on failure.
    bool openArchive(const QString& path)
    {
        // The path is set before opening because OpenArchive opens CurrentArchive. On failure it
        // is cleared again, so no half-opened archive stays named. This plain opening is used by
        // list, sql, duplicates and export-files, which need no field definitions.
        m_dm->CurrentArchive.setPath(path);
        try {
            m_dm->OpenArchive();
            return true;
        } catch (const DxError& error) {
            reportOpenFailure(path, error);
            m_dm->CurrentArchive.clear();
            return false;
        }
    }

    // A command's statement runs on its own: there is no earlier search that a failing one would
    // bring back. The rows are read once, in order.
    void startOwnQuery()
    {
        // Closes any earlier query and clears its statement, then sets the record set to read
        // forward only.
        SqlRecordSet& records = m_dm->AdoQueryDoc;
        records.close();
        records.setSql(QStringList());
        records.setUnidirectional(true);
    }

    int writeRows(const Arguments& args, RowWriter::Format format, const RowWriter::Additions* additions = nullptr)
    {
        // --fields is a comma list whose empty items are dropped; a DxError raised while the rows
        // are written becomes a message and failure.
        QStringList fields;
        if (args.has(QStringLiteral("--fields")))
            fields = args.value(QStringLiteral("--fields")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        try {
            RowWriter(m_out, format).write(m_dm->AdoQueryDoc, fields, additions);
        } catch (const DxError& error) {
            say(error.message());
            return kFailure;
        }
        return kSuccess;
    }

    // Opens the archive with its field definitions and choice lists, for changing records.
    bool openForRecords(const QString& path)
    {
        // Opens through the ProgramCore, which also loads what record changes need. An AbortError
        // is taken as already reported and only yields false; other errors are reported with the
        // path.
        try {
            m_core->openArchive(path);
            return true;
        } catch (const AbortError&) {
            return false;
        } catch (const DxError& error) {
            reportOpenFailure(path, error);
            return false;
        }
    }

    // FIELD=VALUE arguments; the field names must exist in the document table.
    std::optional<QList<QPair<QString, QString>>> assignments(const QStringList& args)
    {
        // Each argument is split at its first '=', with only the name trimmed: "TITLE= x" assigns
        // " x". The name is replaced by the field's name as the record set holds it. An argument
        // without a name before '=' is a usage error, while an unknown field is a message and
        // nothing, which makes the command fail with status 1.
        QList<QPair<QString, QString>> values;
        for (const QString& arg : args) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            if (eq <= 0)
                throw UsageError{CliApplicationTr::tr("\"%1\" ist keine Zuweisung FELD=WERT.").arg(arg)};
            const QString name = arg.left(eq).trimmed();
            const int index = m_dm->AdoQueryDoc.fieldIndex(name);
            if (index < 0) {
                say(QCoreApplication::translate("SqlRecordSet", "Feld '%1' nicht gefunden.").arg(name));
                return std::nullopt;
            }
            values.append({m_dm->AdoQueryDoc.fields()[size_t(index)].name, arg.mid(eq + 1)});
        }
        return values;
    }

    int add(const QStringList& raw)
    {
        // Needs the archive and at least one assignment. DOCID is refused because the key is given
        // on saving, and on success the new key is printed, one line.
        const Arguments args = parseArguments(raw, {});
        if (args.positional.size() < 2)
            throw UsageError{CliApplicationTr::tr("add braucht ein Archiv und mindestens eine Zuweisung FELD=WERT.")};
        if (!openForRecords(args.positional.front()))
            return kFailure;
        const auto values = assignments(args.positional.mid(1));
        if (!values)
            return kFailure;
        for (const auto& value : *values) {
            if (value.first == DocColumn::DocId) {
                say(CliApplicationTr::tr("Der Schlüssel DOCID wird vergeben und kann nicht gesetzt werden."));
                return kFailure;
            }
        }
        SqlRecordSet& records = m_dm->AdoQueryDoc;
        records.append();
        QString file;
        for (const auto& [name, value] : *values)
            if (name == DocColumn::FileName)
                file = value;
        // The dates are taken from the file named in FILENAME, or from the empty name when none
        // was assigned, before the values go in through the edit rules.
        m_dm->Records().SetDatesFromFile(file);
        if (saveAsTheDialogDoes(TDBEditMode::New, *values) != kSuccess)
            return kFailure;
        m_out.write(QByteArray::number(m_dm->Records().lastNewKey()) + '\n');
        return kSuccess;
    }

    // Takes the values as the properties dialog takes them in the mode — into a new document or
    // the one being edited, whose type then stays and whose new file name moves the file — and
    // saves the record so that a template named makes the new file. On any failure the change is
    // discarded and the message printed.
    int saveAsTheDialogDoes(TDBEditMode mode, const QList<QPair<QString, QString>>& values)
    {
        // The order follows the dialog. All values are set first, with FILENAME held back when
        // editing. TypeChanged then sees the final type, and a template is applied only for a new
        // document. The new file name is chosen through ChooseDocumentFile, which moves the file,
        // and it is checked to have been taken. Accept then validates, and the record is posted
        // with its document file. Changing the type of an existing document is refused when the
        // type control is disabled and the new key differs from the old one, ignoring case.
        SqlRecordSet& records = m_dm->AdoQueryDoc;
        TDravonelDocument document(*m_dm, m_dm->Settings, m_core->shell(), records);
        TDBEditRules rules(*m_dm, m_core->applications(), &m_core->fields());
        rules.Bind(mode, records, document);
        const bool editing = mode == TDBEditMode::Edit;
        QString failure;
        try {
            std::optional<QString> file;
            for (const auto& [name, value] : values) {
                if (editing && name == DocColumn::FileName) {
                    file = value;
                    continue;
                }
                if (editing && name == DocColumn::ApplName && !rules.TypeControls().applicationEnabled
                    && value.compare(rules.ApplName(), Qt::CaseInsensitive) != 0)
                    throw DxError(
                        CliApplicationTr::tr("Der Dokumenttyp \"%1\" eines Dokuments kann nicht geändert werden.")
                            .arg(rules.ApplName()));
                records.setText(name, value);
            }
            rules.TypeChanged();
            for (const auto& [name, value] : values)
                if (!editing && name == DocColumn::Template)
                    rules.SetTemplateText(value);
            if (file) {
                rules.ChooseDocumentFile(*file);
                if (records.text(DocColumn::FileName) != *file)
                    throw DxError(CliApplicationTr::tr("Der Dateiname \"%1\" wurde nicht übernommen.").arg(*file));
            }
            if (const std::optional<TDBEditProblem> problem = rules.Accept())
                throw DxError(problem->message);
            PostDocumentRecord(records, m_core->documentFiles(), document);
            return kSuccess;
        } catch (const AbortError&) {
            // reported where it was raised
        } catch (const DxError& error) {
            failure = error.message();
        }
        if (!failure.isEmpty())
            say(failure);
        // A failure leaves no half-made record in edit mode: the pending insert or edit is
        // cancelled.
        if (records.isEditing())
            records.cancel();
        return kFailure;
    }

    int importFiles(const QStringList& raw)
    {
        // The files and folders after the archive are imported with the --set values as presets.
        // Keys are printed as the import saves them, and the command fails when any file failed.
        const Arguments args = parseArguments(raw, {QStringLiteral("--set")},
            {QStringLiteral("--recursive"), QStringLiteral("--project-from-folders"),
                QStringLiteral("--allow-duplicates"), QStringLiteral("--store")});
        if (args.positional.size() < 2)
            throw UsageError{CliApplicationTr::tr("import braucht ein Archiv und mindestens einen Pfad.")};
        if (!openForRecords(args.positional.front()))
            return kFailure;
        // The presets are taken as "add" takes its values: known fields, no key, values the fields accept.
        QStringList settings = args.options.values(QStringLiteral("--set"));
        // For example, "--set A=1 --set A=2" comes back as 2, 1 and is reversed so the later
        // assignment is applied last.
        std::reverse(settings.begin(), settings.end()); // QMultiMap gives the latest first
        const auto values = assignments(settings);
        if (!values)
            return kFailure;
        SqlRecordSet& records = m_dm->AdoQueryDoc;
        for (const auto& [name, value] : *values) {
            if (name == DocColumn::DocId) {
                say(CliApplicationTr::tr("Der Schlüssel DOCID wird vergeben und kann nicht gesetzt werden."));
                return kFailure;
            }
            const SqlField& field = records.field(name);
            try {
                // Each preset is checked up front the way a field would take it: a value that does
                // not convert, or a text longer than the field's size (12 characters for a size of
                // 10), stops the command before any file is imported.
                SqlRecordSet::convertText(field, value);
                if (isTextKind(field.kind) && field.size > 0 && value.size() > field.size)
                    throw DbError(QCoreApplication::translate("SqlRecordSet",
                        "Der Wert für das Feld \"%1\" ist zu lang: %2 Zeichen, erlaubt sind "
                        "höchstens %3.")
                                      .arg(field.name)
                                      .arg(value.size())
                                      .arg(field.size));
            } catch (const DxError& error) {
                say(error.message());
                return kFailure;
            }
        }
        TImportOptions options;
        options.recursive = args.has(QStringLiteral("--recursive"));
        options.projectFromFolders = args.has(QStringLiteral("--project-from-folders"));
        options.allowDuplicates = args.has(QStringLiteral("--allow-duplicates"));
        options.keepFiles = args.has(QStringLiteral("--store"));
        options.showNewDocuments = false;
        const auto printSaved = [this](const QList<qint64>& keys) { printSavedKeys(keys); };
        TDropImport import(*m_core);
        import.Saved = printSaved;
        TImportResult result;
        {
            // The progress line lives only for the import itself, so it is finished before the
            // result is looked at.
            CommandProgress progress(*this);
            ProgressLineSink sink(progress.line);
            import.Progress = &sink;
            result = import.ImportFiles(args.positional.mid(1), *values, options);
        }
        return result.failed > 0 ? kFailure : kSuccess;
    }

    // The keys of new documents, one a line, printed once their entries are saved for good.
    void printSavedKeys(const QList<qint64>& keys)
    {
        // The keys are collected into one write, after the progress line is cleared, so they are
        // not mixed into it.
        QByteArray text;
        for (qint64 key : keys)
            text += QByteArray::number(key) + '\n';
        if (m_progress)
            m_progress->clear();
        m_out.write(text);
    }

    static std::optional<qint64> documentKey(const QString& text)
    {
        // The whole text must parse as a 64-bit number: "12a" gives nothing, "-3" is accepted.
        bool ok = false;
        const qint64 key = text.toLongLong(&ok);
        return ok ? std::optional<qint64>(key) : std::nullopt;
    }

    int set(const QStringList& raw)
    {
        // The key and the argument count are checked before the archive is opened, so these
        // mistakes are usage errors that touch nothing.
        const Arguments args = parseArguments(raw, {});
        if (args.positional.size() < 3)
            throw UsageError{
                CliApplicationTr::tr("set braucht ein Archiv, einen Schlüssel und mindestens eine Zuweisung.")};
        const auto key = documentKey(args.positional[1]);
        if (!key)
            throw UsageError{CliApplicationTr::tr("\"%1\" ist kein Dokumentschlüssel.").arg(args.positional[1])};
        if (!openForRecords(args.positional.front()))
            return kFailure;
        const auto values = assignments(args.positional.mid(2));
        if (!values)
            return kFailure;
        for (const auto& value : *values) {
            if (value.first == DocColumn::DocId) {
                say(CliApplicationTr::tr("Der Schlüssel DOCID kann nicht geändert werden."));
                return kFailure;
            }
        }
        // LocateOrInclude makes the document current, and edit() then puts it into edit mode
        // before the values are taken as the dialog takes them.
        if (!m_dm->Records().LocateOrInclude(*key)) {
            say(CliApplicationTr::tr("Das Dokument %1 wurde nicht gefunden.").arg(*key));
            return kFailure;
        }
        m_dm->AdoQueryDoc.edit();
        return saveAsTheDialogDoes(TDBEditMode::Edit, *values);
    }

    // A note's text, or a file stored as the note through the record rules.
    int note(const QStringList& raw)
    {
        // Three modes: the note's plain text, its stored RTF with --rtf, or a file stored as the
        // note with --set-file; the two options exclude each other.
        const Arguments args = parseArguments(raw, {QStringLiteral("--set-file")}, {QStringLiteral("--rtf")});
        if (args.positional.size() != 2)
            throw UsageError{CliApplicationTr::tr("note braucht ein Archiv und einen Schlüssel.")};
        const auto key = documentKey(args.positional[1]);
        if (!key)
            throw UsageError{CliApplicationTr::tr("\"%1\" ist kein Dokumentschlüssel.").arg(args.positional[1])};
        if (args.has(QStringLiteral("--set-file")) && args.has(QStringLiteral("--rtf")))
            throw UsageError{CliApplicationTr::tr("--rtf und --set-file schließen sich aus.")};
        if (!openForRecords(args.positional.front()))
            return kFailure;
        if (!m_dm->Records().LocateOrInclude(*key)) {
            say(CliApplicationTr::tr("Das Dokument %1 wurde nicht gefunden.").arg(*key));
            return kFailure;
        }
        SqlRecordSet& records = m_dm->AdoQueryDoc;
        records.recordCount(); // no statement left reading while the index thread writes
        // The document is made current again after the count, before its type is read.
        m_dm->Records().LocateDocument(*key);
        if (KindOfKey(records.text(DocColumn::ApplName)) != dtkNote) {
            say(CliApplicationTr::tr("Das Dokument %1 ist keine interne Notiz.").arg(*key));
            return kFailure;
        }
        try {
            if (!args.has(QStringLiteral("--set-file"))) {
                if (args.has(QStringLiteral("--rtf"))) {
                    m_out.write(NoteFiles::StoredNoteText(*m_dm, *key).value_or(QString()).toUtf8());
                } else {
                    const QString text = NoteFiles::NotePlainText(*m_dm, *key);
                    // A trailing newline is added unless the text is empty or already ends in one,
                    // so the output ends in at most one line break.
                    m_out.write((text.isEmpty() || text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'))
                                    .toUtf8());
                }
                return kSuccess;
            }
            const std::optional<QString> file = inputFile(args.value(QStringLiteral("--set-file")));
            if (!file)
                return kFailure;
            // The file may be "-" for standard input; it is read up to kMaxNoteFile (67,108,864
            // bytes) and stored through TNoteBinding, bound to the current record and the blob
            // table.
            const QString text = NoteFiles::NoteTextFromFile(*file, kMaxNoteFile);
            TNoteBinding binding(*m_dm, records, m_dm->AdoQueryBlobs);
            binding.Bind();
            binding.Store(text);
            return kSuccess;
        } catch (const DxError& error) {
            say(error.message());
            return kFailure;
        }
    }

    // The largest file stored as a note.
    static constexpr qint64 kMaxNoteFile = 64 * 1024 * 1024;

    int remove(const QStringList& raw)
    {
        // Every key is parsed before the archive is opened, so one bad key is a usage error and
        // nothing is deleted.
        const Arguments args = parseArguments(raw, {}, {QStringLiteral("--files")});
        if (args.positional.size() < 2)
            throw UsageError{CliApplicationTr::tr("delete braucht ein Archiv und mindestens einen Schlüssel.")};
        QList<qint64> keys;
        for (const QString& text : args.positional.mid(1)) {
            const auto key = documentKey(text);
            if (!key)
                throw UsageError{CliApplicationTr::tr("\"%1\" ist kein Dokumentschlüssel.").arg(text)};
            keys << *key;
        }
        if (!openForRecords(args.positional.front()))
            return kFailure;
        QStringList numbers;
        for (qint64 key : keys)
            numbers << QString::number(key);
        // One select fetches all keys at once, for example "WHERE DOCID IN (3,7)", and every key
        // is checked to be found before the first deletion, so an unknown key stops the command
        // with nothing deleted.
        if (!m_core->query().RunSelect(QStringLiteral("WHERE DOCID IN (%1)").arg(numbers.join(QLatin1Char(',')))))
            return kFailure;
        DocumentRecords& rules = m_dm->Records();
        for (qint64 key : keys) {
            if (!rules.LocateDocument(key)) {
                say(CliApplicationTr::tr("Das Dokument %1 wurde nicht gefunden.").arg(key));
                return kFailure;
            }
        }
        LinuxShell shell;
        for (qint64 key : keys) {
            rules.LocateDocument(key);
            // The type and file name are read before the record is removed, while the document is
            // still current.
            const TDocTypeKind kind = KindOfKey(m_dm->AdoQueryDoc.text(DocColumn::ApplName));
            const QString file = rules.CurrentFileName();
            try {
                m_dm->AdoQueryDoc.remove();
            } catch (const DxError& error) {
                say(error.message());
                return kFailure;
            }
            const bool hasFile = kind == dtkFile || kind == dtkEmail;
            // With --files only file and mail documents whose file exists are moved to the trash.
            // A trash failure ends the command with failure, but the records already removed stay
            // removed.
            if (args.has(QStringLiteral("--files")) && hasFile && QFileInfo(file).isFile()
                && !shell.moveToTrash({file})) {
                say(CliApplicationTr::tr("Die Datei \"%1\" konnte nicht in den Papierkorb verschoben werden.")
                        .arg(file));
                return kFailure;
            }
        }
        return kSuccess;
    }

    // Expands the text; the result line, or nothing and failure when a macro was cancelled.
    int expandAndPrint(const QString& text, bool print)
    {
        // Nothing is printed when the macros were cancelled. The api command passes print as
        // false, because what it shows reaches the output through ShowText.
        const std::optional<QString> expanded = m_core->macros().ExpandMacros(text);
        if (!expanded) {
            say(CliApplicationTr::tr("Die Makroauswertung wurde abgebrochen."));
            return kFailure;
        }
        if (print)
            m_out.write((*expanded + QLatin1Char('\n')).toUtf8());
        return kSuccess;
    }

    int expand(const QStringList& raw)
    {
        const Arguments args = parseArguments(raw, {QStringLiteral("--doc")});
        if (args.positional.size() != 2)
            throw UsageError{CliApplicationTr::tr("expand braucht ein Archiv und einen Text.")};
        std::optional<qint64> key;
        if (args.has(QStringLiteral("--doc"))) {
            key = documentKey(args.value(QStringLiteral("--doc")));
            if (!key)
                throw UsageError{CliApplicationTr::tr("\"%1\" ist kein Dokumentschlüssel.")
                                     .arg(args.value(QStringLiteral("--doc")))};
        }
        if (!openForRecords(args.positional.front()))
            return kFailure;
        // Without --doc there is no current record: field macros give the empty text.
        if (!m_core->query().RunSelect(QStringLiteral("WHERE DOCID = %1").arg(key.value_or(0))))
            return kFailure;
        // Only with --doc does an empty result mean a missing document; without it no row is
        // expected.
        if (key && m_dm->AdoQueryDoc.isEmpty()) {
            say(CliApplicationTr::tr("Das Dokument %1 wurde nicht gefunden.").arg(*key));
            return kFailure;
        }
        return expandAndPrint(args.positional[1], true);
    }

    int api(const QStringList& raw)
    {
        // An empty command succeeds without running anything. Otherwise the command is turned into
        // macro text by CommandPromptText and expanded, and every text the macros show is written
        // to the output, one line each.
        const Arguments args = parseArguments(raw, {});
        if (args.positional.size() != 2)
            throw UsageError{CliApplicationTr::tr("api braucht ein Archiv und einen Befehl.")};
        if (!openForRecords(args.positional.front()))
            return kFailure;
        if (args.positional[1].isEmpty())
            return kSuccess;
        m_core->macros().ShowText
            = [this](const QString&, const QString& text) { m_out.write((text + QLatin1Char('\n')).toUtf8()); };
        return expandAndPrint(TMacroInterpreter::CommandPromptText(args.positional[1]), false);
    }

    int exportRecords(const QStringList& raw)
    {
        // The format defaults to xml and is checked before the archive is opened: the grid's
        // formats go through GridExport, "xml" and "bin" through the maintenance export, where the
        // flag is true for xml only.
        const Arguments args = parseArguments(raw, {QStringLiteral("--format"), QStringLiteral("--where")});
        if (args.positional.size() != 2)
            throw UsageError{CliApplicationTr::tr("export braucht ein Archiv und eine Datei.")};
        const QString format
            = args.has(QStringLiteral("--format")) ? args.value(QStringLiteral("--format")) : QStringLiteral("xml");
        const std::optional<GridExport::Format> gridFormat = GridExport::formatNamed(format);
        if (!gridFormat && format != QLatin1String("xml") && format != QLatin1String("bin"))
            throw UsageError{CliApplicationTr::tr("Unbekanntes Exportformat \"%1\".").arg(format)};
        if (!openForRecords(args.positional.front()))
            return kFailure;
        const QString where = args.value(QStringLiteral("--where"));
        SqlRecordSet& records = m_dm->AdoQueryDoc;
        if (gridFormat)
            records.setUnidirectional(true); // the grid's formats read the rows once, in order
        if (!m_core->query().RunSelect(where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where))
            return kFailure;
        // An empty selection is a failure, so no empty export file is written.
        if (records.isEmpty()) {
            say(QCoreApplication::translate("TSendCommands", "Die aktuelle Suche enthält keine Datensätze."));
            return kFailure;
        }
        const QString file = QFileInfo(args.positional[1]).absoluteFilePath();
        try {
            if (gridFormat) {
                const TDravonelApplicationList& types = m_core->applications();
                // The table shows types by their captions, looked up through the application list
                // for each type key.
                GridExport::RecordSetTable table(
                    records, m_core->fields(), [&types](const QString& key) { return types.CaptionOfKey(key); });
                GridExport::writeFile(table, *gridFormat, file);
            } else {
                m_core->maintenance().ExportRecords(file, format == QLatin1String("xml"));
            }
        } catch (const AbortError&) {
            return kFailure;
        } catch (const DxError& error) {
            m_dm->ShowErrorAndLog(error.message());
            return kFailure;
        }
        return kSuccess;
    }

    int importRecords(const QStringList& raw)
    {
        // The file may be "-" for standard input. The keys of the imported records are printed
        // even when the import failed part way, and a declined import or any failure gives status
        // 1.
        const Arguments args = parseArguments(raw, {});
        if (args.positional.size() != 2)
            throw UsageError{CliApplicationTr::tr("import-records braucht ein Archiv und eine Datei.")};
        if (!openForRecords(args.positional.front()))
            return kFailure;
        const std::optional<QString> file = inputFile(args.positional[1]);
        if (!file)
            return kFailure;
        TArchiveMaintenance& maintenance = m_core->maintenance();
        const QList<qint64> keys = maintenance.ImportRecords(*file);
        QByteArray text;
        for (qint64 key : keys)
            text += QByteArray::number(key) + '\n';
        m_out.write(text);
        if (maintenance.Declined)
            say(CliApplicationTr::tr("Es wurden keine Datensätze importiert."));
        return maintenance.Failed || maintenance.Declined ? kFailure : kSuccess;
    }

    // The maintenance dialog's steps; without an option the one it starts with checked, the
    // counters. The status texts are messages, on stderr. --relink takes the folders after the
    // archive and looks there for the missing files; what it re-linked and what is still missing is
    // printed, one document a line.
    int maintain(const QStringList& raw)
    {
        // Folders after the archive are allowed only with --relink. Any option switches the steps
        // from their defaults to exactly the ones named, so "--relink" alone runs no maintenance
        // step, only the search.
        const Arguments args = parseArguments(raw, {},
            {QStringLiteral("--integrity"), QStringLiteral("--compact"), QStringLiteral("--refresh-index"),
                QStringLiteral("--relink")});
        const bool relink = args.has(QStringLiteral("--relink"));
        if (args.positional.isEmpty() || (args.positional.size() > 1 && !relink))
            throw UsageError{CliApplicationTr::tr("maintain braucht genau ein Archiv.")};
        MaintenanceSteps steps;
        if (!args.options.isEmpty()) {
            steps.integrity = args.has(QStringLiteral("--integrity"));
            steps.compress = args.has(QStringLiteral("--compact"));
            steps.ftiUpdate = args.has(QStringLiteral("--refresh-index"));
        }
        QStringList folders;
        // Every folder is checked and made absolute before the archive is opened, so a wrong
        // folder costs no opening.
        for (const QString& folder : args.positional.mid(1)) {
            const QFileInfo info(folder);
            if (!info.isDir()) {
                say(CliApplicationTr::tr("Der Ordner \"%1\" existiert nicht.").arg(folder));
                return kFailure;
            }
            folders << info.absoluteFilePath();
        }
        if (!openForRecords(args.positional.front()))
            return kFailure;
        CommandProgress progress(*this);
        StatusLines status(m_err, progress.line);
        bool ok = true;
        if (steps.integrity || steps.compress || steps.ftiUpdate)
            ok = m_core->maintenance().RunMaintenance(steps, &status);
        // The search looks at every document of the catalogue.
        if (ok && relink && !m_core->query().RunSelect(QString()))
            ok = false;
        if (ok && relink) {
            ProgressLineSink searchProgress(progress.line);
            const RelinkResult result
                = m_core->maintenance().RelinkMissingFiles(folders, RelinkChoice::List, &searchProgress);
            // The progress line is cleared before the result lines, and only the first line of the
            // summary goes to stderr; any folder that could not be read makes the command fail.
            progress.line.clear();
            writeRelinkResult(result);
            say(TArchiveMaintenance::RelinkSummary(result).section(QLatin1Char('\n'), 0, 0));
            for (const QString& failure : result.failures)
                say(failure);
            ok = result.failures.isEmpty();
        }
        // Waits for the index thread, since maintenance and re-linking may have queued index work.
        m_core->fulltext().WaitForIndexThread();
        return ok ? kSuccess : kFailure;
    }

    // One line per document: DOCID, what became of it, the old path, then the new path or the
    // candidates found.
    void writeRelinkResult(const RelinkResult& result)
    {
        // Relinked documents come first, then undecided ones, then missing ones; for example
        // "12<tab>relinked<tab>/old/a.pdf<tab>/new/a.pdf". An undecided document is "by-name" when
        // its candidates matched only by name, otherwise "several", followed by every candidate
        // path.
        QByteArray text;
        const auto line = [&](const RelinkResult::Document& document, const char* state, const QStringList& paths) {
            text += QByteArray::number(document.key) + '\t' + state + '\t' + document.oldFile.toUtf8();
            for (const QString& path : paths)
                text += '\t' + path.toUtf8();
            text += '\n';
        };
        for (const RelinkResult::Document& document : result.relinked)
            line(document, "relinked", {document.newFile});
        for (const RelinkResult::Document& document : result.undecided)
            line(document, document.byNameOnly ? "by-name" : "several", document.candidates);
        for (const RelinkResult::Document& document : result.missing)
            line(document, "missing", {});
        m_out.write(text);
    }

    // The groups of documents with the same content: one paragraph each, "DOCID<tab>path" a line.
    int duplicates(const QStringList& raw)
    {
        // Reads the groups straight from the connection, so the plain opening is enough; a blank
        // line separates one group from the next.
        const Arguments args = parseArguments(raw, {});
        if (args.positional.size() != 1)
            throw UsageError{CliApplicationTr::tr("duplicates braucht genau ein Archiv.")};
        if (!openArchive(args.positional.front()))
            return kFailure;
        try {
            QByteArray text;
            for (const std::vector<FileHashes::Row>& group : FileHashes::sameContentGroups(m_dm->AdoConnectDoc)) {
                if (!text.isEmpty())
                    text += '\n';
                for (const FileHashes::Row& row : group)
                    text += QByteArray::number(row.key) + '\t' + row.file.toUtf8() + '\n';
            }
            m_out.write(text);
        } catch (const DxError& error) {
            say(error.message());
            return kFailure;
        }
        return kSuccess;
    }

    // Writes the files kept in the archive out, their projects as folders.
    int exportFiles(const QStringList& raw)
    {
        const Arguments args = parseArguments(raw, {});
        if (args.positional.size() != 2)
            throw UsageError{CliApplicationTr::tr("export-files braucht ein Archiv und einen Ordner.")};
        if (!openArchive(args.positional.front()))
            return kFailure;
        const QString folder = QFileInfo(args.positional[1]).absoluteFilePath();
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(folder)) {
            say(CliApplicationTr::tr("Der Ordner \"%1\" kann nicht angelegt werden.").arg(folder));
            return kFailure;
        }
        try {
            // The progress line is finished when its scope closes, before the failures are printed
            // one by one; each failed file counts, and any failure gives status 1.
            std::vector<KeptFiles::Outcome> outcomes;
            {
                CommandProgress progress(*this);
                ProgressLineSink sink(progress.line);
                outcomes = KeptFiles::exportAll(m_dm->AdoConnectDoc, folder, &sink);
            }
            int failed = 0;
            for (const KeptFiles::Outcome& outcome : outcomes) {
                if (outcome.failure.isEmpty())
                    continue;
                say(outcome.failure);
                ++failed;
            }
            return failed > 0 ? kFailure : kSuccess;
        } catch (const DxError& error) {
            say(error.message());
            return kFailure;
        }
    }

    // Prints the statement lines, or runs them and prints the rows.
    int runOrPrint(const Arguments& args, const QString& where, RowWriter::Format format)
    {
        // With --print-sql the statement is printed (through RevealProtectedBraces) and not run;
        // otherwise it runs as the command's own query and the rows are written.
        const QStringList lines = DocumentQuery::selectLines(where);
        if (args.has(QStringLiteral("--print-sql"))) {
            m_out.write((RevealProtectedBraces(lines.join(QLatin1Char('\n'))) + QLatin1Char('\n')).toUtf8());
            return kSuccess;
        }
        startOwnQuery();
        if (!m_core->query().ExecuteDocQuery(lines, DocumentQuery::Mode::Open))
            return kFailure;
        return writeRows(args, format);
    }

    // The search panel's inputs as options: one criterion box per --criterion, the document type
    // filter, the selected project and the full-text box.
    int search(const QStringList& raw)
    {
        // Each --criterion FIELD=TEXT fills one text box of the search panel in the given order;
        // the split is at the first '=', so the text may itself contain '='.
        const Arguments args = parseArguments(raw,
            {QStringLiteral("--criterion"), QStringLiteral("--type"), QStringLiteral("--project"),
                QStringLiteral("--fulltext"), QStringLiteral("--fields"), QStringLiteral("--format")},
            {QStringLiteral("--print-sql")});
        if (args.positional.size() != 1)
            throw UsageError{CliApplicationTr::tr("search braucht genau ein Archiv.")};
        const RowWriter::Format format = formatOf(args);
        TSearchPanelInput input;
        QStringList criteria = args.options.values(QStringLiteral("--criterion"));
        std::reverse(criteria.begin(), criteria.end()); // in the order given
        for (const QString& criterion : criteria) {
            const qsizetype eq = criterion.indexOf(QLatin1Char('='));
            if (eq <= 0)
                throw UsageError{CliApplicationTr::tr("\"%1\" ist kein Suchbegriff FELD=TEXT.").arg(criterion)};
            input.controls.push_back({TSearchPanelInput::Control::Kind::Text, criterion.left(eq).trimmed(),
                criterion.mid(eq + 1), false, 0});
        }
        if (!openForRecords(args.positional.front()))
            return kFailure;
        // The fields are checked only after opening, since the document table's columns are known
        // only then.
        for (const TSearchPanelInput::Control& control : input.controls) {
            if (!m_dm->AdoQueryDoc.hasField(control.field)) {
                say(QCoreApplication::translate("SqlRecordSet", "Feld '%1' nicht gefunden.").arg(control.field));
                return kFailure;
            }
        }
        // The full-text box counts only when the settings create a full-text index (FtiCreateMode
        // other than 0).
        input.fullTextVisible = m_dm->Settings.Cfg.FtiCreateMode != 0;
        input.fullText = args.value(QStringLiteral("--fulltext"));
        input.typeFilter = args.has(QStringLiteral("--type"));
        input.typeKey = args.value(QStringLiteral("--type"));
        input.selectedProject = args.value(QStringLiteral("--project"));
        TSearchCondition condition;
        try {
            condition = BuildSearchCondition(*m_dm, m_core->fulltext().Words(), m_dm->AdoQueryDoc, input);
        } catch (const DxError& error) {
            say(error.message());
            return kFailure;
        }
        if (!condition.hint().isEmpty())
            say(condition.hint());
        return runOrPrint(args, condition.where, format);
    }

    // The full-text index search: every word and phrase ("AND"), or at least one with --any; with
    // --rank the rows come in the order of relevance, with --passages each is followed by the
    // passages of its document that hold the words.
    int fulltext(const QStringList& raw)
    {
        const Arguments args = parseArguments(raw, {QStringLiteral("--fields"), QStringLiteral("--format")},
            {QStringLiteral("--any"), QStringLiteral("--rank"), QStringLiteral("--passages"),
                QStringLiteral("--print-sql")});
        if (args.positional.size() != 2)
            throw UsageError{CliApplicationTr::tr("fulltext braucht ein Archiv und die gesuchten Wörter.")};
        const RowWriter::Format format = formatOf(args);
        if (!openForRecords(args.positional.front()))
            return kFailure;
        const TFtiWords& words = m_core->fulltext().Words();
        // The words are joined with OR for --any and with AND otherwise; words the index ignores
        // are named in a hint, and when none is left the command succeeds with no output.
        const TFtiQuery query = PrepareFulltextQuery(words, args.positional[1],
            args.has(QStringLiteral("--any")) ? QStringLiteral("OR") : QStringLiteral("AND"));
        if (!query.ignored.isEmpty())
            say(IgnoredWordsHint(query.ignored));
        if (query.isEmpty())
            return kSuccess; // no word remains: nothing runs
        const bool rank = args.has(QStringLiteral("--rank"));
        TFtiSearch::Result found;
        try {
            found = TFtiSearch(m_dm->AdoConnectDoc, words).Run(query, rank);
        } catch (const DxError& error) {
            say(error.message());
            return kFailure;
        }
        if (found.unchecked > 0)
            say(UncheckedPhrasesHint(found.unchecked));
        const QString where = QStringLiteral("WHERE ") + found.condition();
        // Without --rank and --passages, or with --print-sql, the ordinary statement path does;
        // ranking and passages need the found keys and the prepared query.
        if (args.has(QStringLiteral("--print-sql")) || (!rank && !args.has(QStringLiteral("--passages"))))
            return runOrPrint(args, where, format);
        startOwnQuery();
        if (!m_core->query().ExecuteDocQuery(DocumentQuery::selectLines(where), DocumentQuery::Mode::Open))
            return kFailure;
        RowWriter::Additions additions;
        // With --rank the rows are written in the order of found.keys. The passage function
        // captures the connection, the words and the query by reference, which stay alive until
        // writeRows returns, and it marks each hit with » and «.
        if (rank)
            additions.order = found.keys;
        if (args.has(QStringLiteral("--passages")))
            additions.passages = [&](qint64 key) {
                QStringList texts;
                for (const TFtiPassage& passage : DocumentPassages(m_dm->AdoConnectDoc, words, query, key))
                    texts << passage.marked(QStringLiteral("»"), QStringLiteral("«"));
                return texts;
            };
        return writeRows(args, format, &additions);
    }

    int index(const QStringList& raw)
    {
        const Arguments args = parseArguments(raw, {QStringLiteral("--words")},
            {QStringLiteral("--rebuild"), QStringLiteral("--refresh"), QStringLiteral("--stats")});
        // Exactly one of the four options must be given: "--rebuild --stats" counts 2 and is a
        // usage error.
        const int chosen = int(args.has(QStringLiteral("--rebuild"))) + int(args.has(QStringLiteral("--refresh")))
            + int(args.has(QStringLiteral("--stats"))) + int(args.has(QStringLiteral("--words")));
        if (args.positional.size() != 1 || chosen != 1)
            throw UsageError{CliApplicationTr::tr("index braucht ein Archiv und genau eine der Optionen --rebuild, "
                                                  "--refresh, --stats oder --words DOCID.")};
        std::optional<qint64> key;
        if (args.has(QStringLiteral("--words"))) {
            key = documentKey(args.value(QStringLiteral("--words")));
            if (!key)
                throw UsageError{CliApplicationTr::tr("\"%1\" ist kein Dokumentschlüssel.")
                                     .arg(args.value(QStringLiteral("--words")))};
        }
        if (!openForRecords(args.positional.front()))
            return kFailure;
        TFtiIndex& fulltext = m_core->fulltext();
        if (args.has(QStringLiteral("--rebuild"))) {
            CommandProgress progress(*this);
            ProgressLine& line = progress.line;
            // The index's own progress callbacks are restored when this branch ends, also when
            // RebuildIndex throws, so the console line is never called after it is gone.
            const auto restore = qScopeGuard([&fulltext, before = fulltext.progress] { fulltext.progress = before; });
            fulltext.progress.start = [&line](const QString&, int maximum) { line.setTotal(maximum); };
            // A negative position reports the file being read instead of a count.
            fulltext.progress.step = [&line](int position, const QString&, const QString& file) {
                if (position >= 0)
                    line.setDone(position);
                else
                    line.setCurrent(file);
            };
            fulltext.progress.finish = [&line] { line.finish(); };
            fulltext.RebuildIndex(m_dm->AdoQueryDoc);
            // The second pass: the text of pictures and scanned pages.
            fulltext.WaitForIndexThread();
        } else if (args.has(QStringLiteral("--refresh"))) {
            // The refresh reads of each document only what it compares: the catalogue needs no more
            // than the keys of its records.
            m_dm->AdoQueryDoc.setReadOnDemand(true);
            if (!m_core->query().RunSelect(QString()))
                return kFailure;
            fulltext.RefreshChangedDocuments(m_dm->AdoQueryDoc);
            fulltext.WaitForIndexThread();
        } else if (args.has(QStringLiteral("--stats"))) {
            m_out.write((fulltext.IndexStatistics() + QLatin1Char('\n')).toUtf8());
        } else {
            m_out.write((fulltext.WordsOfDocument(*key) + QLatin1Char('\n')).toUtf8());
        }
        return kSuccess;
    }

    int create(const QStringList& raw)
    {
        const Arguments args = parseArguments(raw, {});
        if (args.positional.size() != 1)
            throw UsageError{CliApplicationTr::tr("create braucht genau ein Archiv.")};
        // A server address is used as given and a file path is made absolute.
        const bool server = SqlConnection::isServerAddress(args.positional.front());
        const QString path = server ? args.positional.front() : QFileInfo(args.positional.front()).absoluteFilePath();
        // The window asks before it replaces a file; here --yes is that answer.
        if (!server && QFileInfo::exists(path) && !m_answerYes) {
            say(CliApplicationTr::tr("Die Datei \"%1\" ist bereits vorhanden. Mit --yes wird sie ersetzt.").arg(path));
            return kFailure;
        }
        try {
            ArchiveSchema(*m_dm).CreateArchive(path);
        } catch (const DxError& error) {
            m_dm->ShowErrorAndLog(
                CliApplicationTr::tr("Datenbank konnte nicht erstellt werden: %1").arg(error.message()));
            return kFailure;
        }
        // For a file archive the command succeeds only when the file exists after creation.
        return server || QFileInfo::exists(path) ? kSuccess : kFailure;
    }

    // Copies an archive between a file and a server, every table and the index included.
    int copyArchive(const QStringList& raw)
    {
        const Arguments args = parseArguments(raw, {});
        if (args.positional.size() != 2)
            throw UsageError{CliApplicationTr::tr("copy-archive braucht ein Quell- und ein Zielarchiv.")};
        // Each side may be a server address or a file; files are made absolute.
        auto name = [](const QString& given) {
            return SqlConnection::isServerAddress(given) ? given : QFileInfo(given).absoluteFilePath();
        };
        const QString source = name(args.positional[0]);
        const QString target = name(args.positional[1]);
        try {
            // The empty database in the program folder serves for a file target, and the session
            // connection's busy timeout is passed on.
            ArchiveCopy::CopyArchive(
                source, target, m_dm->ProgramFolder() + QStringLiteral("Empty.mdb"), m_dm->AdoConnectDoc.busyTimeout());
        } catch (const DxError& error) {
            m_dm->ShowErrorAndLog(CliApplicationTr::tr("Das Archiv \"%1\" konnte nicht nach \"%2\" kopiert werden: %3")
                                      .arg(source, target, error.message()));
            return kFailure;
        }
        return kSuccess;
    }

    int list(const QStringList& raw)
    {
        const Arguments args
            = parseArguments(raw, {QStringLiteral("--where"), QStringLiteral("--fields"), QStringLiteral("--format")});
        if (args.positional.size() != 1)
            throw UsageError{CliApplicationTr::tr("list braucht genau ein Archiv.")};
        const RowWriter::Format format = formatOf(args);
        // A plain opening and a DocumentQuery of its own are enough, since listing changes
        // nothing; an empty --where lists every document.
        if (!openArchive(args.positional.front()))
            return kFailure;
        const QString where = args.value(QStringLiteral("--where"));
        startOwnQuery();
        DocumentQuery runner(*m_dm);
        if (!runner.ExecuteDocQuery(
                DocumentQuery::selectLines(where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where),
                DocumentQuery::Mode::Open))
            return kFailure;
        return writeRows(args, format);
    }

    int sql(const QStringList& raw)
    {
        const Arguments args = parseArguments(raw, {QStringLiteral("--format"), QStringLiteral("--fields")});
        if (args.positional.size() != 2)
            throw UsageError{CliApplicationTr::tr("sql braucht ein Archiv und eine Anweisung.")};
        const RowWriter::Format format = formatOf(args);
        // Blank lines before the statement are dropped before it is confirmed and run.
        const QStringList lines
            = SqlStatementRules::withoutLeadingBlankLines(args.positional[1].split(QLatin1Char('\n')));
        if (!openArchive(args.positional.front()))
            return kFailure;
        // --yes queues the confirmation word as the typed answer. Without it the scripted dialogs
        // refuse the question and the statement is not run.
        if (m_answerYes)
            m_dialogs.queueText(SqlStatementRules::confirmationWord());
        if (!SqlStatementRules::confirmToRun(m_dialogs, lines.join(QLatin1Char('\n')))) {
            say(CliApplicationTr::tr("Die Anweisung wurde nicht ausgeführt."));
            return kFailure;
        }
        startOwnQuery();
        DocumentQuery runner(*m_dm);
        // Whether the statement returns rows is decided from its lines before running; rows are
        // written only then and only when the result has fields.
        const bool rows = DocumentQuery::returnsRows(lines);
        if (!runner.ExecuteDocQuery(lines, DocumentQuery::Mode::Decide))
            return kFailure;
        return rows && !m_dm->AdoQueryDoc.fields().empty() ? writeRows(args, format) : kSuccess;
    }

    // A time in seconds given to an option (decimals allowed), in milliseconds.
    static qint64 secondsOption(const Arguments& args, const QString& option, qint64 fallback)
    {
        // "1.5" gives 1500 ms; anything not a number, negative or above 86,400 seconds is a usage
        // error.
        if (!args.has(option))
            return fallback;
        bool ok = false;
        const double seconds = args.value(option).toDouble(&ok);
        if (!ok || seconds < 0 || seconds > 86400)
            throw UsageError{CliApplicationTr::tr("Die Option %1 braucht eine Zahl von Sekunden.").arg(option)};
        return qint64(seconds * 1000);
    }

    // Files what appears in the watched folders of the settings (of the archive given, or of every
    // archive) until SIGTERM or SIGINT: one line per file on the output, the messages on stderr.
    int watch(const QStringList& raw)
    {
        const Arguments args = parseArguments(raw, {QStringLiteral("--settle"), QStringLiteral("--rescan")});
        if (args.positional.size() > 1)
            throw UsageError{CliApplicationTr::tr("watch nennt höchstens ein Archiv.")};
        TFolderWatch::Timing timing;
        // The rescan interval is at least 100 ms, and polling runs at a quarter of the settle time
        // within 20 and 500 ms: a settle of 2000 ms polls every 500 ms, one of 40 ms every 20 ms.
        timing.settleMilliseconds = secondsOption(args, QStringLiteral("--settle"), timing.settleMilliseconds);
        timing.rescanMilliseconds
            = std::max<qint64>(100, secondsOption(args, QStringLiteral("--rescan"), timing.rescanMilliseconds));
        timing.pollMilliseconds = int(std::clamp<qint64>(timing.settleMilliseconds / 4, 20, 500));
        QList<TWatchedFolder> folders = WatchedFolders::Read(m_core->settings().user());
        // With an archive named, it must exist and only its watched folders are kept.
        if (!args.positional.isEmpty()) {
            const QString archive = args.positional.front();
            if (!ProgramSettings::ArchiveExists(archive)) {
                say(CliApplicationTr::tr("Das Archiv \"%1\" wurde nicht gefunden.").arg(archive));
                return kFailure;
            }
            folders = WatchedFolders::OfArchive(folders, archive);
        }
        if (folders.isEmpty()) {
            say(args.positional.isEmpty()
                    ? CliApplicationTr::tr(
                        "In den Einstellungen ist kein überwachter Ordner eingetragen (Einstellungen, Seite "
                        "\"Ablage\").")
                    : CliApplicationTr::tr(
                        "Für das Archiv \"%1\" ist in den Einstellungen kein überwachter Ordner eingetragen "
                        "(Einstellungen, Seite \"Ablage\").")
                          .arg(args.positional.front()));
            return kFailure;
        }
        TWatchService::Setup setup;
        setup.programFolder = m_dm->ProgramFolder();
        setup.settingsFolder = m_core->settings().folder();
        setup.userName = SystemInfo::userName();
        setup.computerName = SystemInfo::computerName();
        setup.timing = timing;
        // The service runs inside a local event loop that StopSignals quits on SIGTERM or SIGINT;
        // StopAll is called after the loop has ended.
        TWatchService service(setup);
        service.Happened = [this](const QString&, const TWatchEvent& event) { writeWatchEvent(event); };
        QEventLoop loop;
        StopSignals stop;
        QObject::connect(&stop, &StopSignals::stopRequested, &loop, [&loop] { loop.quit(); });
        for (const TWatchedFolder& folder : std::as_const(folders))
            say(CliApplicationTr::tr("Überwacht: %1 (Archiv \"%2\")").arg(folder.Folder, folder.Archive));
        service.Watch(folders);
        loop.exec();
        say(CliApplicationTr::tr("Die Überwachung endet."));
        service.StopAll();
        return kSuccess;
    }

    // "filed", "duplicate" or "refused", the file, and the new document, the document of the same
    // content or the reason; every event's text on stderr.
    void writeWatchEvent(const TWatchEvent& event)
    {
        // Newlines in the reason become spaces so each event stays one line; events of other kinds
        // only print their text on stderr.
        QByteArray line;
        switch (event.kind) {
        case TWatchEvent::Kind::Filed:
            line = "filed\t" + event.path.toUtf8() + '\t' + QByteArray::number(event.key);
            break;
        case TWatchEvent::Kind::Duplicate:
            line = "duplicate\t" + event.path.toUtf8() + '\t' + QByteArray::number(event.key);
            break;
        case TWatchEvent::Kind::Refused:
            line = "refused\t" + event.path.toUtf8() + '\t'
                + QString(event.reason).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8();
            break;
        default: break;
        }
        say(event.text);
        if (!line.isEmpty())
            m_out.write(line + '\n');
    }

    // The pages of the system information window: the one named, or all of them in the window's order.
    int info(const QStringList& raw)
    {
        const Arguments args = parseArguments(raw, {QStringLiteral("--page")});
        if (args.positional.size() > 1)
            throw UsageError{CliApplicationTr::tr("info braucht höchstens ein Archiv.")};
        QList<TSysInfoPage> pages;
        if (args.has(QStringLiteral("--page"))) {
            const QString name = args.value(QStringLiteral("--page"));
            const std::optional<TSysInfoPage> page = TSysInfoPages::PageNamed(name);
            if (!page)
                throw UsageError{CliApplicationTr::tr("Unbekannte Seite \"%1\".").arg(name)};
            pages << *page;
        } else {
            // All pages; the choice lists only with an archive, since they are read from it.
            for (const QString& name : TSysInfoPages::PageNames())
                if (args.positional.size() == 1 || name != QLatin1String("lists"))
                    pages << *TSysInfoPages::PageNamed(name);
        }
        // An archive is opened only when one is named; the choice lists page is offered only then.
        if (args.positional.size() == 1 && !openForRecords(args.positional.front()))
            return kFailure;
        TSysInfoPages infoPages(*m_core);
        int status = kSuccess;
        // A page that fails prints its message and sets failure, but the lines it built are still
        // printed and the remaining pages still run.
        for (const TSysInfoPage page : pages) {
            TInfoLines lines;
            try {
                infoPages.Build(page, lines);
            } catch (const DxError& error) {
                say(error.message());
                status = kFailure;
            }
            QByteArray text;
            for (const QString& line : lines.lines())
                text += (line + QLatin1Char('\n')).toUtf8();
            m_out.write(text);
        }
        return status;
    }

    int config(const QStringList& raw)
    {
        // list takes no further argument, get exactly a name, set a name and a value; any other
        // form is a usage error, while an unknown setting name is a message and status 1.
        const Arguments args = parseArguments(raw, {});
        const QStringList& p = args.positional;
        if (p.isEmpty())
            throw UsageError{CliApplicationTr::tr("config braucht list, get oder set.")};
        auto entryFor = [&](const QString& name) -> const SettingsCatalogue::Entry* {
            const auto* entry = SettingsCatalogue::find(name);
            if (!entry)
                say(CliApplicationTr::tr("Unbekannte Einstellung \"%1\".").arg(name));
            return entry;
        };
        if (p[0] == QLatin1String("list") && p.size() == 1) {
            QByteArray text;
            for (const auto& entry : SettingsCatalogue::entries())
                text += (QLatin1String(entry.name) + QLatin1Char('=')
                    + SettingsCatalogue::readText(m_core->settings(), entry) + QLatin1Char('\n'))
                            .toUtf8();
            m_out.write(text);
            return kSuccess;
        }
        if (p[0] == QLatin1String("get") && p.size() == 2) {
            const auto* entry = entryFor(p[1]);
            if (!entry)
                return kFailure;
            m_out.write((SettingsCatalogue::readText(m_core->settings(), *entry) + QLatin1Char('\n')).toUtf8());
            return kSuccess;
        }
        if (p[0] == QLatin1String("set") && p.size() == 3) {
            const auto* entry = entryFor(p[1]);
            if (!entry)
                return kFailure;
            try {
                SettingsCatalogue::writeText(m_core->settings(), *entry, p[2]);
            } catch (const DxError& error) {
                say(error.message());
                return kFailure;
            }
            return kSuccess;
        }
        throw UsageError{CliApplicationTr::tr("config braucht list, get NAME oder set NAME WERT.")};
    }

    // The output and error devices, the optional input and the current progress line are shared by
    // every command the session runs.
    bool m_answerYes = false;
    QIODevice& m_out;
    QIODevice& m_err;
    QIODevice* m_in; // standard input when null
    // Owns the temporary copy of standard input so the file stays until the session ends.
    std::unique_ptr<QTemporaryFile> m_stdinCopy;
    int m_errorTerminalColumns = 0;
    ProgressLine* m_progress = nullptr; // the progress line of the running command
    ScriptedDialogs m_dialogs;
    ScriptedDialogs m_macroDialogs; // interactive macros are cancelled, also with --yes
    std::unique_ptr<ProgramCore> m_core;
    // Points into m_core and is valid as long as m_core is.
    TDModul* m_dm = nullptr;
};
// The words the shell completion offers, one a line (the hidden command "__complete"):
//   commands | options COMMAND | valued COMMAND | values COMMAND OPTION | fields [ARCHIVE] | config-keys
// The fields are those of the archive's DOCUMENT table when the archive file can be read, else the
// standard columns.
int printCompletion(const QStringList& args, QIODevice& out)
{
    // Missing arguments read as empty text; an unknown query, or a command query without a known
    // command, gives kUsage and prints nothing.
    const QString what = args.value(0);
    const CliUsage::Command* command = CliUsage::find(args.value(1));
    QStringList words;
    if (what == QLatin1String("commands")) {
        for (const CliUsage::Command& each : CliUsage::commands())
            words << each.name;
    } else if (what == QLatin1String("options") && command) {
        words = CliUsage::optionsOf(*command);
        words << QStringLiteral("--help") << QStringLiteral("--yes") << QStringLiteral("--config-dir");
    } else if (what == QLatin1String("valued") && command) {
        for (const QString& option : CliUsage::optionsOf(*command))
            if (CliUsage::takesValue(*command, option))
                words << option;
        words << QStringLiteral("--config-dir");
    } else if (what == QLatin1String("values") && command) {
        words = CliUsage::valuesOf(*command, args.value(2));
    } else if (what == QLatin1String("fields")) {
        const QString archive = args.value(1);
        // Only a readable local file is opened, read-only; a server address, a missing file or one
        // that does not open as an archive falls back to the standard columns.
        if (!archive.isEmpty() && !SqlConnection::isServerAddress(archive) && QFileInfo(archive).isFile()) {
            try {
                SqlConnection connection;
                connection.openReadOnly(archive);
                for (const ColumnInfo& column : connection.tableSchema(QStringLiteral("DOCUMENT")).columns)
                    words << column.name;
            } catch (const DxError&) {
                words.clear(); // not an archive: the standard columns
            }
        }
        if (words.isEmpty())
            for (const ArchiveSchema::BuiltInColumn& column : ArchiveSchema::documentColumns())
                words << QString::fromLatin1(column.name);
    } else if (what == QLatin1String("config-keys")) {
        for (const auto& entry : SettingsCatalogue::entries())
            words << QString::fromLatin1(entry.name);
    } else {
        return kUsage;
    }
    // One word a line, and nothing at all when there is no word.
    out.write(words.isEmpty() ? QByteArray() : (words.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return kSuccess;
}
} // namespace

// The program's own options are read before the command runs, so --help, --version and --help-man
// never open an archive.
int runCli(const QStringList& arguments, QIODevice& out, QIODevice& err, const QString& programFolder,
    int errorTerminalColumns, QIODevice* in)
{
    QString configDir;
    bool yes = false;
    bool help = false;
    QStringList rest;
    // The options of doxarel-cli itself stand anywhere before "--"; that and what follows goes to
    // the command, which takes it all as arguments.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--")) {
            rest << arguments.mid(i);
            break;
        }
        if (arg == QLatin1String("--yes")) {
            yes = true;
        } else if (arg == QLatin1String("--config-dir") && i + 1 < arguments.size()) {
            // "--config-dir" at the very end, without a value, is passed on to the command, whose
            // argument check then rejects it.
            configDir = arguments[++i];
        } else if (arg.startsWith(QLatin1String("--config-dir="))) {
            // 13 is the length of "--config-dir=", so the rest of the argument is the folder.
            configDir = arg.mid(13);
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            help = true;
        } else if (arg == QLatin1String("--version")) {
            out.write(CliUsage::versionText().toUtf8());
            return kSuccess;
        } else if (arg == QLatin1String("--help-man")) {
            out.write(CliUsage::manPage().toUtf8());
            return kSuccess;
        } else {
            rest << arg;
        }
    }
    // For "-- list a.db" the command is still list; a "--" after the command stays in its
    // arguments, where parseArguments handles it.
    if (!rest.isEmpty() && rest.front() == QLatin1String("--"))
        rest.removeFirst(); // "--" before the command: the command still comes first
    const QString command = rest.isEmpty() ? QString() : rest.front();

    auto usageError = [&](const QString& message) {
        const CliUsage::Command* known = CliUsage::find(command);
        err.write((QStringLiteral("doxarel-cli: ") + message + QLatin1Char('\n')
            + (known ? CliUsage::usageLines(*known) : CliUsage::generalUsageLine()))
                      .toUtf8());
        return kUsage;
    };
    auto unknownCommand
        = [](const QString& name) { return CliApplicationTr::tr("Unbekannter Befehl \"%1\".").arg(name); };

    // An empty command is an error unless --help was given, which prints the overview; "help CMD"
    // prints that command's help, and more than one topic is an error.
    if (command.isEmpty() || command == QLatin1String("help")) {
        const QStringList topics = rest.mid(1);
        if (command.isEmpty() && !help)
            return usageError(CliApplicationTr::tr("Es fehlt ein Befehl."));
        if (topics.isEmpty()) {
            out.write(CliUsage::overview().toUtf8());
            return kSuccess;
        }
        const CliUsage::Command* topic = CliUsage::find(topics.front());
        if (topics.size() > 1 || !topic)
            return usageError(topics.size() > 1 ? CliApplicationTr::tr("help nennt höchstens einen Befehl.")
                                                : unknownCommand(topics.front()));
        out.write(CliUsage::ofCommand(*topic).toUtf8());
        return kSuccess;
    }
    // Completion is answered before the known-command check, since it is not a listed command.
    if (command == QLatin1String("__complete"))
        return printCompletion(rest.mid(1), out);
    const CliUsage::Command* known = CliUsage::find(command);
    if (!known)
        return usageError(unknownCommand(command));
    if (help) {
        out.write(CliUsage::ofCommand(*known).toUtf8());
        return kSuccess;
    }
    configDir = WithTrailingSlash(configDir);
    // The session is built inside the try, so a DxError from loading the settings is printed with
    // status 1. A UsageError from any command gives the usage text with that command's usage
    // lines.
    try {
        CliSession session(out, err, programFolder, configDir, yes, errorTerminalColumns, in);
        return session.run(command, rest.mid(1));
    } catch (const UsageError& usage) {
        return usageError(usage.message);
    } catch (const DxError& error) {
        err.write((error.message() + QLatin1Char('\n')).toUtf8());
        return kFailure;
    }
}
