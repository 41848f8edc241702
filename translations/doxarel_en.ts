<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>ApplicationList</name>
    <message>
        <source>Notiz</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>EMail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden und wird deshalb nicht überschrieben.</source>
        <translation>The file &quot;%1&quot; cannot be read and is therefore not overwritten.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation>The file &quot;%1&quot; cannot be written.</translation>
    </message>
    <message>
        <source>%1-Datei</source>
        <translation>%1 file</translation>
    </message>
</context>
<context>
    <name>ArchiveCommands</name>
    <message>
        <source>Dokumentarchive (*.dva)</source>
        <translation>Document archives (*.dva)</translation>
    </message>
    <message>
        <source>Zuletzt geöffnete Archive</source>
        <translation>Recently opened archives</translation>
    </message>
    <message>
        <source>Datenbank &quot;%1&quot; konnte nicht geöffnet werden.</source>
        <translation>Database &quot;%1&quot; could not be opened.</translation>
    </message>
    <message>
        <source>Neues Archiv</source>
        <translation>New archive</translation>
    </message>
    <message>
        <source>Datenbank konnte nicht erstellt werden.</source>
        <translation>The database could not be created.</translation>
    </message>
    <message>
        <source>Archiv öffnen</source>
        <translation>Open archive</translation>
    </message>
</context>
<context>
    <name>ArchiveCompaction</name>
    <message>
        <source>Komprimierung der Datenbank fehlgeschlagen.</source>
        <translation>Compacting the database failed.</translation>
    </message>
    <message>
        <source>Der Vorgang wurde abgebrochen.</source>
        <translation>The operation was cancelled.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden: %2</source>
        <translation>The file &quot;%1&quot; cannot be read: %2</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden: %2</source>
        <translation>The file &quot;%1&quot; cannot be written: %2</translation>
    </message>
    <message>
        <source>Die Kopie enthält nicht alle Datensätze.</source>
        <translation>The copy does not contain all records.</translation>
    </message>
    <message>
        <source>Die komprimierte Kopie &quot;%1&quot; ist fehlerhaft:</source>
        <translation>The compacted copy &quot;%1&quot; is faulty:</translation>
    </message>
    <message>
        <source>Im Ordner &quot;%1&quot; wird gerade ein anderes Archiv komprimiert.</source>
        <translation>Another archive is being compacted in the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Das Archiv &quot;%1&quot; ist noch in einem anderen Programm geöffnet. Es kann nur komprimiert werden, wenn kein anderes Programm es verwendet.</source>
        <translation>The archive &quot;%1&quot; is still open in another program. It can only be compacted when no other program uses it.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelöscht werden.</source>
        <translation>The file &quot;%1&quot; cannot be deleted.</translation>
    </message>
    <message>
        <source>Die komprimierte Kopie &quot;%1&quot; kann nicht geschrieben werden:</source>
        <translation>The compacted copy &quot;%1&quot; cannot be written:</translation>
    </message>
    <message>
        <source>Die komprimierte Kopie &quot;%1&quot; wurde nicht angelegt.</source>
        <translation>The compacted copy &quot;%1&quot; was not created.</translation>
    </message>
    <message>
        <source>Die Sicherungskopie &quot;%1&quot; kann nicht angelegt werden:</source>
        <translation>The backup copy &quot;%1&quot; cannot be created:</translation>
    </message>
    <message>
        <source>Die Sicherungskopie &quot;%1&quot; kann nicht angelegt werden.</source>
        <translation>The backup copy &quot;%1&quot; cannot be created.</translation>
    </message>
    <message>
        <source>Die komprimierte Kopie &quot;%1&quot; kann nicht nach &quot;%2&quot; umbenannt werden: %3</source>
        <translation>The compacted copy &quot;%1&quot; cannot be renamed to &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>Der Datenträger ist voll.</source>
        <translation>The disk is full.</translation>
    </message>
</context>
<context>
    <name>ArchiveCopy</name>
    <message>
        <source>Quelle und Ziel sind dasselbe Archiv.</source>
        <translation>Source and target are the same archive.</translation>
    </message>
    <message>
        <source>Die Kopie &quot;%1&quot; kann nicht nach &quot;%2&quot; umbenannt werden: %3</source>
        <translation>The copy &quot;%1&quot; cannot be renamed to &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelöscht werden.</source>
        <translation>The file &quot;%1&quot; cannot be deleted.</translation>
    </message>
    <message>
        <source>Die Kopie &quot;%1&quot; kann nicht abgeschlossen werden.</source>
        <translation>The copy &quot;%1&quot; cannot be completed.</translation>
    </message>
</context>
<context>
    <name>ArchiveSchema</name>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht ersetzt werden.</source>
        <translation>The file &quot;%1&quot; cannot be replaced.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht nach &quot;%2&quot; kopiert werden: %3</source>
        <translation>The file &quot;%1&quot; could not be copied to &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>SQL-Skript für die neue Dokumentdatenbank wird aus &quot;%1&quot; geladen!</source>
        <translation>Loading the SQL script for the new document database from &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>The file &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Fehler beim Erstellen der Tabelle &quot;%1&quot;.</source>
        <translation>Error creating the table &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
</context>
<context>
    <name>BrowserSessions</name>
    <message>
        <source>Der komprimierte Inhalt ist beschädigt.</source>
        <translation>The compressed content is damaged.</translation>
    </message>
    <message>
        <source>Der entpackte Inhalt wäre mit %1 MB zu groß (höchstens %2 MB).</source>
        <translation>The unpacked content would be too large at %1 MB (at most %2 MB).</translation>
    </message>
    <message>
        <source>Die Datei ist keine Sitzungsdatei von Firefox (die Kennung &quot;mozLz40&quot; fehlt).</source>
        <translation>The file is no Firefox session file (the mark &quot;mozLz40&quot; is missing).</translation>
    </message>
    <message>
        <source>Der Inhalt ist kein lesbares JSON (%1 bei Zeichen %2).</source>
        <translation>The content is no readable JSON (%1 at character %2).</translation>
    </message>
    <message>
        <source>Die Datei ist keine Sitzungsdatei von Chromium (die Kennung &quot;SNSS&quot; fehlt).</source>
        <translation>The file is no Chromium session file (the mark &quot;SNSS&quot; is missing).</translation>
    </message>
    <message>
        <source>Die Sitzungsdatei hat die unbekannte Fassung %1.</source>
        <translation>The session file has the unknown version %1.</translation>
    </message>
    <message>
        <source>Die Datei ist mit %1 MB zu groß (höchstens %2 MB).</source>
        <translation>The file is too large at %1 MB (at most %2 MB).</translation>
    </message>
    <message>
        <source>Die Sitzungsdatei &quot;%1&quot; des Browsers konnte nicht gelesen werden: %2</source>
        <translation>The browser&apos;s session file &quot;%1&quot; could not be read: %2</translation>
    </message>
</context>
<context>
    <name>ChoiceLists</name>
    <message>
        <source>Das Datenbankfeld hat eine maximale Länge von %1 Zeichen. Der eingegebene Eintrag ist zu lang.</source>
        <translation>The database field has a maximum length of %1 characters. The entry is too long.</translation>
    </message>
    <message>
        <source>Ungültiges Zeichen &quot;%1&quot;.</source>
        <translation>Invalid character &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Der Eintrag darf nicht leer sein.</source>
        <translation>The entry must not be empty.</translation>
    </message>
    <message>
        <source>Der Eintrag enthält ein Steuerzeichen.</source>
        <translation>The entry contains a control character.</translation>
    </message>
    <message>
        <source>Der Eintrag &quot;%1&quot; ist bereits vorhanden.</source>
        <translation>The entry &quot;%1&quot; already exists.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>The file &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist zu groß für eine Auswahlliste (%2 KB, höchstens %3 KB).</source>
        <translation>The file &quot;%1&quot; is too large for a choice list (%2 KB, at most %3 KB).</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht übernommen werden.
Zeile %2: %3</source>
        <translation>The file &quot;%1&quot; cannot be taken over.
Line %2: %3</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation>The file &quot;%1&quot; cannot be written.</translation>
    </message>
</context>
<context>
    <name>CliApplication</name>
    <message>
        <source>Die Option %1 braucht einen Wert.</source>
        <translation>The option %1 needs a value.</translation>
    </message>
    <message>
        <source>Unbekannte Option %1.</source>
        <translation>Unknown option %1.</translation>
    </message>
    <message>
        <source>Der Volltextindex des Archivs &quot;%1&quot; wurde nicht vollständig geschrieben:
%2
Die Dokumente mit Dateien, deren Wörter fehlen, nimmt die nächste Aktualisierung des Index auf (index --refresh), alle anderen ein Neuaufbau (index --rebuild).</source>
        <translation>The full-text index of the archive &quot;%1&quot; was not written completely:
%2
The next update of the index (index --refresh) takes in the documents with files whose words are missing, a rebuild (index --rebuild) all others.</translation>
    </message>
    <message>
        <source>Unbekannter Befehl &quot;%1&quot;.</source>
        <translation>Unknown command &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Datenbank &quot;%1&quot; konnte nicht geöffnet werden: %2</source>
        <translation>Database &quot;%1&quot; could not be opened: %2</translation>
    </message>
    <message>
        <source>Die Standardeingabe kann nicht gelesen werden.</source>
        <translation>The standard input cannot be read.</translation>
    </message>
    <message>
        <source>Die Standardeingabe kann nicht zwischengespeichert werden: %1</source>
        <translation>The standard input cannot be stored for reading: %1</translation>
    </message>
    <message>
        <source>Unbekanntes Ausgabeformat &quot;%1&quot;.</source>
        <translation>Unknown output format &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist keine Zuweisung FELD=WERT.</source>
        <translation>&quot;%1&quot; is not an assignment FIELD=VALUE.</translation>
    </message>
    <message>
        <source>add braucht ein Archiv und mindestens eine Zuweisung FELD=WERT.</source>
        <translation>add needs an archive and at least one assignment FIELD=VALUE.</translation>
    </message>
    <message>
        <source>Der Schlüssel DOCID wird vergeben und kann nicht gesetzt werden.</source>
        <translation>The key DOCID is assigned by the program and cannot be set.</translation>
    </message>
    <message>
        <source>Der Dokumenttyp &quot;%1&quot; eines Dokuments kann nicht geändert werden.</source>
        <translation>The document type &quot;%1&quot; of a document cannot be changed.</translation>
    </message>
    <message>
        <source>Der Dateiname &quot;%1&quot; wurde nicht übernommen.</source>
        <translation>The file name &quot;%1&quot; was not applied.</translation>
    </message>
    <message>
        <source>import braucht ein Archiv und mindestens einen Pfad.</source>
        <translation>import needs an archive and at least one path.</translation>
    </message>
    <message>
        <source>set braucht ein Archiv, einen Schlüssel und mindestens eine Zuweisung.</source>
        <translation>set needs an archive, a key and at least one assignment.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist kein Dokumentschlüssel.</source>
        <translation>&quot;%1&quot; is not a document key.</translation>
    </message>
    <message>
        <source>Der Schlüssel DOCID kann nicht geändert werden.</source>
        <translation>The key DOCID cannot be changed.</translation>
    </message>
    <message>
        <source>Das Dokument %1 wurde nicht gefunden.</source>
        <translation>The document %1 was not found.</translation>
    </message>
    <message>
        <source>note braucht ein Archiv und einen Schlüssel.</source>
        <translation>note needs an archive and a key.</translation>
    </message>
    <message>
        <source>--rtf und --set-file schließen sich aus.</source>
        <translation>--rtf and --set-file exclude each other.</translation>
    </message>
    <message>
        <source>Das Dokument %1 ist keine interne Notiz.</source>
        <translation>The document %1 is not an internal note.</translation>
    </message>
    <message>
        <source>delete braucht ein Archiv und mindestens einen Schlüssel.</source>
        <translation>delete needs an archive and at least one key.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht in den Papierkorb verschoben werden.</source>
        <translation>The file &quot;%1&quot; could not be moved to the trash.</translation>
    </message>
    <message>
        <source>Die Makroauswertung wurde abgebrochen.</source>
        <translation>The expansion of the macros was cancelled.</translation>
    </message>
    <message>
        <source>expand braucht ein Archiv und einen Text.</source>
        <translation>expand needs an archive and a text.</translation>
    </message>
    <message>
        <source>api braucht ein Archiv und einen Befehl.</source>
        <translation>api needs an archive and a command.</translation>
    </message>
    <message>
        <source>export braucht ein Archiv und eine Datei.</source>
        <translation>export needs an archive and a file.</translation>
    </message>
    <message>
        <source>Unbekanntes Exportformat &quot;%1&quot;.</source>
        <translation>Unknown export format &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>import-records braucht ein Archiv und eine Datei.</source>
        <translation>import-records needs an archive and a file.</translation>
    </message>
    <message>
        <source>Es wurden keine Datensätze importiert.</source>
        <translation>No records were imported.</translation>
    </message>
    <message>
        <source>maintain braucht genau ein Archiv.</source>
        <translation>maintain needs exactly one archive.</translation>
    </message>
    <message>
        <source>search braucht genau ein Archiv.</source>
        <translation>search needs exactly one archive.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist kein Suchbegriff FELD=TEXT.</source>
        <translation>&quot;%1&quot; is not a search term FIELD=TEXT.</translation>
    </message>
    <message>
        <source>fulltext braucht ein Archiv und die gesuchten Wörter.</source>
        <translation>fulltext needs an archive and the words to search for.</translation>
    </message>
    <message>
        <source>index braucht ein Archiv und genau eine der Optionen --rebuild, --refresh, --stats oder --words DOCID.</source>
        <translation>index needs an archive and exactly one of the options --rebuild, --refresh, --stats or --words DOCID.</translation>
    </message>
    <message>
        <source>create braucht genau ein Archiv.</source>
        <translation>create needs exactly one archive.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist bereits vorhanden. Mit --yes wird sie ersetzt.</source>
        <translation>The file &quot;%1&quot; exists already. With --yes it is replaced.</translation>
    </message>
    <message>
        <source>Datenbank konnte nicht erstellt werden: %1</source>
        <translation>The database could not be created: %1</translation>
    </message>
    <message>
        <source>copy-archive braucht ein Quell- und ein Zielarchiv.</source>
        <translation>copy-archive needs a source and a target archive.</translation>
    </message>
    <message>
        <source>Das Archiv &quot;%1&quot; konnte nicht nach &quot;%2&quot; kopiert werden: %3</source>
        <translation>The archive &quot;%1&quot; could not be copied to &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>list braucht genau ein Archiv.</source>
        <translation>list needs exactly one archive.</translation>
    </message>
    <message>
        <source>sql braucht ein Archiv und eine Anweisung.</source>
        <translation>sql needs an archive and a statement.</translation>
    </message>
    <message>
        <source>Die Anweisung wurde nicht ausgeführt.</source>
        <translation>The statement was not run.</translation>
    </message>
    <message>
        <source>info braucht höchstens ein Archiv.</source>
        <translation>info takes at most one archive.</translation>
    </message>
    <message>
        <source>Unbekannte Seite &quot;%1&quot;.</source>
        <translation>Unknown page &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>config braucht list, get oder set.</source>
        <translation>config needs list, get or set.</translation>
    </message>
    <message>
        <source>Unbekannte Einstellung &quot;%1&quot;.</source>
        <translation>Unknown setting &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>config braucht list, get NAME oder set NAME WERT.</source>
        <translation>config needs list, get NAME or set NAME VALUE.</translation>
    </message>
    <message>
        <source>Es fehlt ein Befehl.</source>
        <translation>A command is missing.</translation>
    </message>
    <message>
        <source>help nennt höchstens einen Befehl.</source>
        <translation>help names at most one command.</translation>
    </message>
    <message>
        <source>duplicates braucht genau ein Archiv.</source>
        <translation>duplicates needs exactly one archive.</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; existiert nicht.</source>
        <translation>The folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Die Option %1 braucht eine Zahl von Sekunden.</source>
        <translation>The option %1 needs a number of seconds.</translation>
    </message>
    <message>
        <source>watch nennt höchstens ein Archiv.</source>
        <translation>watch names one archive at most.</translation>
    </message>
    <message>
        <source>Das Archiv &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The archive &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>In den Einstellungen ist kein überwachter Ordner eingetragen (Einstellungen, Seite &quot;Ablage&quot;).</source>
        <translation>The settings name no watched folder (settings, page &quot;Filing&quot;).</translation>
    </message>
    <message>
        <source>Für das Archiv &quot;%1&quot; ist in den Einstellungen kein überwachter Ordner eingetragen (Einstellungen, Seite &quot;Ablage&quot;).</source>
        <translation>The settings name no watched folder for the archive &quot;%1&quot; (settings, page &quot;Filing&quot;).</translation>
    </message>
    <message>
        <source>Überwacht: %1 (Archiv &quot;%2&quot;)</source>
        <translation>Watching: %1 (archive &quot;%2&quot;)</translation>
    </message>
    <message>
        <source>Die Überwachung endet.</source>
        <translation>The watch ends.</translation>
    </message>
    <message>
        <source>export-files braucht ein Archiv und einen Ordner.</source>
        <translation>export-files needs an archive and a folder.</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; kann nicht angelegt werden.</source>
        <translation>The folder &quot;%1&quot; cannot be created.</translation>
    </message>
</context>
<context>
    <name>CliUsage</name>
    <message>
        <source>[--fields F1,F2...]</source>
        <translation>[--fields F1,F2...]</translation>
    </message>
    <message>
        <source>ARCHIV</source>
        <translation>ARCHIVE</translation>
    </message>
    <message>
        <source>Legt ein neues Archiv an, wie es &quot;Neu...&quot; im Programm tut. Eine vorhandene Datei wird nur mit --yes ersetzt.</source>
        <translation>Creates a new archive as &quot;New...&quot; does in the program. An existing file is replaced only with --yes.</translation>
    </message>
    <message>
        <source>QUELLE ZIEL</source>
        <translation>SOURCE TARGET</translation>
    </message>
    <message>
        <source>Kopiert ein Archiv mit allen Tabellen und dem Volltextindex zwischen einer Datei und einem Datenbankserver.</source>
        <translation>Copies an archive with all its tables and the full-text index between a file and a database server.</translation>
    </message>
    <message>
        <source>ARCHIV [--where BEDINGUNG]</source>
        <translation>ARCHIVE [--where CONDITION]</translation>
    </message>
    <message>
        <source>Gibt die Dokumente aus, mit --where nur die, welche die Bedingung erfüllen (Makros werden ausgewertet).</source>
        <translation>Prints the documents, with --where only those that meet the condition (macros are expanded).</translation>
    </message>
    <message>
        <source>ARCHIV ANWEISUNG</source>
        <translation>ARCHIVE STATEMENT</translation>
    </message>
    <message>
        <source>Führt eine SQL-Anweisung aus wie das SQL-Fenster und gibt ihre Zeilen aus. DELETE und DROP laufen nur mit --yes.</source>
        <translation>Runs an SQL statement as the SQL window does and prints its rows. DELETE and DROP run only with --yes.</translation>
    </message>
    <message>
        <source>ARCHIV FELD=WERT...</source>
        <translation>ARCHIVE FIELD=VALUE...</translation>
    </message>
    <message>
        <source>Legt ein Dokument nach den Regeln des Eigenschaften-Dialogs an und gibt seinen Schlüssel (DOCID) aus.</source>
        <translation>Creates a document by the rules of the properties dialog and prints its key (DOCID).</translation>
    </message>
    <message>
        <source>ARCHIV DOCID FELD=WERT...</source>
        <translation>ARCHIVE DOCID FIELD=VALUE...</translation>
    </message>
    <message>
        <source>Ändert Felder eines Dokuments nach den Regeln des Eigenschaften-Dialogs.</source>
        <translation>Changes fields of a document by the rules of the properties dialog.</translation>
    </message>
    <message>
        <source>ARCHIV DOCID... [--files]</source>
        <translation>ARCHIVE DOCID... [--files]</translation>
    </message>
    <message>
        <source>Löscht Dokumente; mit --files kommen ihre Dateien in den Papierkorb.</source>
        <translation>Deletes documents; with --files their files go to the trash.</translation>
    </message>
    <message>
        <source>ARCHIV [--criterion FELD=TEXT]... [--type SCHLÜSSEL] [--project PFAD] [--fulltext WÖRTER] [--print-sql]</source>
        <translation>ARCHIVE [--criterion FIELD=TEXT]... [--type KEY] [--project PATH] [--fulltext WORDS] [--print-sql]</translation>
    </message>
    <message>
        <source>Sucht wie die Suchleiste des Hauptfensters: ein Suchfeld je --criterion, der Dokumenttyp, das Projekt und die Volltextsuche. --print-sql gibt die Anweisung aus, statt sie auszuführen.</source>
        <translation>Searches as the search bar of the main window does: one search field per --criterion, the document type, the project and the full-text search. --print-sql prints the statement instead of running it.</translation>
    </message>
    <message>
        <source>ARCHIV --rebuild | --refresh | --stats | --words DOCID</source>
        <translation>ARCHIVE --rebuild | --refresh | --stats | --words DOCID</translation>
    </message>
    <message>
        <source>Baut den Volltextindex neu auf, nimmt geänderte Dateien neu auf, gibt die Statistik des Index oder die Wörter eines Dokuments aus.</source>
        <translation>Rebuilds the full-text index, takes in changed files again, prints the statistics of the index or the words of a document.</translation>
    </message>
    <message>
        <source>ARCHIV [--doc DOCID] TEXT</source>
        <translation>ARCHIVE [--doc DOCID] TEXT</translation>
    </message>
    <message>
        <source>Wertet die Makros eines Textes aus, mit dem Dokument als aktuellem Datensatz.</source>
        <translation>Expands the macros of a text, with the document as the current record.</translation>
    </message>
    <message>
        <source>ARCHIV BEFEHL</source>
        <translation>ARCHIVE COMMAND</translation>
    </message>
    <message>
        <source>Führt einen Befehl aus, wie ihn die Eingabeaufforderung der Programmschnittstelle ausführt.</source>
        <translation>Runs a command as the API command prompt of the program runs it.</translation>
    </message>
    <message>
        <source>ARCHIV DATEI [--format xml|bin|html|xmltable|xls|txt|csv-semicolon|csv-comma] [--where BEDINGUNG]</source>
        <translation>ARCHIVE FILE [--format xml|bin|html|xmltable|xls|txt|csv-semicolon|csv-comma] [--where CONDITION]</translation>
    </message>
    <message>
        <source>Exportiert die Dokumente, mit --where die gefundenen, in eine Datei.</source>
        <translation>Exports the documents, with --where those found, to a file.</translation>
    </message>
    <message>
        <source>ARCHIV DATEI</source>
        <translation>ARCHIVE FILE</translation>
    </message>
    <message>
        <source>Importiert die Datensätze einer Austauschdatei und gibt die neuen Schlüssel aus. &quot;-&quot; liest die Datei von der Standardeingabe.</source>
        <translation>Imports the records of an exchange file and prints the new keys. &quot;-&quot; reads the file from standard input.</translation>
    </message>
    <message>
        <source>ARCHIV DOCID [--rtf] [--set-file DATEI]</source>
        <translation>ARCHIVE DOCID [--rtf] [--set-file FILE]</translation>
    </message>
    <message>
        <source>Gibt den Text einer Notiz aus (mit --rtf das gespeicherte RTF) oder speichert eine Text- oder RTF-Datei als Notiz. &quot;-&quot; liest die Datei von der Standardeingabe.</source>
        <translation>Prints the text of a note (with --rtf the stored RTF) or stores a text or RTF file as the note. &quot;-&quot; reads the file from standard input.</translation>
    </message>
    <message>
        <source>get NAME</source>
        <translation>get NAME</translation>
    </message>
    <message>
        <source>set NAME WERT</source>
        <translation>set NAME VALUE</translation>
    </message>
    <message>
        <source>Liest und schreibt die Einstellungen des Programms mit ihren Namen.</source>
        <translation>Reads and writes the settings of the program by their names.</translation>
    </message>
    <message>
        <source>Gibt die Seiten der Systeminformation aus.</source>
        <translation>Prints the pages of the system information.</translation>
    </message>
    <message>
        <source>[BEFEHL]</source>
        <translation>[COMMAND]</translation>
    </message>
    <message>
        <source>Zeigt den Aufruf aller Befehle oder eines Befehls.</source>
        <translation>Shows the usage of all commands or of one command.</translation>
    </message>
    <message>
        <source>doxarel-cli [--config-dir ORDNER] [--yes]</source>
        <translation>doxarel-cli [--config-dir FOLDER] [--yes]</translation>
    </message>
    <message>
        <source>Aufruf:</source>
        <translation>Usage:</translation>
    </message>
    <message>
        <source>BEFEHL ARGUMENTE...</source>
        <translation>COMMAND ARGUMENTS...</translation>
    </message>
    <message>
        <source>Befehle:</source>
        <translation>Commands:</translation>
    </message>
    <message>
        <source>Optionen:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>  --config-dir ORDNER  der Ordner der Einstellungen (sonst DOXAREL_CONFIG_DIR)</source>
        <translation>  --config-dir FOLDER  the folder of the settings (else DOXAREL_CONFIG_DIR)</translation>
    </message>
    <message>
        <source>  --yes                beantwortet Rückfragen mit Ja</source>
        <translation>  --yes                answers questions with Yes</translation>
    </message>
    <message>
        <source>  --help, --version    dieser Text, die Version des Programms</source>
        <translation>  --help, --version    this text, the version of the program</translation>
    </message>
    <message>
        <source>  --                   beendet die Optionen</source>
        <translation>  --                   ends the options</translation>
    </message>
    <message>
        <source>&quot;doxarel-cli help BEFEHL&quot; zeigt, was ein Befehl tut.</source>
        <translation>&quot;doxarel-cli help COMMAND&quot; shows what a command does.</translation>
    </message>
    <message>
        <source>&quot;doxarel-cli help&quot; zeigt alle Befehle.</source>
        <translation>&quot;doxarel-cli help&quot; shows all commands.</translation>
    </message>
    <message>
        <source>Dravonel Lumaris</source>
        <translation>Dravonel Lumaris</translation>
    </message>
    <message>
        <source>das Dokumentenarchiv Dravonel Lumaris auf der Kommandozeile</source>
        <translation>the document archive Dravonel Lumaris on the command line</translation>
    </message>
    <message>
        <source>ÜBERSICHT</source>
        <translation>SYNOPSIS</translation>
    </message>
    <message>
        <source>BESCHREIBUNG</source>
        <translation>DESCRIPTION</translation>
    </message>
    <message>
        <source>doxarel-cli arbeitet ohne Fenster mit den Archiven des Programms doxarel: Dokumente aufnehmen, suchen, ändern, exportieren und pflegen, mit den Regeln des Programms selbst. Ein Archiv ist eine Datei (.dva) oder eine Datenbank auf einem Server, genannt als postgresql://RECHNER[:PORT]/DATENBANK.</source>
        <translation>doxarel-cli works with the archives of the program doxarel without a window: taking in, searching, changing, exporting and maintaining documents, by the rules of the program itself. An archive is a file (.dva) or a database on a server, named as postgresql://HOST[:PORT]/DATABASE.</translation>
    </message>
    <message>
        <source>Meldungen stehen auf der Standardfehlerausgabe. Rückfragen werden mit ihrer Vorgabe beantwortet (Nein, Abbrechen), mit --yes mit Ja.</source>
        <translation>Messages go to standard error. Questions are answered with their default (No, Cancel), with --yes with Yes.</translation>
    </message>
    <message>
        <source>OPTIONEN</source>
        <translation>OPTIONS</translation>
    </message>
    <message>
        <source>--config-dir ORDNER</source>
        <translation>--config-dir FOLDER</translation>
    </message>
    <message>
        <source>Der Ordner der Einstellungen; sonst der aus DOXAREL_CONFIG_DIR oder der Standardordner.</source>
        <translation>The folder of the settings; else the one DOXAREL_CONFIG_DIR names, or the default folder.</translation>
    </message>
    <message>
        <source>Beantwortet Rückfragen mit Ja oder OK.</source>
        <translation>Answers questions with Yes or OK.</translation>
    </message>
    <message>
        <source>Zeigt den Aufruf aller Befehle, nach einem Befehl den dieses Befehls.</source>
        <translation>Shows the usage of all commands, after a command that of the command.</translation>
    </message>
    <message>
        <source>Zeigt die Version des Programms.</source>
        <translation>Shows the version of the program.</translation>
    </message>
    <message>
        <source>Beendet die Optionen: Was folgt, sind Argumente, auch wenn es mit - beginnt.</source>
        <translation>Ends the options: what follows are arguments, even when they begin with -.</translation>
    </message>
    <message>
        <source>BEFEHLE</source>
        <translation>COMMANDS</translation>
    </message>
    <message>
        <source>AUSGABEFORMATE</source>
        <translation>OUTPUT FORMATS</translation>
    </message>
    <message>
        <source>Eine Kopfzeile mit den Feldnamen, dann eine Zeile je Datensatz, die Felder durch Tabulatoren getrennt; in Werten stehen \t, \n und \\ für Tabulator, Zeilenumbruch und Backslash.</source>
        <translation>A header line with the field names, then one line per record, the fields separated by tabs; in values \t, \n and \\ stand for tab, line break and backslash.</translation>
    </message>
    <message>
        <source>RFC 4180 mit Kommas und Kopfzeile.</source>
        <translation>RFC 4180 with commas and a header line.</translation>
    </message>
    <message>
        <source>Ein Feld von Objekten in der Reihenfolge der Felder.</source>
        <translation>An array of objects in the order of the fields.</translation>
    </message>
    <message>
        <source>EXIT-STATUS</source>
        <translation>EXIT STATUS</translation>
    </message>
    <message>
        <source>0 bei Erfolg, 1 bei einem Fehler (nach seiner Meldung), 2 bei einem falschen Aufruf.</source>
        <translation>0 on success, 1 on an error (after its message), 2 on a wrong call.</translation>
    </message>
    <message>
        <source>UMGEBUNG</source>
        <translation>ENVIRONMENT</translation>
    </message>
    <message>
        <source>Der Ordner der Einstellungen, wenn --config-dir fehlt.</source>
        <translation>The folder of the settings when --config-dir is not given.</translation>
    </message>
    <message>
        <source>SIEHE AUCH</source>
        <translation>SEE ALSO</translation>
    </message>
    <message>
        <source>Die Sprache der Meldungen, wo es eine Übersetzung gibt (sonst Deutsch); LANGUAGE, LC_ALL und LC_MESSAGES gehen vor.</source>
        <translation>The language of the messages where there is a translation (German otherwise); LANGUAGE, LC_ALL and LC_MESSAGES come first.</translation>
    </message>
    <message>
        <source>Gibt die Gruppen von Dokumenten aus, deren Dateien denselben Inhalt haben: je Gruppe einen Absatz, darin je Dokument den Schlüssel und den Pfad in einer Zeile.</source>
        <translation>Prints the groups of documents whose files have the same content: one paragraph per group, in it the key and the path of each document on one line.</translation>
    </message>
    <message>
        <source>ARCHIV [--integrity] [--compact] [--refresh-index] [--relink ORDNER...]</source>
        <translation>ARCHIVE [--integrity] [--compact] [--refresh-index] [--relink FOLDER...]</translation>
    </message>
    <message>
        <source>Führt die Schritte der Archivpflege aus; ohne Option die Prüfung der Zähler. Die Meldungen der Schritte stehen auf der Standardfehlerausgabe. --relink sucht die fehlenden Dateien nach Größe und Inhalt in den Ordnern und im Dokumentordner und verknüpft jede eindeutig gefundene neu; je Dokument eine Zeile: Schlüssel, relinked, several, by-name oder missing, der alte Pfad und der neue Pfad oder die gefundenen Dateien.</source>
        <translation>Runs the steps of the archive maintenance; without an option the check of the counters. The messages of the steps go to standard error. --relink looks for the missing files by size and content in the folders and in the document folder and re-links each one found without doubt; one line per document: key, relinked, several, by-name or missing, the old path and the new path or the files found.</translation>
    </message>
    <message>
        <source>[ARCHIV] [--settle SEKUNDEN] [--rescan SEKUNDEN]</source>
        <translation>[ARCHIVE] [--settle SECONDS] [--rescan SECONDS]</translation>
    </message>
    <message>
        <source>Legt ab, was in den überwachten Ordnern der Einstellungen (Seite &quot;Ablage&quot;) erscheint, bis SIGTERM oder SIGINT kommt; mit ARCHIV nur die Ordner dieses Archivs. Eine Datei wird abgelegt, wenn sie --settle Sekunden (2) unverändert war; jeder Ordner wird außerdem alle --rescan Sekunden (60) durchgesehen. Je Datei eine Zeile: filed, duplicate oder refused, der Pfad und der neue Schlüssel, der Schlüssel des Dokuments mit demselben Inhalt oder der Grund. Die Meldungen stehen auf der Standardfehlerausgabe und im Protokoll des Archivs.</source>
        <translation>Files what appears in the watched folders of the settings (page &quot;Filing&quot;) until SIGTERM or SIGINT arrives; with ARCHIVE only the folders of that archive. A file is filed once it has been unchanged for --settle seconds (2); every folder is also looked through every --rescan seconds (60). One line per file: filed, duplicate or refused, the path, and the new key, the key of the document with the same content or the reason. The messages are on standard error and in the archive&apos;s log.</translation>
    </message>
    <message>
        <source>[ARCHIV] [--page general|archive|index|connection|lists|watch|os]</source>
        <translation>[ARCHIVE] [--page general|archive|index|connection|lists|watch|os]</translation>
    </message>
    <message>
        <source>ARCHIV WÖRTER [--any] [--rank] [--passages] [--print-sql]</source>
        <translation>ARCHIVE WORDS [--any] [--rank] [--passages] [--print-sql]</translation>
    </message>
    <message>
        <source>Sucht im Volltextindex nach Dokumenten mit allen Wörtern, mit --any mit wenigstens einem. Wörter in doppelten Anführungszeichen sind eine Wortgruppe: Sie müssen in dieser Reihenfolge aufeinander folgen. --rank ordnet die Dokumente nach Relevanz; --passages gibt nach jeder Zeile die Fundstellen des Dokuments aus, die gefundenen Wörter zwischen » und «: in tsv und csv je Fundstelle eine Zeile mit &quot;#&quot; als erstem Feld, in json das Feld PASSAGES.</source>
        <translation>Searches the full-text index for documents with all the words, with --any with at least one. Words in double quotes are a phrase: they must follow each other in this order. --rank orders the documents by relevance; --passages prints the document&apos;s passages after each row, the words found between » and «: in tsv and csv one line per passage with &quot;#&quot; as its first field, in json the field PASSAGES.</translation>
    </message>
    <message>
        <source>ARCHIV PFAD... [--set FELD=WERT]... [--recursive] [--project-from-folders] [--allow-duplicates] [--store]</source>
        <translation>ARCHIVE PATH... [--set FIELD=VALUE]... [--recursive] [--project-from-folders] [--allow-duplicates] [--store]</translation>
    </message>
    <message>
        <source>Nimmt Dateien, Verknüpfungen und E-Mails ins Archiv auf, wie es das Ablegen im Fenster tut, und gibt die neuen Schlüssel aus. Mit --store (und in einem Archiv, das seine Dateien aufbewahrt) wird jede Datei im Archiv aufbewahrt, statt auf sie zu verweisen.</source>
        <translation>Takes files, links and e-mails into the archive as a drop on the window does, and prints the new keys. With --store (and in an archive that keeps its files) each file is kept in the archive instead of being pointed to.</translation>
    </message>
    <message>
        <source>ARCHIV ORDNER</source>
        <translation>ARCHIVE FOLDER</translation>
    </message>
    <message>
        <source>Schreibt die im Archiv aufbewahrten Dateien in den Ordner, je Projekt in Unterordner, unter ihrem eigenen Namen. Eine Datei mit anderem Inhalt, die dort schon liegt, wird nicht überschrieben: die aufbewahrte bekommt eine Nummer.</source>
        <translation>Writes the files kept in the archive into the folder, in a sub-folder per project, under their own names. A file of another content already there is not overwritten: the kept one gets a number.</translation>
    </message>
</context>
<context>
    <name>CommonFilesFolder</name>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht in den Ordner für gemeinsame Dateien &quot;%2&quot; übernommen werden.</source>
        <translation>The file &quot;%1&quot; could not be copied into the common files folder &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Der Ordner für gemeinsame Dateien &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation>The common files folder &quot;%1&quot; could not be created.</translation>
    </message>
</context>
<context>
    <name>DBEditRules</name>
    <message>
        <source>Geben Sie bitte einen Wert im Feld &quot;%1&quot; ein.</source>
        <translation>Please enter a value in the field &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Neues Dokument</source>
        <translation>New document</translation>
    </message>
    <message>
        <source>Dokument einscannen</source>
        <translation>Scan document</translation>
    </message>
    <message>
        <source>Erweiterte Suche</source>
        <translation>Extended search</translation>
    </message>
    <message>
        <source>Bearbeite Datensatz %1, erstellt am %2 von %3</source>
        <translation>Editing record %1, created on %2 by %3</translation>
    </message>
    <message>
        <source>Vorlage</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Favorit</source>
        <translation>Favourite</translation>
    </message>
    <message>
        <source>Letzte Ereignisse</source>
        <translation>Recent events</translation>
    </message>
    <message>
        <source>Besitzer</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>Erstellt</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Bearbeitet</source>
        <translation>Edited</translation>
    </message>
    <message>
        <source>Dokumenttyp</source>
        <translation>Document type</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Dateiname des Dokuments</source>
        <translation>File name of the document</translation>
    </message>
    <message>
        <source>Das Dokument ist in der Archiv-Datenbank gespeichert</source>
        <translation>The document is stored in the archive database</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Internetadresse</source>
        <translation>Internet address</translation>
    </message>
    <message>
        <source>Adresse der Internetseite oder lokalen HTML-Datei</source>
        <translation>Address of the web page or local HTML file</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist kein gültiger Name für eine Dokumentvorlage.</source>
        <translation>&quot;%1&quot; is not a valid name for a document template.</translation>
    </message>
    <message>
        <source>Eine neue Vorlage erstellen: 
Starten Sie bitte die Anwendung. Erstellen Sie die gewünschte Vorlage%1 und speichern Sie diese im Verzeichnis &quot;%2&quot;.</source>
        <translation>Creating a new template: 
Please start the application. Create the template%1 you want and save it in the folder &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Bitmap (*.bmp)</source>
        <translation>Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>JPeg (*.jpg)</source>
        <translation>JPEG (*.jpg)</translation>
    </message>
    <message>
        <source>Dokumentdatei</source>
        <translation>Document file</translation>
    </message>
    <message>
        <source>Soll der Dateiname wieder automatisch gewählt werden?</source>
        <translation>Shall the file name be chosen automatically again?</translation>
    </message>
    <message>
        <source>Die gewählte Datei ist nicht vom Typ &quot;%1&quot;.</source>
        <translation>The chosen file is not of the type &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Soll die Dokumentdatei &quot;%1&quot; nach &quot;%2&quot; verschoben und die Änderungen in das Archiv gespeichert werden?</source>
        <translation>Shall the document file &quot;%1&quot; be moved to &quot;%2&quot; and the changes be saved in the archive?</translation>
    </message>
    <message>
        <source>Die Dokumentvorlage &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The document template &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Mit dem Dokumenttyp &quot;%1&quot; können keine neuen Dokumente erstellt, sondern nur bestehende übernommen werden. Definieren Sie bitte eine Dokumentvorlage, um neue Dokumente erstellen zu können.</source>
        <translation>The document type &quot;%1&quot; cannot create new documents, it can only take over existing ones. Please define a document template to be able to create new documents.</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation>The file &quot;%1&quot; cannot be written.</translation>
    </message>
</context>
<context>
    <name>DBFields</name>
    <message>
        <source>Sie haben keine Feldbezeichnung angegeben. Soll das Feld wirklich ohne Bezeichnung gespeichert werden?</source>
        <translation>You have not given a field caption. Do you really want to save the field without a caption?</translation>
    </message>
    <message>
        <source>Wählen Sie bitte den Datentyp.</source>
        <translation>Please choose the data type.</translation>
    </message>
    <message>
        <source>Geben Sie für die Feldgröße bitte eine gültige Zahl zwischen 1 und 254 ein.</source>
        <translation>Please enter a valid number between 1 and 254 as the field size.</translation>
    </message>
    <message>
        <source>Möglicher Datenverlust, da die Länge des Feldes gekürzt wurde. Möchten Sie fortfahren?</source>
        <translation>Data may be lost because the length of the field was reduced. Do you want to continue?</translation>
    </message>
    <message>
        <source>Geben Sie bitte einen gültigen Feldnamen ein. <byte value="xd"/>Mögliche Zeichen: &apos;A&apos;-&apos;Z&apos;, &apos;_&apos;, &apos;0&apos;-&apos;9&apos;</source>
        <translation>Please enter a valid field name. </translation>
    </message>
    <message>
        <source>Der Feldname darf höchstens %1 Zeichen lang sein.</source>
        <translation>The field name may be at most %1 characters long.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist ein reserviertes Wort. Geben Sie bitte einen anderen Feldnamen ein.</source>
        <translation>&quot;%1&quot; is a reserved word. Please enter another field name.</translation>
    </message>
    <message>
        <source>Ein Feld mit dem Namen &quot;%1&quot; existiert bereits.</source>
        <translation>A field named &quot;%1&quot; already exists.</translation>
    </message>
    <message>
        <source>Möchten Sie das neue Datenbankfeld &quot;%1&quot; hinzufügen?</source>
        <translation>Do you want to add the new database field &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Das Datenbankfeld &quot;%1&quot; hat keine Felddefinition.</source>
        <translation>The database field &quot;%1&quot; has no field definition.</translation>
    </message>
    <message>
        <source>Die Feldeigenschaften der geschützten Datenfelder (Namen in eckigen Klammern) können nicht geändert werden.</source>
        <translation>The field properties of the protected data fields (names in square brackets) cannot be changed.</translation>
    </message>
    <message>
        <source>Möchten Sie den Datenbank-Feldnamen wirklich ändern?<byte value="xd"/>Wenn Sie nur die im Programm sichtbare Bezeichnung ändern möchten, dann klicken Sie jetzt beitte auf &quot;Nein&quot; und geben Sie die Änderung im Eingabefeld &quot;Bezeichnung&quot; ein.</source>
        <translation>Do you really want to change the database field name?</translation>
    </message>
    <message>
        <source>Änderungen des Feldtypen können zu Datenverlusten führen!  Möchten Sie fortfahren?</source>
        <translation>Changing the field type can lead to loss of data!  Do you want to continue?</translation>
    </message>
    <message>
        <source>Möchten Sie das Datenbankfeld &quot;%1&quot; ändern?</source>
        <translation>Do you want to change the database field &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>SQL-Aktualisierung %1 von %2 ...</source>
        <translation>SQL update %1 of %2 ...</translation>
    </message>
    <message>
        <source>Fortschrittbalken bewegt sich nur selten</source>
        <translation>The progress bar moves only rarely</translation>
    </message>
    <message>
        <source>fertig</source>
        <translation>done</translation>
    </message>
    <message>
        <source>Datenbank wird geöffnet</source>
        <translation>Opening the database</translation>
    </message>
    <message>
        <source>Möchten Sie das Datenbankfeld &quot;%1&quot; wirklich löschen? Alle Daten in diesem Feld gehen dann verloren!</source>
        <translation>Do you really want to delete the database field &quot;%1&quot;? All data in this field will be lost!</translation>
    </message>
    <message>
        <source>Soll auch die Auswahlliste gelöscht werden?</source>
        <translation>Shall the choice list be deleted as well?</translation>
    </message>
    <message>
        <source>Datenbankfehler</source>
        <translation>Database error</translation>
    </message>
    <message>
        <source>Das Fenster wird geschlossen.</source>
        <translation>The window will be closed.</translation>
    </message>
    <message>
        <source>Eingabefeld mit Liste</source>
        <translation>Input field with list</translation>
    </message>
    <message>
        <source>Nur Auswahl aus Liste</source>
        <translation>Choice from list only</translation>
    </message>
    <message>
        <source>Eingabefeld mit strukturierter Liste</source>
        <translation>Input field with structured list</translation>
    </message>
    <message>
        <source>Nur Auswahl aus strukturierter Liste</source>
        <translation>Choice from structured list only</translation>
    </message>
    <message>
        <source>Mehrzeiliges Eingabefeld</source>
        <translation>Multi-line input field</translation>
    </message>
    <message>
        <source>Formatiertes mehrzeiliges Eingabefeld</source>
        <translation>Formatted multi-line input field</translation>
    </message>
    <message>
        <source>Datum und Zeit</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>Text (Memo)</source>
        <translation>Text (memo)</translation>
    </message>
    <message>
        <source>Formatierter Text</source>
        <translation>Formatted text</translation>
    </message>
    <message>
        <source>Logisch (Ja, Nein)</source>
        <translation>Logical (yes, no)</translation>
    </message>
    <message>
        <source>Unbekannter Datentyp, führen Sie keine Änderungen an diesem Feld durch!</source>
        <translation>Unknown data type, do not make any changes to this field!</translation>
    </message>
    <message>
        <source>Feldliste: ungültige Position %1</source>
        <translation>Field list: invalid position %1</translation>
    </message>
    <message>
        <source>Fehler beim Speichern von &quot;%1&quot; in Tabelle &quot;%2&quot;.</source>
        <translation>Error saving &quot;%1&quot; in table &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Eingabefeld</source>
        <translation>Input field</translation>
    </message>
    <message>
        <source>Optionsfeld</source>
        <translation>Option field</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Grafik</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>OLE-Container</source>
        <translation>OLE container</translation>
    </message>
    <message>
        <source>Zeichenkette</source>
        <translation>Character string</translation>
    </message>
    <message>
        <source>Ganzzahl</source>
        <translation>Integer</translation>
    </message>
    <message>
        <source>Fließkommazahl</source>
        <translation>Floating-point number</translation>
    </message>
</context>
<context>
    <name>DataMod</name>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Die Protokolldatei &quot;%1&quot; kann nicht geschrieben werden: %2</source>
        <translation>The log file &quot;%1&quot; cannot be written: %2</translation>
    </message>
</context>
<context>
    <name>DeleteFileDlg</name>
    <message>
        <source>&amp;Datei(en) löschen</source>
        <translation>&amp;Delete file(s)</translation>
    </message>
    <message>
        <source>Auch die Dateien vom Datenträger löschen</source>
        <translation>Delete the files from the disk as well</translation>
    </message>
    <message>
        <source>&amp;Einzeln bestätigen</source>
        <translation>&amp;Confirm each</translation>
    </message>
    <message>
        <source>Löschen jeder Datei bestätigen</source>
        <translation>Confirm the deletion of each file</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>Dokumente löschen</source>
        <translation>Delete documents</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Dokumente nicht löschen</source>
        <translation>Do not delete documents</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>Deskmain</name>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Alle Dateien (*.*)|*.*</source>
        <translation>All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>Dokumente</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Standard-Dokumentvorlage &quot;%1&quot; nicht gefunden. Um dieses Problem zukünftig zu vermeiden, sollten Sie mit dem Anwendungsprogramm &quot;%2&quot; ein lerres Dokument unter dem Dateinamen &quot;%3&quot; speichern.</source>
        <translation>Standard document template &quot;%1&quot; not found. To avoid this problem in future, save an empty document with the application &quot;%2&quot; under the file name &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>Die interne Notiz &quot;%1&quot; kann nicht gedruckt werden: Der Notizeditor ist in dieser Version noch nicht enthalten.</source>
        <translation>The internal note &quot;%1&quot; cannot be printed: the note editor is not part of this version yet.</translation>
    </message>
    <message>
        <source>Die interne Notiz &quot;%1&quot; kann nicht geöffnet werden: Der Notizeditor ist in dieser Version noch nicht enthalten.</source>
        <translation>The internal note &quot;%1&quot; cannot be opened: the note editor is not part of this version yet.</translation>
    </message>
    <message>
        <source>Das Vorschauprogramm &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The preview program &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Anwendung öffnen</source>
        <translation>Open application</translation>
    </message>
    <message>
        <source>Anwendungen (*)</source>
        <translation>Applications (*)</translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Neuer Dokumentname</source>
        <translation>New document name</translation>
    </message>
    <message>
        <source>Der Name &quot;%1&quot; ist ungültig.</source>
        <translation>The name &quot;%1&quot; is invalid.</translation>
    </message>
    <message>
        <source>Fehler beim Speichern von &quot;%1&quot; in Tabelle &quot;%2&quot;.</source>
        <translation>Error saving &quot;%1&quot; in table &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation>&quot;%1&quot; could not be deleted.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist bereits vorhanden.
Möchten Sie sie ersetzen?</source>
        <translation>The file &quot;%1&quot; already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation>The folder &quot;%1&quot; could not be created.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation>The file &quot;%1&quot; could not be created.</translation>
    </message>
    <message>
        <source>Dokumentdatei kopieren</source>
        <translation>Copy document file</translation>
    </message>
    <message>
        <source>Dokumentdatei verschieben</source>
        <translation>Move document file</translation>
    </message>
    <message>
        <source>Dokumentdateien kopieren</source>
        <translation>Copy document files</translation>
    </message>
    <message>
        <source>Dokumentdateien verschieben</source>
        <translation>Move document files</translation>
    </message>
    <message>
        <source>Möchten Sie &quot;%1&quot; wirklich in den Papierkorb verschieben?</source>
        <translation>Do you really want to move &quot;%1&quot; to the trash?</translation>
    </message>
    <message>
        <source>Möchten Sie diese %1 Dateien wirklich in den Papierkorb verschieben?</source>
        <translation>Do you really want to move these %1 files to the trash?</translation>
    </message>
    <message>
        <source>Dateien löschen</source>
        <translation>Delete files</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht in den Papierkorb verschoben werden.</source>
        <translation>The file &quot;%1&quot; could not be moved to the trash.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht aus dem Archiv geholt werden: %2</source>
        <translation>The file &quot;%1&quot; cannot be taken from the archive: %2</translation>
    </message>
</context>
<context>
    <name>DocumentClipboard</name>
    <message>
        <source>Kopie von %1</source>
        <translation>Copy of %1</translation>
    </message>
</context>
<context>
    <name>DocumentCommands</name>
    <message>
        <source>Dem Datenfeld &quot;%1&quot; kann kein Wert zugewiesen werden.</source>
        <translation>No value can be assigned to the data field &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>DocumentDeletion</name>
    <message>
        <source>Der Datensatz mit Schlüsselnummer %1 wurde nicht gefunden.</source>
        <translation>The record with key number %1 was not found.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation>&quot;%1&quot; could not be deleted.</translation>
    </message>
    <message>
        <source>Der Datensatz wurde nicht gefunden.</source>
        <translation>The record was not found.</translation>
    </message>
    <message>
        <source>Der Datensatz mit Schlüsselnummer %1 konnte nicht gelöscht werden: %2</source>
        <translation>The record with key number %1 could not be deleted: %2</translation>
    </message>
    <message>
        <source>Seine Datei &quot;%1&quot; liegt im Papierkorb.</source>
        <translation>Its file &quot;%1&quot; is in the trash.</translation>
    </message>
    <message>
        <source>Das Löschen wurde abgebrochen; es wurde kein Datensatz gelöscht.</source>
        <translation>The deletion was cancelled; no record was deleted.</translation>
    </message>
    <message>
        <source>Diese Dateien liegen schon im Papierkorb, ihre Datensätze bleiben im Archiv:</source>
        <translation>These files are in the trash already, their records stay in the archive:</translation>
    </message>
    <message>
        <source>Diese Dateien konnten nicht in den Papierkorb verschoben werden; ihre Datensätze bleiben im Archiv:</source>
        <translation>These files could not be moved to the trash; their records stay in the archive:</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (Schlüsselnummer %2)</source>
        <translation>&quot;%1&quot; (key number %2)</translation>
    </message>
    <message>
        <source>Diese Dateien bleiben erhalten, weil andere Datensätze sie noch verwenden:</source>
        <translation>These files are kept because other records still use them:</translation>
    </message>
</context>
<context>
    <name>DocumentQuery</name>
    <message>
        <source>Datenbank wird durchsucht</source>
        <translation>Searching the database</translation>
    </message>
    <message>
        <source>Die letzte Suche wird wiederhergestellt.</source>
        <translation>The last search is restored.</translation>
    </message>
    <message>
        <source>Die Abfrage konnte nicht ausgeführt werden: %1</source>
        <translation>The query could not be run: %1</translation>
    </message>
</context>
<context>
    <name>DocumentRecords</name>
    <message>
        <source>Fehler beim Speichern von &quot;%1&quot; in Tabelle &quot;%2&quot;.</source>
        <translation>Error saving &quot;%1&quot; in table &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Bei Speichern des neuen Datensatzes ist ein Indexfehler aufgetreten. Die Ursache lag in der Datenbanktabelle IDENTNO. Das Problem wurde behoben, der Fehler sollte jetzt nicht mehr auftreten.</source>
        <translation>An index error occurred while saving the new record. The cause was in the database table IDENTNO. The problem has been fixed; the error should not occur again.</translation>
    </message>
    <message>
        <source>Dokument &quot;%1&quot; gelöscht</source>
        <translation>Document &quot;%1&quot; deleted</translation>
    </message>
    <message>
        <source>Fehler beim Erstellen der Tabelle &quot;TEMPDOC&quot;.</source>
        <translation>Error creating the table &quot;TEMPDOC&quot;.</translation>
    </message>
</context>
<context>
    <name>DocumentRendering</name>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden: %2</source>
        <translation>The file &quot;%1&quot; cannot be read: %2</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
</context>
<context>
    <name>DocumentStore</name>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>The file &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde geändert, während sie ins Archiv übernommen wurde.</source>
        <translation>The file &quot;%1&quot; was changed while it was taken into the archive.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Der Inhalt &quot;%1&quot; fehlt im Archiv.</source>
        <translation>The content &quot;%1&quot; is missing from the archive.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden (%2).</source>
        <translation>The file &quot;%1&quot; cannot be written (%2).</translation>
    </message>
    <message>
        <source>Der Inhalt der Datei &quot;%1&quot; ist im Archiv unvollständig oder beschädigt.</source>
        <translation>The content of the file &quot;%1&quot; is incomplete or damaged in the archive.</translation>
    </message>
    <message>
        <source>Die Datei des Dokuments %1 wird nicht im Archiv aufbewahrt.</source>
        <translation>The file of document %1 is not kept in the archive.</translation>
    </message>
</context>
<context>
    <name>DropImport</name>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden: %2</source>
        <translation>The file &quot;%1&quot; cannot be read: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist ein Ordner und wurde nicht importiert (Ordner werden nur mit ihren Unterordnern importiert).</source>
        <translation>&quot;%1&quot; is a folder and was not imported (folders are imported only with their subfolders).</translation>
    </message>
    <message>
        <source>importiere Dateien</source>
        <translation>importing files</translation>
    </message>
    <message>
        <source>Die Verknüpfung &quot;%1&quot; führt zu keiner vorhandenen Datei (das Ziel fehlt, oder die Verknüpfung führt im Kreis).</source>
        <translation>The shortcut &quot;%1&quot; leads to no existing file (the target is missing, or the shortcut leads in a circle).</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden und wurde nicht importiert.</source>
        <translation>The file &quot;%1&quot; cannot be read and was not imported.</translation>
    </message>
    <message>
        <source>Die Verknüpfung &quot;%1&quot; nennt kein Ziel und wurde nicht importiert.</source>
        <translation>The shortcut &quot;%1&quot; names no target and was not imported.</translation>
    </message>
    <message>
        <source>Die Verknüpfung &quot;%1&quot; führt zu keiner vorhandenen Datei (&quot;%2&quot;).</source>
        <translation>The shortcut &quot;%1&quot; leads to no existing file (&quot;%2&quot;).</translation>
    </message>
    <message>
        <source>Die Verknüpfung &quot;%1&quot; führt zu einem Ordner (&quot;%2&quot;) und wurde nicht importiert.</source>
        <translation>The shortcut &quot;%1&quot; leads to a folder (&quot;%2&quot;) and was not imported.</translation>
    </message>
    <message>
        <source>Die Internet-Verknüpfung &quot;%1&quot; enthält keine Adresse und wurde nicht importiert.</source>
        <translation>The internet shortcut &quot;%1&quot; contains no address and was not imported.</translation>
    </message>
    <message>
        <source>Die Internet-Verknüpfung &quot;%1&quot; enthält keine gültige Internet-Adresse (&quot;%2&quot;) und wurde nicht importiert.</source>
        <translation>The internet shortcut &quot;%1&quot; contains no valid internet address (&quot;%2&quot;) and was not imported.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht importiert werden.Es ist kein Dokumenttyp für &quot;%2&quot;-Dateien registriert.</source>
        <translation>The file &quot;%1&quot; could not be imported. No document type is registered for &quot;%2&quot; files.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht importiert werden.</source>
        <translation>The file &quot;%1&quot; could not be imported.</translation>
    </message>
    <message>
        <source>Die Nachricht %1 in &quot;%2&quot; konnte nicht importiert werden.</source>
        <translation>The message %1 in &quot;%2&quot; could not be imported.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation>The file &quot;%1&quot; could not be written.</translation>
    </message>
    <message>
        <source>Die Nachricht ist größer als %1 MB und wurde nicht importiert.</source>
        <translation>The message is larger than %1 MB and was not imported.</translation>
    </message>
    <message>
        <source>Die Nachricht konnte nicht importiert werden.</source>
        <translation>The message could not be imported.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist schon im Archiv und wurde nicht noch einmal importiert.</source>
        <translation>The file &quot;%1&quot; is already in the archive and was not imported again.</translation>
    </message>
    <message>
        <source>%1 Dateien sind schon im Archiv und wurden nicht noch einmal importiert:</source>
        <translation>%1 files are already in the archive and were not imported again:</translation>
    </message>
    <message>
        <source>… und %1 weitere.</source>
        <translation>… and %1 more.</translation>
    </message>
    <message>
        <source>Die neuen Einträge konnten nicht im Archiv &quot;%1&quot; gespeichert werden; der Import wurde abgebrochen.</source>
        <translation>The new entries could not be saved in the archive &quot;%1&quot;; the import was stopped.</translation>
    </message>
    <message>
        <source>Dateien, deren Import nicht mehr begonnen wurde: %1</source>
        <translation>Files whose import was not begun: %1</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht importiert.</source>
        <translation>The file &quot;%1&quot; was not imported.</translation>
    </message>
    <message>
        <source>Die Nachricht %1 in &quot;%2&quot; wurde nicht importiert.</source>
        <translation>Message %1 in &quot;%2&quot; was not imported.</translation>
    </message>
    <message>
        <source>Die Nachrichten nach Nummer %1 in &quot;%2&quot; wurden nicht mehr gelesen.</source>
        <translation>The messages after number %1 in &quot;%2&quot; were not read.</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist nicht genug Platz frei.</source>
        <translation>There is not enough free space on the disk.</translation>
    </message>
    <message>
        <source>Das Dokument %1 wurde nicht gefunden.</source>
        <translation>The document %1 was not found.</translation>
    </message>
    <message>
        <source>Die Nachricht &quot;%1&quot; konnte nicht importiert werden.</source>
        <translation>The message &quot;%1&quot; could not be imported.</translation>
    </message>
    <message>
        <source>Die Nachricht &quot;%1&quot; ist größer als %2 MB und wurde nicht importiert.</source>
        <translation>The message &quot;%1&quot; is larger than %2 MB and was not imported.</translation>
    </message>
    <message>
        <source>Die Internetadresse &quot;%1&quot; ist schon im Archiv und wurde nicht noch einmal importiert.</source>
        <translation>The web address &quot;%1&quot; is already in the archive and was not imported again.</translation>
    </message>
    <message>
        <source>%1 Internetadressen sind schon im Archiv und wurden nicht noch einmal importiert:</source>
        <translation>%1 web addresses are already in the archive and were not imported again:</translation>
    </message>
    <message>
        <source>Die Internetadresse &quot;%1&quot; wurde nicht importiert.</source>
        <translation>The web address &quot;%1&quot; was not imported.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist keine gültige Internetadresse und wurde nicht importiert.</source>
        <translation>&quot;%1&quot; is not a valid web address and was not imported.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde geändert, während sie gelesen wurde, und wurde nicht importiert.</source>
        <translation>The file &quot;%1&quot; was changed while it was read and was not imported.</translation>
    </message>
    <message>
        <source>%1 (Inhalt wie Dokument Nr. %2)</source>
        <translation>%1 (content as in document no. %2)</translation>
    </message>
    <message>
        <source>%1 (Inhalt wie Dokument &quot;%2&quot;, Nr. %3)</source>
        <translation>%1 (content as in document &quot;%2&quot;, no. %3)</translation>
    </message>
    <message>
        <source>Der Inhalt der Datei &quot;%1&quot; ist schon im Archiv, im Dokument Nr. %2; die Datei wurde nicht importiert.</source>
        <translation>The content of the file &quot;%1&quot; is already in the archive, in document no. %2; the file was not imported.</translation>
    </message>
    <message>
        <source>Der Inhalt der Datei &quot;%1&quot; ist schon im Archiv, im Dokument &quot;%2&quot; (Nr. %3); die Datei wurde nicht importiert.</source>
        <translation>The content of the file &quot;%1&quot; is already in the archive, in the document &quot;%2&quot; (no. %3); the file was not imported.</translation>
    </message>
    <message>
        <source>Der Import der Datei wurde nicht mehr begonnen.</source>
        <translation>The import of the file was not begun.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde abgelegt, konnte aber nicht entfernt werden: %2</source>
        <translation>The file &quot;%1&quot; was filed but could not be removed: %2</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde geändert, seit sie gelesen wurde, und wurde nicht importiert.</source>
        <translation>The file &quot;%1&quot; was changed since it was read and was not imported.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht in den Dokumentordner kopiert werden (&quot;%2&quot;).</source>
        <translation>The file &quot;%1&quot; could not be copied into the document folder (&quot;%2&quot;).</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde geändert, während sie abgelegt wurde, und wurde nicht importiert.</source>
        <translation>The file &quot;%1&quot; was changed while it was filed and was not imported.</translation>
    </message>
    <message>
        <source>Die Internetadresse &quot;%1&quot; konnte nicht importiert werden.</source>
        <translation>The web address &quot;%1&quot; could not be imported.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde abgelegt, aber nicht ins Archiv übernommen: %2</source>
        <translation>The file &quot;%1&quot; was filed but not taken into the archive: %2</translation>
    </message>
</context>
<context>
    <name>ExchangeFiles</name>
    <message>
        <source>Die Exportdatei konnte nicht geschrieben werden.</source>
        <translation>The export file could not be written.</translation>
    </message>
    <message>
        <source>Die Datei enthält mehr als %1 Werte.</source>
        <translation>The file contains more than %1 values.</translation>
    </message>
    <message>
        <source>Der Wert &quot;%1&quot; der Spalte &quot;%2&quot; in Datensatz %3 passt nicht zum Typ der Spalte.</source>
        <translation>The value &quot;%1&quot; of the column &quot;%2&quot; in record %3 does not fit the type of the column.</translation>
    </message>
    <message>
        <source>Die Datei enthält eine Dokumenttypdefinition (DOCTYPE); solche Dateien werden nicht gelesen.</source>
        <translation>The file contains a document type definition (DOCTYPE); such files are not read.</translation>
    </message>
    <message>
        <source>Die Datei enthält Entitätsverweise; solche Dateien werden nicht gelesen.</source>
        <translation>The file contains entity references; such files are not read.</translation>
    </message>
    <message>
        <source>Die Datei ist tiefer als %1 Ebenen verschachtelt.</source>
        <translation>The file is nested deeper than %1 levels.</translation>
    </message>
    <message>
        <source>Die Datei ist keine Datensatzdatei im XML-Format.</source>
        <translation>The file is no record file in XML format.</translation>
    </message>
    <message>
        <source>Die Datei hat mehr als %1 Spalten.</source>
        <translation>The file has more than %1 columns.</translation>
    </message>
    <message>
        <source>Die Spaltenbeschreibung &quot;%1&quot; ist ungültig oder doppelt.</source>
        <translation>The column description &quot;%1&quot; is invalid or duplicated.</translation>
    </message>
    <message>
        <source>Der Wert &quot;%1&quot; gehört zu keiner Spalte.</source>
        <translation>The value &quot;%1&quot; belongs to no column.</translation>
    </message>
    <message>
        <source>Die XML-Datei ist fehlerhaft (Zeile %1): %2</source>
        <translation>The XML file is faulty (line %1): %2</translation>
    </message>
    <message>
        <source>Die Datei beschreibt keine Spalten.</source>
        <translation>The file describes no columns.</translation>
    </message>
    <message>
        <source>Die Datei ist unvollständig oder beschädigt.</source>
        <translation>The file is incomplete or damaged.</translation>
    </message>
    <message>
        <source>Die Datei ist keine Datensatzdatei.</source>
        <translation>The file is no record file.</translation>
    </message>
    <message>
        <source>Die Datensatzdatei hat eine unbekannte Version.</source>
        <translation>The record file has an unknown version.</translation>
    </message>
    <message>
        <source>Die Datensatzdatei hat eine ungültige Spaltenzahl (%1).</source>
        <translation>The record file has an invalid number of columns (%1).</translation>
    </message>
    <message>
        <source>Die Spaltenbeschreibung %1 der Datensatzdatei ist ungültig.</source>
        <translation>The column description %1 of the record file is invalid.</translation>
    </message>
    <message>
        <source>Die Datei ist größer als %1 MB.</source>
        <translation>The file is larger than %1 MB.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden: %2</source>
        <translation>The file &quot;%1&quot; cannot be read: %2</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Der Ordner &quot;%1&quot; kann nicht angezeigt werden.</source>
        <translation>The folder &quot;%1&quot; cannot be shown.</translation>
    </message>
</context>
<context>
    <name>FileNameMarks</name>
    <message>
        <source>(internes Dokument)</source>
        <translation>(internal document)</translation>
    </message>
</context>
<context>
    <name>FileOperations</name>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht nach &quot;%2&quot; kopiert werden.</source>
        <translation>The file &quot;%1&quot; could not be copied to &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht nach &quot;%2&quot; verschoben werden.</source>
        <translation>The file &quot;%1&quot; could not be moved to &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht in &quot;%2&quot; umbenannt werden.</source>
        <translation>The file &quot;%1&quot; could not be renamed to &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Der Vorgang wurde abgebrochen.</source>
        <translation>The operation was cancelled.</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation>The folder &quot;%1&quot; could not be created.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist keine Datei.</source>
        <translation>&quot;%1&quot; is not a file.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht auf sich selbst kopiert werden.</source>
        <translation>The file &quot;%1&quot; cannot be copied onto itself.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist bereits vorhanden.</source>
        <translation>The file &quot;%1&quot; already exists.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nach &quot;%2&quot; kopiert, konnte aber nicht gelöscht werden.</source>
        <translation>The file &quot;%1&quot; was copied to &quot;%2&quot; but could not be deleted.</translation>
    </message>
    <message>
        <source>Dateien kopieren</source>
        <translation>Copy files</translation>
    </message>
    <message>
        <source>Dateien verschieben</source>
        <translation>Move files</translation>
    </message>
    <message>
        <source>Der Name &quot;%1&quot; ist ungültig.</source>
        <translation>The name &quot;%1&quot; is invalid.</translation>
    </message>
    <message>
        <source>Sie ist keine gewöhnliche Datei.</source>
        <translation>It is not a regular file.</translation>
    </message>
</context>
<context>
    <name>FirstRunSetup</name>
    <message>
        <source>Datenbank konnte nicht erstellt werden.</source>
        <translation>The database could not be created.</translation>
    </message>
</context>
<context>
    <name>FolderWatch</name>
    <message>
        <source>Der überwachte Ordner &quot;%1&quot; kann nicht gelesen werden: %2. Seine Dateien werden abgelegt, sobald er wieder da ist.</source>
        <translation>The watched folder &quot;%1&quot; cannot be read: %2. Its files are filed as soon as it is back.</translation>
    </message>
    <message>
        <source>Der überwachte Ordner &quot;%1&quot; ist wieder da.</source>
        <translation>The watched folder &quot;%1&quot; is back.</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; im überwachten Ordner &quot;%2&quot; kann nicht gelesen werden: %3</source>
        <translation>The folder &quot;%1&quot; in the watched folder &quot;%2&quot; cannot be read: %3</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; im überwachten Ordner &quot;%2&quot; kann wieder gelesen werden.</source>
        <translation>The folder &quot;%1&quot; in the watched folder &quot;%2&quot; can be read again.</translation>
    </message>
    <message>
        <source>Überwachter Ordner &quot;%1&quot;: Die Datei &quot;%2&quot; des Dokuments %3 wurde an ihrem Ort geändert; das Dokument wird neu indexiert.</source>
        <translation>Watched folder &quot;%1&quot;: the file &quot;%2&quot; of document %3 was changed in place; the document is indexed anew.</translation>
    </message>
    <message>
        <source>Überwachter Ordner &quot;%1&quot;: %2</source>
        <translation>Watched folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Überwachter Ordner &quot;%1&quot;: Die Datei &quot;%2&quot; ist von einem anderen Programm gesperrt; sie wird abgelegt, sobald sie frei ist.</source>
        <translation>Watched folder &quot;%1&quot;: the file &quot;%2&quot; is locked by another program; it is filed as soon as it is free.</translation>
    </message>
    <message>
        <source>Die Postfachdatei &quot;%1&quot; wird aus überwachten Ordnern nicht abgelegt; sie kann mit &quot;Dateien importieren...&quot; aufgenommen werden.</source>
        <translation>The mailbox file &quot;%1&quot; is not filed from watched folders; it can be taken in with &quot;Import files...&quot;.</translation>
    </message>
    <message>
        <source>Die Nachricht &quot;%1&quot; hat keine Dateiendung und wird nur aus einem Ordner abgelegt, dessen Dateien in den Dokumentordner verschoben werden.</source>
        <translation>The message &quot;%1&quot; has no file extension and is filed only from a folder whose files are moved into the document folder.</translation>
    </message>
    <message>
        <source>Überwachter Ordner &quot;%1&quot;: Die Datei &quot;%2&quot; wurde als Dokument %3 abgelegt und in den Dokumentordner verschoben.</source>
        <translation>Watched folder &quot;%1&quot;: the file &quot;%2&quot; was filed as document %3 and moved into the document folder.</translation>
    </message>
    <message>
        <source>Überwachter Ordner &quot;%1&quot;: Die Datei &quot;%2&quot; wurde als Dokument %3 abgelegt.</source>
        <translation>Watched folder &quot;%1&quot;: the file &quot;%2&quot; was filed as document %3.</translation>
    </message>
    <message>
        <source>Überwachter Ordner &quot;%1&quot;: Die Datei &quot;%2&quot; war verschwunden, bevor sie abgelegt werden konnte.</source>
        <translation>Watched folder &quot;%1&quot;: the file &quot;%2&quot; was gone before it could be filed.</translation>
    </message>
    <message>
        <source>Überwachter Ordner &quot;%1&quot;: %2 Sie wird erneut aufgenommen, sobald sie vollständig ist.</source>
        <translation>Watched folder &quot;%1&quot;: %2 It is taken up again as soon as it is complete.</translation>
    </message>
</context>
<context>
    <name>FontText</name>
    <message>
        <source>&quot;%1&quot; ist kein gültiger Farbwert.</source>
        <translation>&quot;%1&quot; is not a valid colour value.</translation>
    </message>
</context>
<context>
    <name>FtiSearch</name>
    <message>
        <source>&quot;%1&quot; wurde bei der Suche im Volltextindex ignoriert.</source>
        <translation>&quot;%1&quot; was ignored in the full-text index search.</translation>
    </message>
    <message>
        <source>Von einem Dokument ist kein Text gespeichert: Dort wurde die Wortgruppe nur als einzelne Wörter gesucht.</source>
        <translation>No text is kept for one document: there the phrase was searched for as single words only.</translation>
    </message>
    <message>
        <source>Von %1 Dokumenten ist kein Text gespeichert: Dort wurde die Wortgruppe nur als einzelne Wörter gesucht.</source>
        <translation>No text is kept for %1 documents: there the phrase was searched for as single words only.</translation>
    </message>
</context>
<context>
    <name>FtiThread</name>
    <message>
        <source>Gesamtindex wird erstellt</source>
        <translation>Building the complete index</translation>
    </message>
    <message>
        <source>Die Verbindung zum Archiv ist nicht geöffnet.</source>
        <translation>The connection to the archive is not open.</translation>
    </message>
    <message>
        <source>Fehler beim Speichern von &quot;%1&quot; in Tabelle &quot;%2&quot;.</source>
        <translation>Error saving &quot;%1&quot; in table &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Einlesen der Dokumentdatei</source>
        <translation>Reading the document file</translation>
    </message>
    <message>
        <source>Fehler bei Indexierung der Datei &quot;%1&quot;</source>
        <translation>Error indexing the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 von %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Wort</source>
        <translation>Word</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>Volltextindex wird gelöscht und neu aufgebaut</source>
        <translation>Deleting and rebuilding the full-text index</translation>
    </message>
    <message>
        <source>Der Index ist unvollständig</source>
        <translation>The index is incomplete</translation>
    </message>
    <message>
        <source>Fertig</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Der Index beinhaltet</source>
        <translation>The index contains</translation>
    </message>
    <message>
        <source>%1 Einträge für %2 Wörter</source>
        <translation>%1 entries for %2 words</translation>
    </message>
    <message>
        <source>%1 Dateien warten auf die Texterkennung</source>
        <translation>%1 files waiting for text recognition</translation>
    </message>
    <message>
        <source>keine Statistik möglich</source>
        <translation>no statistics possible</translation>
    </message>
    <message>
        <source>Das Dokument ist nicht indexiert</source>
        <translation>The document is not indexed</translation>
    </message>
    <message>
        <source>Wörter des aktuellen Dokuments</source>
        <translation>Words of the current document</translation>
    </message>
    <message>
        <source>Wörter</source>
        <translation>Words</translation>
    </message>
    <message>
        <source>Fehler beim Erstellen der Wortliste</source>
        <translation>Error creating the word list</translation>
    </message>
    <message>
        <source>Der Volltextindex kann nicht neu aufgebaut werden; der bisherige bleibt erhalten.</source>
        <translation>The full-text index cannot be rebuilt; the previous one is kept.</translation>
    </message>
</context>
<context>
    <name>FtiWords</name>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>%1 konnte zur Indexierung nicht in Textdatei konvertiert werden</source>
        <translation>%1 could not be converted into a text file for indexing</translation>
    </message>
    <message>
        <source>Word-Datei konnte zur Indexierung nicht in Textdatei konvertiert werden</source>
        <translation>Word file could not be converted into a text file for indexing</translation>
    </message>
    <message>
        <source>Wort %1 konnte für Dokument %2 nicht indexiert werden.</source>
        <translation>Word %1 could not be indexed for document %2.</translation>
    </message>
    <message>
        <source>Fehler beim Speichern von &quot;%1&quot; in Tabelle &quot;%2&quot;.</source>
        <translation>Error saving &quot;%1&quot; in table &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Speichern von &quot;%1&quot; in Tabelle &quot;%2&quot; war erst beim %3ten Versuch erfolgreich.</source>
        <translation>Saving &quot;%1&quot; in table &quot;%2&quot; succeeded only at attempt %3.</translation>
    </message>
</context>
<context>
    <name>GridColumns</name>
    <message>
        <source>Suchergebnis, Doppelklick öffnet das Dokument</source>
        <translation>Search result, a double click opens the document</translation>
    </message>
    <message>
        <source>Dokumentattribute bearbeiten</source>
        <translation>Edit document attributes</translation>
    </message>
</context>
<context>
    <name>GridExport</name>
    <message>
        <source>Die Datei konnte nicht geschrieben werden: %1</source>
        <translation>The file could not be written: %1</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation>The file &quot;%1&quot; could not be created.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation>The file &quot;%1&quot; could not be written.</translation>
    </message>
    <message>
        <source>Eine Tabelle im Format Microsoft Excel 4.0 fasst höchstens %1 Zeilen; die Überschrift und die Gruppenzeilen zählen mit. Es wurde keine Datei geschrieben.</source>
        <translation>A table in Microsoft Excel 4.0 format holds at most %1 rows; the heading and the group rows count too. No file was written.</translation>
    </message>
    <message>
        <source>Eine Tabelle im Format Microsoft Excel 4.0 fasst höchstens %1 Spalten. Es wurde keine Datei geschrieben.</source>
        <translation>A table in Microsoft Excel 4.0 format holds at most %1 columns. No file was written.</translation>
    </message>
</context>
<context>
    <name>HeaderPopup</name>
    <message>
        <source>&amp;Aufsteigend sortieren</source>
        <translation>Sort &amp;ascending</translation>
    </message>
    <message>
        <source>A&amp;bsteigend sortieren</source>
        <translation>Sort &amp;descending</translation>
    </message>
    <message>
        <source>&amp;Sortierung zurücksetzen</source>
        <translation>&amp;Reset sorting</translation>
    </message>
    <message>
        <source>Nach diesem Feld &amp;gruppieren</source>
        <translation>&amp;Group by this field</translation>
    </message>
    <message>
        <source>Gruppierung aufheben</source>
        <translation>Remove grouping</translation>
    </message>
    <message>
        <source>Knoten öffnen</source>
        <translation>Expand node</translation>
    </message>
    <message>
        <source>Knoten schließen</source>
        <translation>Collapse node</translation>
    </message>
    <message>
        <source>Spalte a&amp;usblenden</source>
        <translation>&amp;Hide column</translation>
    </message>
    <message>
        <source>&amp;Links</source>
        <translation>&amp;Left</translation>
    </message>
    <message>
        <source>&amp;Rechts</source>
        <translation>&amp;Right</translation>
    </message>
    <message>
        <source>&amp;Zentriert</source>
        <translation>&amp;Centred</translation>
    </message>
    <message>
        <source>&amp;Optimale Breite</source>
        <translation>&amp;Best fit</translation>
    </message>
    <message>
        <source>Optimale Breite a&amp;ller Spalten</source>
        <translation>Best fit of &amp;all columns</translation>
    </message>
</context>
<context>
    <name>InputFtiSearch</name>
    <message>
        <source>Dokumente suchen, die </source>
        <translation>Find documents that </translation>
    </message>
    <message>
        <source>&amp;alle Wörter beinhalten</source>
        <translation>contain &amp;all words</translation>
    </message>
    <message>
        <source>die mindestens &amp;ein Wort beinhalten</source>
        <translation>contain at least &amp;one word</translation>
    </message>
</context>
<context>
    <name>JetDialect</name>
    <message>
        <source>Die Tabellendefinition kann nicht gelesen werden: %1</source>
        <translation>The table definition cannot be read: %1</translation>
    </message>
</context>
<context>
    <name>KeptFiles</name>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden (%2).</source>
        <translation>The file &quot;%1&quot; cannot be written (%2).</translation>
    </message>
    <message>
        <source>Die Datei des Dokuments %1 wird nicht im Archiv aufbewahrt.</source>
        <translation>The file of document %1 is not kept in the archive.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht in &quot;%2&quot; umbenannt werden.</source>
        <translation>The file &quot;%1&quot; cannot be renamed to &quot;%2&quot;.</translation>
    </message>
    <message>
        <source> (Kopie von %1)</source>
        <translation> (copy by %1)</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht eingecheckt: %2 hat inzwischen eine andere Fassung eingecheckt. Ihre Änderungen sind in &quot;%3&quot; gespeichert.</source>
        <translation>The file &quot;%1&quot; was not checked in: %2 has checked in another version meanwhile. Your changes are saved in &quot;%3&quot;.</translation>
    </message>
</context>
<context>
    <name>LayoutDesign</name>
    <message>
        <source>bitte Datenfeld auswählen</source>
        <translation>please choose a data field</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Überschrift</source>
        <translation>Heading</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Linie oben</source>
        <translation>Top line</translation>
    </message>
    <message>
        <source>Linie unten</source>
        <translation>Bottom line</translation>
    </message>
    <message>
        <source>Linie links</source>
        <translation>Left line</translation>
    </message>
    <message>
        <source>Linie rechts</source>
        <translation>Right line</translation>
    </message>
</context>
<context>
    <name>LayoutModel</name>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht nach &quot;%2&quot; kopiert werden: %3</source>
        <translation>The file &quot;%1&quot; could not be copied to &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>Fehler, ungültige Typ-Nummer: </source>
        <translation>Error, invalid type number: </translation>
    </message>
    <message>
        <source>UpdateLayoutFile: Layoutdatei nicht gefunden</source>
        <translation>UpdateLayoutFile: layout file not found</translation>
    </message>
    <message>
        <source>Die Layoutdatei &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation>The layout file &quot;%1&quot; cannot be written.</translation>
    </message>
    <message>
        <source>Das Datenbankfeld &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The database field &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Name des neuen Layouts</source>
        <translation>Name of the new layout</translation>
    </message>
    <message>
        <source>Layoutname</source>
        <translation>Layout name</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; existiert bereits.</source>
        <translation>The file &quot;%1&quot; exists already.</translation>
    </message>
</context>
<context>
    <name>Macros</name>
    <message>
        <source>Interpreterfehler bei der Auswertung der Api-Anweisung &quot;%1&quot;.</source>
        <translation>Interpreter error while evaluating the API statement &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist keine gültige ganze Zahl.</source>
        <translation>&quot;%1&quot; is not a valid whole number.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist kein gültiges Datum.</source>
        <translation>&quot;%1&quot; is not a valid date.</translation>
    </message>
    <message>
        <source>Makro &quot;%1&quot; aus einer fremden Datei wurde nicht ausgeführt.</source>
        <translation>Macro &quot;%1&quot; from a foreign file was not run.</translation>
    </message>
    <message>
        <source>%1 ist kein Zeichencode.</source>
        <translation>%1 is not a character code.</translation>
    </message>
    <message>
        <source>Datei importieren</source>
        <translation>Import file</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Eingabe</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Der Drucker &quot;%1&quot; konnte nicht als Standarddrucker eingetragen werden.</source>
        <translation>The printer &quot;%1&quot; could not be made the default printer.</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation>The folder &quot;%1&quot; could not be created.</translation>
    </message>
    <message>
        <source>Es ist kein Archiv geöffnet.</source>
        <translation>No archive is open.</translation>
    </message>
    <message>
        <source>Der Zähler &quot;%1&quot; konnte nicht gelesen werden.</source>
        <translation>The counter &quot;%1&quot; could not be read.</translation>
    </message>
    <message>
        <source>Soll die Datei &quot;%1&quot; überschrieben werden?</source>
        <translation>Shall the file &quot;%1&quot; be overwritten?</translation>
    </message>
    <message>
        <source>V3-Kompatibilität: Macrovariable &quot;Doc:Key&quot; durch &quot;Doc:DocID&quot; ersetzt</source>
        <translation>V3 compatibility: macro variable &quot;Doc:Key&quot; replaced by &quot;Doc:DocID&quot;</translation>
    </message>
    <message>
        <source>Macrovariable &quot;%1&quot; verweist auf ein nicht vorhandenes Datenfeld</source>
        <translation>Macro variable &quot;%1&quot; refers to a data field that does not exist</translation>
    </message>
    <message>
        <source>Fehler: AdminiINI</source>
        <translation>Error: AdminINI</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist keine Datei.</source>
        <translation>&quot;%1&quot; is not a file.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>The file &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht angelegt werden.</source>
        <translation>The file &quot;%1&quot; cannot be created.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation>The file &quot;%1&quot; cannot be written.</translation>
    </message>
    <message>
        <source>Fehler in Makro-Formatparameter &quot;%1&quot;</source>
        <translation>Error in macro format parameter &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Dateityp &quot;%1&quot; wurde mit &quot;%2&quot; verknüpft.</source>
        <translation>File type &quot;%1&quot; was associated with &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Verküpfung fehlgeschlagen!</source>
        <translation>Association failed!</translation>
    </message>
    <message>
        <source>%1 ist keine gültige Anzahl.</source>
        <translation>%1 is not a valid number.</translation>
    </message>
    <message>
        <source>ACHTUNG: Führen Sie die API-Befehle nicht unüberlegt aus!</source>
        <translation>CAUTION: Do not run API commands without thinking!</translation>
    </message>
    <message>
        <source>Menüeinträge</source>
        <translation>Menu entries</translation>
    </message>
    <message>
        <source>Befehlsinterpreter</source>
        <translation>Command interpreter</translation>
    </message>
    <message>
        <source>Geben Sie einen Befehl ein</source>
        <translation>Enter a command</translation>
    </message>
</context>
<context>
    <name>MailClient</name>
    <message>
        <source>Das Programm &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The program &quot;%1&quot; was not found.</translation>
    </message>
</context>
<context>
    <name>MailMessage</name>
    <message>
        <source>Mailbox-Besitzer</source>
        <translation>Mailbox owner</translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht gelesen werden: %2</source>
        <translation>The file &quot;%1&quot; could not be read: %2</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist keine Postfachdatei (mbox): Sie beginnt nicht mit einer &quot;From &quot;-Zeile.</source>
        <translation>The file &quot;%1&quot; is not a mailbox file (mbox): it does not begin with a &quot;From &quot; line.</translation>
    </message>
    <message>
        <source>Die Nachricht %1 in &quot;%2&quot; ist größer als %3 MB und wurde nicht importiert.</source>
        <translation>The message %1 in &quot;%2&quot; is larger than %3 MB and was not imported.</translation>
    </message>
    <message>
        <source>Die Nachricht %1 in &quot;%2&quot; ist beschädigt (kein Nachrichtenkopf) und wurde nicht importiert.</source>
        <translation>The message %1 in &quot;%2&quot; is damaged (no message header) and was not imported.</translation>
    </message>
    <message>
        <source>In der Postfachdatei &quot;%1&quot; beginnt an der Stelle %2 keine Nachricht.</source>
        <translation>No message begins at position %2 of the mailbox file &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>Maintenance</name>
    <message>
        <source>%1 von %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Es ist keine Datenabfrage geöffnet.</source>
        <translation>No data query is open.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht gesichert werden.</source>
        <translation>The file &quot;%1&quot; could not be backed up.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden: %2</source>
        <translation>The file &quot;%1&quot; cannot be written: %2</translation>
    </message>
    <message>
        <source>Die Importdatei &quot;%1&quot; kann nicht gelesen werden:</source>
        <translation>The import file &quot;%1&quot; cannot be read:</translation>
    </message>
    <message>
        <source>Die Importdatei &quot;%1&quot; enthält keine Datensätze.</source>
        <translation>The import file &quot;%1&quot; contains no records.</translation>
    </message>
    <message>
        <source>Möchten Sie jetzt die %1 Datensätze aus &quot;%2&quot; importieren?</source>
        <translation>Do you want to import the %1 records from &quot;%2&quot; now?</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Daten importieren</source>
        <translation>Import data</translation>
    </message>
    <message>
        <source>Der Import wurde nach %1 Datensätzen abgebrochen.</source>
        <translation>The import was cancelled after %1 records.</translation>
    </message>
</context>
<context>
    <name>MovedFiles</name>
    <message>
        <source>Der Ordner &quot;%1&quot; konnte nicht durchsucht werden: %2</source>
        <translation>The folder &quot;%1&quot; could not be searched: %2</translation>
    </message>
</context>
<context>
    <name>NoteFiles</name>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation>The file &quot;%1&quot; could not be written.</translation>
    </message>
    <message>
        <source>Das Dokument %1 wurde nicht gefunden.</source>
        <translation>The document %1 was not found.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist zu groß für eine Notiz (höchstens %2 KB).</source>
        <translation>The file &quot;%1&quot; is too large for a note (at most %2 KB).</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht gelesen werden.</source>
        <translation>The file &quot;%1&quot; could not be read.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist keine Text- oder RTF-Datei.</source>
        <translation>The file &quot;%1&quot; is not a text or RTF file.</translation>
    </message>
    <message>
        <source>Exportieren</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Text Datei (*.TXT)</source>
        <translation>Text file (*.TXT)</translation>
    </message>
    <message>
        <source>RTF Datei (*.RTF)</source>
        <translation>RTF file (*.RTF)</translation>
    </message>
</context>
<context>
    <name>NoteRtf</name>
    <message>
        <source>[Bild]</source>
        <translation>[Picture]</translation>
    </message>
</context>
<context>
    <name>OfficeConverter</name>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Um &quot;%1&quot; umzuwandeln, wird LibreOffice (soffice) benötigt; es ist nicht installiert.</source>
        <translation>Converting &quot;%1&quot; needs LibreOffice (soffice), which is not installed.</translation>
    </message>
    <message>
        <source>Im temporären Ordner &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation>Cannot write to the temporary folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>LibreOffice hat &quot;%1&quot; nicht innerhalb von %2 Sekunden umgewandelt.</source>
        <translation>LibreOffice did not convert &quot;%1&quot; within %2 seconds.</translation>
    </message>
    <message>
        <source>LibreOffice konnte &quot;%1&quot; nicht in PDF umwandeln.</source>
        <translation>LibreOffice could not convert &quot;%1&quot; to PDF.</translation>
    </message>
    <message>
        <source>LibreOffice konnte &quot;%1&quot; nicht in PDF umwandeln:
%2</source>
        <translation>LibreOffice could not convert &quot;%1&quot; to PDF:
%2</translation>
    </message>
</context>
<context>
    <name>OptionsRules</name>
    <message>
        <source>Die Einstellungen konnten nicht gespeichert werden: In den Ordner &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation>The settings could not be saved: the folder &quot;%1&quot; cannot be written to.</translation>
    </message>
    <message>
        <source>Die Einstellungen konnten nicht gespeichert werden.</source>
        <translation>The settings could not be saved.</translation>
    </message>
    <message>
        <source>Für den Dateityp &quot;%1&quot; ist keine Anwendung registriert.</source>
        <translation>No application is registered for the file type &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>PgDialect</name>
    <message>
        <source>Nach ESCAPE fehlt das Zeichen.</source>
        <translation>The character after ESCAPE is missing.</translation>
    </message>
    <message>
        <source>Die Felddefinition ist leer.</source>
        <translation>The field definition is empty.</translation>
    </message>
</context>
<context>
    <name>PgEngine</name>
    <message>
        <source>Die Verbindung zum Archivserver ist unterbrochen (%1). Bitte versuchen Sie es erneut, sobald der Server wieder erreichbar ist.</source>
        <translation>The connection to the archive server was lost (%1). Please try again as soon as the server can be reached again.</translation>
    </message>
    <message>
        <source>Die Anweisung liefert keine Datensätze: %1</source>
        <translation>The statement returns no records: %1</translation>
    </message>
    <message>
        <source>Die Transaktion wurde vom Archivserver abgebrochen und nicht gespeichert.</source>
        <translation>The archive server aborted the transaction; nothing was saved.</translation>
    </message>
    <message>
        <source>Die PostgreSQL-Bibliothek &quot;%1&quot; kann nicht geladen werden (%2).</source>
        <translation>The PostgreSQL library &quot;%1&quot; cannot be loaded (%2).</translation>
    </message>
</context>
<context>
    <name>ProgramCore</name>
    <message>
        <source>Das Archiv &quot;%1&quot; enthält keine lesbare Dokumenttabelle.</source>
        <translation>The archive &quot;%1&quot; contains no readable document table.</translation>
    </message>
</context>
<context>
    <name>ProgramSettings</name>
    <message>
        <source>Fehlerhafte Angabe für </source>
        <translation>Faulty value for </translation>
    </message>
    <message>
        <source>In den Ordner für gemeinsame Dateien übernommen: %1</source>
        <translation>Copied into the common files folder: %1</translation>
    </message>
</context>
<context>
    <name>ProgramUsage</name>
    <message>
        <source>Öffnet das Archiv ARCHIV statt des zuletzt geöffneten: eine Archivdatei (.dva) oder ein Archiv auf einem Datenbankserver (postgresql://RECHNER[:PORT]/DATENBANK).</source>
        <translation>Opens the archive ARCHIVE instead of the one opened last: an archive file (.dva) or an archive on a database server (postgresql://HOST[:PORT]/DATABASE).</translation>
    </message>
    <message>
        <source>Aufruf: doxarel [OPTION...] [ARCHIV]</source>
        <translation>Usage: doxarel [OPTION...] [ARCHIVE]</translation>
    </message>
    <message>
        <source>Das Dokumentenarchiv Dravonel Lumaris.</source>
        <translation>The document archive Dravonel Lumaris.</translation>
    </message>
    <message>
        <source>Optionen:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>  --help      zeigt diesen Text</source>
        <translation>  --help      shows this text</translation>
    </message>
    <message>
        <source>  --version   zeigt die Version des Programms</source>
        <translation>  --version   shows the version of the program</translation>
    </message>
    <message>
        <source>Dazu die Optionen von Qt, etwa -platform offscreen.</source>
        <translation>Also the options of Qt, such as -platform offscreen.</translation>
    </message>
    <message>
        <source>Ohne Fenster arbeitet doxarel-cli mit den Archiven (&quot;doxarel-cli help&quot;).</source>
        <translation>doxarel-cli works with the archives without a window (&quot;doxarel-cli help&quot;).</translation>
    </message>
    <message>
        <source>Dravonel Lumaris</source>
        <translation>Dravonel Lumaris</translation>
    </message>
    <message>
        <source>das Dokumentenarchiv Dravonel Lumaris</source>
        <translation>the document archive Dravonel Lumaris</translation>
    </message>
    <message>
        <source>ÜBERSICHT</source>
        <translation>SYNOPSIS</translation>
    </message>
    <message>
        <source>doxarel [OPTION...] [ARCHIV]</source>
        <translation>doxarel [OPTION...] [ARCHIVE]</translation>
    </message>
    <message>
        <source>BESCHREIBUNG</source>
        <translation>DESCRIPTION</translation>
    </message>
    <message>
        <source>Dravonel Lumaris ist ein Katalog der eigenen Dokumente: Dateien, E-Mails, Verknüpfungen und Notizen mit ihren Eigenschaften in einem Archiv, durchsuchbar nach Feldern und im Volltext.</source>
        <translation>Dravonel Lumaris is a catalogue of your own documents: files, e-mails, links and notes with their properties in one archive, searchable by field and by full text.</translation>
    </message>
    <message>
        <source>OPTIONEN</source>
        <translation>OPTIONS</translation>
    </message>
    <message>
        <source>Zeigt den Aufruf und endet.</source>
        <translation>Shows the usage and ends.</translation>
    </message>
    <message>
        <source>Zeigt die Version des Programms und endet.</source>
        <translation>Shows the version of the program and ends.</translation>
    </message>
    <message>
        <source>DATEIEN</source>
        <translation>FILES</translation>
    </message>
    <message>
        <source>Die Einstellungen (user.ini, machine.ini); DOXAREL_CONFIG_DIR nennt einen anderen Ordner.</source>
        <translation>The settings (user.ini, machine.ini); DOXAREL_CONFIG_DIR names another folder.</translation>
    </message>
    <message>
        <source>SIEHE AUCH</source>
        <translation>SEE ALSO</translation>
    </message>
</context>
<context>
    <name>ProgressLine</name>
    <message>
        <source>%1 von %2 (%3 %)</source>
        <translation>%1 of %2 (%3 %)</translation>
    </message>
    <message>
        <source>, noch %1</source>
        <translation>, %1 left</translation>
    </message>
</context>
<context>
    <name>ProjectNavigator</name>
    <message>
        <source>&amp;Datenbankauswahl</source>
        <translation>&amp;Database selection</translation>
    </message>
    <message>
        <source>&amp;Knoten öffnen</source>
        <translation>&amp;Expand node</translation>
    </message>
    <message>
        <source>Knoten &amp;schließen</source>
        <translation>&amp;Collapse node</translation>
    </message>
    <message>
        <source>&amp;Neuer Eintrag...</source>
        <translation>&amp;New entry...</translation>
    </message>
    <message>
        <source>Neuer &amp;Untereintrag...</source>
        <translation>New &amp;sub-entry...</translation>
    </message>
    <message>
        <source>Än&amp;dern...</source>
        <translation>Chan&amp;ge...</translation>
    </message>
    <message>
        <source>&amp;Löschen...</source>
        <translation>&amp;Delete...</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Neuer Eintrag</source>
        <translation>New entry</translation>
    </message>
    <message>
        <source>Neuer Untereintrag</source>
        <translation>New sub-entry</translation>
    </message>
    <message>
        <source>Eintrag ändern</source>
        <translation>Change entry</translation>
    </message>
    <message>
        <source>Soll &quot;%1&quot; wirklich gelöscht werden?</source>
        <translation>Do you really want to delete &quot;%1&quot;?</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Ja, alle</source>
        <translation>Yes to all</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Nein, alle</source>
        <translation>No to all</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Ignorieren</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Bestätigen</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Suchen in:</source>
        <translation>Look in:</translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Dateityp:</source>
        <translation>File type:</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>&amp;Drucker:</source>
        <translation>&amp;Printer:</translation>
    </message>
    <message>
        <source>&amp;Drucken</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Verbinden</source>
        <translation>&amp;Connect</translation>
    </message>
</context>
<context>
    <name>RegApplList</name>
    <message>
        <source>Dateityp &quot;%1&quot; ist nicht registriert.</source>
        <translation>File type &quot;%1&quot; is not registered.</translation>
    </message>
</context>
<context>
    <name>ReservedWords</name>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
</context>
<context>
    <name>ScannedPage</name>
    <message>
        <source>Das Bild konnte nicht in die Datei &quot;%1&quot; geschrieben werden:</source>
        <translation>The picture could not be written to the file &quot;%1&quot;:</translation>
    </message>
    <message>
        <source>Es gibt kein Bild.</source>
        <translation>There is no picture.</translation>
    </message>
    <message>
        <source>Für das gescannte Dokument ist kein Dateiname angegeben.</source>
        <translation>No file name is given for the scanned document.</translation>
    </message>
    <message>
        <source>Von der Datei &quot;%1&quot; konnte keine Sicherheitskopie erstellt werden; sie bleibt unverändert.</source>
        <translation>No backup copy of the file &quot;%1&quot; could be made; it stays unchanged.</translation>
    </message>
    <message>
        <source>Dokument scannen, Datei &quot;%1&quot; bereits vorhanden, Sicherheitskopie erstellt: &quot;%2&quot;</source>
        <translation>Scan document, file &quot;%1&quot; exists already, backup copy made: &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>Scanner</name>
    <message>
        <source>Das Programm &quot;%1&quot; konnte nicht gestartet werden.</source>
        <translation>The program &quot;%1&quot; could not be started.</translation>
    </message>
    <message>
        <source>Das Programm &quot;%1&quot; endete mit dem Code %2.</source>
        <translation>The program &quot;%1&quot; ended with code %2.</translation>
    </message>
    <message>
        <source>Das Scanprogramm &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The scanning program &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Der Scanner hat kein Bild geliefert.</source>
        <translation>The scanner delivered no picture.</translation>
    </message>
</context>
<context>
    <name>SearchCommands</name>
    <message>
        <source>Suche nach Feldern</source>
        <translation>Search by fields</translation>
    </message>
    <message>
        <source>Tabelle: Suchergebnis</source>
        <translation>Table: search result</translation>
    </message>
    <message>
        <source>Tabelle: alle Dokumente</source>
        <translation>Table: all documents</translation>
    </message>
    <message>
        <source>Tabelle: letze Suche</source>
        <translation>Table: last search</translation>
    </message>
    <message>
        <source>Suche nach %1</source>
        <translation>Search for %1</translation>
    </message>
    <message>
        <source>Geben Sie den gesuchten Wert für &quot;%1&quot; ein</source>
        <translation>Enter the value to search for in &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Tabelle: Suche nach %1 = &quot;%2&quot;</source>
        <translation>Table: search for %1 = &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Tabelle: Suche im Volltextindex nach &quot;%1&quot;</source>
        <translation>Table: search in the full-text index for &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>SearchCriteria</name>
    <message>
        <source>Datenfeld %1: &quot;%2&quot; ist kein gültiger Zahlwert.</source>
        <translation>Data field %1: &quot;%2&quot; is not a valid number.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; ist kein gültiges Datum</source>
        <translation>&apos;%1&apos; is not a valid date</translation>
    </message>
</context>
<context>
    <name>SendDocuments</name>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Dokument</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Sehr geehrte Damen und Herren,</source>
        <translation>Dear Sir or Madam,</translation>
    </message>
    <message>
        <source>mit dieser Mail erhalten Sie folgende Dokumente:</source>
        <translation>with this mail you receive the following documents:</translation>
    </message>
</context>
<context>
    <name>SettingsCatalogue</name>
    <message>
        <source>Einstellungen: Zeile &quot;%1&quot; in &quot;%2&quot; wird übergangen.</source>
        <translation>Settings: line &quot;%1&quot; in &quot;%2&quot; is skipped.</translation>
    </message>
    <message>
        <source>Einstellungen: Der Wert &quot;%1&quot; für %2 ist nicht lesbar; es gilt der Vorgabewert &quot;%3&quot;.</source>
        <translation>Settings: the value &quot;%1&quot; for %2 cannot be read; the default &quot;%3&quot; applies.</translation>
    </message>
    <message>
        <source>true oder false</source>
        <translation>true or false</translation>
    </message>
    <message>
        <source>eine ganze Zahl</source>
        <translation>a whole number</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist kein gültiger Wert für %2 (erwartet: %3).</source>
        <translation>&quot;%1&quot; is not a valid value for %2 (expected: %3).</translation>
    </message>
    <message>
        <source>Die Einstellungen konnten nicht in &quot;%1&quot; geschrieben werden.</source>
        <translation>The settings could not be written to &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>Für Dateien des Typs &quot;%1&quot; ist kein Programm eingerichtet.</source>
        <translation>No program is set up for files of the type &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Das Programm &quot;%1&quot; nennt keinen Befehl.</source>
        <translation>The program &quot;%1&quot; names no command.</translation>
    </message>
    <message>
        <source>Das Programm &quot;%1&quot; läuft in einem Terminal, es ist aber kein Terminalprogramm zu finden (x-terminal-emulator oder die Umgebungsvariable TERMINAL).</source>
        <translation>The program &quot;%1&quot; runs in a terminal, but no terminal program can be found (x-terminal-emulator or the environment variable TERMINAL).</translation>
    </message>
    <message>
        <source>Das Programm &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The program &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Das Programm &quot;%1&quot; konnte nicht gestartet werden: %2</source>
        <translation>The program &quot;%1&quot; could not be started: %2</translation>
    </message>
    <message>
        <source>Das Programm &quot;%1&quot; ist abgestürzt.</source>
        <translation>The program &quot;%1&quot; crashed.</translation>
    </message>
    <message>
        <source>Das Programm &quot;%1&quot; wurde mit dem Fehlercode %2 beendet.</source>
        <translation>The program &quot;%1&quot; ended with the error code %2.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Für Dateien des Typs &quot;%1&quot; ist kein Programm bekannt, das &quot;%2&quot; drucken kann.</source>
        <translation>No program is known that can print &quot;%2&quot;, a file of the type &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Zum Drucken wird das CUPS-Programm &quot;%1&quot; benötigt; es ist nicht installiert.</source>
        <translation>Printing needs the CUPS program &quot;%1&quot;, which is not installed.</translation>
    </message>
</context>
<context>
    <name>ShellIntegration</name>
    <message>
        <source>Archiv</source>
        <translation>Archive</translation>
    </message>
</context>
<context>
    <name>ShippedTexts</name>
    <message>
        <source>Schlüssel</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Dokumenttyp</source>
        <translation>Document type</translation>
    </message>
    <message>
        <source>Nummer</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Besitzer</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>Private Suche</source>
        <translation>Private search</translation>
    </message>
    <message>
        <source>Mail von</source>
        <translation>Mail from</translation>
    </message>
    <message>
        <source>Anlage</source>
        <translation>Attachment</translation>
    </message>
    <message>
        <source>Vorlage</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Favorit</source>
        <translation>Favourite</translation>
    </message>
    <message>
        <source>Nur Favoriten</source>
        <translation>Favourites only</translation>
    </message>
    <message>
        <source>Erstellt</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Bearbeitet</source>
        <translation>Edited</translation>
    </message>
    <message>
        <source>Letzte Indexierung</source>
        <translation>Last indexed</translation>
    </message>
    <message>
        <source>Letzte Ereignisse</source>
        <translation>Recent events</translation>
    </message>
    <message>
        <source>Notiz</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>[alle Projekte]</source>
        <translation>[all projects]</translation>
    </message>
</context>
<context>
    <name>ShowErrorLog</name>
    <message>
        <source>Logdatei </source>
        <translation>Log file </translation>
    </message>
    <message>
        <source>Soll die Logdatei gelöscht werden?</source>
        <translation>Shall the log file be deleted?</translation>
    </message>
    <message>
        <source>Die Logdatei &quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation>The log file &quot;%1&quot; could not be deleted.</translation>
    </message>
</context>
<context>
    <name>SqlConnection</name>
    <message>
        <source>Die Datei &quot;%1&quot; ist keine Archivdatei (%2).</source>
        <translation>The file &quot;%1&quot; is not an archive file (%2).</translation>
    </message>
    <message>
        <source>Die Archivdatei &quot;%1&quot; ist unvollständig oder beschädigt (%2).</source>
        <translation>The archive file &quot;%1&quot; is incomplete or damaged (%2).</translation>
    </message>
    <message>
        <source>Die Archivdatei &quot;%1&quot; kann nicht geöffnet werden (%2).</source>
        <translation>The archive file &quot;%1&quot; cannot be opened (%2).</translation>
    </message>
    <message>
        <source>Die Archivdatei &quot;%1&quot; wird gerade von einem anderen Programm gesperrt (%2).</source>
        <translation>The archive file &quot;%1&quot; is locked by another program at the moment (%2).</translation>
    </message>
    <message>
        <source>Die SQL-Anweisung ist leer.</source>
        <translation>The SQL statement is empty.</translation>
    </message>
    <message>
        <source>Zeichen nach dem Ende der SQL-Anweisung gefunden.</source>
        <translation>Characters found after the end of the SQL statement.</translation>
    </message>
    <message>
        <source>Die Verbindung zum Archiv ist nicht geöffnet.</source>
        <translation>The connection to the archive is not open.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist bereits vorhanden.</source>
        <translation>The file &quot;%1&quot; already exists.</translation>
    </message>
    <message>
        <source>Die Anweisung liefert keine Datensätze: %1</source>
        <translation>The statement returns no records: %1</translation>
    </message>
    <message>
        <source>Das Feld &quot;%1&quot; ist Teil eines Schlüssels und kann nicht gelöscht werden.</source>
        <translation>The field &quot;%1&quot; is part of a key and cannot be deleted.</translation>
    </message>
    <message>
        <source>Es ist keine Transaktion aktiv.</source>
        <translation>No transaction is active.</translation>
    </message>
    <message>
        <source>Ein Archiv auf einem Datenbankserver wird vom Server selbst verdichtet.</source>
        <translation>An archive on a database server is compacted by the server itself.</translation>
    </message>
    <message>
        <source>Die Tabelle &quot;%1&quot; ist nicht vorhanden.</source>
        <translation>The table &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Das Feld &quot;%1&quot; ist nicht vorhanden.</source>
        <translation>The field &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Das Archiv wird gerade von einem anderen Programm oder Benutzer gesperrt. Bitte versuchen Sie es später erneut (%1).</source>
        <translation>The archive is locked by another program or user. Please try again later (%1).</translation>
    </message>
    <message>
        <source>Auf dem Datenträger des Archivs ist kein Platz mehr (%1).</source>
        <translation>The archive&apos;s disk is full (%1).</translation>
    </message>
    <message>
        <source>Die Archivdatei kann nicht gelesen oder geschrieben werden (%1).</source>
        <translation>The archive file cannot be read or written (%1).</translation>
    </message>
    <message>
        <source>Die Archivdatei ist beschädigt (%1).</source>
        <translation>The archive file is damaged (%1).</translation>
    </message>
    <message>
        <source>Das Archiv darf nicht geändert werden (%1).</source>
        <translation>The archive may not be changed (%1).</translation>
    </message>
    <message>
        <source>Eine Datei des Archivs kann nicht geöffnet werden (%1).</source>
        <translation>A file of the archive cannot be opened (%1).</translation>
    </message>
    <message>
        <source>Der Datenbank fehlt Arbeitsspeicher (%1).</source>
        <translation>The database is out of memory (%1).</translation>
    </message>
    <message>
        <source>Die Tabelle nimmt den Wert nicht an (%1).</source>
        <translation>The table does not accept the value (%1).</translation>
    </message>
    <message>
        <source>Die SQL-Anweisung kann nicht ausgeführt werden (%1).</source>
        <translation>The SQL statement cannot be run (%1).</translation>
    </message>
    <message>
        <source>Der Datenträger ist voll: &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation>The disk is full: &quot;%1&quot; could not be written.</translation>
    </message>
    <message>
        <source>Die Änderungen am Archiv &quot;%1&quot; wurden nach einem Fehler zurückgenommen.</source>
        <translation>The changes to the archive &quot;%1&quot; were rolled back after an error.</translation>
    </message>
</context>
<context>
    <name>SqlRecordSet</name>
    <message>
        <source>Die Abfrage kann nicht geändert werden, solange sie geöffnet ist.</source>
        <translation>The query cannot be changed while it is open.</translation>
    </message>
    <message>
        <source>Die Verbindung zum Archiv ist nicht geöffnet.</source>
        <translation>The connection to the archive is not open.</translation>
    </message>
    <message>
        <source>Der Datensatzzeiger kann in dieser Abfrage nicht zurückbewegt werden.</source>
        <translation>The record pointer cannot move backwards in this query.</translation>
    </message>
    <message>
        <source>Die Anzahl der Datensätze ist in dieser Abfrage nicht bekannt.</source>
        <translation>The number of records is not known in this query.</translation>
    </message>
    <message>
        <source>Die Operation ist bei einer geschlossenen Datenmenge nicht zulässig.</source>
        <translation>The operation is not allowed on a closed data set.</translation>
    </message>
    <message>
        <source>Datensatz %1 ist nicht vorhanden.</source>
        <translation>Record %1 does not exist.</translation>
    </message>
    <message>
        <source>Feld &apos;%1&apos; nicht gefunden.</source>
        <translation>Field &apos;%1&apos; not found.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; ist kein gültiger Integerwert</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>&apos;%1&apos; ist kein gültiger Gleitkommawert</source>
        <translation>&apos;%1&apos; is not a valid floating-point value</translation>
    </message>
    <message>
        <source>&apos;%1&apos; ist kein gültiges Datum</source>
        <translation>&apos;%1&apos; is not a valid date</translation>
    </message>
    <message>
        <source>&apos;%1&apos; ist kein gültiger boolescher Wert</source>
        <translation>&apos;%1&apos; is not a valid Boolean value</translation>
    </message>
    <message>
        <source>Datenmenge nicht im Bearbeitungs- oder Einfügemodus</source>
        <translation>Data set not in edit or insert mode</translation>
    </message>
    <message>
        <source>Das Feld &apos;%1&apos; kann nicht geändert werden.</source>
        <translation>The field &apos;%1&apos; cannot be changed.</translation>
    </message>
    <message>
        <source>Die Datenmenge kann nicht bearbeitet werden (schreibgeschützt).</source>
        <translation>The data set cannot be edited (read-only).</translation>
    </message>
    <message>
        <source>Keine Datensätze vorhanden, die bearbeitet werden können.</source>
        <translation>There are no records that can be edited.</translation>
    </message>
    <message>
        <source>Das Feld &quot;%1&quot; muss einen Wert enthalten.</source>
        <translation>The field &quot;%1&quot; must contain a value.</translation>
    </message>
    <message>
        <source>Der Wert für das Feld &quot;%1&quot; ist zu lang: %2 Zeichen, erlaubt sind höchstens %3.</source>
        <translation>The value for the field &quot;%1&quot; is too long: %2 characters, at most %3 are allowed.</translation>
    </message>
    <message>
        <source>Der Datensatz wurde nicht gefunden. Er wurde möglicherweise von einem anderen Benutzer gelöscht.</source>
        <translation>The record was not found. It may have been deleted by another user.</translation>
    </message>
    <message>
        <source>Keine Datensätze vorhanden, die gelöscht werden können.</source>
        <translation>There are no records that can be deleted.</translation>
    </message>
    <message>
        <source>Der Datensatz kann nicht gelesen werden.</source>
        <translation>The record cannot be read.</translation>
    </message>
</context>
<context>
    <name>SqlStatementRules</name>
    <message>
        <source>ACHTUNG: Die SQL-Anweisungen DELETE und DROP löschen Datensätze bzw. ganze Tabellen aus der Datenbank. Soll die Anweisung wirklich ausgeführt werden?</source>
        <translation>CAUTION: The SQL statements DELETE and DROP delete records or whole tables from the database. Do you really want to run the statement?</translation>
    </message>
    <message>
        <source>Bestätigen</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Bestätigen Sie bitte mit &quot;%1&quot;</source>
        <translation>Please confirm with &quot;%1&quot;</translation>
    </message>
    <message>
        <source>ja</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>nein</source>
        <translation>no</translation>
    </message>
</context>
<context>
    <name>StandardMessages</name>
    <message>
        <source>Eine Aktualisierung des Gesamtindex läuft noch im Hintergrund.</source>
        <translation>An update of the complete index is still running in the background.</translation>
    </message>
    <message>
        <source>Das Programm kann jetzt nicht beendet werden.</source>
        <translation>The program cannot be closed now.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Der Schlüsselwert für &quot;%1&quot; konnte nicht ermittelt werden:</source>
        <translation>The key value for &quot;%1&quot; could not be determined:</translation>
    </message>
    <message>
        <source>Der Dateiname &quot;%1&quot; enthält ungültige Zeichen. Soll die Datei in &quot;%2&quot; umbenannt werden?</source>
        <translation>The file name &quot;%1&quot; contains invalid characters. Shall the file be renamed to &quot;%2&quot;?</translation>
    </message>
</context>
<context>
    <name>StopSignals</name>
    <message>
        <source>Die Signale werden schon abgefangen.</source>
        <translation>The signals are caught already.</translation>
    </message>
    <message>
        <source>Die Signale können nicht abgefangen werden: %1</source>
        <translation>The signals cannot be caught: %1</translation>
    </message>
</context>
<context>
    <name>TAdminCommands</name>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Dateipfade &amp;ändern...</source>
        <translation>C&amp;hange file paths...</translation>
    </message>
    <message>
        <source>Ändert die Verzeichnisse der Dokumentdateien</source>
        <translation>Changes the folders of the document files</translation>
    </message>
    <message>
        <source>Verknüpfungen &amp;prüfen</source>
        <translation>Check &amp;links</translation>
    </message>
    <message>
        <source>Datensätze prüfen|Datensätze ohne zugehörige Dokumente aufspüren</source>
        <translation>Check records|Finds records without their documents</translation>
    </message>
    <message>
        <source>&amp;Datenbankpflege...</source>
        <translation>Database &amp;maintenance...</translation>
    </message>
    <message>
        <source>Datenbanken prüfen und komprimieren</source>
        <translation>Check and compact databases</translation>
    </message>
    <message>
        <source>Beispieldokumente...</source>
        <translation>Sample documents...</translation>
    </message>
    <message>
        <source>Erstellt Beispiel-Dokumente im Archiv</source>
        <translation>Creates sample documents in the archive</translation>
    </message>
    <message>
        <source>Volltextindex aktualisieren...</source>
        <translation>Update full-text index...</translation>
    </message>
    <message>
        <source>Volltextindex der Dokumentdateien bei Bedarf aktualisieren</source>
        <translation>Updates the full-text index of the document files where needed</translation>
    </message>
    <message>
        <source>Tabelle: ungültige Verknüpfungen</source>
        <translation>Table: invalid links</translation>
    </message>
    <message>
        <source>Möchten Sie einige Beispiel-Dokumente in das Archiv einfügen?</source>
        <translation>Do you want to insert some sample documents into the archive?</translation>
    </message>
    <message>
        <source>Aktualisierung des Volltextindex für alle Dokumentdateien, die seit der letzten Indexierung bearbeitet wurden.</source>
        <translation>Update of the full-text index for all document files edited since the last indexing.</translation>
    </message>
    <message>
        <source>Fehlende Dateien suchen in (Abbrechen: nicht suchen)</source>
        <translation>Search for missing files in (Cancel: do not search)</translation>
    </message>
</context>
<context>
    <name>TArchiveCommands</name>
    <message>
        <source>&amp;Neu...</source>
        <translation>&amp;New...</translation>
    </message>
    <message>
        <source>Neues Archiv|Erstellt ein neues Archiv</source>
        <translation>New archive|Creates a new archive</translation>
    </message>
    <message>
        <source>Archiv ö&amp;ffnen...</source>
        <translation>&amp;Open archive...</translation>
    </message>
    <message>
        <source>Archiv öffnen|Öffnet ein vorhandenes Archiv</source>
        <translation>Open archive|Opens an existing archive</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Archiv schließen|Schließt das geöffnete Archiv</source>
        <translation>Close archive|Closes the open archive</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Beenden|Beendet das Programm</source>
        <translation>Exit|Ends the program</translation>
    </message>
    <message>
        <source>Archiv auf einem Server:</source>
        <translation>Archive on a server:</translation>
    </message>
    <message>
        <source>Archiv öffnen</source>
        <translation>Open archive</translation>
    </message>
    <message>
        <source>Kennwort für &quot;%1&quot;:</source>
        <translation>Password for &quot;%1&quot;:</translation>
    </message>
</context>
<context>
    <name>TArchiveMaintenance</name>
    <message>
        <source>%1 von %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Daten-&amp;Integrität sicherstellen</source>
        <translation>Ensure data &amp;integrity</translation>
    </message>
    <message>
        <source>&amp;Volltextindex aktualisieren</source>
        <translation>&amp;Update full-text index</translation>
    </message>
    <message>
        <source>Datenbankpflege gestartet</source>
        <translation>Database maintenance started</translation>
    </message>
    <message>
        <source>fertig</source>
        <translation>done</translation>
    </message>
    <message>
        <source>Datenbank &quot;%1&quot; konnte nicht geöffnet werden.</source>
        <translation>Database &quot;%1&quot; could not be opened.</translation>
    </message>
    <message>
        <source>Eine Pfadangabe endet mit &quot;/&quot;, die andere nicht</source>
        <translation>One path ends with &quot;/&quot;, the other does not</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist leer</source>
        <translation>&quot;%1&quot; is empty</translation>
    </message>
    <message>
        <source>Ungültiges Zeichen in &quot;%1&quot;.</source>
        <translation>Invalid character in &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Änderung der Verzeichnisse abgeschlossen. %1 Dokumenteinträge durchlaufen, davon wurden:<byte value="xd"/>%2 Datensätze geändert und<byte value="xd"/>%3 Dateien kopiert.<byte value="xd"/>%4 Dateien konnten nicht kopiert werden.</source>
        <translation>Change of the folders finished. %1 document entries processed, of which:</translation>
    </message>
    <message>
        <source>Das Archiv &quot;%1&quot; ist noch in einem anderen Programm geöffnet. Die Verzeichnisse können nur geändert werden, wenn kein anderes Programm es verwendet.</source>
        <translation>The archive &quot;%1&quot; is still open in another program. The folders can only be changed when no other program uses it.</translation>
    </message>
    <message>
        <source>Dateipfade geändert von &quot;%1&quot; nach &quot;%2&quot;.</source>
        <translation>File paths changed from &quot;%1&quot; to &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Dateiname &quot;%1&quot; in &quot;%2&quot; ändern ?</source>
        <translation>Change file name &quot;%1&quot; to &quot;%2&quot;?</translation>
    </message>
    <message>
        <source>Datensätze werden geprüft</source>
        <translation>Checking records</translation>
    </message>
    <message>
        <source>%1 Datensätze überprüft. Es wurden keine ungültigen Verknüpfungen gefunden.</source>
        <translation>%1 records checked. No invalid links were found.</translation>
    </message>
    <message>
        <source>%1 Datensätze überprüft. Es wird jetzt eine Datenabfrage nach den %2 ungültigen Verknüpfungen erstellt.</source>
        <translation>%1 records checked. A data query for the %2 invalid links is made now.</translation>
    </message>
    <message>
        <source>Fehlgeschlagen</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Abgebrochen</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>Archiv &amp;komprimieren</source>
        <translation>&amp;Compact archive</translation>
    </message>
    <message>
        <source>Dokument &quot;%1&quot; neu verknüpft: &quot;%2&quot; statt &quot;%3&quot;</source>
        <translation>Document &quot;%1&quot; re-linked: &quot;%2&quot; instead of &quot;%3&quot;</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; des Dokuments fehlt. Eine Datei mit demselben Namen wurde gefunden (ihr Inhalt konnte nicht verglichen werden, da von der Datei kein Fingerabdruck gespeichert ist):
%2
Soll das Dokument mit dieser Datei verknüpft werden?</source>
        <translation>The document&apos;s file &quot;%1&quot; is missing. A file with the same name was found (its content could not be compared, as no fingerprint of the file is stored):
%2
Link the document to this file?</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; des Dokuments fehlt. Eine Datei mit demselben Inhalt wurde gefunden:
%2
Soll das Dokument mit dieser Datei verknüpft werden?</source>
        <translation>The document&apos;s file &quot;%1&quot; is missing. A file with the same content was found:
%2
Link the document to this file?</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; des Dokuments fehlt. Diese Dateien haben denselben Namen (ihr Inhalt konnte nicht verglichen werden). Mit welcher soll das Dokument verknüpft werden?</source>
        <translation>The document&apos;s file &quot;%1&quot; is missing. These files have the same name (their content could not be compared). Which one should the document be linked to?</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; des Dokuments fehlt. Diese Dateien haben denselben Inhalt. Mit welcher soll das Dokument verknüpft werden?</source>
        <translation>The document&apos;s file &quot;%1&quot; is missing. These files have the same content. Which one should the document be linked to?</translation>
    </message>
    <message>
        <source>Verschobene Datei</source>
        <translation>Moved file</translation>
    </message>
    <message>
        <source>Fehlende Dateien werden gesucht</source>
        <translation>Searching for missing files</translation>
    </message>
    <message>
        <source>Durchsucht: %1</source>
        <translation>Searching: %1</translation>
    </message>
    <message>
        <source>%1 Dateien wurden wiedergefunden und neu verknüpft, %2 fehlen weiterhin.</source>
        <translation>%1 files were found again and re-linked, %2 are still missing.</translation>
    </message>
    <message>
        <source>Neu verknüpft: &quot;%1&quot; statt &quot;%2&quot;</source>
        <translation>Re-linked: &quot;%1&quot; instead of &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Nicht entschieden: &quot;%1&quot; (gleicher Name: %2)</source>
        <translation>Not decided: &quot;%1&quot; (same name: %2)</translation>
    </message>
    <message>
        <source>Nicht entschieden: &quot;%1&quot; (gleicher Inhalt: %2)</source>
        <translation>Not decided: &quot;%1&quot; (same content: %2)</translation>
    </message>
    <message>
        <source>Nicht gefunden: &quot;%1&quot;</source>
        <translation>Not found: &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>TChangesCommands</name>
    <message>
        <source>Änderungen anderer Benutzer werden nicht mehr angezeigt: %1</source>
        <translation>Changes by other users are no longer shown: %1</translation>
    </message>
</context>
<context>
    <name>TColumnChooser</name>
    <message>
        <source>Spalten hinzufügen</source>
        <translation>Add columns</translation>
    </message>
    <message>
        <source>Angezeigte Spalten:</source>
        <translation>Columns shown:</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TDocumentCommands</name>
    <message>
        <source>Ö&amp;ffnen</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Öffnen|Öffnet die markierten Dokumente mit ihrem Programm</source>
        <translation>Open|Opens the selected documents with their program</translation>
    </message>
    <message>
        <source>Öffnen &amp;mit...</source>
        <translation>Open &amp;with...</translation>
    </message>
    <message>
        <source>Öffnen mit|Öffnet das Dokument mit einem Programm Ihrer Wahl</source>
        <translation>Open with|Opens the document with a program of your choice</translation>
    </message>
    <message>
        <source>&amp;Drucken...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>Drucken|Druckt die markierten Dokumente auf einem Drucker</source>
        <translation>Print|Prints the selected documents on a printer</translation>
    </message>
    <message>
        <source>&amp;Vorschau</source>
        <translation>Pre&amp;view</translation>
    </message>
    <message>
        <source>Vorschau|Zeigt die markierten Dokumente im Vorschauprogramm</source>
        <translation>Preview|Shows the selected documents in the preview program</translation>
    </message>
    <message>
        <source>Datei-Eigenschaften</source>
        <translation>File properties</translation>
    </message>
    <message>
        <source>Datei-Eigenschaften|Zeigt die Eigenschaften der Dateien der markierten Dokumente</source>
        <translation>File properties|Shows the properties of the files of the selected documents</translation>
    </message>
    <message>
        <source>&amp;Drag&amp;&amp;Drop</source>
        <translation>&amp;Drag&amp;&amp;Drop</translation>
    </message>
    <message>
        <source>Drag&amp;Drop|Öffnet den Dokumentordner in der Dateiverwaltung, um Dateien von dort in das Archiv zu ziehen</source>
        <translation>Drag&amp;Drop|Opens the document folder in the file manager, to drag files from there into the archive</translation>
    </message>
    <message>
        <source>&amp;Erneut öffnen</source>
        <translation>&amp;Reopen</translation>
    </message>
    <message>
        <source>Zuletzt geöffnete Dokumente</source>
        <translation>Recently opened documents</translation>
    </message>
    <message>
        <source>Das Dokument &quot;%1&quot; hat keinen Dokumenttyp und kann nicht geöffnet werden.</source>
        <translation>The document &quot;%1&quot; has no document type and cannot be opened.</translation>
    </message>
    <message>
        <source>Das Dokument &quot;%1&quot; konnte nicht geöffnet werden.</source>
        <translation>The document &quot;%1&quot; could not be opened.</translation>
    </message>
    <message>
        <source>Es ist kein Drucker eingerichtet.</source>
        <translation>No printer is set up.</translation>
    </message>
    <message>
        <source>Diese Dokumente konnten nicht auf &quot;%1&quot; gedruckt werden:</source>
        <translation>These documents could not be printed on &quot;%1&quot;:</translation>
    </message>
    <message>
        <source>Das Vorschauprogramm &quot;%1&quot; konnte für &quot;%2&quot; nicht gestartet werden.</source>
        <translation>The preview program &quot;%1&quot; could not be started for &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; konnte nicht in der Dateiverwaltung geöffnet werden.</source>
        <translation>The folder &quot;%1&quot; could not be opened in the file manager.</translation>
    </message>
    <message>
        <source>Der Datensatz mit Schlüsselnummer %1 wurde nicht gefunden.</source>
        <translation>The record with key number %1 was not found.</translation>
    </message>
    <message>
        <source>Volltextindex aktualisieren, lese Datei &quot;%1&quot;...</source>
        <translation>Updating the full-text index, reading file &quot;%1&quot;...</translation>
    </message>
    <message>
        <source>Möchten Sie die Datei mit einem anderen Programm öffnen (&quot;Öffnen mit...&quot;)?</source>
        <translation>Do you want to open the file with another program (&quot;Open with...&quot;)?</translation>
    </message>
</context>
<context>
    <name>TDocumentDeleteCommands</name>
    <message>
        <source>&amp;Löschen...</source>
        <translation>&amp;Delete...</translation>
    </message>
    <message>
        <source>Löschen|Löscht die markierten Dokumente</source>
        <translation>Delete|Deletes the selected documents</translation>
    </message>
    <message>
        <source>Soll der markierte Datensatz &quot;%1&quot; aus dem Archiv entfernt werden?</source>
        <translation>Shall the selected record &quot;%1&quot; be removed from the archive?</translation>
    </message>
    <message>
        <source>Sollen die %1 markierten Datensätze aus dem Archiv entfernt werden?</source>
        <translation>Shall the %1 selected records be removed from the archive?</translation>
    </message>
    <message>
        <source>Datensätze und Dateien löschen</source>
        <translation>Delete records and files</translation>
    </message>
    <message>
        <source>lösche Dateien</source>
        <translation>deleting files</translation>
    </message>
    <message>
        <source>lösche Datensätze</source>
        <translation>deleting records</translation>
    </message>
    <message>
        <source>Fortschrittbalken bewegt sich nur selten</source>
        <translation>The progress bar moves only rarely</translation>
    </message>
</context>
<context>
    <name>TDocumentEditCommands</name>
    <message>
        <source>Dokument</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>&amp;Neues Dokument...</source>
        <translation>&amp;New document...</translation>
    </message>
    <message>
        <source>Neues Dokument|Erstellt ein neues Dokument und zeigt seine Eigenschaften</source>
        <translation>New document|Creates a new document and shows its properties</translation>
    </message>
    <message>
        <source>&amp;Kopie erstellen...</source>
        <translation>Make &amp;copy...</translation>
    </message>
    <message>
        <source>Kopie erstellen|Erstellt ein neues Dokument als Kopie des markierten Dokuments</source>
        <translation>Make copy|Creates a new document as a copy of the selected document</translation>
    </message>
    <message>
        <source>E&amp;igenschaften...</source>
        <translation>Propert&amp;ies...</translation>
    </message>
    <message>
        <source>Eigenschaften|Zeigt und ändert die Eigenschaften des markierten Dokuments</source>
        <translation>Properties|Shows and changes the properties of the selected document</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Kopie von %1</source>
        <translation>Copy of %1</translation>
    </message>
</context>
<context>
    <name>TDocumentSlideshowCommands</name>
    <message>
        <source>Diashow...</source>
        <translation>Slide show...</translation>
    </message>
    <message>
        <source>Diashow|Zeigt die Dokumente nacheinander im ganzen Bildschirm</source>
        <translation>Slide show|Shows the documents one after the other on the whole screen</translation>
    </message>
    <message>
        <source>Dokument</source>
        <translation>Document</translation>
    </message>
</context>
<context>
    <name>TEditCommands</name>
    <message>
        <source>%1 von %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>&amp;Ausschneiden</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>Ausschneiden|Schneidet den markierten Text aus und legt ihn in die Zwischenablage</source>
        <translation>Cut|Cuts the selected text and puts it on the clipboard</translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Kopieren|Kopiert den markierten Text in die Zwischenablage</source>
        <translation>Copy|Copies the selected text to the clipboard</translation>
    </message>
    <message>
        <source>&amp;Einfügen</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Einfügen|Fügt den Inhalt der Zwischenablage ein</source>
        <translation>Paste|Inserts the contents of the clipboard</translation>
    </message>
    <message>
        <source>&amp;Löschen</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Löschen|Löscht den markierten Text</source>
        <translation>Delete|Deletes the selected text</translation>
    </message>
    <message>
        <source>Alles &amp;markieren</source>
        <translation>Select &amp;all</translation>
    </message>
    <message>
        <source>Alles markieren|Markiert alle Dokumente oder den ganzen Text</source>
        <translation>Select all|Selects all documents or the whole text</translation>
    </message>
    <message>
        <source>Dokument(e) kopieren</source>
        <translation>Copy document(s)</translation>
    </message>
    <message>
        <source>Kopiert die markierten Dokumente in die Zwischenablage</source>
        <translation>Copies the selected documents to the clipboard</translation>
    </message>
    <message>
        <source>Löscht die markierten Dokumente</source>
        <translation>Deletes the selected documents</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Kopiert den markierten Text in die Zwischenablage</source>
        <translation>Copies the selected text to the clipboard</translation>
    </message>
    <message>
        <source>Löscht den markierten Text</source>
        <translation>Deletes the selected text</translation>
    </message>
    <message>
        <source>Abbruch mit ESC</source>
        <translation>Cancel with ESC</translation>
    </message>
    <message>
        <source>Importiere %1 Datei(en) aus der Zwischenablage.</source>
        <translation>Importing %1 file(s) from the clipboard.</translation>
    </message>
    <message>
        <source>Dateien importieren|Nimmt Dateien oder einen Ordner mit seinen Unterordnern in das Archiv auf</source>
        <translation>Import files|Adds files or a folder with its subfolders to the archive</translation>
    </message>
    <message>
        <source>Es wurden keine Dateien zum Importieren gefunden.</source>
        <translation>No files to import were found.</translation>
    </message>
    <message>
        <source>%1 weitere Datei(en) sind schon im Archiv und werden nicht noch einmal importiert.</source>
        <translation>%1 more file(s) are already in the archive and will not be imported again.</translation>
    </message>
    <message>
        <source>Importiere %1 Datei(en) in das Archiv.</source>
        <translation>Importing %1 file(s) into the archive.</translation>
    </message>
    <message>
        <source>Da&amp;teien importieren...</source>
        <translation>&amp;Import files...</translation>
    </message>
    <message>
        <source>Die Nachricht konnte nicht importiert werden.</source>
        <translation>The message could not be imported.</translation>
    </message>
    <message>
        <source>Das Mailprogramm hat nur die Adresse der Nachricht übergeben (&quot;%1&quot;), nicht die Nachricht selbst oder ihre Datei. Speichern Sie die Nachricht bitte als Datei (.eml) und ziehen Sie diese Datei in das Archiv.</source>
        <translation>The mail program passed only the address of the message (&quot;%1&quot;), not the message itself or its file. Please save the message as a file (.eml) and drag that file into the archive.</translation>
    </message>
</context>
<context>
    <name>TFileContextMenu</name>
    <message>
        <source>System-Kontextmenü kann nicht geöffnet werden</source>
        <translation>The system context menu cannot be opened</translation>
    </message>
    <message>
        <source>Das Programm für &quot;%1&quot; kann nicht gestartet werden.</source>
        <translation>The program for &quot;%1&quot; cannot be started.</translation>
    </message>
    <message>
        <source>Andere &amp;Anwendung...</source>
        <translation>Other &amp;application...</translation>
    </message>
    <message>
        <source>Im &amp;Dateimanager zeigen</source>
        <translation>Show in &amp;file manager</translation>
    </message>
    <message>
        <source>In den &amp;Papierkorb verschieben</source>
        <translation>Move to &amp;trash</translation>
    </message>
    <message>
        <source>Pfad &amp;kopieren</source>
        <translation>&amp;Copy path</translation>
    </message>
    <message>
        <source>Datei-Eigenschaf&amp;ten</source>
        <translation>File proper&amp;ties</translation>
    </message>
    <message>
        <source>Öffnen &amp;mit</source>
        <translation>Open &amp;with</translation>
    </message>
</context>
<context>
    <name>TFormBarCustomize</name>
    <message>
        <source>Anpassen</source>
        <translation>Customise</translation>
    </message>
    <message>
        <source>Symbolleisten und lokale Menüs:</source>
        <translation>Toolbars and local menus:</translation>
    </message>
    <message>
        <source>Befehle (markiert: in der Leiste, in dieser Reihenfolge):</source>
        <translation>Commands (checked: on the toolbar, in this order):</translation>
    </message>
    <message>
        <source>Nach &amp;oben</source>
        <translation>Move &amp;up</translation>
    </message>
    <message>
        <source>Nach &amp;unten</source>
        <translation>Move &amp;down</translation>
    </message>
    <message>
        <source>&amp;Trennlinie einfügen</source>
        <translation>Insert &amp;separator</translation>
    </message>
    <message>
        <source>&amp;Große Symbole</source>
        <translation>&amp;Large icons</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>——— Trennlinie ———</source>
        <translation>——— Separator ———</translation>
    </message>
</context>
<context>
    <name>TFormChangeDocPath</name>
    <message>
        <source>Verzeichnisse ändern</source>
        <translation>Change folders</translation>
    </message>
    <message>
        <source>Verzeichnis wählen</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Bestehender Pfadeintrag:</source>
        <translation>Existing path entry:</translation>
    </message>
    <message>
        <source>Der Anfang der Dateinamen, der ersetzt wird</source>
        <translation>The beginning of the file names that is replaced</translation>
    </message>
    <message>
        <source>Ändern in:</source>
        <translation>Change to:</translation>
    </message>
    <message>
        <source>Der neue Anfang der Dateinamen</source>
        <translation>The new beginning of the file names</translation>
    </message>
    <message>
        <source>Dateien kopieren</source>
        <translation>Copy files</translation>
    </message>
    <message>
        <source>nicht kopieren</source>
        <translation>do not copy</translation>
    </message>
    <message>
        <source>in das neue Verzeichnis kopieren</source>
        <translation>copy into the new folder</translation>
    </message>
    <message>
        <source>in das neue Verzeichnis verschieben</source>
        <translation>move into the new folder</translation>
    </message>
    <message>
        <source>%1 von %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>&amp;Überblick</source>
        <translation>&amp;Overview</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Warnungen</source>
        <translation>Warnings</translation>
    </message>
    <message>
        <source>Fortfahren</source>
        <translation>Continue</translation>
    </message>
</context>
<context>
    <name>TFormDBEdit</name>
    <message>
        <source>Datensatz ändern/einfügen</source>
        <translation>Change/insert record</translation>
    </message>
    <message>
        <source>Layoutdesigner ist aktiv, kein Seitenwechsel möglich.</source>
        <translation>The layout designer is active, the page cannot be changed.</translation>
    </message>
    <message>
        <source>Dokumenttyp</source>
        <translation>Document type</translation>
    </message>
    <message>
        <source>Dokumentzuordnung</source>
        <translation>Document assignment</translation>
    </message>
    <message>
        <source>Grafikformat für das gescannte Dokument</source>
        <translation>Picture format for the scanned document</translation>
    </message>
    <message>
        <source>Favorit</source>
        <translation>Favourite</translation>
    </message>
    <message>
        <source>Vorlage</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>Neue Vorlage erstellen</source>
        <translation>Create new template</translation>
    </message>
    <message>
        <source>Hinweis: Neue Vorlage</source>
        <translation>Note: new template</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Durchsuchen</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Datei-Eigenschaften</source>
        <translation>File properties</translation>
    </message>
    <message>
        <source>Letzte Ereignisse</source>
        <translation>Recent events</translation>
    </message>
    <message>
        <source>Notiz</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Notizen</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Bearbeitung</source>
        <translation>Editing</translation>
    </message>
    <message>
        <source>Weitere</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Bildvorschau</source>
        <translation>Picture preview</translation>
    </message>
    <message>
        <source>Automatisch</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Dateiname automatisch vergeben</source>
        <translation>Choose the file name automatically</translation>
    </message>
    <message>
        <source>Durchsuchen...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Dateidialog öffnen</source>
        <translation>Open file dialog</translation>
    </message>
    <message>
        <source>&amp;Löschen</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Alle Eingabefelder löschen</source>
        <translation>Clear all input fields</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Überblick</source>
        <translation>&amp;Overview</translation>
    </message>
    <message>
        <source>Layout bearbeiten</source>
        <translation>Edit layout</translation>
    </message>
    <message>
        <source>Projekt, Gruppe und Status definieren</source>
        <translation>Define project, group and state</translation>
    </message>
    <message>
        <source>Projekt, Gruppe und Status definieren (noch nicht verfügbar)</source>
        <translation>Define project, group and state (not available yet)</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Alle Eingabefelder löschen?</source>
        <translation>Clear all input fields?</translation>
    </message>
    <message>
        <source>Neue Dokumentvorlage</source>
        <translation>New document template</translation>
    </message>
    <message>
        <source>Name der Vorlage</source>
        <translation>Name of the template</translation>
    </message>
    <message>
        <source>Beispiel</source>
        <translation>Example</translation>
    </message>
    <message>
        <source>Beenden Sie bitte zuerst den Layout-Designer.</source>
        <translation>Please close the layout designer first.</translation>
    </message>
</context>
<context>
    <name>TFormDBFields</name>
    <message>
        <source>Dokumentattribute definieren</source>
        <translation>Define document attributes</translation>
    </message>
    <message>
        <source>&amp;Datenbankfelder:</source>
        <translation>&amp;Database fields:</translation>
    </message>
    <message>
        <source>&amp;Neu...</source>
        <translation>&amp;New...</translation>
    </message>
    <message>
        <source>&amp;Löschen...</source>
        <translation>&amp;Delete...</translation>
    </message>
    <message>
        <source>&amp;Liste automatisch erweitern</source>
        <translation>&amp;Extend the list automatically</translation>
    </message>
    <message>
        <source>Eintrag im &amp;Menü &quot;Suchen&quot;</source>
        <translation>Entry in the &amp;menu &quot;Search&quot;</translation>
    </message>
    <message>
        <source>Feld &amp;verbergen</source>
        <translation>&amp;Hide field</translation>
    </message>
    <message>
        <source>&amp;Bezeichnung</source>
        <translation>&amp;Caption</translation>
    </message>
    <message>
        <source>Eingabe-&amp;Stil</source>
        <translation>Input &amp;style</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Hinweis: Die Feldeigenschaften der geschützten Datenfelder (Namen in eckigen Klammern) können nicht geändert werden.</source>
        <translation>Note: The field properties of the protected data fields (names in square brackets) cannot be changed.</translation>
    </message>
    <message>
        <source>&amp;Interner Name</source>
        <translation>&amp;Internal name</translation>
    </message>
    <message>
        <source>Daten&amp;typ</source>
        <translation>Data &amp;type</translation>
    </message>
    <message>
        <source>Feld&amp;größe</source>
        <translation>Field si&amp;ze</translation>
    </message>
    <message>
        <source>&amp;Feldeigenschaften</source>
        <translation>&amp;Field properties</translation>
    </message>
    <message>
        <source>&amp;Übernehmen</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Überblick</source>
        <translation>&amp;Overview</translation>
    </message>
    <message>
        <source>Wenn Sie das Feld verbergen, wird es auch in der Layout-Datei gelöscht.</source>
        <translation>If you hide the field, it is deleted from the layout file as well.</translation>
    </message>
    <message>
        <source>Änderungen verwerfen?</source>
        <translation>Discard changes?</translation>
    </message>
</context>
<context>
    <name>TFormDbRepair</name>
    <message>
        <source>Datenbankpflege</source>
        <translation>Database maintenance</translation>
    </message>
    <message>
        <source>Die Zähler der Schlüsselwerte an die Tabellen anpassen</source>
        <translation>Adjust the counters of the key values to the tables</translation>
    </message>
    <message>
        <source>Die Archivdatei verkleinern; die alte Datei bleibt als Sicherung &quot;.~bak&quot;</source>
        <translation>Shrink the archive file; the old file is kept as the backup &quot;.~bak&quot;</translation>
    </message>
    <message>
        <source>Dokumentdateien, die seit ihrer Indexierung geändert wurden, neu indexieren</source>
        <translation>Index document files again that were changed since their indexing</translation>
    </message>
    <message>
        <source>S&amp;tarten</source>
        <translation>S&amp;tart</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>TFormDeleteFileDlg</name>
    <message>
        <source>Bestätigen</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>TFormDiaShow</name>
    <message>
        <source>Diashow</source>
        <translation>Slide show</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Diashow beenden</source>
        <translation>End slide show</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Diashow anhalten</source>
        <translation>Pause slide show</translation>
    </message>
    <message>
        <source>%1 von %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Keine Vorschau</source>
        <translation>No preview</translation>
    </message>
    <message>
        <source>nicht vorhanden</source>
        <translation>not present</translation>
    </message>
    <message>
        <source>HTML-Viewer</source>
        <translation>HTML viewer</translation>
    </message>
    <message>
        <source>Grafik-Viewer</source>
        <translation>Picture viewer</translation>
    </message>
    <message>
        <source>PDF-Viewer</source>
        <translation>PDF viewer</translation>
    </message>
    <message>
        <source>LibreOffice</source>
        <translation>LibreOffice</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>%1 - Seite %2 von %3</source>
        <translation>%1 - page %2 of %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; wird umgewandelt …</source>
        <translation>Converting &quot;%1&quot; …</translation>
    </message>
</context>
<context>
    <name>TFormDiaShowOptions</name>
    <message>
        <source>Diashow</source>
        <translation>Slide show</translation>
    </message>
    <message>
        <source>Dokument-&amp;Bereich</source>
        <translation>Document &amp;range</translation>
    </message>
    <message>
        <source>Nur die markierten Dokumente</source>
        <translation>Only the selected documents</translation>
    </message>
    <message>
        <source>Alle Dokumente der aktuellen Suche</source>
        <translation>All documents of the current search</translation>
    </message>
    <message>
        <source>&amp;Reihenfolge</source>
        <translation>&amp;Order</translation>
    </message>
    <message>
        <source>Wie in der Dokumenttabelle sortiert</source>
        <translation>As sorted in the document table</translation>
    </message>
    <message>
        <source>Zufällig</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>Bilder&amp;wechsel</source>
        <translation>Picture &amp;change</translation>
    </message>
    <message>
        <source>Automatisch nach (sec)</source>
        <translation>Automatically after (sec)</translation>
    </message>
    <message>
        <source>Nach Tastendruck</source>
        <translation>After a key press</translation>
    </message>
    <message>
        <source>&amp;Endlosschleife</source>
        <translation>&amp;Endless loop</translation>
    </message>
    <message>
        <source>Diashow läuft bis ESC gedrückt wird</source>
        <translation>The slide show runs until ESC is pressed</translation>
    </message>
    <message>
        <source>&amp;Hintergrundfarbe</source>
        <translation>&amp;Background colour</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Diashow starten</source>
        <translation>Start slide show</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Abbrechen (ESC)</source>
        <translation>Cancel (ESC)</translation>
    </message>
    <message>
        <source>&amp;Überblick</source>
        <translation>&amp;Overview</translation>
    </message>
</context>
<context>
    <name>TFormFileProperties</name>
    <message>
        <source>Eigenschaften von %1</source>
        <translation>Properties of %1</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Typ:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Ort:</source>
        <translation>Location:</translation>
    </message>
    <message>
        <source>Verknüpfung mit:</source>
        <translation>Link to:</translation>
    </message>
    <message>
        <source>Größe:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>%1 Bytes</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>Erstellt:</source>
        <translation>Created:</translation>
    </message>
    <message>
        <source>Geändert:</source>
        <translation>Modified:</translation>
    </message>
    <message>
        <source>Letzter Zugriff:</source>
        <translation>Last access:</translation>
    </message>
    <message>
        <source>Berechtigungen:</source>
        <translation>Permissions:</translation>
    </message>
    <message>
        <source>Eigentümer:</source>
        <translation>Owner:</translation>
    </message>
</context>
<context>
    <name>TFormInputFtiSearch</name>
    <message>
        <source>Suche im Volltextindex</source>
        <translation>Search in the full-text index</translation>
    </message>
    <message>
        <source>Geben Sie bitte die gesuchten &amp;Wörter ein:</source>
        <translation>Please enter the &amp;words to search for:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TFormLayoutDesigner</name>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Optionen</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Überblick</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Hilfeüberblick</source>
        <translation>Help overview</translation>
    </message>
    <message>
        <source>Größe der Textfelder anpassen</source>
        <translation>Adjust the size of the text fields</translation>
    </message>
    <message>
        <source>Liste der Datenfelder sortieren</source>
        <translation>Sort the list of data fields</translation>
    </message>
    <message>
        <source>Fenstergröße zurücksetzen</source>
        <translation>Reset the window size</translation>
    </message>
    <message>
        <source>Rasterweite</source>
        <translation>Grid spacing</translation>
    </message>
    <message>
        <source>Auswahl</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Freien Text hinzufügen</source>
        <translation>Add free text</translation>
    </message>
    <message>
        <source>Linie</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Linie hinzufügen</source>
        <translation>Add line</translation>
    </message>
    <message>
        <source>Grafik</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Grafik hinzufügen</source>
        <translation>Add picture</translation>
    </message>
    <message>
        <source>Beschriftung</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Feldbeschriftung hinzufügen</source>
        <translation>Add field label</translation>
    </message>
    <message>
        <source>Datenfeld</source>
        <translation>Data field</translation>
    </message>
    <message>
        <source>Datenfeld hinzufügen</source>
        <translation>Add data field</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Element löschen</source>
        <translation>Delete element</translation>
    </message>
    <message>
        <source>Eigenschaften</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Freier Text für einfaches Textfeld</source>
        <translation>Free text for a simple text field</translation>
    </message>
    <message>
        <source>Durchsuchen...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Zugeordnetes Datenbankfeld</source>
        <translation>Assigned database field</translation>
    </message>
    <message>
        <source>X (links)</source>
        <translation>X (left)</translation>
    </message>
    <message>
        <source>Abstand vom linken Rand in Pixel</source>
        <translation>Distance from the left edge in pixels</translation>
    </message>
    <message>
        <source>Y (oben)</source>
        <translation>Y (top)</translation>
    </message>
    <message>
        <source>Abstand vom oberen Rand in Pixel</source>
        <translation>Distance from the top edge in pixels</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Breite in Pixel</source>
        <translation>Width in pixels</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Höhe in Pixel</source>
        <translation>Height in pixels</translation>
    </message>
    <message>
        <source>Umriß</source>
        <translation>Outline</translation>
    </message>
    <message>
        <source>Einstellung für Typ Linie</source>
        <translation>Setting for the type line</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Transparent (durchsichtig) zeichnen</source>
        <translation>Draw transparently</translation>
    </message>
    <message>
        <source>Textfeld mit der Bezeichnung eines Datenfeldes (Typ 1)</source>
        <translation>Text field with the caption of a data field (type 1)</translation>
    </message>
    <message>
        <source>Datenbank-Textfeld (Typ %1)</source>
        <translation>Database text field (type %1)</translation>
    </message>
    <message>
        <source>Datenbank-Eingabefeld (Typ %1)</source>
        <translation>Database input field (type %1)</translation>
    </message>
    <message>
        <source>Einfaches Textfeld (Typ %1)</source>
        <translation>Simple text field (type %1)</translation>
    </message>
    <message>
        <source>Linie (Typ %1)</source>
        <translation>Line (type %1)</translation>
    </message>
    <message>
        <source>Gruppen-Box (Typ %1)</source>
        <translation>Group box (type %1)</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>außerhalb Designbereich</source>
        <translation>outside the design area</translation>
    </message>
    <message>
        <source>Grafik öffnen</source>
        <translation>Open picture</translation>
    </message>
    <message>
        <source>Grafiken</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Die Komponente &quot;%1&quot; wird benötigt und kann nicht gelöscht werden.</source>
        <translation>The component &quot;%1&quot; is needed and cannot be deleted.</translation>
    </message>
    <message>
        <source>Formulargröße auf Standard zurücksetzen?</source>
        <translation>Reset the form size to the default?</translation>
    </message>
    <message>
        <source>Geben Sie bitte einen gültigen Wert für das Raster ein.</source>
        <translation>Please enter a valid value for the grid.</translation>
    </message>
    <message>
        <source>Die Layoutdatei &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>The layout file &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht nach &quot;%2&quot; kopiert werden.</source>
        <translation>The file &quot;%1&quot; could not be copied to &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Die Layoutdatei &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation>The layout file &quot;%1&quot; cannot be written.</translation>
    </message>
    <message>
        <source>Möchten Sie das Fenster schließen ohne die Änderungen zu speichern?</source>
        <translation>Do you want to close the window without saving the changes?</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>Suchergebnis, Doppelklick öffnet das Dokument</source>
        <translation>Search result, a double click opens the document</translation>
    </message>
    <message>
        <source>Projektauswahl</source>
        <translation>Project selection</translation>
    </message>
    <message>
        <source>  Projektnavigator</source>
        <translation>  Project navigator</translation>
    </message>
    <message>
        <source>Fehler beim Lesen der Programmoptionen.</source>
        <translation>Error reading the program options.</translation>
    </message>
    <message>
        <source>Aktualisiere Gesamtindex: noch %1 Wörter</source>
        <translation>Updating the complete index: %1 words left</translation>
    </message>
    <message>
        <source>Da&amp;tei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Archiv</source>
        <translation>&amp;Archive</translation>
    </message>
    <message>
        <source>&amp;Dokument</source>
        <translation>&amp;Document</translation>
    </message>
    <message>
        <source>&amp;Neu</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Such&amp;en</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Anpassen</source>
        <translation>C&amp;ustomise</translation>
    </message>
    <message>
        <source>Dokument</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Suche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Datenbank-Navigation</source>
        <translation>Database navigation</translation>
    </message>
    <message>
        <source>Es ist kein Archiv geöffnet</source>
        <translation>No archive is open</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;open&quot; style=&quot;color:blue&quot;&gt;Archiv öffnen&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;open&quot; style=&quot;color:blue&quot;&gt;Open archive&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Archiv öffnen</source>
        <translation>Open archive</translation>
    </message>
    <message>
        <source>Dokumente</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Gruppiert nach:</source>
        <translation>Grouped by:</translation>
    </message>
    <message>
        <source>Rechte Maustaste: Sortieren, Gruppierung aufheben</source>
        <translation>Right mouse button: sort, remove grouping</translation>
    </message>
    <message>
        <source>%1 markiert</source>
        <translation>%1 selected</translation>
    </message>
    <message>
        <source>Tabelle: alle Dokumente</source>
        <translation>Table: all documents</translation>
    </message>
    <message>
        <source>&amp;Senden an</source>
        <translation>&amp;Send to</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Drucken</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Neu...</source>
        <translation>&amp;New...</translation>
    </message>
    <message>
        <source>Hauptmenü</source>
        <translation>Main menu</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Tabelle</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Senden an</source>
        <translation>Send to</translation>
    </message>
    <message>
        <source>Suchen</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Dokumente werden gezählt</source>
        <translation>Counting documents</translation>
    </message>
    <message>
        <source>Keine Gruppierung (Spaltenüberschrift hierher ziehen oder mit der rechten Maustaste anklicken)</source>
        <translation>No grouping (drag a column header here or right-click it)</translation>
    </message>
    <message>
        <source>1 Datei wartet auf die Texterkennung</source>
        <translation>1 file waits for text recognition</translation>
    </message>
    <message>
        <source>%1 Dateien warten auf die Texterkennung</source>
        <translation>%1 files waiting for text recognition</translation>
    </message>
</context>
<context>
    <name>TFormOpenWith</name>
    <message>
        <source>Öffnen mit</source>
        <translation>Open with</translation>
    </message>
    <message>
        <source>Wählen Sie das Programm, mit dem &quot;%1&quot; geöffnet werden soll:</source>
        <translation>Choose the program that shall open &quot;%1&quot;:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Andere &amp;Anwendung...</source>
        <translation>Other &amp;application...</translation>
    </message>
    <message>
        <source>Anwendung öffnen</source>
        <translation>Open application</translation>
    </message>
    <message>
        <source>Anwendungen (*)</source>
        <translation>Applications (*)</translation>
    </message>
</context>
<context>
    <name>TFormOptions</name>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Menüs</source>
        <translation>Menus</translation>
    </message>
    <message>
        <source>Dokumenttyp</source>
        <translation>Document type</translation>
    </message>
    <message>
        <source>Optimieren</source>
        <translation>Optimise</translation>
    </message>
    <message>
        <source>Volltextindex</source>
        <translation>Full-text index</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Übernehmen</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Standardarchiv</source>
        <translation>Standard archive</translation>
    </message>
    <message>
        <source>Beim Start das zuletzt geöffnete Archiv laden</source>
        <translation>Load the last opened archive at start</translation>
    </message>
    <message>
        <source>Anwendungen</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>Anwendungen maximiert öffnen</source>
        <translation>Open applications maximised</translation>
    </message>
    <message>
        <source>Vorschauprogramm</source>
        <translation>Preview program</translation>
    </message>
    <message>
        <source>&amp;Logdatei</source>
        <translation>&amp;Log file</translation>
    </message>
    <message>
        <source>Modernen Windows XP-Stil verwenden</source>
        <translation>Use the modern Windows XP style</translation>
    </message>
    <message>
        <source>Schriftarten</source>
        <translation>Fonts</translation>
    </message>
    <message>
        <source>&amp;Standard-Systemschrift verwenden</source>
        <translation>Use the &amp;standard system font</translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>&amp;Kurzhilfe auf Symbolleisten anzeigen</source>
        <translation>Show &amp;tooltips on tool bars</translation>
    </message>
    <message>
        <source>Auswahllisten:</source>
        <translation>Choice lists:</translation>
    </message>
    <message>
        <source>sichtbare Zeilen</source>
        <translation>visible rows</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Erweitert</source>
        <translation>Enhanced</translation>
    </message>
    <message>
        <source>Flach</source>
        <translation>Flat</translation>
    </message>
    <message>
        <source>XP</source>
        <translation>XP</translation>
    </message>
    <message>
        <source>Office 11</source>
        <translation>Office 11</translation>
    </message>
    <message>
        <source>(Keine)</source>
        <translation>(None)</translation>
    </message>
    <message>
        <source>Abwechselnd</source>
        <translation>Alternating</translation>
    </message>
    <message>
        <source>Entfalten</source>
        <translation>Unfold</translation>
    </message>
    <message>
        <source>Abrollen</source>
        <translation>Slide</translation>
    </message>
    <message>
        <source>Einblenden</source>
        <translation>Fade</translation>
    </message>
    <message>
        <source>Menüstil</source>
        <translation>Menu style</translation>
    </message>
    <message>
        <source>Menüanimation</source>
        <translation>Menu animation</translation>
    </message>
    <message>
        <source>&amp;Große Symbole</source>
        <translation>&amp;Large icons</translation>
    </message>
    <message>
        <source>&amp;Text unter den Symbolen</source>
        <translation>&amp;Text below the icons</translation>
    </message>
    <message>
        <source>&amp;Farbige Symbole</source>
        <translation>&amp;Coloured icons</translation>
    </message>
    <message>
        <source>&amp;Menüs zeigen zuletzt verwendete Befehle zuerst an</source>
        <translation>&amp;Menus show recently used commands first</translation>
    </message>
    <message>
        <source>Das lokale &amp;Datei-Menü des Explorers verwenden</source>
        <translation>Use the explorer&apos;s local &amp;file menu</translation>
    </message>
    <message>
        <source>Hintergrundbild</source>
        <translation>Background picture</translation>
    </message>
    <message>
        <source>Eigenschaften</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Datei-Eigenschaften</source>
        <translation>File properties</translation>
    </message>
    <message>
        <source>Symbole anzeigen</source>
        <translation>Show icons</translation>
    </message>
    <message>
        <source>Nur Standardanwendungen</source>
        <translation>Standard applications only</translation>
    </message>
    <message>
        <source>Alles markieren</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Markierung aufheben</source>
        <translation>Clear selection</translation>
    </message>
    <message>
        <source>Tabelle</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Programmsymbole darstellen</source>
        <translation>Show program icons</translation>
    </message>
    <message>
        <source>Anzeige der Dokumentanzahl</source>
        <translation>Show the number of documents</translation>
    </message>
    <message>
        <source>Projekte vorselektieren</source>
        <translation>Preselect projects</translation>
    </message>
    <message>
        <source>Alle Datensätze in den Speicher laden</source>
        <translation>Load all records into memory</translation>
    </message>
    <message>
        <source>kein Index</source>
        <translation>no index</translation>
    </message>
    <message>
        <source>Index über alle Datenfelder</source>
        <translation>Index over all data fields</translation>
    </message>
    <message>
        <source>Index über alle Datenfelder und Dokumente</source>
        <translation>Index over all data fields and documents</translation>
    </message>
    <message>
        <source>Wörter mit Zahlen ignorieren</source>
        <translation>Ignore words with digits</translation>
    </message>
    <message>
        <source>Mindestanzahl der Zeichen je Wort</source>
        <translation>Minimum number of characters per word</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Ignorierte Wörter</source>
        <translation>Ignored words</translation>
    </message>
    <message>
        <source>Indexierte Dateitypen</source>
        <translation>Indexed file types</translation>
    </message>
    <message>
        <source>Nur die ersten</source>
        <translation>Only the first</translation>
    </message>
    <message>
        <source>MB der Datei indexieren</source>
        <translation>MB of the file are indexed</translation>
    </message>
    <message>
        <source>Texterkennung</source>
        <translation>Text recognition</translation>
    </message>
    <message>
        <source>Liest den Text in Bildern und eingescannten PDF-Seiten (tesseract)</source>
        <translation>Reads the text in pictures and scanned PDF pages (tesseract)</translation>
    </message>
    <message>
        <source>Index neu erstellen</source>
        <translation>Rebuild index</translation>
    </message>
    <message>
        <source>&amp;Überblick</source>
        <translation>&amp;Overview</translation>
    </message>
    <message>
        <source>Das Standardarchiv ist nicht vorhanden.</source>
        <translation>The standard archive does not exist.</translation>
    </message>
    <message>
        <source>Starten Sie das Programm bitte neu.</source>
        <translation>Please restart the program.</translation>
    </message>
    <message>
        <source>Möchten Sie den Volltextindex jetzt neu erstellen? Diese Funktion ist bei großen Datenbanken sehr zeitaufwändig und sollte z.B. nachts ausgeführt werden.</source>
        <translation>Do you want to rebuild the full-text index now? With large databases this takes a very long time and should be done at night, for example.</translation>
    </message>
    <message>
        <source>Das Datenbankfeld &quot;%1&quot; wurde nicht gefunden. Es wird jetzt neu erstellt.</source>
        <translation>The database field &quot;%1&quot; was not found. It is created now.</translation>
    </message>
    <message>
        <source>Vom Gesamtindex ignorierte Wörter</source>
        <translation>Words ignored by the complete index</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation>The file &quot;%1&quot; could not be written.</translation>
    </message>
    <message>
        <source>Indexierte Dateien</source>
        <translation>Indexed files</translation>
    </message>
    <message>
        <source>PDF-Dateien können nicht indexiert werden, weil das Hilfsprogramm &quot;%1&quot; nicht gefunden wurde.</source>
        <translation>PDF files cannot be indexed because the helper program &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Dokumentarchive (*%1)</source>
        <translation>Document archives (*%1)</translation>
    </message>
    <message>
        <source>Programme</source>
        <translation>Programs</translation>
    </message>
    <message>
        <source>Bilder</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Der Anwendung &quot;%1&quot; sind Dokumente zugeordnet. Die Markierung kann nicht entfernt werden.</source>
        <translation>Documents are assigned to the application &quot;%1&quot;. The mark cannot be removed.</translation>
    </message>
    <message>
        <source>Eigenschaften der Anwendung %1</source>
        <translation>Properties of the application %1</translation>
    </message>
    <message>
        <source>Möchten Sie wirklich alle Einträge markieren?</source>
        <translation>Do you really want to mark all entries?</translation>
    </message>
    <message>
        <source>Möchten Sie wirklich alle Markierungen entfernen?</source>
        <translation>Do you really want to remove all marks?</translation>
    </message>
    <message>
        <source>Den folgenden Anwendungen sind Dokumente zugeordnet. Ihre Markierungen bleiben erhalten:</source>
        <translation>Documents are assigned to the following applications. Their marks are kept:</translation>
    </message>
    <message>
        <source>[automatisch]</source>
        <translation>[automatic]</translation>
    </message>
    <message>
        <source>S&amp;prache:</source>
        <translation>&amp;Language:</translation>
    </message>
    <message>
        <source>Ablage</source>
        <translation>Filing</translation>
    </message>
    <message>
        <source>Neue Dateien in diesen Ordnern werden von selbst im Archiv abgelegt, solange das Programm geöffnet ist; ohne Programmfenster mit &quot;doxarel-cli watch&quot;.</source>
        <translation>New files in these folders are filed into the archive by themselves while the program is open; without the program window with &quot;doxarel-cli watch&quot;.</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Archiv</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>&amp;Hinzufügen...</source>
        <translation>&amp;Add...</translation>
    </message>
    <message>
        <source>&amp;Entfernen</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>Der gewählte Ordner</source>
        <translation>The folder chosen</translation>
    </message>
    <message>
        <source>aus Unterordnern</source>
        <translation>from sub-folders</translation>
    </message>
    <message>
        <source>Die Unterordner, in denen eine Datei liegt, werden die Ebenen ihres Projekts (unter dem angegebenen)</source>
        <translation>The sub-folders a file lies in become the levels of its project (below the one given)</translation>
    </message>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>im Ordner lassen</source>
        <translation>leave in the folder</translation>
    </message>
    <message>
        <source>in den Dokumentordner verschieben</source>
        <translation>move into the document folder</translation>
    </message>
    <message>
        <source>Dateien</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>alle, oder z. B. pdf jpg png</source>
        <translation>all, or for instance pdf jpg png</translation>
    </message>
    <message>
        <source>Dateitypen</source>
        <translation>File types</translation>
    </message>
    <message>
        <source>Überwachter Ordner</source>
        <translation>Watched folder</translation>
    </message>
    <message>
        <source>Text für Fundstellen speichern</source>
        <translation>Keep text for passages</translation>
    </message>
    <message>
        <source>Speichert den Text jedes Dokuments im Archiv, um die Fundstellen einer Suche zu zeigen und Wortgruppen zu prüfen</source>
        <translation>Keeps each document&apos;s text in the archive to show a search&apos;s passages and to check phrases</translation>
    </message>
</context>
<context>
    <name>TFormQuickView</name>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Keine Vorschau</source>
        <translation>No preview</translation>
    </message>
    <message>
        <source>%1 (%2 × %3 Bildpunkte)</source>
        <translation>%1 (%2 × %3 pixels)</translation>
    </message>
    <message>
        <source>%1 (%2 Seiten)</source>
        <translation>%1 (%2 pages)</translation>
    </message>
    <message>
        <source>Die PDF-Datei &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>The PDF file &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Notiz</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Vorschau - %1</source>
        <translation>Preview - %1</translation>
    </message>
    <message>
        <source>Seite %1 kann nicht dargestellt werden.</source>
        <translation>Page %1 cannot be shown.</translation>
    </message>
</context>
<context>
    <name>TFormSqlQuery</name>
    <message>
        <source>SQL-Abfrage</source>
        <translation>SQL query</translation>
    </message>
    <message>
        <source>SQL-Abfragetext</source>
        <translation>SQL query text</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Öffnen...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Speichern &amp;unter...</source>
        <translation>Save &amp;as...</translation>
    </message>
    <message>
        <source>&amp;Aktuelle Abfrage</source>
        <translation>&amp;Current query</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>&amp;Abfrage</source>
        <translation>&amp;Query</translation>
    </message>
    <message>
        <source>&amp;Ausführen</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>Au&amp;sführen und schließen</source>
        <translation>R&amp;un and close</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Hilfethemen</source>
        <translation>&amp;Help topics</translation>
    </message>
    <message>
        <source>&amp;SQL-Überblick</source>
        <translation>&amp;SQL overview</translation>
    </message>
    <message>
        <source>Datenbank&amp;felder</source>
        <translation>Database &amp;fields</translation>
    </message>
    <message>
        <source>SQL-Synta&amp;x</source>
        <translation>SQL synta&amp;x</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>SQL-Abfragen (*.sql)</source>
        <translation>SQL queries (*.sql)</translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>unbenannt</source>
        <translation>untitled</translation>
    </message>
    <message>
        <source>Tabelle: Ergebnis der SQL-Abfrage: %1</source>
        <translation>Table: result of the SQL query: %1</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht gelesen werden.</source>
        <translation>The file &quot;%1&quot; could not be read.</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Änderungen in Textdatei speichern?</source>
        <translation>Save the changes in the text file?</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht gespeichert werden.</source>
        <translation>The file &quot;%1&quot; could not be saved.</translation>
    </message>
</context>
<context>
    <name>TFormTextWindow</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht gespeichert werden.</source>
        <translation>The file &quot;%1&quot; could not be saved.</translation>
    </message>
</context>
<context>
    <name>TFormVxSysInfo</name>
    <message>
        <source>System-Informationen</source>
        <translation>System information</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Speichern unter...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>In Datei speichern</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <source>Drucken...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Direkthilfe</source>
        <translation>What&apos;s this</translation>
    </message>
    <message>
        <source>bitte warten...</source>
        <translation>please wait...</translation>
    </message>
    <message>
        <source>Datei speichern</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>Textdatei (*.txt)</source>
        <translation>Text file (*.txt)</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht gespeichert werden.</source>
        <translation>The file &quot;%1&quot; could not be saved.</translation>
    </message>
    <message>
        <source>Der Drucker konnte nicht geöffnet werden.</source>
        <translation>The printer could not be opened.</translation>
    </message>
</context>
<context>
    <name>TFormVxText</name>
    <message>
        <source>Textverarbeitung</source>
        <translation>Word processing</translation>
    </message>
    <message>
        <source>Zeile: %1    Spalte: %2</source>
        <translation>Line: %1    Column: %2</translation>
    </message>
    <message>
        <source>&amp;Übernehmen</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>Änderungen in Datenbank speichern</source>
        <translation>Save changes in the database</translation>
    </message>
    <message>
        <source>&amp;Exportieren...</source>
        <translation>&amp;Export...</translation>
    </message>
    <message>
        <source>Text in Datei speichern</source>
        <translation>Save text to a file</translation>
    </message>
    <message>
        <source>&amp;Drucken...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>Text drucken</source>
        <translation>Print text</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Textverarbeitung verlassen</source>
        <translation>Leave the word processor</translation>
    </message>
    <message>
        <source>&amp;Rückgängig</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>Alles Rück&amp;gängig</source>
        <translation>Undo a&amp;ll</translation>
    </message>
    <message>
        <source>Alle Änderungen verwerfen</source>
        <translation>Discard all changes</translation>
    </message>
    <message>
        <source>&amp;Ausschneiden</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Einfügen</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>&amp;Alles markieren</source>
        <translation>Select &amp;all</translation>
    </message>
    <message>
        <source>&amp;Schriftart ändern...</source>
        <translation>Change &amp;font...</translation>
    </message>
    <message>
        <source>Fett</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Kursiv</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Unterstrichen</source>
        <translation>Underlined</translation>
    </message>
    <message>
        <source>Linksbündig</source>
        <translation>Left-aligned</translation>
    </message>
    <message>
        <source>Blocksatz</source>
        <translation>Justified</translation>
    </message>
    <message>
        <source>Rechtsbündig</source>
        <translation>Right-aligned</translation>
    </message>
    <message>
        <source>Absatzmarke</source>
        <translation>Paragraph mark</translation>
    </message>
    <message>
        <source>&amp;Hilfethemen</source>
        <translation>&amp;Help topics</translation>
    </message>
    <message>
        <source>&amp;Textverarbeitung</source>
        <translation>&amp;Word processing</translation>
    </message>
    <message>
        <source>&amp;Direkthilfe</source>
        <translation>&amp;What&apos;s this</translation>
    </message>
    <message>
        <source>Schriftart: </source>
        <translation>Font: </translation>
    </message>
    <message>
        <source>Schriftgrad:</source>
        <translation>Font size:</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Format</source>
        <translation>&amp;Format</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Die Notiz &quot;%1&quot; konnte nicht gedruckt werden.</source>
        <translation>The note &quot;%1&quot; could not be printed.</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Der Drucker konnte nicht geöffnet werden.</source>
        <translation>The printer could not be opened.</translation>
    </message>
    <message>
        <source>geändert</source>
        <translation>changed</translation>
    </message>
    <message>
        <source>Daten konnten nicht gespeichert werden! Fenster trotzdem schließen?</source>
        <translation>The data could not be saved! Close the window anyway?</translation>
    </message>
</context>
<context>
    <name>TFtiWords</name>
    <message>
        <source>Von &quot;%1&quot; wurden zur Indexierung nur die ersten %2 MB gelesen (entpackt).</source>
        <translation>Only the first %2 MB (unpacked) of &quot;%1&quot; were read for the index.</translation>
    </message>
</context>
<context>
    <name>TFulltextResultCommands</name>
    <message>
        <source>Nach &amp;Relevanz</source>
        <translation>By &amp;relevance</translation>
    </message>
    <message>
        <source>Nach Relevanz|Zeigt die Ergebnisse einer Volltextsuche nach ihrer Relevanz geordnet</source>
        <translation>By relevance|Shows the results of a full-text search ordered by their relevance</translation>
    </message>
    <message>
        <source>&amp;Fundstellen</source>
        <translation>&amp;Passages</translation>
    </message>
    <message>
        <source>Fundstellen|Zeigt oder verbirgt unter der Tabelle die Fundstellen der gesuchten Wörter im Dokument</source>
        <translation>Passages|Shows or hides, below the table, the passages of the searched words in the document</translation>
    </message>
    <message>
        <source>Fundstellen</source>
        <translation>Passages</translation>
    </message>
    <message>
        <source>Fundstellen ausblenden</source>
        <translation>Hide passages</translation>
    </message>
    <message>
        <source>Vom Text dieses Dokuments ist nichts gespeichert: Seine Fundstellen können nicht gezeigt und Wortgruppen darin nicht geprüft werden.</source>
        <translation>No text of this document is kept: its passages cannot be shown and phrases in it cannot be checked.</translation>
    </message>
    <message>
        <source>Keine Fundstellen in diesem Dokument.</source>
        <translation>No passages in this document.</translation>
    </message>
</context>
<context>
    <name>THeaderPopup</name>
    <message>
        <source>Spalten &amp;hinzufügen...</source>
        <translation>Add &amp;columns...</translation>
    </message>
    <message>
        <source>Spalten hinzufügen|Zeigt ausgeblendete Spalten wieder an</source>
        <translation>Add columns|Shows hidden columns again</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
</context>
<context>
    <name>THelpCommands</name>
    <message>
        <source>&amp;Hilfethemen</source>
        <translation>&amp;Help topics</translation>
    </message>
    <message>
        <source>Hilfethemen|Zeigt den Inhalt der Hilfe</source>
        <translation>Help topics|Shows the contents of the help</translation>
    </message>
    <message>
        <source>&amp;Suchfunktionen</source>
        <translation>&amp;Search functions</translation>
    </message>
    <message>
        <source>Suchfunktionen|Hilfe zu den Suchfunktionen</source>
        <translation>Search functions|Help on the search functions</translation>
    </message>
    <message>
        <source>&amp;Direkthilfe</source>
        <translation>&amp;What&apos;s this</translation>
    </message>
    <message>
        <source>Direkthilfe|Hilfe zu dem Element, das Sie anschließend anklicken</source>
        <translation>What&apos;s this|Help on the item that you click next</translation>
    </message>
    <message>
        <source>In&amp;fo...</source>
        <translation>&amp;Info...</translation>
    </message>
    <message>
        <source>Info|Programminformationen</source>
        <translation>Info|Program information</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>website</translation>
    </message>
    <message>
        <source>Software-&amp;Update</source>
        <translation>Software &amp;update</translation>
    </message>
    <message>
        <source>Software-Update|Sucht auf der Homepage nach einer neueren Programmversion</source>
        <translation>Software update|Looks for a newer program version on the website</translation>
    </message>
    <message>
        <source>Su&amp;pportanfrage</source>
        <translation>Support &amp;request</translation>
    </message>
    <message>
        <source>Supportanfrage|Schreibt eine E-Mail an den Support</source>
        <translation>Support request|Writes an e-mail to the support team</translation>
    </message>
    <message>
        <source>Supp&amp;ortseiten</source>
        <translation>Support &amp;pages</translation>
    </message>
    <message>
        <source>Supportseiten|Öffnet die Supportseiten</source>
        <translation>Support pages|Opens the support pages</translation>
    </message>
    <message>
        <source>&amp;Kurzanleitungen</source>
        <translation>&amp;Quick guides</translation>
    </message>
    <message>
        <source>&amp;Internet</source>
        <translation>I&amp;nternet</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Dokumentarchiv für Linux, mit Qt %1 und SQLite</source>
        <translation>Document archive for Linux, with Qt %1 and SQLite</translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>&amp;Zurück</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>&amp;Vorwärts</source>
        <translation>&amp;Forward</translation>
    </message>
    <message>
        <source>&amp;Inhalt</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>Inhalt</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Suchbegriffe:</source>
        <translation>Search terms:</translation>
    </message>
    <message>
        <source>&amp;Suchen</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Suchen</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Keine Seite gefunden.</source>
        <translation>No page found.</translation>
    </message>
</context>
<context>
    <name>TImportFilesDlg</name>
    <message>
        <source>Dateien importieren</source>
        <translation>Import files</translation>
    </message>
    <message>
        <source>&amp;Diese Dateien und Ordner in das Archiv aufnehmen:</source>
        <translation>A&amp;dd these files and folders to the archive:</translation>
    </message>
    <message>
        <source>Da&amp;teien...</source>
        <translation>&amp;Files...</translation>
    </message>
    <message>
        <source>Dateien wählen</source>
        <translation>Choose files</translation>
    </message>
    <message>
        <source>&amp;Ordner...</source>
        <translation>F&amp;older...</translation>
    </message>
    <message>
        <source>Einen Ordner wählen</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>&amp;Entfernen</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>Die markierten Einträge aus der Liste nehmen</source>
        <translation>Take the selected entries off the list</translation>
    </message>
    <message>
        <source>&amp;Unterordner einbeziehen</source>
        <translation>Include &amp;subfolders</translation>
    </message>
    <message>
        <source>Ordner mit allen Unterordnern importieren (versteckte Dateien ausgenommen)</source>
        <translation>Import folders with all their subfolders (hidden files left out)</translation>
    </message>
    <message>
        <source>Ordner&amp;namen als Projekte übernehmen</source>
        <translation>Folder &amp;names become projects</translation>
    </message>
    <message>
        <source>Der Unterordner einer Datei wird zu ihrem Projekt (Ebenen unter dem gewählten Projekt)</source>
        <translation>A file&apos;s subfolder becomes its project (levels below the chosen project)</translation>
    </message>
    <message>
        <source>Dateien, die schon im Archiv sind, &amp;noch einmal importieren</source>
        <translation>Import files already in the archive &amp;again</translation>
    </message>
    <message>
        <source>Ohne diese Wahl werden Dateien, auf die das Archiv schon verweist, übersprungen</source>
        <translation>Without this choice, files the archive already points to are skipped</translation>
    </message>
    <message>
        <source>&amp;Importieren</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Alle Dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Ordner importieren</source>
        <translation>Import folder</translation>
    </message>
</context>
<context>
    <name>TInfoLines</name>
    <message>
        <source>ja</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>nein</source>
        <translation>no</translation>
    </message>
    <message>
        <source>nicht vorhanden</source>
        <translation>not present</translation>
    </message>
</context>
<context>
    <name>TKeptFileCommands</name>
    <message>
        <source>Dokument</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Datei &amp;einchecken</source>
        <translation>&amp;Check in file</translation>
    </message>
    <message>
        <source>Einchecken|Übernimmt die bearbeitete Datei des Dokuments ins Archiv</source>
        <translation>Check in|Takes the edited file of the document into the archive</translation>
    </message>
    <message>
        <source>Dateien ins Archiv &amp;übernehmen...</source>
        <translation>&amp;Keep files in the archive...</translation>
    </message>
    <message>
        <source>Dateien übernehmen|Bewahrt die Dateien aller Dokumente im Archiv auf</source>
        <translation>Keep files|Keeps the files of all documents in the archive</translation>
    </message>
    <message>
        <source>Dateien aus dem Archiv &amp;auslagern...</source>
        <translation>&amp;Move files out of the archive...</translation>
    </message>
    <message>
        <source>Dateien auslagern|Schreibt die im Archiv aufbewahrten Dateien in einen Ordner</source>
        <translation>Move files out|Writes the files kept in the archive into a folder</translation>
    </message>
    <message>
        <source>Die Datei dieses Dokuments wurde nicht ausgecheckt: Es gibt nichts einzuchecken.</source>
        <translation>The file of this document was not checked out: there is nothing to check in.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht ins Archiv eingecheckt werden: %2</source>
        <translation>The file &quot;%1&quot; cannot be checked into the archive: %2</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; von Dokument %2 eingecheckt</source>
        <translation>File &quot;%1&quot; of document %2 checked in</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist unverändert.</source>
        <translation>The file &quot;%1&quot; is unchanged.</translation>
    </message>
    <message>
        <source>Die Dateien aller Dokumente werden im Archiv aufbewahrt, ebenso die Dateien neuer Dokumente. Die Dateien selbst bleiben, wo sie sind. Möchten Sie fortfahren?</source>
        <translation>The files of all documents are kept in the archive, as are the files of new documents. The files themselves stay where they are. Do you want to continue?</translation>
    </message>
    <message>
        <source>Dateien ins Archiv übernehmen</source>
        <translation>Keep files in the archive</translation>
    </message>
    <message>
        <source>Dateien ins Archiv übernommen</source>
        <translation>Files kept in the archive</translation>
    </message>
    <message>
        <source>%1 Dateien übernommen, %2 mit Fehlern.</source>
        <translation>%1 files kept, %2 with errors.</translation>
    </message>
    <message>
        <source>Ordner für die Dateien aus dem Archiv</source>
        <translation>Folder for the files from the archive</translation>
    </message>
    <message>
        <source>Dateien aus dem Archiv auslagern</source>
        <translation>Move files out of the archive</translation>
    </message>
    <message>
        <source>Dateien aus dem Archiv ausgelagert</source>
        <translation>Files moved out of the archive</translation>
    </message>
    <message>
        <source>%1 Dateien ausgelagert, %2 mit Fehlern.</source>
        <translation>%1 files moved out, %2 with errors.</translation>
    </message>
    <message>
        <source>Fehler:</source>
        <translation>Errors:</translation>
    </message>
</context>
<context>
    <name>TLayoutCommands</name>
    <message>
        <source>Primäre Suchfelder</source>
        <translation>Primary search fields</translation>
    </message>
    <message>
        <source>Primäre Suchfelder|Layout der primären Suchfelder bearbeiten</source>
        <translation>Primary search fields|Edit the layout of the primary search fields</translation>
    </message>
    <message>
        <source>Eigenschaften - Hauptfenster</source>
        <translation>Properties - main window</translation>
    </message>
    <message>
        <source>Eigenschaften - Hauptfenster|Layout des Eigenschaften-Fensters bearbeiten</source>
        <translation>Properties - main window|Edit the layout of the properties window</translation>
    </message>
    <message>
        <source>Eigenschaften - Weitere</source>
        <translation>Properties - more</translation>
    </message>
    <message>
        <source>Eigenschaften - Weitere|Layout der Seite Weitere im Fenster Datensatzeigenschaften bearbeiten</source>
        <translation>Properties - more|Edit the layout of the page More in the record properties window</translation>
    </message>
    <message>
        <source>Layout aktualisieren...</source>
        <translation>Update layout...</translation>
    </message>
    <message>
        <source>Layoutdatei neu erstellen</source>
        <translation>Create the layout file anew</translation>
    </message>
    <message>
        <source>Layout &amp;entwerfen</source>
        <translation>&amp;Design layout</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Layout wählen</source>
        <translation>Choose layout</translation>
    </message>
    <message>
        <source>Soll die Layoutdatei &quot;%1&quot; aktualisiert werden? Diese Funktion muss nur ausgeführt werden, wenn beim Laden des Layouts Fehler aufgetreten sind.</source>
        <translation>Shall the layout file &quot;%1&quot; be updated? This is only needed when errors occurred while loading the layout.</translation>
    </message>
    <message>
        <source>Die Datenbank wird jetzt geschlossen und erneut geöffnet</source>
        <translation>The database is closed and opened again now</translation>
    </message>
</context>
<context>
    <name>TMenuCommands</name>
    <message>
        <source>Menüs anpassen...</source>
        <translation>Customise menus...</translation>
    </message>
    <message>
        <source>Menüs anpassen|Wählt die Befehle der Symbolleisten und Menüs</source>
        <translation>Customise menus|Chooses the commands of the toolbars and menus</translation>
    </message>
    <message>
        <source>Menüs zurücksetzen...</source>
        <translation>Reset menus...</translation>
    </message>
    <message>
        <source>Menüs zurücksetzen|Setzt die Menüs und Symbolleisten auf den Auslieferungsstand zurück</source>
        <translation>Reset menus|Resets the menus and toolbars to their default settings</translation>
    </message>
    <message>
        <source>Menü &amp;anpassen...</source>
        <translation>Customise &amp;menu...</translation>
    </message>
    <message>
        <source>Lokale Menüs anpassen. Dieser Befehl ist nur für lokale Menüs (rechte Maustaste) geeignet.</source>
        <translation>Customise local menus. This command is only meant for local menus (right mouse button).</translation>
    </message>
    <message>
        <source>Lokales Menü: %1</source>
        <translation>Local menu: %1</translation>
    </message>
    <message>
        <source>Menüs</source>
        <translation>Menus</translation>
    </message>
    <message>
        <source>Möchten Sie die Menü-Einstellungen auf den Auslieferungsstand zurücksetzen? </source>
        <translation>Do you want to reset the menu settings to their defaults? </translation>
    </message>
    <message>
        <source>Klicken Sie bitte auf: </source>
        <translation>Please click: </translation>
    </message>
    <message>
        <source>Ja, um das Hauptmenü jetzt zurückzusetzen oder auf </source>
        <translation>Yes to reset the main menu now, or </translation>
    </message>
    <message>
        <source>Alles, um die Einstellungen aller Menüs und Tabellen zurückzusetzen </source>
        <translation>All to reset the settings of all menus and tables </translation>
    </message>
    <message>
        <source>       (wird erst nach einem Neustart ausgeführt).</source>
        <translation>       (takes effect only after a restart).</translation>
    </message>
    <message>
        <source>Starten Sie das Programm bitte neu.</source>
        <translation>Please restart the program.</translation>
    </message>
</context>
<context>
    <name>TNoteBinding</name>
    <message>
        <source>Kein Dokument ausgewählt.</source>
        <translation>No document selected.</translation>
    </message>
    <message>
        <source>Das Dokument %1 wurde nicht gefunden.</source>
        <translation>The document %1 was not found.</translation>
    </message>
</context>
<context>
    <name>TOptItemsForm</name>
    <message>
        <source>Auswahllisten</source>
        <translation>Choice lists</translation>
    </message>
    <message>
        <source>Auswahlliste wählen:</source>
        <translation>Choose choice list:</translation>
    </message>
    <message>
        <source>&amp;Neuer Eintrag...</source>
        <translation>&amp;New entry...</translation>
    </message>
    <message>
        <source>Neuer &amp;Untereintrag...</source>
        <translation>New &amp;sub-entry...</translation>
    </message>
    <message>
        <source>Än&amp;dern...</source>
        <translation>Chan&amp;ge...</translation>
    </message>
    <message>
        <source>&amp;Löschen...</source>
        <translation>&amp;Delete...</translation>
    </message>
    <message>
        <source>Knoten ö&amp;ffnen</source>
        <translation>E&amp;xpand node</translation>
    </message>
    <message>
        <source>Knoten &amp;schließen</source>
        <translation>&amp;Collapse node</translation>
    </message>
    <message>
        <source>&amp;Laden...</source>
        <translation>&amp;Load...</translation>
    </message>
    <message>
        <source>&amp;Einfügen...</source>
        <translation>&amp;Insert...</translation>
    </message>
    <message>
        <source>&amp;Speichern...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>&amp;Übernehmen</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>&amp;Neu...</source>
        <translation>&amp;New...</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Weitere</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Liste &quot;%1&quot; bearbeiten</source>
        <translation>Edit list &quot;%1&quot;</translation>
    </message>
    <message>
        <source>keine Liste markiert</source>
        <translation>no list selected</translation>
    </message>
    <message>
        <source>Neuer Eintrag</source>
        <translation>New entry</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Eintrag ändern</source>
        <translation>Change entry</translation>
    </message>
    <message>
        <source>Soll &quot;%1&quot; wirklich gelöscht werden?</source>
        <translation>Do you really want to delete &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Auswahllisten (*.itm)</source>
        <translation>Choice lists (*.itm)</translation>
    </message>
    <message>
        <source>Text (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>Auswahlliste öffnen</source>
        <translation>Open choice list</translation>
    </message>
    <message>
        <source>Soll die Liste mit den Einträgen aus der Datei überschrieben werden?</source>
        <translation>Shall the list be overwritten with the entries from the file?</translation>
    </message>
    <message>
        <source>%1 neue Einträge hinzugefügt.</source>
        <translation>%1 new entries added.</translation>
    </message>
    <message>
        <source>Auswahlliste speichern</source>
        <translation>Save choice list</translation>
    </message>
    <message>
        <source>Möchten Sie das Fenster schließen ohne die Änderungen zu speichern?</source>
        <translation>Do you want to close the window without saving the changes?</translation>
    </message>
</context>
<context>
    <name>TOptionsCommands</name>
    <message>
        <source>&amp;Felder definieren...</source>
        <translation>&amp;Define fields...</translation>
    </message>
    <message>
        <source>Datenbankfelder definieren</source>
        <translation>Define database fields</translation>
    </message>
    <message>
        <source>Auswahl&amp;listen...</source>
        <translation>Choice &amp;lists...</translation>
    </message>
    <message>
        <source>Auswahllisten|Inhalte der Auswahllisten (Projekte, Gruppen usw.) definieren</source>
        <translation>Choice lists|Define the contents of the choice lists (projects, groups etc.)</translation>
    </message>
</context>
<context>
    <name>TPreferencesCommands</name>
    <message>
        <source>&amp;Einstellungen...</source>
        <translation>&amp;Settings...</translation>
    </message>
    <message>
        <source>Einstellungen|Programmeinstellungen und Optionen</source>
        <translation>Settings|Program settings and options</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Sprache wählen</source>
        <translation>Choose the language</translation>
    </message>
    <message>
        <source>Sprache des Programms wählen (gilt ab dem nächsten Start)</source>
        <translation>Choose the program&apos;s language (takes effect at the next start)</translation>
    </message>
    <message>
        <source>Starten Sie das Programm bitte neu.</source>
        <translation>Please restart the program.</translation>
    </message>
</context>
<context>
    <name>TProjectNavigatorCommands</name>
    <message>
        <source>&amp;Projekte</source>
        <translation>&amp;Projects</translation>
    </message>
</context>
<context>
    <name>TScanCommands</name>
    <message>
        <source>Dokument</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>S&amp;cannen...</source>
        <translation>S&amp;can...</translation>
    </message>
    <message>
        <source>Scannen|Scannt eine Seite und erstellt daraus ein neues Dokument</source>
        <translation>Scan|Scans a page and makes a new document of it</translation>
    </message>
    <message>
        <source>Quelle wählen...</source>
        <translation>Choose source...</translation>
    </message>
    <message>
        <source>Quelle wählen|Wählt den Scanner, von dem gescannt wird</source>
        <translation>Choose source|Chooses the scanner to scan from</translation>
    </message>
    <message>
        <source>Scan-Software öffnen</source>
        <translation>Open scanning software</translation>
    </message>
    <message>
        <source>Scan-Software öffnen|Zeigt beim Scannen die Bedienoberfläche des Scanners</source>
        <translation>Open scanning software|Shows the scanner&apos;s user interface when scanning</translation>
    </message>
    <message>
        <source>Browser</source>
        <translation>Browser</translation>
    </message>
    <message>
        <source>Browser|Übernimmt die im Web-Browser geöffnete Seite als neues Dokument</source>
        <translation>Browser|Takes the page open in the web browser as a new document</translation>
    </message>
    <message>
        <source>Es wurde keine Scanner-Quelle gefunden.</source>
        <translation>No scanner source was found.</translation>
    </message>
    <message>
        <source>Quelle wählen</source>
        <translation>Choose source</translation>
    </message>
    <message>
        <source>&amp;Quellen:</source>
        <translation>&amp;Sources:</translation>
    </message>
    <message>
        <source>Der Scanner hat kein lesbares Bild geliefert.</source>
        <translation>The scanner delivered no readable picture.</translation>
    </message>
    <message>
        <source>Bild konnte nicht geholt werden:</source>
        <translation>The picture could not be fetched:</translation>
    </message>
    <message>
        <source>(kein Browser-Fenster gefunden)</source>
        <translation>(no browser window found)</translation>
    </message>
    <message>
        <source>Online-Hilfe</source>
        <translation>Online help</translation>
    </message>
    <message>
        <source>Es wurde kein Browser-Fenster mit geöffneter Internetseite gefunden. Starten Sie bitte Ihren Web-Browser und öffnen Sie die Seite oder Datei, die Sie übernehmen möchten.</source>
        <translation>No browser window with an open web page was found. Please start your web browser and open the page or file you want to take over.</translation>
    </message>
    <message>
        <source>Scan-&amp;Programm starten</source>
        <translation>Start scanning &amp;program</translation>
    </message>
    <message>
        <source>Scan-Programm starten|Startet das Scan-Programm des Desktops (Simple Scan, Skanlite oder XSane)</source>
        <translation>Start scanning program|Starts the desktop&apos;s scanning program (Simple Scan, Skanlite or XSane)</translation>
    </message>
    <message>
        <source>Es ist kein Scan-Programm installiert (Simple Scan, Skanlite oder XSane).</source>
        <translation>No scanning program is installed (Simple Scan, Skanlite or XSane).</translation>
    </message>
    <message>
        <source>Das Scan-Programm &quot;%1&quot; kann nicht gestartet werden.</source>
        <translation>The scanning program &quot;%1&quot; cannot be started.</translation>
    </message>
</context>
<context>
    <name>TSearchCommands</name>
    <message>
        <source>&amp;Suchen</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Suchen|Sucht die Dokumente, die den Suchbegriffen entsprechen</source>
        <translation>Search|Finds the documents that match the search terms</translation>
    </message>
    <message>
        <source>&amp;Permanent</source>
        <translation>&amp;Permanent</translation>
    </message>
    <message>
        <source>Permanent|Sucht bei jeder Änderung der Suchbegriffe</source>
        <translation>Permanent|Searches at every change of the search terms</translation>
    </message>
    <message>
        <source>Le&amp;tzte Suche</source>
        <translation>&amp;Last search</translation>
    </message>
    <message>
        <source>Letzte Suche|Wiederholt die vorige Suche</source>
        <translation>Last search|Repeats the previous search</translation>
    </message>
    <message>
        <source>Volltext&amp;index...</source>
        <translation>Full-text &amp;index...</translation>
    </message>
    <message>
        <source>Volltextindex|Sucht Wörter im Volltextindex</source>
        <translation>Full-text index|Searches words in the full-text index</translation>
    </message>
    <message>
        <source>Er&amp;weitert...</source>
        <translation>E&amp;xtended...</translation>
    </message>
    <message>
        <source>Erweiterte Suche|Sucht nach Werten in allen Feldern der Dokumente</source>
        <translation>Extended search|Searches for values in all fields of the documents</translation>
    </message>
    <message>
        <source>Aktue&amp;lle Suche</source>
        <translation>C&amp;urrent search</translation>
    </message>
    <message>
        <source>Aktuelle Suche|Zeigt das Ergebnis der Suchbegriffe</source>
        <translation>Current search|Shows the result of the search terms</translation>
    </message>
    <message>
        <source>&amp;Alle suchen</source>
        <translation>Find &amp;all</translation>
    </message>
    <message>
        <source>Alle Dokumente|Zeigt alle Dokumente</source>
        <translation>All documents|Shows all documents</translation>
    </message>
    <message>
        <source>Suchbegriffe &amp;löschen</source>
        <translation>&amp;Clear search terms</translation>
    </message>
    <message>
        <source>Suchbegriffe löschen|Leert alle Suchfelder</source>
        <translation>Clear search terms|Empties all search fields</translation>
    </message>
    <message>
        <source>&amp;Zurücksetzen</source>
        <translation>&amp;Reset</translation>
    </message>
    <message>
        <source>Zurücksetzen|Leert alle Suchfelder und zeigt alle Dokumente</source>
        <translation>Reset|Empties all search fields and shows all documents</translation>
    </message>
    <message>
        <source>S&amp;QL-Abfrage...</source>
        <translation>S&amp;QL query...</translation>
    </message>
    <message>
        <source>SQL-Abfrage|Durchsucht das Archiv mit einer eigenen SQL-Anweisung</source>
        <translation>SQL query|Searches the archive with an SQL statement of your own</translation>
    </message>
    <message>
        <source>Tabelle: Suchergebnis</source>
        <translation>Table: search result</translation>
    </message>
</context>
<context>
    <name>TSearchPanel</name>
    <message>
        <source>Suchen</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Permanent</source>
        <translation>Permanent</translation>
    </message>
    <message>
        <source>Schaltfläche Suche permanent gedrückt</source>
        <translation>Search button held down permanently</translation>
    </message>
    <message>
        <source>Im Index</source>
        <translation>In the index</translation>
    </message>
    <message>
        <source>Suche im Volltextindex</source>
        <translation>Search in the full-text index</translation>
    </message>
    <message>
        <source>APPLNAME|Suche nach Dokumenttyp</source>
        <translation>APPLNAME|Search by document type</translation>
    </message>
    <message>
        <source>&amp;Suchen</source>
        <translation>&amp;Search</translation>
    </message>
</context>
<context>
    <name>TSendCommands</name>
    <message>
        <source>XML-Austauschdaten (*.xml)</source>
        <translation>XML exchange data (*.xml)</translation>
    </message>
    <message>
        <source>ADTG-Austauschdaten (*.adt)</source>
        <translation>ADTG exchange data (*.adt)</translation>
    </message>
    <message>
        <source>HTML Datei (*.htm, *.html)</source>
        <translation>HTML file (*.htm, *.html)</translation>
    </message>
    <message>
        <source>XML Tabelle (*.xml)</source>
        <translation>XML table (*.xml)</translation>
    </message>
    <message>
        <source>Microsoft Excel 4.0 (*.xls)</source>
        <translation>Microsoft Excel 4.0 (*.xls)</translation>
    </message>
    <message>
        <source>Text (Tab getrennt) (*.txt)</source>
        <translation>Text (tab separated) (*.txt)</translation>
    </message>
    <message>
        <source>CSV (Semikolongetrennt) (*.csv)</source>
        <translation>CSV (semicolon separated) (*.csv)</translation>
    </message>
    <message>
        <source>CSV (Kommagetrennt) (*.csv)</source>
        <translation>CSV (comma separated) (*.csv)</translation>
    </message>
    <message>
        <source>&amp;Senden an...</source>
        <translation>&amp;Send to...</translation>
    </message>
    <message>
        <source>Senden an|Kopiert die markierten Dokumente in eine Datei oder ein Verzeichnis</source>
        <translation>Send to|Copies the selected documents into a file or a folder</translation>
    </message>
    <message>
        <source>Senden an Diskette (&amp;A)</source>
        <translation>Send to floppy disk (&amp;A)</translation>
    </message>
    <message>
        <source>Senden an Wechseldatenträger|Kopiert die markierten Dokumente auf den ersten Wechseldatenträger</source>
        <translation>Send to removable drive|Copies the selected documents onto the first removable drive</translation>
    </message>
    <message>
        <source>Senden an EMail-Empfänger</source>
        <translation>Send to e-mail recipient</translation>
    </message>
    <message>
        <source>Senden an EMail-Empfänger|Versendet die markierten Dokumente als Anlagen einer EMail</source>
        <translation>Send to e-mail recipient|Sends the selected documents as attachments of an e-mail</translation>
    </message>
    <message>
        <source>CD-Rekorder...</source>
        <translation>CD recorder...</translation>
    </message>
    <message>
        <source>CD-Rekorder|Kopiert die markierten Dokumente auf eine CD</source>
        <translation>CD recorder|Copies the selected documents onto a CD</translation>
    </message>
    <message>
        <source>&amp;Exportieren...</source>
        <translation>&amp;Export...</translation>
    </message>
    <message>
        <source>Exportieren|Exportiert die Dokumenttabelle der aktuellen Suche in eine Datei</source>
        <translation>Export|Exports the document table of the current search into a file</translation>
    </message>
    <message>
        <source>Übersicht &amp;drucken</source>
        <translation>&amp;Print overview</translation>
    </message>
    <message>
        <source>Übersicht drucken|Zeigt die Dokumenttabelle als HTML-Seite im Browser, zum Drucken</source>
        <translation>Print overview|Shows the document table as an HTML page in the browser, for printing</translation>
    </message>
    <message>
        <source>&amp;Importieren...</source>
        <translation>&amp;Import...</translation>
    </message>
    <message>
        <source>Importieren|Importiert Dokumente aus einer Austauschdatei</source>
        <translation>Import|Imports documents from an exchange file</translation>
    </message>
    <message>
        <source>&amp;Senden an</source>
        <translation>&amp;Send to</translation>
    </message>
    <message>
        <source>Die CD-Brennfunktion ist in dieser Version nicht enthalten.</source>
        <translation>Burning CDs is not part of this version.</translation>
    </message>
    <message>
        <source>Dokument senden an</source>
        <translation>Send document to</translation>
    </message>
    <message>
        <source>Text Datei (*.TXT)</source>
        <translation>Text file (*.TXT)</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation>The file &quot;%1&quot; could not be written.</translation>
    </message>
    <message>
        <source>Quell- und Zieldatei sind gleich.</source>
        <translation>Source and target file are the same.</translation>
    </message>
    <message>
        <source>Zielverzeichnis wählen</source>
        <translation>Choose target folder</translation>
    </message>
    <message>
        <source>Meldungen</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Möchten Sie fortfahren?</source>
        <translation>Do you want to continue?</translation>
    </message>
    <message>
        <source>Dokumente</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Die aktuelle Suche enthält keine Datensätze.</source>
        <translation>The current search contains no records.</translation>
    </message>
    <message>
        <source>Dokumenttabelle exportieren</source>
        <translation>Export document table</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geöffnet werden.</source>
        <translation>The file &quot;%1&quot; could not be opened.</translation>
    </message>
    <message>
        <source>Dokumenttabelle importieren</source>
        <translation>Import document table</translation>
    </message>
    <message>
        <source>Austauschdateien (*.xml;*.adt;*.adtg)</source>
        <translation>Exchange files (*.xml;*.adt;*.adtg)</translation>
    </message>
    <message>
        <source>ADTG-Austauschdaten (*.adt;*.adtg)</source>
        <translation>ADTG exchange data (*.adt;*.adtg)</translation>
    </message>
</context>
<context>
    <name>TSendMailForm</name>
    <message>
        <source>Senden an EMail-Empfänger</source>
        <translation>Send to e-mail recipient</translation>
    </message>
    <message>
        <source>&amp;An...</source>
        <translation>&amp;To...</translation>
    </message>
    <message>
        <source>Adressbuch öffnen</source>
        <translation>Open address book</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Adresse hinzufügen</source>
        <translation>Add address</translation>
    </message>
    <message>
        <source>Adresse löschen</source>
        <translation>Delete address</translation>
    </message>
    <message>
        <source>Liste der Mail-Empfänger</source>
        <translation>List of the mail recipients</translation>
    </message>
    <message>
        <source>Anla&amp;ge...</source>
        <translation>Attach&amp;ment...</translation>
    </message>
    <message>
        <source>Weitere Anlage hinzufügen</source>
        <translation>Add a further attachment</translation>
    </message>
    <message>
        <source>Weitere Datei als Anlage</source>
        <translation>Further file as attachment</translation>
    </message>
    <message>
        <source>Anlagedatei hinzufügen</source>
        <translation>Add attachment file</translation>
    </message>
    <message>
        <source>Anlagedatei entfernen</source>
        <translation>Remove attachment file</translation>
    </message>
    <message>
        <source>Liste der Dokumentdateien (Attach)</source>
        <translation>List of the document files (Attach)</translation>
    </message>
    <message>
        <source>&amp;Senden</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>EMail mit dem Standard- Mailprogramm versenden</source>
        <translation>Send the e-mail with the standard mail program</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Überblick</source>
        <translation>&amp;Overview</translation>
    </message>
    <message>
        <source>Empfänger:</source>
        <translation>Recipients:</translation>
    </message>
    <message>
        <source>Anlagen:</source>
        <translation>Attachments:</translation>
    </message>
    <message>
        <source>&amp;Betreff:</source>
        <translation>&amp;Subject:</translation>
    </message>
    <message>
        <source>EMail &amp;Text:</source>
        <translation>E-mail &amp;text:</translation>
    </message>
    <message>
        <source>Anlagen hinzufügen</source>
        <translation>Add attachments</translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The file &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>MAPI EMail-Versand gescheitert. Möchten Sie jetzt versuchen, die EMail im Standard-Mailprogramm zu erzeugen?</source>
        <translation>Sending the e-mail through MAPI failed. Do you want to try to make the e-mail in the standard mail program now?</translation>
    </message>
    <message>
        <source>Das Standard-Mailprogramm übernimmt keine Anlagen. Bitte fügen Sie diese Dateien dort von Hand hinzu:</source>
        <translation>The standard mail program does not take attachments. Please add these files there by hand:</translation>
    </message>
    <message>
        <source>Das Standard-Mailprogramm konnte nicht geöffnet werden.</source>
        <translation>The standard mail program could not be opened.</translation>
    </message>
</context>
<context>
    <name>TServiceCommands</name>
    <message>
        <source>Service</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>&amp;Information</source>
        <translation>&amp;Information</translation>
    </message>
    <message>
        <source>Information|Informationen zur geöffneten Datenbank</source>
        <translation>Information|Information about the open database</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Info Volltextindex</source>
        <translation>Full-text index info</translation>
    </message>
    <message>
        <source>Zeigt den Volltextindex des aktuellen Dokuments</source>
        <translation>Shows the full-text index of the current document</translation>
    </message>
    <message>
        <source>Lo&amp;gdatei öffnen</source>
        <translation>Open lo&amp;g file</translation>
    </message>
    <message>
        <source>Fehler-Logdatei öffnen</source>
        <translation>Open the error log file</translation>
    </message>
    <message>
        <source>A&amp;PI-Befehl</source>
        <translation>A&amp;PI command</translation>
    </message>
    <message>
        <source>Programm API-Befehl ausführen</source>
        <translation>Run a program API command</translation>
    </message>
    <message>
        <source>INI-Datei öffnen</source>
        <translation>Open INI file</translation>
    </message>
    <message>
        <source>Öffnet die Datei admin.ini</source>
        <translation>Opens the file admin.ini</translation>
    </message>
    <message>
        <source>&amp;Service</source>
        <translation>Ser&amp;vice</translation>
    </message>
</context>
<context>
    <name>TSysInfoPages</name>
    <message>
        <source>Die Datenbank ist nicht verbunden.</source>
        <translation>The database is not connected.</translation>
    </message>
    <message>
        <source>allgemein</source>
        <translation>general</translation>
    </message>
    <message>
        <source>Datenbank</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>Archiv</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>Volltextindex</source>
        <translation>Full-text index</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Auswahllisten</source>
        <translation>Choice lists</translation>
    </message>
    <message>
        <source>Betriebssystem</source>
        <translation>Operating system</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Programm-Name</source>
        <translation>Program name</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Registrierdatenbank</source>
        <translation>Registry</translation>
    </message>
    <message>
        <source>Programmverzeichnis</source>
        <translation>Program folder</translation>
    </message>
    <message>
        <source>Programmdatei</source>
        <translation>Program file</translation>
    </message>
    <message>
        <source>Gemeinsame Dateien</source>
        <translation>Common files</translation>
    </message>
    <message>
        <source>Archiv-Verzeichnis</source>
        <translation>Archive folder</translation>
    </message>
    <message>
        <source>geöffnetes Archiv</source>
        <translation>open archive</translation>
    </message>
    <message>
        <source>Verzeichnis</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Datenverbindung</source>
        <translation>Data connection</translation>
    </message>
    <message>
        <source>Tabellen</source>
        <translation>Tables</translation>
    </message>
    <message>
        <source>Die Tabelle &quot;%1&quot; ist geschlossen.</source>
        <translation>The table &quot;%1&quot; is closed.</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>SQL-Abfrage</source>
        <translation>SQL query</translation>
    </message>
    <message>
        <source>Aufzählungsvariablen</source>
        <translation>Enumeration variables</translation>
    </message>
    <message>
        <source>Der Index beinhaltet</source>
        <translation>The index contains</translation>
    </message>
    <message>
        <source>Ignorierte Wörter</source>
        <translation>Ignored words</translation>
    </message>
    <message>
        <source>Indexierte Dateien</source>
        <translation>Indexed files</translation>
    </message>
    <message>
        <source>deaktiviert</source>
        <translation>deactivated</translation>
    </message>
    <message>
        <source>Datenzugriff über</source>
        <translation>Data access through</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>Provider</translation>
    </message>
    <message>
        <source>Aktive Komponenten</source>
        <translation>Active components</translation>
    </message>
    <message>
        <source>in Tabelle %1</source>
        <translation>in table %1</translation>
    </message>
    <message>
        <source>nicht vorhanden</source>
        <translation>not present</translation>
    </message>
    <message>
        <source>Anwender</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Erweiterte Suche</source>
        <translation>Extended search</translation>
    </message>
    <message>
        <source>Hinweis: nicht vorhandene Listen stellen kein Problem dar. Sie werden bei Bedarf erstellt.</source>
        <translation>Note: lists that do not exist are no problem. They are created when needed.</translation>
    </message>
    <message>
        <source>Eigene Dateien</source>
        <translation>My files</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Prozessor</source>
        <translation>Processor</translation>
    </message>
    <message>
        <source> Prozessor(en)</source>
        <translation> processor(s)</translation>
    </message>
    <message>
        <source>Das Archiv ist schreibgeschützt und wird in der Sortierung gelesen, in der es geschrieben wurde (nach Zeichencodes). Mit Schreibrecht geöffnet, wird es einmal auf die deutsche Sortierung umgestellt.</source>
        <translation>The archive is read-only and is read in the sort order it was written in (by character codes). Opened with the right to write, it is changed over to the German sort order once.</translation>
    </message>
    <message>
        <source>Überwachte Ordner</source>
        <translation>Watched folders</translation>
    </message>
    <message>
        <source>Es sind keine Ordner zur Überwachung eingestellt (Einstellungen, Seite &quot;Ablage&quot;).</source>
        <translation>No folders are set to be watched (settings, page &quot;Filing&quot;).</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>aus Unterordnern</source>
        <translation>from sub-folders</translation>
    </message>
    <message>
        <source>%1, darunter aus Unterordnern</source>
        <translation>%1, below it from sub-folders</translation>
    </message>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Dateien</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>werden in den Dokumentordner verschoben</source>
        <translation>are moved into the document folder</translation>
    </message>
    <message>
        <source>bleiben, wo sie sind</source>
        <translation>stay where they are</translation>
    </message>
    <message>
        <source>Dateitypen</source>
        <translation>File types</translation>
    </message>
    <message>
        <source>alle</source>
        <translation>all</translation>
    </message>
    <message>
        <source>Zustand</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Zuletzt</source>
        <translation>Last</translation>
    </message>
</context>
<context>
    <name>TViewCommands</name>
    <message>
        <source>Projekt&amp;navigator</source>
        <translation>Project &amp;navigator</translation>
    </message>
    <message>
        <source>Projektnavigator|Zeigt oder verbirgt den Projektnavigator</source>
        <translation>Project navigator|Shows or hides the project navigator</translation>
    </message>
    <message>
        <source>&amp;Gruppieren</source>
        <translation>&amp;Group</translation>
    </message>
    <message>
        <source>Gruppieren|Zeigt oder verbirgt die Gruppierungsleiste</source>
        <translation>Group|Shows or hides the grouping bar</translation>
    </message>
    <message>
        <source>Gruppierung &amp;zurücksetzen</source>
        <translation>&amp;Reset grouping</translation>
    </message>
    <message>
        <source>Gruppierung zurücksetzen|Hebt die Gruppierung auf</source>
        <translation>Reset grouping|Removes the grouping</translation>
    </message>
    <message>
        <source>&amp;Editieren</source>
        <translation>&amp;Editing</translation>
    </message>
    <message>
        <source>Editieren|Dokumentattribute direkt in der Tabelle bearbeiten</source>
        <translation>Editing|Edit document attributes directly in the table</translation>
    </message>
    <message>
        <source>Knoten öffnen</source>
        <translation>Expand node</translation>
    </message>
    <message>
        <source>Alle Gruppen öffnen</source>
        <translation>Expand all groups</translation>
    </message>
    <message>
        <source>Knoten schließen</source>
        <translation>Collapse node</translation>
    </message>
    <message>
        <source>Alle Gruppen schließen</source>
        <translation>Collapse all groups</translation>
    </message>
    <message>
        <source>Erstes Dokument</source>
        <translation>First document</translation>
    </message>
    <message>
        <source>Vorheriges Dokument</source>
        <translation>Previous document</translation>
    </message>
    <message>
        <source>Nächstes Dokument</source>
        <translation>Next document</translation>
    </message>
    <message>
        <source>Letztes Dokument</source>
        <translation>Last document</translation>
    </message>
</context>
<context>
    <name>TWartenForm</name>
    <message>
        <source>Fortschritt der Bearbeitung</source>
        <translation>Progress of the work</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Bitte warten...</source>
        <translation>Please wait...</translation>
    </message>
</context>
<context>
    <name>TWatchCommands</name>
    <message>
        <source>Ablage: &quot;%1&quot; abgelegt</source>
        <translation>Filing: &quot;%1&quot; filed</translation>
    </message>
    <message>
        <source>Ablage: &quot;%1&quot; ist schon im Archiv</source>
        <translation>Filing: &quot;%1&quot; is already in the archive</translation>
    </message>
    <message>
        <source>Ablage: &quot;%1&quot; nicht abgelegt</source>
        <translation>Filing: &quot;%1&quot; not filed</translation>
    </message>
    <message>
        <source>Ablage: 1 Datei in Arbeit</source>
        <translation>Filing: 1 file in work</translation>
    </message>
    <message>
        <source>Ablage: %1 Dateien in Arbeit</source>
        <translation>Filing: %1 files in work</translation>
    </message>
    <message>
        <source>Ablage: %1 von %2 Ordnern nicht erreichbar</source>
        <translation>Filing: %1 of %2 folders not reachable</translation>
    </message>
    <message>
        <source>Ablage: 1 Ordner überwacht</source>
        <translation>Filing: 1 folder watched</translation>
    </message>
    <message>
        <source>Ablage: %1 Ordner überwacht</source>
        <translation>Filing: %1 folders watched</translation>
    </message>
    <message>
        <source>%1 (Archiv %2): %3</source>
        <translation>%1 (archive %2): %3</translation>
    </message>
</context>
<context>
    <name>TwwwAdrDlgForm</name>
    <message>
        <source>Internet-Adresse öffnen</source>
        <translation>Open internet address</translation>
    </message>
    <message>
        <source>Geben Sie die Adresse eines Dokumentes oder Computers im Internet ein, das bzw. der geöffnet werden soll.</source>
        <translation>Enter the address of a document or computer on the internet that shall be opened.</translation>
    </message>
    <message>
        <source>Internetadressen beginnen in der Regel mit</source>
        <translation>Internet addresses usually begin with</translation>
    </message>
    <message>
        <source>Adresse:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Internetadresse oder HTML-Datei</source>
        <translation>Internet address or HTML file</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Datei ö&amp;ffnen...</source>
        <translation>&amp;Open file...</translation>
    </message>
    <message>
        <source>Durchsuchen</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>HTLM-Dokumente (*.htm;*.html)</source>
        <translation>HTML documents (*.htm;*.html)</translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
</context>
<context>
    <name>ViewCommands</name>
    <message>
        <source>Eine Gruppierung nach &quot;%1&quot; ist nicht möglich</source>
        <translation>Grouping by &quot;%1&quot; is not possible</translation>
    </message>
</context>
<context>
    <name>VxTreeItems</name>
    <message>
        <source>Ungültige Ebene (%1) für Eintrag &quot;%2&quot;</source>
        <translation>Invalid level (%1) for entry &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>Warten</name>
    <message>
        <source>Möchten Sie wirklich abbrechen?</source>
        <translation>Do you really want to cancel?</translation>
    </message>
</context>
<context>
    <name>WatchService</name>
    <message>
        <source>Das Archiv &quot;%1&quot; der überwachten Ordner kann nicht geöffnet werden: %2</source>
        <translation>The archive &quot;%1&quot; of the watched folders cannot be opened: %2</translation>
    </message>
    <message>
        <source>Das Archiv wird gerade gepflegt.</source>
        <translation>The archive is being maintained.</translation>
    </message>
</context>
<context>
    <name>WatchedFolders</name>
    <message>
        <source>nicht überwacht (ohne Programmfenster: &quot;doxarel-cli watch&quot;)</source>
        <translation>not watched (without the program window: &quot;doxarel-cli watch&quot;)</translation>
    </message>
    <message>
        <source>nicht überwacht, der Ordner fehlt</source>
        <translation>not watched, the folder is missing</translation>
    </message>
    <message>
        <source>nicht erreichbar: %1</source>
        <translation>not reachable: %1</translation>
    </message>
    <message>
        <source>überwacht: %1 abgelegt, %2 schon im Archiv, %3 abgelehnt, %4 warten</source>
        <translation>watched: %1 filed, %2 already in the archive, %3 refused, %4 waiting</translation>
    </message>
    <message>
        <source>Für den überwachten Ordner Nr. %1 ist kein Ordner angegeben.</source>
        <translation>The watched folder no. %1 names no folder.</translation>
    </message>
    <message>
        <source>Der überwachte Ordner &quot;%1&quot; ist kein vollständiger Pfad.</source>
        <translation>The watched folder &quot;%1&quot; is not a full path.</translation>
    </message>
    <message>
        <source>Für den überwachten Ordner &quot;%1&quot; ist kein Archiv angegeben.</source>
        <translation>The watched folder &quot;%1&quot; names no archive.</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; wird für das Archiv &quot;%2&quot; zweimal überwacht.</source>
        <translation>The folder &quot;%1&quot; is watched twice for the archive &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; liegt in &quot;%2&quot;; beide werden für das Archiv &quot;%3&quot; überwacht.</source>
        <translation>The folder &quot;%1&quot; lies in &quot;%2&quot;; both are watched for the archive &quot;%3&quot;.</translation>
    </message>
</context>
<context>
    <name>ZipArchive</name>
    <message>
        <source>Die Datei &quot;%1&quot; ist kein lesbares Zip-Archiv: %2</source>
        <translation>The file &quot;%1&quot; is not a readable zip archive: %2</translation>
    </message>
    <message>
        <source>Der Eintrag &quot;%1&quot; in &quot;%2&quot; kann nicht gelesen werden: %3</source>
        <translation>The entry &quot;%1&quot; in &quot;%2&quot; cannot be read: %3</translation>
    </message>
    <message>
        <source>Der Eintrag &quot;%1&quot; in &quot;%2&quot; ist beschädigt: %3</source>
        <translation>The entry &quot;%1&quot; in &quot;%2&quot; is damaged: %3</translation>
    </message>
    <message>
        <source>Die Bibliothek &quot;%1&quot; kann nicht geladen werden (%2).</source>
        <translation>The library &quot;%1&quot; cannot be loaded (%2).</translation>
    </message>
</context>
</TS>
