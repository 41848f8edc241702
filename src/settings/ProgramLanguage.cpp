/*
 * Finds the translation files, names their languages for the language box, maps a box entry back
 * to a code, and installs the matching translators and default locale. choices and codeOfChoice
 * both go through availableCodes and displayName, so a stored name maps back to the code it was
 * made from. Translators owns what it installs and undoes it, locale included.
 */
#include "settings/ProgramLanguage.h"

#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace ProgramLanguage {
namespace {
const QString kFilePrefix = QStringLiteral("doxarel_");
const QString kFileSuffix = QStringLiteral(".qm");
} // namespace

QString translationsFolder(const QString& programFolder)
{
    return WithTrailingSlash(programFolder) + QStringLiteral("translations");
}

QStringList availableCodes(const QString& translationsFolder)
{
    QStringList codes{QString::fromLatin1(kBuiltInCode)};
    const QStringList files
        = QDir(translationsFolder)
              .entryList({kFilePrefix + QLatin1Char('*') + kFileSuffix}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& file : files) {
        // "doxarel_en.qm" gives "en". Codes are compared without case, so a file for "de" adds
        // nothing to the built-in German; "doxarel_.qm" is skipped.
        const QString code = file.mid(kFilePrefix.size(), file.size() - kFilePrefix.size() - kFileSuffix.size());
        if (!code.isEmpty() && !codes.contains(code, Qt::CaseInsensitive))
            codes << code;
    }
    return codes;
}

QString displayName(const QString& code)
{
    const QLocale locale(code);
    // The plain language name: "American English" would name one country's variant.
    QString name = locale.language() == QLocale::English ? QStringLiteral("English") : locale.nativeLanguageName();
    if (name.isEmpty())
        name = code;
    // For example, "français" becomes "Français".
    name[0] = name.at(0).toUpper();
    return name;
}

QStringList choices(const QString& translationsFolder)
{
    QStringList entries{QString::fromLatin1(kAutomatic)};
    for (const QString& code : availableCodes(translationsFolder))
        entries << displayName(code);
    return entries;
}

QString codeOfChoice(const QString& choice, const QString& translationsFolder, const QLocale& desktop)
{
    const QStringList codes = availableCodes(translationsFolder);
    for (const QString& code : codes) {
        if (displayName(code).compare(choice, Qt::CaseInsensitive) == 0)
            return code;
    }
    // For "[automatisch]" or an unknown name, the desktop's languages are tried in its order, each
    // cut to its language part ("de-CH" gives "de").
    for (const QString& language : desktop.uiLanguages()) {
        const QString code = QLocale(language).name().section(QLatin1Char('_'), 0, 0);
        if (codes.contains(code, Qt::CaseInsensitive))
            return code;
    }
    return QString::fromLatin1(kBuiltInCode);
}

QLocale programLocale(const QString& code, const QLocale& desktop)
{
    const QLocale language(code);
    return desktop.language() == language.language() ? desktop : language;
}

Translators::Translators() = default;

Translators::~Translators()
{
    removeAll();
}

void Translators::removeAll()
{
    // Each translator is removed from the application before clearing deletes it. The destructor
    // uses m_app, so the object must not outlive the application; the default locale from before
    // install is then restored.
    if (m_app) {
        for (const auto& translator : m_installed)
            m_app->removeTranslator(translator.get());
    }
    m_installed.clear();
    if (m_previousLocale) {
        QLocale::setDefault(*m_previousLocale);
        m_previousLocale.reset();
    }
}

bool Translators::install(QCoreApplication& app, const QString& code, const QString& translationsFolder)
{
    // A second install first undoes the first, so translators never stack.
    removeAll();
    m_app = &app;
    m_previousLocale = QLocale();
    QLocale::setDefault(programLocale(code));
    auto load = [this, &app](const QString& name, const QString& folder) {
        auto translator = std::make_unique<QTranslator>();
        // A translator whose file is not found or not installed is dropped when the lambda
        // returns.
        if (!translator->load(name, folder) || !app.installTranslator(translator.get()))
            return false;
        m_installed.push_back(std::move(translator));
        return true;
    };
    // Qt's own texts are loaded for every language, German included; a missing file is ignored.
    load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (code.compare(QString::fromLatin1(kBuiltInCode), Qt::CaseInsensitive) == 0)
        return false;
    return load(kFilePrefix + code, translationsFolder);
}

} // namespace ProgramLanguage
