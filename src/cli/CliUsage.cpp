/*
 * Holds the table of doxarel-cli commands, each a name, one or more usage forms and a summary, and
 * turns it into the help texts: the full overview, the help of one command, bare usage lines, the
 * version line and a man page. The table is built and translated once, on the first call of
 * commands(), so its strings come out in whichever language is installed at that moment.
 * optionsOf, valuesOf and takesValue read option names, enumerated values and whether an option
 * takes an argument back out of the form strings with regular expressions, so each form is both
 * shown text and the syntax these three report.
 */
#include "CliUsage.h"

#include "common/ManPage.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {
// Only carries tr(), with the translation context CliUsage, for the functions in this file; it is
// never instantiated.
struct CliUsageTr
{
    Q_DECLARE_TR_FUNCTIONS(CliUsage)
};

std::vector<CliUsage::Command> makeCommands()
{
    // Kept out of translation, so the format names are the same literal tsv, csv and json in every
    // language, which is what valuesOf returns for --format.
    const QString format = QStringLiteral("[--format tsv|csv|json]");
    const QString fields = CliUsageTr::tr("[--fields F1,F2...]");
    // The order here is the order of the commands in overview() and in the man page; config is the
    // one entry with three forms, each rendered on its own line.
    return {
        {QStringLiteral("create"), {CliUsageTr::tr("ARCHIV")},
            CliUsageTr::tr(
                "Legt ein neues Archiv an, wie es \"Neu...\" im Programm tut. Eine vorhandene Datei wird nur mit --yes "
                "ersetzt.")},
        {QStringLiteral("copy-archive"), {CliUsageTr::tr("QUELLE ZIEL")},
            CliUsageTr::tr("Kopiert ein Archiv mit allen Tabellen und dem Volltextindex zwischen einer Datei und einem "
                           "Datenbankserver.")},
        {QStringLiteral("list"),
            {CliUsageTr::tr("ARCHIV [--where BEDINGUNG]") + QLatin1Char(' ') + fields + QLatin1Char(' ') + format},
            CliUsageTr::tr("Gibt die Dokumente aus, mit --where nur die, welche die Bedingung erfüllen (Makros werden "
                           "ausgewertet).")},
        {QStringLiteral("sql"),
            {CliUsageTr::tr("ARCHIV ANWEISUNG") + QLatin1Char(' ') + fields + QLatin1Char(' ') + format},
            CliUsageTr::tr(
                "Führt eine SQL-Anweisung aus wie das SQL-Fenster und gibt ihre Zeilen aus. DELETE und DROP laufen "
                "nur mit --yes.")},
        {QStringLiteral("add"), {CliUsageTr::tr("ARCHIV FELD=WERT...")},
            CliUsageTr::tr(
                "Legt ein Dokument nach den Regeln des Eigenschaften-Dialogs an und gibt seinen Schlüssel (DOCID) "
                "aus.")},
        {QStringLiteral("set"), {CliUsageTr::tr("ARCHIV DOCID FELD=WERT...")},
            CliUsageTr::tr("Ändert Felder eines Dokuments nach den Regeln des Eigenschaften-Dialogs.")},
        {QStringLiteral("delete"), {CliUsageTr::tr("ARCHIV DOCID... [--files]")},
            CliUsageTr::tr("Löscht Dokumente; mit --files kommen ihre Dateien in den Papierkorb.")},
        {QStringLiteral("search"),
            {CliUsageTr::tr("ARCHIV [--criterion FELD=TEXT]... [--type SCHLÜSSEL] [--project PFAD] [--fulltext WÖRTER] "
                            "[--print-sql]")
                + QLatin1Char(' ') + fields + QLatin1Char(' ') + format},
            CliUsageTr::tr(
                "Sucht wie die Suchleiste des Hauptfensters: ein Suchfeld je --criterion, der Dokumenttyp, das "
                "Projekt und die Volltextsuche. --print-sql gibt die Anweisung aus, statt sie auszuführen.")},
        {QStringLiteral("fulltext"),
            {CliUsageTr::tr("ARCHIV WÖRTER [--any] [--rank] [--passages] [--print-sql]") + QLatin1Char(' ') + fields
                + QLatin1Char(' ') + format},
            CliUsageTr::tr(
                "Sucht im Volltextindex nach Dokumenten mit allen Wörtern, mit --any mit wenigstens einem. Wörter "
                "in doppelten Anführungszeichen sind eine Wortgruppe: Sie müssen in dieser Reihenfolge "
                "aufeinander folgen. --rank ordnet die Dokumente nach Relevanz; --passages gibt nach jeder Zeile "
                "die Fundstellen des Dokuments aus, die gefundenen Wörter zwischen » und «: in tsv und csv je "
                "Fundstelle eine Zeile mit \"#\" als erstem Feld, in json das Feld PASSAGES.")},
        {QStringLiteral("index"), {CliUsageTr::tr("ARCHIV --rebuild | --refresh | --stats | --words DOCID")},
            CliUsageTr::tr(
                "Baut den Volltextindex neu auf, nimmt geänderte Dateien neu auf, gibt die Statistik des Index oder "
                "die Wörter eines Dokuments aus.")},
        {QStringLiteral("expand"), {CliUsageTr::tr("ARCHIV [--doc DOCID] TEXT")},
            CliUsageTr::tr("Wertet die Makros eines Textes aus, mit dem Dokument als aktuellem Datensatz.")},
        {QStringLiteral("api"), {CliUsageTr::tr("ARCHIV BEFEHL")},
            CliUsageTr::tr(
                "Führt einen Befehl aus, wie ihn die Eingabeaufforderung der Programmschnittstelle ausführt.")},
        {QStringLiteral("export"),
            {CliUsageTr::tr("ARCHIV DATEI [--format xml|bin|html|xmltable|xls|txt|csv-semicolon|csv-comma] [--where "
                            "BEDINGUNG]")},
            CliUsageTr::tr("Exportiert die Dokumente, mit --where die gefundenen, in eine Datei.")},
        {QStringLiteral("import"),
            {CliUsageTr::tr(
                "ARCHIV PFAD... [--set FELD=WERT]... [--recursive] [--project-from-folders] [--allow-duplicates] "
                "[--store]")},
            CliUsageTr::tr(
                "Nimmt Dateien, Verknüpfungen und E-Mails ins Archiv auf, wie es das Ablegen im Fenster tut, und "
                "gibt die neuen Schlüssel aus. Mit --store (und in einem Archiv, das seine Dateien aufbewahrt) wird "
                "jede Datei im Archiv aufbewahrt, statt auf sie zu verweisen.")},
        {QStringLiteral("import-records"), {CliUsageTr::tr("ARCHIV DATEI")},
            CliUsageTr::tr(
                "Importiert die Datensätze einer Austauschdatei und gibt die neuen Schlüssel aus. \"-\" liest die "
                "Datei von der Standardeingabe.")},
        {QStringLiteral("duplicates"), {CliUsageTr::tr("ARCHIV")},
            CliUsageTr::tr("Gibt die Gruppen von Dokumenten aus, deren Dateien denselben Inhalt haben: je Gruppe einen "
                           "Absatz, darin je Dokument den Schlüssel und den Pfad in einer Zeile.")},
        {QStringLiteral("export-files"), {CliUsageTr::tr("ARCHIV ORDNER")},
            CliUsageTr::tr(
                "Schreibt die im Archiv aufbewahrten Dateien in den Ordner, je Projekt in Unterordner, unter ihrem "
                "eigenen Namen. Eine Datei mit anderem Inhalt, die dort schon liegt, wird nicht überschrieben: die "
                "aufbewahrte bekommt eine Nummer.")},
        {QStringLiteral("watch"), {CliUsageTr::tr("[ARCHIV] [--settle SEKUNDEN] [--rescan SEKUNDEN]")},
            CliUsageTr::tr(
                "Legt ab, was in den überwachten Ordnern der Einstellungen (Seite \"Ablage\") erscheint, bis "
                "SIGTERM oder SIGINT kommt; mit ARCHIV nur die Ordner dieses Archivs. Eine Datei wird abgelegt, "
                "wenn sie --settle Sekunden (2) unverändert war; jeder Ordner wird außerdem alle --rescan "
                "Sekunden (60) durchgesehen. Je Datei eine Zeile: filed, duplicate oder refused, der Pfad und "
                "der neue Schlüssel, der Schlüssel des Dokuments mit demselben Inhalt oder der Grund. Die "
                "Meldungen stehen auf der Standardfehlerausgabe und im Protokoll des Archivs.")},
        {QStringLiteral("maintain"),
            {CliUsageTr::tr("ARCHIV [--integrity] [--compact] [--refresh-index] [--relink ORDNER...]")},
            CliUsageTr::tr(
                "Führt die Schritte der Archivpflege aus; ohne Option die Prüfung der Zähler. Die Meldungen der "
                "Schritte stehen auf der Standardfehlerausgabe. --relink sucht die fehlenden Dateien nach Größe "
                "und Inhalt in den Ordnern und im Dokumentordner und verknüpft jede eindeutig gefundene neu; "
                "je Dokument eine Zeile: Schlüssel, relinked, several, by-name oder missing, der alte Pfad und "
                "der neue Pfad oder die gefundenen Dateien.")},
        {QStringLiteral("note"), {CliUsageTr::tr("ARCHIV DOCID [--rtf] [--set-file DATEI]")},
            CliUsageTr::tr(
                "Gibt den Text einer Notiz aus (mit --rtf das gespeicherte RTF) oder speichert eine Text- oder "
                "RTF-Datei als Notiz. \"-\" liest die Datei von der Standardeingabe.")},
        {QStringLiteral("config"),
            {QStringLiteral("list"), CliUsageTr::tr("get NAME"), CliUsageTr::tr("set NAME WERT")},
            CliUsageTr::tr("Liest und schreibt die Einstellungen des Programms mit ihren Namen.")},
        {QStringLiteral("info"), {CliUsageTr::tr("[ARCHIV] [--page general|archive|index|connection|lists|watch|os]")},
            CliUsageTr::tr("Gibt die Seiten der Systeminformation aus.")},
        {QStringLiteral("help"), {CliUsageTr::tr("[BEFEHL]")},
            CliUsageTr::tr("Zeigt den Aufruf aller Befehle oder eines Befehls.")},
    };
}

// The global options before the command, shared by overview, ofCommand, generalUsageLine and
// manPage; usageLines writes the bare program name instead.
QString programCall()
{
    return CliUsageTr::tr("doxarel-cli [--config-dir ORDNER] [--yes]");
}

// The label that starts each usage line, translated with the rest.
QString usageWord()
{
    return CliUsageTr::tr("Aufruf:");
}

// "  name form" for each form, continued on lines of at most 100 columns before a "[".
QString formLines(const CliUsage::Command& command, const QString& indent)
{
    QString text;
    for (const QString& form : command.forms) {
        QString line = indent + command.name + QLatin1Char(' ') + form;
        // Spaces up to where the form starts, so wrapped parts line up under it: for indent "  "
        // and the name "search" that is 2 + 6 + 1 = 9 columns.
        const QString continuation = indent + QString(command.name.size() + 1, QLatin1Char(' '));
        while (line.size() > 100) {
            // Searches backward from index 100, so the part kept is at most 100 characters and a
            // break only falls just before an optional "[...]" group.
            const qsizetype cut = line.lastIndexOf(QStringLiteral(" ["), 100);
            // No " [" found (-1), or only one inside the aligning prefix: cutting there would
            // leave a line of spaces and might never shorten the rest, so the line is written over
            // 100 columns instead.
            if (cut <= continuation.size())
                break;
            text += line.left(cut) + QLatin1Char('\n');
            // mid(cut + 1) drops the space before "[", so the continuation prefix alone sets the
            // indent of the next part.
            line = continuation + line.mid(cut + 1);
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}
} // namespace

namespace CliUsage {

// Built on the first call and kept for the rest of the process; pointers handed out by find() stay
// valid for that long.
const std::vector<Command>& commands()
{
    static const std::vector<Command> list = makeCommands();
    return list;
}

// Exact, case-sensitive match on the command name; nullptr for an unknown name or one given in
// another case.
const Command* find(const QString& name)
{
    for (const Command& command : commands())
        if (command.name == name)
            return &command;
    return nullptr;
}

// The full help text: the general call, each command's forms wrapped by formLines, the global
// options, and where to find the help of one command.
QString overview()
{
    QString text = usageWord() + QLatin1Char(' ') + programCall() + QLatin1Char(' ')
        + CliUsageTr::tr("BEFEHL ARGUMENTE...") + QStringLiteral("\n\n") + CliUsageTr::tr("Befehle:")
        + QLatin1Char('\n');
    for (const Command& command : commands())
        text += formLines(command, QStringLiteral("  "));
    text += QLatin1Char('\n') + CliUsageTr::tr("Optionen:") + QLatin1Char('\n');
    text += CliUsageTr::tr("  --config-dir ORDNER  der Ordner der Einstellungen (sonst DOXAREL_CONFIG_DIR)")
        + QLatin1Char('\n');
    text += CliUsageTr::tr("  --yes                beantwortet Rückfragen mit Ja") + QLatin1Char('\n');
    text += CliUsageTr::tr("  --help, --version    dieser Text, die Version des Programms") + QLatin1Char('\n');
    text += CliUsageTr::tr("  --                   beendet die Optionen") + QLatin1Char('\n');
    text += QLatin1Char('\n') + CliUsageTr::tr("\"doxarel-cli help BEFEHL\" zeigt, was ein Befehl tut.")
        + QLatin1Char('\n');
    return text;
}

// Help of one command: the general call, its forms wrapped as in overview(), then its summary
// after a blank line.
QString ofCommand(const Command& command)
{
    return usageWord() + QLatin1Char(' ') + programCall() + QLatin1Char('\n') + formLines(command, QStringLiteral("  "))
        + QLatin1Char('\n') + command.summary + QLatin1Char('\n');
}

// One line per form, each prefixed with the usage word and the bare program name, without the
// global options and without wrapping, so a long form stays on one line.
QString usageLines(const Command& command)
{
    QString text;
    for (const QString& form : command.forms)
        text += usageWord() + QStringLiteral(" doxarel-cli ") + command.name + QLatin1Char(' ') + form
            + QLatin1Char('\n');
    return text;
}

// Two lines: the general call and the hint where to find all commands.
QString generalUsageLine()
{
    return usageWord() + QLatin1Char(' ') + programCall() + QLatin1Char(' ') + CliUsageTr::tr("BEFEHL ARGUMENTE...")
        + QLatin1Char('\n') + CliUsageTr::tr("\"doxarel-cli help\" zeigt alle Befehle.") + QLatin1Char('\n');
}

// DOXAREL_VERSION must be defined as a string literal at build time, since QStringLiteral only
// accepts a literal.
QString versionText()
{
    return QStringLiteral("doxarel-cli %1\n").arg(QStringLiteral(DOXAREL_VERSION));
}

// The BEFEHLE section takes each command's forms and summary straight from the same table as the
// help texts, so the page and the help stay in step.
QString manPage()
{
    ManPage page(QStringLiteral("doxarel-cli"), QStringLiteral(DOXAREL_VERSION), CliUsageTr::tr("Dravonel Lumaris"));
    page.name(CliUsageTr::tr("das Dokumentenarchiv Dravonel Lumaris auf der Kommandozeile"));
    page.section(CliUsageTr::tr("ÜBERSICHT"));
    page.line(programCall() + QLatin1Char(' ') + CliUsageTr::tr("BEFEHL ARGUMENTE..."));
    page.section(CliUsageTr::tr("BESCHREIBUNG"));
    page.paragraph(
        CliUsageTr::tr("doxarel-cli arbeitet ohne Fenster mit den Archiven des Programms doxarel: Dokumente "
                       "aufnehmen, suchen, ändern, exportieren und pflegen, mit den Regeln des Programms selbst. Ein "
                       "Archiv ist eine Datei (.dva) oder eine Datenbank auf einem Server, genannt als "
                       "postgresql://RECHNER[:PORT]/DATENBANK."));
    page.paragraph(CliUsageTr::tr("Meldungen stehen auf der Standardfehlerausgabe. Rückfragen werden mit ihrer Vorgabe "
                                  "beantwortet (Nein, Abbrechen), mit --yes mit Ja."));
    page.section(CliUsageTr::tr("OPTIONEN"));
    page.item(CliUsageTr::tr("--config-dir ORDNER"),
        CliUsageTr::tr("Der Ordner der Einstellungen; sonst der aus DOXAREL_CONFIG_DIR oder der Standardordner."));
    page.item(QStringLiteral("--yes"), CliUsageTr::tr("Beantwortet Rückfragen mit Ja oder OK."));
    page.item(QStringLiteral("--help"),
        CliUsageTr::tr("Zeigt den Aufruf aller Befehle, nach einem Befehl den dieses Befehls."));
    page.item(QStringLiteral("--version"), CliUsageTr::tr("Zeigt die Version des Programms."));
    page.item(QStringLiteral("--"),
        CliUsageTr::tr("Beendet die Optionen: Was folgt, sind Argumente, auch wenn es mit - beginnt."));
    page.section(CliUsageTr::tr("BEFEHLE"));
    for (const Command& command : commands())
        page.command(command.name, command.forms, command.summary);
    page.section(CliUsageTr::tr("AUSGABEFORMATE"));
    page.item(QStringLiteral("tsv"),
        CliUsageTr::tr(
            "Eine Kopfzeile mit den Feldnamen, dann eine Zeile je Datensatz, die Felder durch Tabulatoren getrennt; "
            "in Werten stehen \\t, \\n und \\\\ für Tabulator, Zeilenumbruch und Backslash."));
    page.item(QStringLiteral("csv"), CliUsageTr::tr("RFC 4180 mit Kommas und Kopfzeile."));
    page.item(QStringLiteral("json"), CliUsageTr::tr("Ein Feld von Objekten in der Reihenfolge der Felder."));
    page.section(CliUsageTr::tr("EXIT-STATUS"));
    page.paragraph(
        CliUsageTr::tr("0 bei Erfolg, 1 bei einem Fehler (nach seiner Meldung), 2 bei einem falschen Aufruf."));
    page.section(CliUsageTr::tr("UMGEBUNG"));
    page.item(
        QStringLiteral("DOXAREL_CONFIG_DIR"), CliUsageTr::tr("Der Ordner der Einstellungen, wenn --config-dir fehlt."));
    page.item(QStringLiteral("LANG"),
        CliUsageTr::tr("Die Sprache der Meldungen, wo es eine Übersetzung gibt (sonst Deutsch); "
                       "LANGUAGE, LC_ALL und LC_MESSAGES gehen vor."));
    page.section(CliUsageTr::tr("SIEHE AUCH"));
    page.paragraph(QStringLiteral("doxarel(1), sqlite3(1)"));
    return page.text();
}

// Every "--name" in the forms, in order of first appearance and without duplicates: for list that
// gives --where, --fields, --format. A bare "--" is not matched, since a letter must follow the
// dashes.
QStringList optionsOf(const Command& command)
{
    // Static, so the pattern is compiled once and reused on every call.
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    QStringList options;
    for (const QString& form : command.forms)
        for (auto match = option.globalMatch(form); match.hasNext();) {
            const QString name = match.next().captured();
            if (!options.contains(name))
                options << name;
        }
    return options;
}

// The enumerated values of an option, from the first form where it is followed by a space and at
// least two lowercase words joined by "|": "--format tsv|csv|json" gives tsv, csv, json. An option
// with an uppercase placeholder such as "--where BEDINGUNG", or with no argument, gives an empty
// list.
QStringList valuesOf(const Command& command, const QString& option)
{
    for (const QString& form : command.forms) {
        // Built per form from the escaped option name; the space it requires keeps "--set" from
        // matching inside "--set-file".
        const QRegularExpression listed(QRegularExpression::escape(option) + QStringLiteral(" ([a-z-]+(\\|[a-z-]+)+)"));
        const QRegularExpressionMatch match = listed.match(form);
        if (match.hasMatch())
            return match.captured(1).split(QLatin1Char('|'));
    }
    return {};
}

// True when, in any form, the option is followed by a space and a character other than "-", "[",
// "|" or "]": "--where BEDINGUNG" and "--format tsv|csv|json" qualify, while "--rank]" in fulltext
// and "--refresh |" in index do not.
bool takesValue(const Command& command, const QString& option)
{
    for (const QString& form : command.forms) {
        // Each excluded character marks what may follow a flag: the next option, the next optional
        // group, an alternative, or the end of its own group. The required space also keeps
        // "--set" from matching "--set-file DATEI".
        const QRegularExpression valued(QRegularExpression::escape(option) + QStringLiteral(" [^-\\[|\\]]"));
        if (valued.match(form).hasMatch())
            return true;
    }
    return false;
}

} // namespace CliUsage
