#pragma once

#include <QString>

// Folder paths end with "/": these make and take that slash. An empty path stays empty.
QString WithTrailingSlash(QString folder);
// The root "/" keeps its slash.
QString WithoutTrailingSlash(QString folder);
