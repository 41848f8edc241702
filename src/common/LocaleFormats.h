#pragma once

#include <QString>

// The formats in which dates and times are shown and typed: the German ones ("dd.MM.yyyy",
// "HH:mm:ss") in a German program (and where no locale is set), else those of the program's
// locale (QLocale()), with the year in four digits and the time with seconds ("M/d/yyyy",
// "h:mm:ss AP" in American English).
QString ShownDateFormat();
QString ShownTimeFormat();
QString ShownDateTimeFormat();

// The folder of shipped files in the program's language (the help pages, the short guides, the
// sample documents): the subfolder named by the language ("help/en") when the program's locale
// is of a language other than German and that subfolder exists, else the folder itself (the
// German files).
QString LocalisedFolder(const QString& folder);
