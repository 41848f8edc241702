/*
 * Builds the program's standard message boxes from German source texts translated in the context
 * "StandardMessages" and shows them through the given Dialogs object. The Ask functions hand back
 * the button that Dialogs::message returns; the Show functions discard it.
 */
#include "common/StandardMessages.h"

#include <QCoreApplication>

void ShowIndexBusyMessage(Dialogs& dialogs, IndexBusyWaiting waiting, Dialogs::Button defaultButton)
{
    QString text = QCoreApplication::translate(
        "StandardMessages", "Eine Aktualisierung des Gesamtindex läuft noch im Hintergrund.");
    // Only the program-exit case gets the second sentence, joined with a space.
    if (waiting == IndexBusyWaiting::ProgramExit)
        text += QLatin1Char(' ')
            + QCoreApplication::translate("StandardMessages", "Das Programm kann jetzt nicht beendet werden.");
    // The caller's default button is passed through unchanged; it is NoButton unless the caller
    // gives one.
    dialogs.message(Dialogs::Kind::Information, text, Dialogs::Ok | Dialogs::Help,
        StandardMessages::kIndexBusyHelpTopic, defaultButton);
}

void ShowFileNotFound(Dialogs& dialogs, const QString& path)
{
    dialogs.message(Dialogs::Kind::Error,
        QCoreApplication::translate("StandardMessages", "Die Datei \"%1\" wurde nicht gefunden.").arg(path),
        Dialogs::Ok);
}

Dialogs::Button AskKeyValueRetry(Dialogs& dialogs, const QString& name, const QString& errorText)
{
    // The error text follows a carriage return so that it stands on its own line, and Cancel is
    // the default button.
    return dialogs.message(Dialogs::Kind::Error,
        QCoreApplication::translate("StandardMessages", "Der Schlüsselwert für \"%1\" konnte nicht ermittelt werden:")
                .arg(name)
            + QLatin1Char('\r') + errorText,
        Dialogs::Cancel | Dialogs::Retry | Dialogs::Help, StandardMessages::kKeyValueHelpTopic, Dialogs::Cancel);
}

Dialogs::Button AskRenameInvalidFileName(Dialogs& dialogs, const QString& oldName, const QString& newName)
{
    // Unlike AskKeyValueRetry, no help topic or default button is given.
    return dialogs.message(Dialogs::Kind::Warning,
        QCoreApplication::translate("StandardMessages",
            "Der Dateiname \"%1\" enthält ungültige Zeichen. Soll die Datei in \"%2\" umbenannt werden?")
            .arg(oldName, newName),
        Dialogs::Yes | Dialogs::No | Dialogs::Cancel);
}
