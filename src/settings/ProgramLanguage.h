#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QCoreApplication;
class QTranslator;

// The program's languages: German is built in (the texts of the sources), every further language is a
// translation file "doxarel_<code>.qm" in the program's "translations" folder. The setting "Language"
// holds the choice as the language box shows it: "[automatisch]" (the desktop's language), or the
// native name of a language ("Deutsch", "English"), which reads the same in every language.
namespace ProgramLanguage {

inline constexpr char kAutomatic[] = "[automatisch]";
inline constexpr char kBuiltInCode[] = "de";

// The folder of the translation files below the program folder.
QString translationsFolder(const QString& programFolder);
// The language codes offered: German first, then those of the translation files, in name order.
QStringList availableCodes(const QString& translationsFolder);
// The native name of a language code, with a capital first letter ("Deutsch", "English").
QString displayName(const QString& code);
// The entries of the language box: "[automatisch]" and the display names of availableCodes().
QStringList choices(const QString& translationsFolder);
// The language a choice stands for: the desktop's first language among the available ones for
// "[automatisch]" or an unknown name (German when none of them is available).
QString codeOfChoice(
    const QString& choice, const QString& translationsFolder, const QLocale& desktop = QLocale::system());

// The locale of the program's dates and numbers for a language code: the desktop's when it is of
// that language ("en_GB" for English on a British desktop), else the language's own ("en" gives
// American English, "de" German).
QLocale programLocale(const QString& code, const QLocale& desktop = QLocale::system());

// The translators of a run: the program's texts and Qt's own (standard buttons and dialogs), and
// the program's locale (QLocale's default). They stay installed in the application as long as the
// object lives.
class Translators
{
public:
    Translators();
    ~Translators();
    Translators(const Translators&) = delete;
    Translators& operator=(const Translators&) = delete;

    // Installs the translators for the language code; German needs no program translation, only Qt's.
    // Answers whether the program's translation for a language other than German was found.
    bool install(QCoreApplication& app, const QString& code, const QString& translationsFolder);

private:
    void removeAll();

    QCoreApplication* m_app = nullptr;
    std::vector<std::unique_ptr<QTranslator>> m_installed;
    std::optional<QLocale> m_previousLocale;
};

} // namespace ProgramLanguage
