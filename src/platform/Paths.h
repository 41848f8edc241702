#pragma once

#include <QString>

// Folder paths end with "/": these make and take that slash. An empty path stays empty.
QString WithTrailingSlash(QString folder);
// The root "/" keeps its slash.
QString WithoutTrailingSlash(QString folder);

// Where an installed program keeps its shipped files, relative to the installation prefix
// (the executables are in "bin" of the same prefix).
inline constexpr const char* kInstalledDataFolder = "share/doxarel";

// The program folder, where the shipped files are (templates, layout, lists, help, translations),
// for executables in the folder given: a build keeps them beside the executables, an installed
// program in PREFIX/bin finds them in PREFIX/share/doxarel. Ends with "/".
QString ProgramFolderOf(const QString& executableFolder);
// The executables' folder of a program folder: PREFIX/bin for an installed one, the same folder
// in a build. Ends with "/".
QString ExecutableFolderOf(const QString& programFolder);
// True for the program folder of an installed program, whose files belong to the package and are
// never written by the program.
bool IsInstalledProgramFolder(const QString& programFolder);

// True when path lies inside folder (at any depth) as the file system resolves it: ".." and
// symbolic links of the part that exists are followed. A relative path is inside nothing.
bool IsInsideFolder(const QString& path, const QString& folder);
