<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>ApplicationList</name>
    <message>
        <source>Notiz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EMail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden und wird deshalb nicht überschrieben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1-Datei</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ArchiveCompaction</name>
    <message>
        <source>Komprimierung der Datenbank fehlgeschlagen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Vorgang wurde abgebrochen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Kopie enthält nicht alle Datensätze.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die komprimierte Kopie &quot;%1&quot; ist fehlerhaft:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Im Ordner &quot;%1&quot; wird gerade ein anderes Archiv komprimiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Archiv &quot;%1&quot; ist noch in einem anderen Programm geöffnet. Es kann nur komprimiert werden, wenn kein anderes Programm es verwendet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelöscht werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die komprimierte Kopie &quot;%1&quot; kann nicht geschrieben werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die komprimierte Kopie &quot;%1&quot; wurde nicht angelegt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Sicherungskopie &quot;%1&quot; kann nicht angelegt werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Sicherungskopie &quot;%1&quot; kann nicht angelegt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die komprimierte Kopie &quot;%1&quot; kann nicht nach &quot;%2&quot; umbenannt werden: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChoiceLists</name>
    <message>
        <source>Das Datenbankfeld hat eine maximale Länge von %1 Zeichen. Der eingegebene Eintrag ist zu lang.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ungültiges Zeichen &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Eintrag darf nicht leer sein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Eintrag enthält ein Steuerzeichen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Eintrag &quot;%1&quot; ist bereits vorhanden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist zu groß für eine Auswahlliste (%2 KB, höchstens %3 KB).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht übernommen werden.
Zeile %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DBEditRules</name>
    <message>
        <source>Geben Sie bitte einen Wert im Feld &quot;%1&quot; ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neues Dokument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokument einscannen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erweiterte Suche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bearbeite Datensatz %1, erstellt am %2 von %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorlage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Favorit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letzte Ereignisse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Besitzer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erstellt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bearbeitet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumenttyp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateiname des Dokuments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Dokument ist in der Archiv-Datenbank gespeichert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internetadresse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresse der Internetseite oder lokalen HTML-Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist kein gültiger Name für eine Dokumentvorlage.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine neue Vorlage erstellen: 
Starten Sie bitte die Anwendung. Erstellen Sie die gewünschte Vorlage%1 und speichern Sie diese im Verzeichnis &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitmap (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPeg (*.jpg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumentdatei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll der Dateiname wieder automatisch gewählt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die gewählte Datei ist nicht vom Typ &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Dokumentdatei &quot;%1&quot; nach &quot;%2&quot; verschoben und die Änderungen in das Archiv gespeichert werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Dokumentvorlage &quot;%1&quot; wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mit dem Dokumenttyp &quot;%1&quot; können keine neuen Dokumente erstellt, sondern nur bestehende übernommen werden. Definieren Sie bitte eine Dokumentvorlage, um neue Dokumente erstellen zu können.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DBFields</name>
    <message>
        <source>Sie haben keine Feldbezeichnung angegeben. Soll das Feld wirklich ohne Bezeichnung gespeichert werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wählen Sie bitte den Datentyp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geben Sie für die Feldgröße bitte eine gültige Zahl zwischen 1 und 254 ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möglicher Datenverlust, da die Länge des Feldes gekürzt wurde. Möchten Sie fortfahren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geben Sie bitte einen gültigen Feldnamen ein. <byte value="xd"/>Mögliche Zeichen: &apos;A&apos;-&apos;Z&apos;, &apos;_&apos;, &apos;0&apos;-&apos;9&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Feldname darf höchstens %1 Zeichen lang sein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist ein reserviertes Wort. Geben Sie bitte einen anderen Feldnamen ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein Feld mit dem Namen &quot;%1&quot; existiert bereits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie das neue Datenbankfeld &quot;%1&quot; hinzufügen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Datenbankfeld &quot;%1&quot; hat keine Felddefinition.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Feldeigenschaften der geschützten Datenfelder (Namen in eckigen Klammern) können nicht geändert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie den Datenbank-Feldnamen wirklich ändern?<byte value="xd"/>Wenn Sie nur die im Programm sichtbare Bezeichnung ändern möchten, dann klicken Sie jetzt beitte auf &quot;Nein&quot; und geben Sie die Änderung im Eingabefeld &quot;Bezeichnung&quot; ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Änderungen des Feldtypen können zu Datenverlusten führen!  Möchten Sie fortfahren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie das Datenbankfeld &quot;%1&quot; ändern?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SQL-Aktualisierung %1 von %2 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fortschrittbalken bewegt sich nur selten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fertig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenbank wird geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie das Datenbankfeld &quot;%1&quot; wirklich löschen? Alle Daten in diesem Feld gehen dann verloren!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll auch die Auswahlliste gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenbankfehler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Fenster wird geschlossen.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>[automatisch]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(internes Dokument)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard-Dokumentvorlage &quot;%1&quot; nicht gefunden. Um dieses Problem zukünftig zu vermeiden, sollten Sie mit dem Anwendungsprogramm &quot;%2&quot; ein lerres Dokument unter dem Dateinamen &quot;%3&quot; speichern.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die interne Notiz &quot;%1&quot; kann nicht gedruckt werden: Der Notizeditor ist in dieser Version noch nicht enthalten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die interne Notiz &quot;%1&quot; kann nicht geöffnet werden: Der Notizeditor ist in dieser Version noch nicht enthalten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Vorschauprogramm &quot;%1&quot; wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anwendung öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anwendungen (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neuer Dokumentname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Name &quot;%1&quot; ist ungültig.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler beim Speichern von &quot;%1&quot; in Tabelle &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist bereits vorhanden.
Möchten Sie sie ersetzen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumentdatei kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumentdatei verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumentdateien kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumentdateien verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie &quot;%1&quot; wirklich in den Papierkorb verschieben?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie diese %1 Dateien wirklich in den Papierkorb verschieben?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateien löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht in den Papierkorb verschoben werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentClipboard</name>
    <message>
        <source>Kopie von %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentDeletion</name>
    <message>
        <source>Der Datensatz mit Schlüsselnummer %1 wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Datensatz wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Datensatz mit Schlüsselnummer %1 konnte nicht gelöscht werden: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seine Datei &quot;%1&quot; liegt im Papierkorb.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Löschen wurde abgebrochen; es wurde kein Datensatz gelöscht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diese Dateien liegen schon im Papierkorb, ihre Datensätze bleiben im Archiv:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diese Dateien konnten nicht in den Papierkorb verschoben werden; ihre Datensätze bleiben im Archiv:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; (Schlüsselnummer %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diese Dateien bleiben erhalten, weil andere Datensätze sie noch verwenden:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DropImport</name>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist ein Ordner und wurde nicht importiert (Ordner werden nur mit ihren Unterordnern importiert).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>importiere Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Verknüpfung &quot;%1&quot; führt zu keiner vorhandenen Datei (das Ziel fehlt, oder die Verknüpfung führt im Kreis).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden und wurde nicht importiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Verknüpfung &quot;%1&quot; nennt kein Ziel und wurde nicht importiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Verknüpfung &quot;%1&quot; führt zu keiner vorhandenen Datei (&quot;%2&quot;).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Verknüpfung &quot;%1&quot; führt zu einem Ordner (&quot;%2&quot;) und wurde nicht importiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Internet-Verknüpfung &quot;%1&quot; enthält keine Adresse und wurde nicht importiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Internet-Verknüpfung &quot;%1&quot; enthält keine gültige Internet-Adresse (&quot;%2&quot;) und wurde nicht importiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist bereits im Archiv (Dokument %2) und wurde nicht noch einmal importiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht importiert werden.Es ist kein Dokumenttyp für &quot;%2&quot;-Dateien registriert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht importiert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Nachricht %1 in &quot;%2&quot; konnte nicht importiert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Nachricht ist größer als %1 MB und wurde nicht importiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Nachricht konnte nicht importiert werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileOperations</name>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht nach &quot;%2&quot; kopiert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht nach &quot;%2&quot; verschoben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht in &quot;%2&quot; umbenannt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Vorgang wurde abgebrochen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist keine Datei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht auf sich selbst kopiert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist bereits vorhanden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nach &quot;%2&quot; kopiert, konnte aber nicht gelöscht werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateien kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateien verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Name &quot;%1&quot; ist ungültig.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GridExport</name>
    <message>
        <source>Die Datei konnte nicht geschrieben werden: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Tabelle im Format Microsoft Excel 4.0 fasst höchstens %1 Zeilen; die Überschrift und die Gruppenzeilen zählen mit. Es wurde keine Datei geschrieben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Tabelle im Format Microsoft Excel 4.0 fasst höchstens %1 Spalten. Es wurde keine Datei geschrieben.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LayoutDesign</name>
    <message>
        <source>bitte Datenfeld auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überschrift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linie oben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linie unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linie links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linie rechts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LayoutModel</name>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht nach &quot;%2&quot; kopiert werden: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailClient</name>
    <message>
        <source>Das Programm &quot;%1&quot; wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailMessage</name>
    <message>
        <source>Mailbox-Besitzer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht gelesen werden: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist keine Postfachdatei (mbox): Sie beginnt nicht mit einer &quot;From &quot;-Zeile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Nachricht %1 in &quot;%2&quot; ist größer als %3 MB und wurde nicht importiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Nachricht %1 in &quot;%2&quot; ist beschädigt (kein Nachrichtenkopf) und wurde nicht importiert.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoteFiles</name>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Dokument %1 wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist zu groß für eine Notiz (höchstens %2 KB).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht gelesen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist keine Text- oder RTF-Datei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exportieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Datei (*.TXT)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTF Datei (*.RTF)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionsRules</name>
    <message>
        <source>Die Einstellungen konnten nicht gespeichert werden: In den Ordner &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Einstellungen konnten nicht gespeichert werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja, alle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein, alle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignorieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bestätigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suchen in:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateityp:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Drucker:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Drucken</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RegApplList</name>
    <message>
        <source>Dateityp &quot;%1&quot; ist nicht registriert.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScannedPage</name>
    <message>
        <source>Das Bild konnte nicht in die Datei &quot;%1&quot; geschrieben werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es gibt kein Bild.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für das gescannte Dokument ist kein Dateiname angegeben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Von der Datei &quot;%1&quot; konnte keine Sicherheitskopie erstellt werden; sie bleibt unverändert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokument scannen, Datei &quot;%1&quot; bereits vorhanden, Sicherheitskopie erstellt: &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Scanner</name>
    <message>
        <source>Das Programm &quot;%1&quot; konnte nicht gestartet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Programm &quot;%1&quot; endete mit dem Code %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Scanprogramm &quot;%1&quot; wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Scanner hat kein Bild geliefert.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SendDocuments</name>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sehr geehrte Damen und Herren,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mit dieser Mail erhalten Sie folgende Dokumente:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShellIntegration</name>
    <message>
        <source>Archiv</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShowErrorLog</name>
    <message>
        <source>Logdatei </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Logdatei gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Logdatei &quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAdminCommands</name>
    <message>
        <source>Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateipfade &amp;ändern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ändert die Verzeichnisse der Dokumentdateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verknüpfungen &amp;prüfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datensätze prüfen|Datensätze ohne zugehörige Dokumente aufspüren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Datenbankpflege...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenbanken prüfen und komprimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beispieldokumente...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erstellt Beispiel-Dokumente im Archiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volltextindex aktualisieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volltextindex der Dokumentdateien bei Bedarf aktualisieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabelle: ungültige Verknüpfungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie einige Beispiel-Dokumente in das Archiv einfügen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktualisierung des Volltextindex für alle Dokumentdateien, die seit der letzten Indexierung bearbeitet wurden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TArchiveCommands</name>
    <message>
        <source>&amp;Neu...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neues Archiv|Erstellt ein neues Archiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archiv ö&amp;ffnen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archiv öffnen|Öffnet ein vorhandenes Archiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archiv schließen|Schließt das geöffnete Archiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beenden|Beendet das Programm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TArchiveMaintenance</name>
    <message>
        <source>%1 von %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daten-&amp;Integrität sicherstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Access-Datenbank &amp;komprimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Volltextindex aktualisieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenbankpflege gestartet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fertig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenbank &quot;%1&quot; konnte nicht geöffnet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Pfadangabe endet mit &quot;/&quot;, die andere nicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist leer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ungültiges Zeichen in &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Änderung der Verzeichnisse abgeschlossen. %1 Dokumenteinträge durchlaufen, davon wurden:<byte value="xd"/>%2 Datensätze geändert und<byte value="xd"/>%3 Dateien kopiert.<byte value="xd"/>%4 Dateien konnten nicht kopiert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Archiv &quot;%1&quot; ist noch in einem anderen Programm geöffnet. Die Verzeichnisse können nur geändert werden, wenn kein anderes Programm es verwendet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateipfade geändert von &quot;%1&quot; nach &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateiname &quot;%1&quot; in &quot;%2&quot; ändern ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datensätze werden geprüft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Datensätze überprüft. Es wurden keine ungültigen Verknüpfungen gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Datensätze überprüft. Es wird jetzt eine Datenabfrage nach den %2 ungültigen Verknüpfungen erstellt.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TColumnChooser</name>
    <message>
        <source>Spalten hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angezeigte Spalten:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDocumentCommands</name>
    <message>
        <source>Ö&amp;ffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Öffnen|Öffnet die markierten Dokumente mit ihrem Programm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Öffnen &amp;mit...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Öffnen mit|Öffnet das Dokument mit einem Programm Ihrer Wahl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Drucken...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drucken|Druckt die markierten Dokumente auf einem Drucker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Vorschau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschau|Zeigt die markierten Dokumente im Vorschauprogramm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei-Eigenschaften</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei-Eigenschaften|Zeigt die Eigenschaften der Dateien der markierten Dokumente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Drag&amp;&amp;Drop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag&amp;Drop|Öffnet den Dokumentordner in der Dateiverwaltung, um Dateien von dort in das Archiv zu ziehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Erneut öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuletzt geöffnete Dokumente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Dokument &quot;%1&quot; hat keinen Dokumenttyp und kann nicht geöffnet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Dokument &quot;%1&quot; konnte nicht geöffnet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es ist kein Drucker eingerichtet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diese Dokumente konnten nicht auf &quot;%1&quot; gedruckt werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Vorschauprogramm &quot;%1&quot; konnte für &quot;%2&quot; nicht gestartet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; konnte nicht in der Dateiverwaltung geöffnet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Datensatz mit Schlüsselnummer %1 wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volltextindex aktualisieren, lese Datei &quot;%1&quot;...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDocumentDeleteCommands</name>
    <message>
        <source>&amp;Löschen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen|Löscht die markierten Dokumente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll der markierte Datensatz &quot;%1&quot; aus dem Archiv entfernt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen die %1 markierten Datensätze aus dem Archiv entfernt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datensätze und Dateien löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lösche Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lösche Datensätze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fortschrittbalken bewegt sich nur selten</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDocumentEditCommands</name>
    <message>
        <source>Dokument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Neues Dokument...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neues Dokument|Erstellt ein neues Dokument und zeigt seine Eigenschaften</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Kopie erstellen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kopie erstellen|Erstellt ein neues Dokument als Kopie des markierten Dokuments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;igenschaften...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenschaften|Zeigt und ändert die Eigenschaften des markierten Dokuments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kopie von %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDocumentSlideshowCommands</name>
    <message>
        <source>Diashow...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diashow|Zeigt die Dokumente nacheinander im ganzen Bildschirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokument</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TEditCommands</name>
    <message>
        <source>%1 von %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ausschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausschneiden|Schneidet den markierten Text aus und legt ihn in die Zwischenablage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kopieren|Kopiert den markierten Text in die Zwischenablage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einfügen|Fügt den Inhalt der Zwischenablage ein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen|Löscht den markierten Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alles &amp;markieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alles markieren|Markiert alle Dokumente oder den ganzen Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokument(e) kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kopiert die markierten Dokumente in die Zwischenablage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löscht die markierten Dokumente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kopiert den markierten Text in die Zwischenablage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löscht den markierten Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbruch mit ESC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importiere %1 Datei(en) aus der Zwischenablage.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormChangeDocPath</name>
    <message>
        <source>Verzeichnisse ändern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verzeichnis wählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bestehender Pfadeintrag:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Anfang der Dateinamen, der ersetzt wird</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ändern in:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der neue Anfang der Dateinamen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateien kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in das neue Verzeichnis kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in das neue Verzeichnis verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 von %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Überblick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fortfahren</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormDBEdit</name>
    <message>
        <source>Datensatz ändern/einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutdesigner ist aktiv, kein Seitenwechsel möglich.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumenttyp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumentzuordnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafikformat für das gescannte Dokument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Favorit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorlage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neue Vorlage erstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis: Neue Vorlage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durchsuchen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei-Eigenschaften</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letzte Ereignisse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notiz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notizen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bearbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weitere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildvorschau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateiname automatisch vergeben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durchsuchen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateidialog öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Eingabefelder löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Überblick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt, Gruppe und Status definieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt, Gruppe und Status definieren (noch nicht verfügbar)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Eingabefelder löschen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neue Dokumentvorlage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name der Vorlage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geben Sie bitte einen Wert im Feld &quot;%1&quot; ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beispiel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beenden Sie bitte zuerst den Layout-Designer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormDBFields</name>
    <message>
        <source>Dokumentattribute definieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Datenbankfelder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Neu...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Löschen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Liste automatisch erweitern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eintrag im &amp;Menü &quot;Suchen&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feld &amp;verbergen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bezeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eingabe-&amp;Stil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis: Die Feldeigenschaften der geschützten Datenfelder (Namen in eckigen Klammern) können nicht geändert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Interner Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daten&amp;typ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feld&amp;größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Feldeigenschaften</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Übernehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Überblick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wenn Sie das Feld verbergen, wird es auch in der Layout-Datei gelöscht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Änderungen verwerfen?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormDbRepair</name>
    <message>
        <source>Datenbankpflege</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Zähler der Schlüsselwerte an die Tabellen anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Archivdatei verkleinern; die alte Datei bleibt als Sicherung &quot;.~bak&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumentdateien, die seit ihrer Indexierung geändert wurden, neu indexieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;tarten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormDeleteFileDlg</name>
    <message>
        <source>Bestätigen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormDiaShow</name>
    <message>
        <source>Diashow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diashow beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diashow anhalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 von %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Vorschau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht vorhanden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML-Viewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafik-Viewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF-Viewer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormDiaShowOptions</name>
    <message>
        <source>Diashow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokument-&amp;Bereich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nur die markierten Dokumente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Dokumente der aktuellen Suche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reihenfolge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie in der Dokumenttabelle sortiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zufällig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder&amp;wechsel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatisch nach (sec)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nach Tastendruck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Endlosschleife</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diashow läuft bis ESC gedrückt wird</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hintergrundfarbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diashow starten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen (ESC)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Überblick</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormFileProperties</name>
    <message>
        <source>Eigenschaften von %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ort:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verknüpfung mit:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erstellt:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geändert:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letzter Zugriff:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechtigungen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigentümer:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormInputFtiSearch</name>
    <message>
        <source>Suche im Volltextindex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geben Sie bitte die gesuchten &amp;Wörter ein:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormLayoutDesigner</name>
    <message>
        <source>Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überblick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hilfeüberblick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Textfelder anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liste der Datenfelder sortieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fenstergröße zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rasterweite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auswahl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freien Text hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linie hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafik hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beschriftung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feldbeschriftung hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenfeld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenfeld hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Element löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenschaften</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freier Text für einfaches Textfeld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durchsuchen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zugeordnetes Datenbankfeld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X (links)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abstand vom linken Rand in Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y (oben)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abstand vom oberen Rand in Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite in Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höhe in Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Umriß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellung für Typ Linie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparent (durchsichtig) zeichnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Textfeld mit der Bezeichnung eines Datenfeldes (Typ 1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenbank-Textfeld (Typ %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenbank-Eingabefeld (Typ %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einfaches Textfeld (Typ %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linie (Typ %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gruppen-Box (Typ %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>außerhalb Designbereich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafik öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafiken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Komponente &quot;%1&quot; wird benötigt und kann nicht gelöscht werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Formulargröße auf Standard zurücksetzen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geben Sie bitte einen gültigen Wert für das Raster ein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Layoutdatei &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht nach &quot;%2&quot; kopiert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Layoutdatei &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie das Fenster schließen ohne die Änderungen zu speichern?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>Suchergebnis, Doppelklick öffnet das Dokument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektauswahl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Projektnavigator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler beim Lesen der Programmoptionen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktualisiere Gesamtindex: noch %1 Wörter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Da&amp;tei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Archiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Dokument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Neu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Such&amp;en</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenbank-Navigation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es ist kein Archiv geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&quot;open&quot; style=&quot;color:blue&quot;&gt;Archiv öffnen&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archiv öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Gruppierung (rechte Maustaste auf eine Spaltenüberschrift)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gruppiert nach:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechte Maustaste: Sortieren, Gruppierung aufheben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 markiert</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormOpenWith</name>
    <message>
        <source>Öffnen mit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wählen Sie das Programm, mit dem &quot;%1&quot; geöffnet werden soll:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Andere &amp;Anwendung...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anwendung öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anwendungen (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormOptions</name>
    <message>
        <source>Einstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menüs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumenttyp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volltextindex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Übernehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standardarchiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beim Start das zuletzt geöffnete Archiv laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anwendungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anwendungen maximiert öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschauprogramm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Logdatei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modernen Windows XP-Stil verwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schriftarten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Standard-Systemschrift verwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Kurzhilfe auf Symbolleisten anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auswahllisten:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sichtbare Zeilen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erweitert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office 11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Keine)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abwechselnd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entfalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrollen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menüstil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menüanimation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Große Symbole</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Text unter den Symbolen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Farbige Symbole</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Menüs zeigen zuletzt verwendete Befehle zuerst an</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das lokale &amp;Datei-Menü des Explorers verwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hintergrundbild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenschaften</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei-Eigenschaften</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Symbole anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nur Standardanwendungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alles markieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Markierung aufheben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabelle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programmsymbole darstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anzeige der Dokumentanzahl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekte vorselektieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Datensätze in den Speicher laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kein Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index über alle Datenfelder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index über alle Datenfelder und Dokumente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wörter mit Zahlen ignorieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mindestanzahl der Zeichen je Wort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignorierte Wörter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indexierte Dateitypen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nur die ersten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MB der Datei indexieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texterkennung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liest den Text in Bildern und eingescannten PDF-Seiten (tesseract)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index neu erstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Überblick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Standardarchiv ist nicht vorhanden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starten Sie das Programm bitte neu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie den Volltextindex jetzt neu erstellen? Diese Funktion ist bei großen Datenbanken sehr zeitaufwändig und sollte z.B. nachts ausgeführt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Datenbankfeld &quot;%1&quot; wurde nicht gefunden. Es wird jetzt neu erstellt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vom Gesamtindex ignorierte Wörter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indexierte Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF-Dateien können nicht indexiert werden, weil das Hilfsprogramm &quot;%1&quot; nicht gefunden wurde.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumentarchive (*%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Anwendung &quot;%1&quot; sind Dokumente zugeordnet. Die Markierung kann nicht entfernt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenschaften der Anwendung %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie wirklich alle Einträge markieren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie wirklich alle Markierungen entfernen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Den folgenden Anwendungen sind Dokumente zugeordnet. Ihre Markierungen bleiben erhalten:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormSqlQuery</name>
    <message>
        <source>SQL-Abfrage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SQL-Abfragetext</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Öffnen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern &amp;unter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Aktuelle Abfrage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abfrage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ausführen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Au&amp;sführen und schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hilfethemen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;SQL-Überblick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenbank&amp;felder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SQL-Synta&amp;x</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SQL-Abfragen (*.sql)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unbenannt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabelle: Ergebnis der SQL-Abfrage: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht gelesen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Änderungen in Textdatei speichern?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht gespeichert werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormTextWindow</name>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht gespeichert werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormVxSysInfo</name>
    <message>
        <source>System-Informationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern unter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In Datei speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drucken...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direkthilfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bitte warten...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Textdatei (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht gespeichert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Drucker konnte nicht geöffnet werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormVxText</name>
    <message>
        <source>Textverarbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeile: %1    Spalte: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Übernehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Änderungen in Datenbank speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exportieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text in Datei speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Drucken...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text drucken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Textverarbeitung verlassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rückgängig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alles Rück&amp;gängig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Änderungen verwerfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ausschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Alles markieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Schriftart ändern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fett</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kursiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unterstrichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linksbündig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocksatz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechtsbündig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Absatzmarke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hilfethemen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Textverarbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Direkthilfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schriftart: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schriftgrad:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Notiz &quot;%1&quot; konnte nicht gedruckt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Drucker konnte nicht geöffnet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>geändert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daten konnten nicht gespeichert werden! Fenster trotzdem schließen?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>THeaderPopup</name>
    <message>
        <source>Spalten &amp;hinzufügen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spalten hinzufügen|Zeigt ausgeblendete Spalten wieder an</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TInfoLines</name>
    <message>
        <source>ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht vorhanden</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TLayoutCommands</name>
    <message>
        <source>Primäre Suchfelder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Primäre Suchfelder|Layout der primären Suchfelder bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenschaften - Hauptfenster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenschaften - Hauptfenster|Layout des Eigenschaften-Fensters bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenschaften - Weitere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenschaften - Weitere|Layout der Seite Weitere im Fenster Datensatzeigenschaften bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout aktualisieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layoutdatei neu erstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout &amp;entwerfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout wählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Layoutdatei &quot;%1&quot; aktualisiert werden? Diese Funktion muss nur ausgeführt werden, wenn beim Laden des Layouts Fehler aufgetreten sind.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datenbank wird jetzt geschlossen und erneut geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TNoteBinding</name>
    <message>
        <source>Kein Dokument ausgewählt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Dokument %1 wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOptItemsForm</name>
    <message>
        <source>Auswahllisten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auswahlliste wählen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Neuer Eintrag...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neuer &amp;Untereintrag...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Än&amp;dern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Löschen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Knoten ö&amp;ffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Knoten &amp;schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Laden...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Einfügen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Speichern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Übernehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Neu...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weitere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liste &quot;%1&quot; bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine Liste markiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neuer Eintrag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eintrag ändern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll &quot;%1&quot; wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auswahllisten (*.itm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auswahlliste öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Liste mit den Einträgen aus der Datei überschrieben werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 neue Einträge hinzugefügt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auswahlliste speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie das Fenster schließen ohne die Änderungen zu speichern?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOptionsCommands</name>
    <message>
        <source>&amp;Felder definieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenbankfelder definieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auswahl&amp;listen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auswahllisten|Inhalte der Auswahllisten (Projekte, Gruppen usw.) definieren</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPreferencesCommands</name>
    <message>
        <source>&amp;Einstellungen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen|Programmeinstellungen und Optionen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TProjectNavigatorCommands</name>
    <message>
        <source>&amp;Projekte</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TScanCommands</name>
    <message>
        <source>Dokument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;cannen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scannen|Scannt eine Seite und erstellt daraus ein neues Dokument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quelle wählen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quelle wählen|Wählt den Scanner, von dem gescannt wird</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan-Software öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan-Software öffnen|Zeigt beim Scannen die Bedienoberfläche des Scanners</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browser|Übernimmt die im Web-Browser geöffnete Seite als neues Dokument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es wurde keine Scanner-Quelle gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quelle wählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quellen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Scanner hat kein lesbares Bild geliefert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild konnte nicht geholt werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(kein Browser-Fenster gefunden)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online-Hilfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es wurde kein Browser-Fenster mit geöffneter Internetseite gefunden. Starten Sie bitte Ihren Web-Browser und öffnen Sie die Seite oder Datei, die Sie übernehmen möchten.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSearchCommands</name>
    <message>
        <source>&amp;Suchen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suchen|Sucht die Dokumente, die den Suchbegriffen entsprechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Permanent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permanent|Sucht bei jeder Änderung der Suchbegriffe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le&amp;tzte Suche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letzte Suche|Wiederholt die vorige Suche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volltext&amp;index...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volltextindex|Sucht Wörter im Volltextindex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Er&amp;weitert...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erweiterte Suche|Sucht nach Werten in allen Feldern der Dokumente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktue&amp;lle Suche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelle Suche|Zeigt das Ergebnis der Suchbegriffe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Alle suchen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Dokumente|Zeigt alle Dokumente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suchbegriffe &amp;löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suchbegriffe löschen|Leert alle Suchfelder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zurücksetzen|Leert alle Suchfelder und zeigt alle Dokumente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;QL-Abfrage...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SQL-Abfrage|Durchsucht das Archiv mit einer eigenen SQL-Anweisung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabelle: Suchergebnis</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSearchPanel</name>
    <message>
        <source>Suchen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permanent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schaltfläche Suche permanent gedrückt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Im Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suche im Volltextindex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>APPLNAME|Suche nach Dokumenttyp</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSendCommands</name>
    <message>
        <source>XML-Austauschdaten (*.xml)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADTG-Austauschdaten (*.adt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML Datei (*.htm, *.html)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XML Tabelle (*.xml)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microsoft Excel 4.0 (*.xls)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text (Tab getrennt) (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV (Semikolongetrennt) (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV (Kommagetrennt) (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Senden an...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senden an|Kopiert die markierten Dokumente in eine Datei oder ein Verzeichnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senden an Diskette (&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senden an Wechseldatenträger|Kopiert die markierten Dokumente auf den ersten Wechseldatenträger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senden an EMail-Empfänger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senden an EMail-Empfänger|Versendet die markierten Dokumente als Anlagen einer EMail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CD-Rekorder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CD-Rekorder|Kopiert die markierten Dokumente auf eine CD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exportieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exportieren|Exportiert die Dokumenttabelle der aktuellen Suche in eine Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übersicht &amp;drucken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übersicht drucken|Zeigt die Dokumenttabelle als HTML-Seite im Browser, zum Drucken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Importieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importieren|Importiert Dokumente aus einer Austauschdatei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Senden an</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die CD-Brennfunktion ist in dieser Version nicht enthalten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokument senden an</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Datei (*.TXT)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quell- und Zieldatei sind gleich.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zielverzeichnis wählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meldungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie fortfahren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die aktuelle Suche enthält keine Datensätze.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumenttabelle exportieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geöffnet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumenttabelle importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Austauschdateien (*.xml;*.adt;*.adtg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADTG-Austauschdaten (*.adt;*.adtg)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSendMailForm</name>
    <message>
        <source>Senden an EMail-Empfänger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;An...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adressbuch öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresse hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresse löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liste der Mail-Empfänger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anla&amp;ge...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weitere Anlage hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weitere Datei als Anlage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anlagedatei hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anlagedatei entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liste der Dokumentdateien (Attach)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Senden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EMail mit dem Standard- Mailprogramm versenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Überblick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empfänger:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anlagen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Betreff:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EMail &amp;Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anlagen hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAPI EMail-Versand gescheitert. Möchten Sie jetzt versuchen, die EMail im Standard-Mailprogramm zu erzeugen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Standard-Mailprogramm übernimmt keine Anlagen. Bitte fügen Sie diese Dateien dort von Hand hinzu:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Standard-Mailprogramm konnte nicht geöffnet werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TServiceCommands</name>
    <message>
        <source>Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information|Informationen zur geöffneten Datenbank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info Volltextindex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeigt den Volltextindex des aktuellen Dokuments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lo&amp;gdatei öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler-Logdatei öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;PI-Befehl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programm API-Befehl ausführen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INI-Datei öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Öffnet die Datei admin.ini</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Service</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSysInfoPages</name>
    <message>
        <source>Die Datenbank ist nicht verbunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>allgemein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenbank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volltextindex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auswahllisten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Betriebssystem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programm-Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registrierdatenbank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programmverzeichnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programmdatei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gemeinsame Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archiv-Verzeichnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>geöffnetes Archiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verzeichnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenverbindung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Tabelle &quot;%1&quot; ist geschlossen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SQL-Abfrage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aufzählungsvariablen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Index beinhaltet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignorierte Wörter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indexierte Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>deaktiviert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenzugriff über</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Provider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktive Komponenten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in Tabelle %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht vorhanden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anwender</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erweiterte Suche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis: nicht vorhandene Listen stellen kein Problem dar. Sie werden bei Bedarf erstellt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigene Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prozessor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Prozessor(en)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TViewCommands</name>
    <message>
        <source>Projekt&amp;navigator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektnavigator|Zeigt oder verbirgt den Projektnavigator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Gruppieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gruppieren|Zeigt oder verbirgt die Gruppierungsleiste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gruppierung &amp;zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gruppierung zurücksetzen|Hebt die Gruppierung auf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Editieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editieren|Dokumentattribute direkt in der Tabelle bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Knoten öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Gruppen öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Knoten schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Gruppen schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erstes Dokument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorheriges Dokument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nächstes Dokument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letztes Dokument</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TWartenForm</name>
    <message>
        <source>Fortschritt der Bearbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TwwwAdrDlgForm</name>
    <message>
        <source>Internet-Adresse öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geben Sie die Adresse eines Dokumentes oder Computers im Internet ein, das bzw. der geöffnet werden soll.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internetadressen beginnen in der Regel mit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresse:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internetadresse oder HTML-Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei ö&amp;ffnen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durchsuchen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTLM-Dokumente (*.htm;*.html)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
