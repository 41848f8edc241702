/*
 * Maps the German texts that the program's data ships with to their translations in the context
 * "ShippedTexts", looked up at each call. Texts are compared exactly as stored, and all() gives
 * back the stored forms rather than the translations.
 */
#include "common/ShippedTexts.h"

#include <QCoreApplication>

namespace {
// As stored; translated in the context "ShippedTexts".
constexpr const char* kTexts[] = {
    QT_TRANSLATE_NOOP("ShippedTexts", "Schlüssel"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Dokumenttyp"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Nummer"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Name"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Projekt"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Gruppe"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Status"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Besitzer"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Private Suche"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Mail von"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Anlage"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Vorlage"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Datei"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Favorit"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Nur Favoriten"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Erstellt"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Bearbeitet"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Letzte Indexierung"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Letzte Ereignisse"),
    QT_TRANSLATE_NOOP("ShippedTexts", "Notiz"),
    QT_TRANSLATE_NOOP("ShippedTexts", "[alle Projekte]"),
};
} // namespace

namespace ShippedTexts {

QString shown(const QString& stored)
{
    // Linear search over the 21 shipped texts.
    for (const char* text : kTexts) {
        // Comparison is exact, letter case included, so "name" does not match "Name" and stays
        // untranslated.
        if (stored == QString::fromUtf8(text))
            return QCoreApplication::translate("ShippedTexts", text);
    }
    // A caption the user wrote, or a shipped text typed in a different form, is shown unchanged.
    return stored;
}

QStringList all()
{
    QStringList texts;
    // Always the German source form, never the translation, so the list matches stored data.
    for (const char* text : kTexts)
        texts << QString::fromUtf8(text);
    return texts;
}

} // namespace ShippedTexts
