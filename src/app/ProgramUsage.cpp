/*
 * Answers --help, -h, --version and --help-man before any window exists. printRequested scans the
 * arguments up to "--", and only when one of those options is found does it build a
 * QCoreApplication, install translations and write the chosen text to stdout. The usage text and
 * the manual page both use the archive description from archiveText. The manual page is laid out
 * through ManPage. Help and version follow the "Language" setting, while the manual page follows
 * the locale.
 */
#include "ProgramUsage.h"

#include "common/ManPage.h"
#include "mainwindow/Deskmain.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "settings/ProgramLanguage.h"
#include "settings/SettingsCatalogue.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>

namespace {
// Exists only to give tr() the translation context "ProgramUsage", so the free functions below can
// translate their texts.
struct ProgramUsageTr
{
    Q_DECLARE_TR_FUNCTIONS(ProgramUsage)
};

// Shared by the usage text and the manual page, so both describe the ARCHIV argument with the same
// translated sentence.
QString archiveText()
{
    return ProgramUsageTr::tr(
        "Öffnet das Archiv ARCHIV statt des zuletzt geöffneten: eine Archivdatei (.dva) oder ein Archiv auf "
        "einem Datenbankserver (postgresql://RECHNER[:PORT]/DATENBANK).");
}

QString usageText()
{
    return ProgramUsageTr::tr("Aufruf: doxarel [OPTION...] [ARCHIV]") + QStringLiteral("\n\n")
        + ProgramUsageTr::tr("Das Dokumentenarchiv Dravonel Lumaris.") + QLatin1Char(' ') + archiveText()
        + QStringLiteral("\n\n") + ProgramUsageTr::tr("Optionen:") + QLatin1Char('\n')
        + ProgramUsageTr::tr("  --help      zeigt diesen Text") + QLatin1Char('\n')
        + ProgramUsageTr::tr("  --version   zeigt die Version des Programms") + QLatin1Char('\n')
        + ProgramUsageTr::tr("Dazu die Optionen von Qt, etwa -platform offscreen.") + QStringLiteral("\n\n")
        + ProgramUsageTr::tr("Ohne Fenster arbeitet doxarel-cli mit den Archiven (\"doxarel-cli help\").")
        + QLatin1Char('\n');
}

// Sections are added in the order they appear on the page. The version comes from the
// DOXAREL_VERSION macro fixed at build time.
QString manPage()
{
    ManPage page(QStringLiteral("doxarel"), QStringLiteral(DOXAREL_VERSION), ProgramUsageTr::tr("Dravonel Lumaris"));
    page.name(ProgramUsageTr::tr("das Dokumentenarchiv Dravonel Lumaris"));
    page.section(ProgramUsageTr::tr("ÜBERSICHT"));
    page.line(ProgramUsageTr::tr("doxarel [OPTION...] [ARCHIV]"));
    page.section(ProgramUsageTr::tr("BESCHREIBUNG"));
    page.paragraph(ProgramUsageTr::tr(
        "Dravonel Lumaris ist ein Katalog der eigenen Dokumente: Dateien, E-Mails, Verknüpfungen und "
        "Notizen mit ihren Eigenschaften in einem Archiv, durchsuchbar nach Feldern und im Volltext."));
    page.paragraph(archiveText());
    page.section(ProgramUsageTr::tr("OPTIONEN"));
    page.item(QStringLiteral("--help"), ProgramUsageTr::tr("Zeigt den Aufruf und endet."));
    page.item(QStringLiteral("--version"), ProgramUsageTr::tr("Zeigt die Version des Programms und endet."));
    page.paragraph(ProgramUsageTr::tr("Dazu die Optionen von Qt, etwa -platform offscreen."));
    page.section(ProgramUsageTr::tr("DATEIEN"));
    page.item(QStringLiteral("~/.config/Dravonel Lumaris/"),
        ProgramUsageTr::tr(
            "Die Einstellungen (user.ini, machine.ini); DOXAREL_CONFIG_DIR nennt einen anderen Ordner."));
    page.section(ProgramUsageTr::tr("SIEHE AUCH"));
    page.paragraph(QStringLiteral("doxarel-cli(1), sqlite3(1)"));
    return page.text();
}
} // namespace

namespace ProgramUsage {

std::optional<int> printRequested(int argc, char** argv)
{
    enum class Text { None, Help, Version, Manual } wanted = Text::None;
    // The first recognised option wins because the loop stops once wanted is set, so "doxarel
    // --version --help" prints the version. Arguments after "--" are never read as options.
    for (int i = 1; i < argc && wanted == Text::None; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            wanted = Text::Help;
        else if (std::strcmp(argv[i], "--version") == 0)
            wanted = Text::Version;
        else if (std::strcmp(argv[i], "--help-man") == 0)
            wanted = Text::Manual;
    }
    // Nothing was asked for, so no application object is made and the caller goes on to start the
    // program.
    if (wanted == Text::None)
        return std::nullopt;
    // No window system: the texts in the language the program shows (the setting "Language").
    QCoreApplication app(argc, argv);
    SetApplicationNames();
    const QString folder = ProgramLanguage::translationsFolder(ProgramFolderOf(QCoreApplication::applicationDirPath()));
    // The manual page in the language of the locale, as the manual pages are installed, one per language.
    QString choice = QString::fromLatin1(ProgramLanguage::kAutomatic);
    // Only help and version read the user's "Language" setting. The manual page keeps the
    // automatic choice.
    if (wanted != Text::Manual) {
        RegistryHives hives;
        choice = SettingsCatalogue::readText(hives, *SettingsCatalogue::find(QStringLiteral("Language")));
    }
    ProgramLanguage::Translators translators;
    // Translators must be installed before usageText or manPage call tr(), or the texts stay
    // untranslated.
    translators.install(app, ProgramLanguage::codeOfChoice(choice, folder), folder);
    QString text;
    switch (wanted) {
    case Text::Help: text = usageText(); break;
    case Text::Version: text = QStringLiteral("doxarel %1\n").arg(QStringLiteral(DOXAREL_VERSION)); break;
    case Text::Manual: text = manPage(); break;
    case Text::None: break;
    }
    QFile out;
    // The text goes to stdout as UTF-8. Failing to open stdout or to write gives exit status 1
    // instead of 0.
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0)
        return 1;
    return 0;
}

} // namespace ProgramUsage
