/*
 * Implements the Dialogs interface with Qt's standard dialogs, each opened over parentWidget() and
 * given its texts from the translation context "QtDialogs". message builds a QMessageBox from
 * kButtons. runFileDialog sets up one QFileDialog for opening one file, opening many or saving,
 * optionally with a server address row. The remaining methods wrap QInputDialog, QColorDialog,
 * QFontDialog and QPrintDialog, and each gives nothing when the user cancels. Help and the
 * deletion dialog are passed on to callbacks set on the object.
 */
#include "platform/widgets/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <map>

namespace {
// The texts of this file, translated in the context "QtDialogs".
struct QtDialogsTr
{
    // Gives this plain struct a tr() in the "QtDialogs" context without deriving from QObject.
    Q_DECLARE_TR_FUNCTIONS(QtDialogs)
};

// A Dialogs button with its untranslated text and Qt role. QT_TRANSLATE_NOOP only marks the text,
// so it is translated where the button is added.
struct ButtonInfo
{
    Dialogs::Button button;
    const char* text;
    QMessageBox::ButtonRole role;
};

// In the order they stand in the box.
const ButtonInfo kButtons[] = {
    {Dialogs::Yes, QT_TRANSLATE_NOOP("QtDialogs", "Ja"), QMessageBox::YesRole},
    {Dialogs::YesToAll, QT_TRANSLATE_NOOP("QtDialogs", "Ja, alle"), QMessageBox::YesRole},
    {Dialogs::No, QT_TRANSLATE_NOOP("QtDialogs", "Nein"), QMessageBox::NoRole},
    {Dialogs::NoToAll, QT_TRANSLATE_NOOP("QtDialogs", "Nein, alle"), QMessageBox::NoRole},
    {Dialogs::Ok, QT_TRANSLATE_NOOP("QtDialogs", "OK"), QMessageBox::AcceptRole},
    {Dialogs::All, QT_TRANSLATE_NOOP("QtDialogs", "Alle"), QMessageBox::AcceptRole},
    {Dialogs::Retry, QT_TRANSLATE_NOOP("QtDialogs", "Wiederholen"), QMessageBox::AcceptRole},
    {Dialogs::Ignore, QT_TRANSLATE_NOOP("QtDialogs", "Ignorieren"), QMessageBox::AcceptRole},
    {Dialogs::Abort, QT_TRANSLATE_NOOP("QtDialogs", "Abbrechen"), QMessageBox::RejectRole},
    {Dialogs::Cancel, QT_TRANSLATE_NOOP("QtDialogs", "Abbrechen"), QMessageBox::RejectRole},
    {Dialogs::Help, QT_TRANSLATE_NOOP("QtDialogs", "Hilfe"), QMessageBox::HelpRole},
};

// The empty title after the switch covers values outside the enumeration.
QString title(Dialogs::Kind kind)
{
    switch (kind) {
    case Dialogs::Kind::Information: return QtDialogsTr::tr("Information");
    case Dialogs::Kind::Warning: return QtDialogsTr::tr("Warnung");
    case Dialogs::Kind::Error: return QtDialogsTr::tr("Fehler");
    case Dialogs::Kind::Confirmation: return QtDialogsTr::tr("Bestätigen");
    }
    return {};
}

// NoIcon covers values outside the enumeration.
QMessageBox::Icon icon(Dialogs::Kind kind)
{
    switch (kind) {
    case Dialogs::Kind::Information: return QMessageBox::Information;
    case Dialogs::Kind::Warning: return QMessageBox::Warning;
    case Dialogs::Kind::Error: return QMessageBox::Critical;
    case Dialogs::Kind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Keeps the file dialog's own labels in the program's language.
void setGermanLabels(QFileDialog& dialog, bool saving)
{
    dialog.setLabelText(QFileDialog::LookIn, QtDialogsTr::tr("Suchen in:"));
    dialog.setLabelText(QFileDialog::FileName, QtDialogsTr::tr("Dateiname:"));
    dialog.setLabelText(QFileDialog::FileType, QtDialogsTr::tr("Dateityp:"));
    dialog.setLabelText(QFileDialog::Accept, saving ? QtDialogsTr::tr("Speichern") : QtDialogsTr::tr("Öffnen"));
    dialog.setLabelText(QFileDialog::Reject, QtDialogsTr::tr("Abbrechen"));
}
} // namespace

QWidget* QtDialogs::parentWidget() const
{
    // A QPointer turns null when its widget is destroyed, so a deleted parent falls back to the
    // active window, which may itself be null.
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

Dialogs::Button QtDialogs::message(Kind kind, const QString& text, Buttons buttons, int helpTopic, Button defaultButton)
{
    // A box with no buttons, or Help alone, gets Ok so it can be answered: Help alone becomes Help
    // | Ok.
    if ((buttons & ~Help) == 0)
        buttons |= Ok;
    // Starts without buttons; they are added below in kButtons order.
    QMessageBox box(icon(kind), title(kind), text, QMessageBox::NoButton, parentWidget());
    std::map<QAbstractButton*, Button> answers;
    QAbstractButton* helpButton = nullptr;
    for (const ButtonInfo& info : kButtons) {
        if ((buttons & info.button) == 0)
            continue;
        // The role lets Qt place the button per platform. Text and role come from the table row.
        QPushButton* button = box.addButton(QtDialogsTr::tr(info.text), info.role);
        // Maps each shown widget back to its answer, for the result and for buttonFor.
        answers[button] = info.button;
        if (info.button == Help)
            helpButton = button;
    }
    // Gives null for a button that is not shown, such as NoButton, so no default or escape button
    // is set then.
    auto buttonFor = [&](Button wanted) -> QPushButton* {
        for (const auto& [widget, answer] : answers) {
            if (answer == wanted)
                return static_cast<QPushButton*>(widget);
        }
        return nullptr;
    };
    if (QPushButton* button = buttonFor(defaultButton))
        box.setDefaultButton(button);
    // Escape and closing the box answer No, Cancel, Abort or Ok, never the default.
    const Button unanswered = unansweredButton(buttons);
    if (QPushButton* escape = buttonFor(unanswered))
        box.setEscapeButton(escape);

    // exec returns on any button, Help included, so the loop shows the box again after Help.
    for (;;) {
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        if (clicked && clicked == helpButton) {
            // Help shows the topic and leaves the question open.
            m_help(helpTopic);
            continue;
        }
        const auto found = answers.find(clicked);
        // A click on no known button answers the same as Escape.
        return found != answers.end() ? found->second : unanswered;
    }
}

// Cancel gives nothing, while an accepted empty text gives an empty string.
std::optional<QString> QtDialogs::inputText(const QString& title, const QString& prompt, const QString& value)
{
    QInputDialog dialog(parentWidget());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    dialog.setOkButtonText(QtDialogsTr::tr("OK"));
    dialog.setCancelButtonText(QtDialogsTr::tr("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QStringList> QtDialogs::runFileDialog(const FileRequest& request, FileMode mode, int* chosenFilter)
{
    QFileDialog dialog(parentWidget(), request.title);
    const bool saving = mode == FileMode::Save;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // OpenOne without mustExist uses AnyFile, so it may return a name that does not exist yet.
    if (mode == FileMode::OpenMany)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else if (mode == FileMode::OpenOne && request.mustExist)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting by default; the question is turned off only on request.
    if (saving && !request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    setGermanLabels(dialog, saving);

    QStringList filters;
    for (const FileFilter& filter : request.filters)
        filters.append(nameFilterText(filter));
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // The filter is preselected only when the caller wants it reported back and the index names a
    // real filter.
    if (chosenFilter && request.filterIndex >= 0 && request.filterIndex < filters.size()) {
        // The extension follows the filter, so the overwrite question sees the name that is written.
        dialog.selectNameFilter(filters[request.filterIndex]);
        dialog.setDefaultSuffix(filterSuffix(request.filters[request.filterIndex]));
        // Captures locals by reference. The connection lives only as long as the dialog, which
        // this function owns.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
            // A chosen text not in the list keeps the current suffix.
            const qsizetype index = filters.indexOf(chosen);
            if (index >= 0)
                dialog.setDefaultSuffix(filterSuffix(request.filters[index]));
        });
    }

    // A server address beside the file choice: entered and confirmed, it is the answer.
    constexpr int kAddressChosen = 2;
    // Stays null without an address label, or when the layout is not a grid.
    QLineEdit* address = nullptr;
    if (!request.addressLabel.isEmpty()) {
        // A native dialog has no Qt layout to add the row to.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            // The address row goes below all existing rows.
            const int row = grid->rowCount();
            address = new QLineEdit(&dialog);
            address->setObjectName(QStringLiteral("ServerAddress"));
            address->setPlaceholderText(QStringLiteral("postgresql://server:5432/archiv"));
            auto* connectButton = new QPushButton(QtDialogsTr::tr("&Verbinden"), &dialog);
            connectButton->setObjectName(QStringLiteral("ConnectServer"));
            // Stays disabled until the address has a non-blank character.
            connectButton->setEnabled(false);
            auto* label = new QLabel(request.addressLabel, &dialog);
            label->setBuddy(address);
            grid->addWidget(label, row, 0);
            // With 4 grid columns the field spans columns 1 and 2 and the button sits in column 3.
            // The max calls keep both at or beyond their minimum columns in smaller grids.
            grid->addWidget(address, row, 1, 1, std::max(1, grid->columnCount() - 2));
            grid->addWidget(connectButton, row, std::max(2, grid->columnCount() - 1));
            QObject::connect(address, &QLineEdit::textChanged, connectButton,
                [connectButton](const QString& text) { connectButton->setEnabled(!text.trimmed().isEmpty()); });
            // A blank address leaves the dialog open.
            auto choose = [&dialog, address] {
                if (!address->text().trimmed().isEmpty())
                    static_cast<QDialog&>(dialog).done(kAddressChosen);
            };
            QObject::connect(address, &QLineEdit::returnPressed, &dialog, choose);
            QObject::connect(connectButton, &QPushButton::clicked, &dialog, choose);
        }
    }

    const int result = dialog.exec();
    // The trimmed address is the single answer, in place of a file.
    if (address && result == kAddressChosen)
        return QStringList{address->text().trimmed()};
    // An accepted dialog with nothing selected counts as cancelled.
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    if (chosenFilter)
        *chosenFilter = int(std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0));
    return dialog.selectedFiles();
}

std::optional<QString> QtDialogs::password(const QString& title, const QString& prompt)
{
    QInputDialog dialog(parentWidget());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    // The typed text is masked.
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QtDialogsTr::tr("OK"));
    dialog.setCancelButtonText(QtDialogsTr::tr("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialogs::openFileName(const FileRequest& request)
{
    const std::optional<QStringList> files = runFileDialog(request, FileMode::OpenOne);
    if (!files)
        return std::nullopt;
    // runFileDialog gives a list only with at least one entry, so front exists.
    return files->front();
}

std::optional<QStringList> QtDialogs::openFileNames(const FileRequest& request)
{
    return runFileDialog(request, FileMode::OpenMany);
}

std::optional<QString> QtDialogs::saveFileName(const FileRequest& request)
{
    const std::optional<QStringList> files = runFileDialog(request, FileMode::Save);
    if (!files)
        return std::nullopt;
    // Without chosenFilter the suffix is always the request's default, whatever filter was picked.
    return withDefaultSuffix(files->front(), request.defaultSuffix);
}

std::optional<Dialogs::SaveChoice> QtDialogs::saveFile(const FileRequest& request)
{
    // Starts at the requested filter; runFileDialog overwrites it with the chosen one on
    // acceptance.
    int filter = request.filterIndex;
    const std::optional<QStringList> files = runFileDialog(request, FileMode::Save, &filter);
    if (!files)
        return std::nullopt;
    // An index with no matching filter, such as 0 in an empty list, falls back to the request's
    // default suffix.
    const QString suffix = filter >= 0 && filter < request.filters.size() ? filterSuffix(request.filters[filter])
                                                                          : request.defaultSuffix;
    return SaveChoice{withDefaultSuffix(files->front(), suffix), filter};
}

std::optional<QString> QtDialogs::folder(const QString& title, const QString& startFolder)
{
    const QString chosen = QFileDialog::getExistingDirectory(parentWidget(), title, startFolder);
    // Qt gives an empty string when the user cancels.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<QString> QtDialogs::colour(const QString& current)
{
    // An unreadable current text gives an invalid starting colour. The answer is "#rrggbb".
    const QColor chosen = QColorDialog::getColor(QColor::fromString(current), parentWidget(), QtDialogsTr::tr("Farbe"));
    if (!chosen.isValid())
        return std::nullopt;
    return chosen.name(QColor::HexRgb);
}

std::optional<QString> QtDialogs::font(const QString& current)
{
    QFont start;
    // An empty text keeps the default font as the start.
    if (!current.isEmpty())
        start.fromString(current);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, start, parentWidget(), QtDialogsTr::tr("Schriftart"));
    if (!ok)
        return std::nullopt;
    // The text is in the form QFont::fromString reads back.
    return chosen.toString();
}

Dialogs::Button QtDialogs::askDelete(DeleteRequest& request)
{
    // Without a deletion dialog set, the base class answers.
    if (m_deleteDialog)
        return m_deleteDialog(request);
    return Dialogs::askDelete(request);
}

std::optional<QString> QtDialogs::printer(const QStringList& printers, const QString& current)
{
    // An empty list gives nothing without showing a dialog.
    if (printers.isEmpty())
        return std::nullopt;
    QInputDialog dialog(parentWidget());
    dialog.setWindowTitle(QtDialogsTr::tr("Drucken"));
    dialog.setLabelText(QtDialogsTr::tr("&Drucker:"));
    dialog.setComboBoxItems(printers);
    dialog.setComboBoxEditable(false);
    // current is preselected only if it is in the list; otherwise the first printer is.
    dialog.setTextValue(printers.contains(current) ? current : printers.first());
    dialog.setOkButtonText(QtDialogsTr::tr("&Drucken"));
    dialog.setCancelButtonText(QtDialogsTr::tr("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialogs::choose(
    const QString& title, const QString& prompt, const QStringList& items, const QString& current)
{
    if (items.isEmpty())
        return std::nullopt;
    QInputDialog dialog(parentWidget());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    // Shows the items as a list instead of a combo box.
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog.setTextValue(items.contains(current) ? current : items.first());
    dialog.setOkButtonText(QtDialogsTr::tr("OK"));
    dialog.setCancelButtonText(QtDialogsTr::tr("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<Dialogs::PrintChoice> QtDialogs::printSetup(const QString& title)
{
    QPrinter printer;
    QPrintDialog dialog(&printer, parentWidget());
    dialog.setWindowTitle(title.isEmpty() ? QtDialogsTr::tr("Drucken") : title);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintChoice choice;
    choice.printerName = printer.printerName();
    // An output file is given only for PDF output; otherwise it stays empty.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.outputFile = printer.outputFileName();
    choice.copies = printer.copyCount();
    return choice;
}
