#pragma once

#include <QString>
#include <QStringList>

// Texts that the program's own data brings along in German: the captions of the default fields
// (also the labels of the default layout, "default.lay"), the navigator's first node. They are
// stored, written and compared as they are, whatever the language; only what the user sees is
// the text in the program's language.
namespace ShippedTexts {

// The text to show for a stored text: the translation when it is one of the shipped texts, else
// the text as it is (a caption the user wrote).
QString shown(const QString& stored);
// The shipped texts as they are stored.
QStringList all();

// The navigator's first node, which stands for all projects.
inline const QString kAllProjects = QStringLiteral("[alle Projekte]");

} // namespace ShippedTexts
