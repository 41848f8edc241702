/*
 * Runs the document slideshow. The action is enabled only while the catalogue is active and the
 * grid shows at least one record. Running it posts pending edits, shows the options dialog, then
 * loads every record of the result into the grid and collects their FILENAME values in the grid's
 * display order, either for all rows or for the selected ones. Finally it starts the show window.
 * The options and show windows are made by their accessors on first use and reused afterwards.
 */
#include "DocumentSlideshowCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "common/widgets/FormLook.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/HelpCommands.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "slideshow/DiaShow.h"
#include "slideshow/DiaShowOpt.h"

#include <QAction>
#include <QSet>
#include <QTreeView>

TDocumentSlideshowCommands::TDocumentSlideshowCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    ActDocSlideshow = makeAction("ActDocSlideshow", tr("Diashow..."),
        tr("Diashow|Zeigt die Dokumente nacheinander im ganzen Bildschirm"), tr("Dokument"));
    connect(ActDocSlideshow, &QAction::triggered, this, &TDocumentSlideshowCommands::ActDocSlideshowExecute);
}

void TDocumentSlideshowCommands::updateActions()
{
    // recordCount() counts only the rows shown so far; while a result is still read ahead it can
    // be smaller than the result, but any shown row is enough to enable the command.
    ActDocSlideshow->setEnabled(isCatalogueActive() && m_window.model().recordCount() > 0);
}

TFormDiaShowOptions& TDocumentSlideshowCommands::FormDiaShowOptions()
{
    if (!m_options) {
        // Stored in m_options, so every later call returns the same dialog with the settings it
        // last held.
        m_options = new TFormDiaShowOptions(m_dm.dialogs(), m_core.settings().user(), &m_window);
        ApplyFormFont(*m_options, m_dm.Settings);
        m_options->HelpHandler = [this](int topic) { m_window.helpCommands().ShowHelpTopic(topic); };
    }
    return *m_options;
}

TFormDiaShow& TDocumentSlideshowCommands::FormDiaShow()
{
    if (!m_show) {
        // The office converter is set only here, once, with the data module's temporary folder.
        m_show = new TFormDiaShow(m_core.settings().user(), &m_window);
        ApplyFormFont(*m_show, m_dm.Settings);
        OfficeConverter office;
        office.setTempFolder(m_dm.TempFolder());
        m_show->SetOfficeConverter(office);
    }
    return *m_show;
}

QStringList TDocumentSlideshowCommands::CollectFileNames(bool selectedOnly) const
{
    const DocumentGridModel& model = m_window.model();
    const SqlRecordSet& documents = m_dm.AdoQueryDoc;
    // Without a FILENAME field the list stays empty, and the show is started with no files.
    const int column = documents.fieldIndex(DocColumn::FileName);
    QStringList files;
    if (column < 0)
        return files;
    QSet<int> selected;
    // A set of record numbers is used only for membership, so the files follow the grid's order
    // and not the order of selection.
    if (selectedOnly)
        for (int record : m_window.selectedRecords())
            selected.insert(record);
    // The rows as the grid shows them, group rows opened to their records.
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        // Recursion goes one level deeper per grouping level; rows with recordOf() < 0 are group
        // rows and are opened instead of contributing a file.
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            const int record = model.recordOf(index);
            if (record < 0) {
                walk(index);
                continue;
            }
            if (!selectedOnly || selected.contains(record))
                files << documents.valueAt(record, column).toString();
        }
    };
    walk(QModelIndex());
    return files;
}

void TDocumentSlideshowCommands::ActDocSlideshowExecute()
{
    if (!isCatalogueActive() || !m_window.postPendingEdits())
        return;
    TFormDiaShowOptions& options = FormDiaShowOptions();
    if (options.exec() != QDialog::Accepted)
        return;
    const TDiaShowOptions chosen = options.Options();
    // This must come before CollectFileNames, because rowCount() covers only the rows shown so
    // far; without it, records not yet read would be left out of the show.
    m_window.model().showAllRecords(); // all rows, also those of a result still read ahead
    // A Selection value of 0 asks for the selected documents only; any other value takes every
    // row.
    const QStringList files = CollectFileNames(chosen.Selection == 0);
    FormDiaShow().Start(files, chosen.Random(), QColor(chosen.BackgroundName()), chosen.PauseSeconds(), chosen.Timed(),
        chosen.AutoRetry);
}
