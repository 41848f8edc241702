/*
 * Builds and drives the dialog that replaces the leading folder of the document file names with a
 * new one, and optionally copies or moves the files. The constructor lays out two path inputs with
 * folder pickers, a transfer choice, a progress bar with a record counter, and three buttons.
 * UpdateButtons enables Starten only while no run is active and the two paths differ.
 * BtnExecuteClick asks about the warnings from TArchiveMaintenance, locks the controls, and hands
 * the paths, the transfer choice and the TBarProgress to ChangeDocumentPaths. A scope guard then
 * restores the controls and the summary is shown. reject and closeEvent refuse to close while
 * m_running is set.
 */
#include "documents/ChangeDocPath.h"

#include "archive/DataMod.h"
#include "documents/Maintenance.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TFormChangeDocPath::TFormChangeDocPath(TArchiveMaintenance& maintenance, TDModul& dm, QWidget* parent)
    : QDialog(parent)
    , m_maintenance(maintenance)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FormChangeDocPath"));
    setWindowTitle(tr("Verzeichnisse ändern"));
    setProperty("helpTopic", kHelpTopic);

    // Creates an edit and its browse button and stores them in the member pointers passed by
    // reference, so the caller's fields are set. The click handler captures the edit pointer by
    // value, so each button fills only its own input. Every text change re-evaluates whether
    // Starten may be pressed.
    auto pathInput = [this](const char* name, const char* button, QLineEdit*& edit, QToolButton*& browse) {
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(360);
        edit->setClearButtonEnabled(true);
        browse = new QToolButton(this);
        browse->setObjectName(QLatin1String(button));
        browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        browse->setToolTip(tr("Verzeichnis wählen"));
        connect(browse, &QToolButton::clicked, this, [this, edit] { BrowseFolder(edit); });
        connect(edit, &QLineEdit::textChanged, this, &TFormChangeDocPath::UpdateButtons);
    };
    LabelOldPath = new QLabel(tr("Bestehender Pfadeintrag:"), this);
    pathInput("EditOldPath", "BtnOldPath", EditOldPath, BtnOldPath);
    EditOldPath->setToolTip(tr("Der Anfang der Dateinamen, der ersetzt wird"));
    LabelNewPath = new QLabel(tr("Ändern in:"), this);
    pathInput("EditNewPath", "BtnNewPath", EditNewPath, BtnNewPath);
    EditNewPath->setToolTip(tr("Der neue Anfang der Dateinamen"));
    LabelOldPath->setBuddy(EditOldPath);
    LabelNewPath->setBuddy(EditNewPath);

    auto* operationLabel = new QLabel(tr("Dateien kopieren"), this);
    ComboBoxFileOperation = new QComboBox(this);
    ComboBoxFileOperation->setObjectName(QStringLiteral("ComboBoxFileOperation"));
    ComboBoxFileOperation->addItems(
        {tr("nicht kopieren"), tr("in das neue Verzeichnis kopieren"), tr("in das neue Verzeichnis verschieben")});
    operationLabel->setBuddy(ComboBoxFileOperation);

    LabelRecNo = new QLabel(this);
    LabelRecNo->setObjectName(QStringLiteral("LabelRecNo"));
    LabelRecNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Reserves the width of the widest expected counter text, e.g. "99999 von 99999", so the row
    // does not resize while the numbers grow during a run.
    LabelRecNo->setMinimumWidth(LabelRecNo->fontMetrics().horizontalAdvance(tr("%1 von %2").arg(99999).arg(99999)));
    // The counter appears only during a run, see BtnExecuteClick.
    LabelRecNo->hide();
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    // A range of 0..1 at value 0 shows an empty bar before any run.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);

    BtnHelp = new QPushButton(tr("&Überblick"), this);
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    // Only Starten is the default button, so Enter starts the run even when Überblick or Schließen
    // has the focus.
    BtnHelp->setAutoDefault(false);
    BtnExecute = new QPushButton(tr("Starten"), this);
    BtnExecute->setObjectName(QStringLiteral("BtnExecute"));
    BtnExecute->setDefault(true);
    BtnClose = new QPushButton(tr("&Schließen"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    grid->addWidget(LabelOldPath, 0, 0);
    grid->addWidget(EditOldPath, 0, 1);
    grid->addWidget(BtnOldPath, 0, 2);
    grid->addWidget(LabelNewPath, 1, 0);
    grid->addWidget(EditNewPath, 1, 1);
    grid->addWidget(BtnNewPath, 1, 2);
    grid->addWidget(operationLabel, 2, 0);
    grid->addWidget(ComboBoxFileOperation, 2, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnHelp);
    buttons->addStretch(1);
    buttons->addWidget(BtnExecute);
    buttons->addWidget(BtnClose);
    // The dialog owns the progress object; ChangeDocumentPaths receives it only as a raw pointer
    // for the duration of one run.
    m_progress = std::make_unique<TBarProgress>(*ProgressBar, *LabelRecNo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(grid);
    layout->addSpacing(12);
    auto* progress = new QHBoxLayout;
    progress->addWidget(ProgressBar, 1);
    progress->addWidget(LabelRecNo);
    layout->addLayout(progress);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // Taken after the layout is complete, so the dialog cannot shrink below the edits' minimum
    // width of 360 plus the labels and buttons.
    setMinimumWidth(sizeHint().width());

    connect(BtnExecute, &QPushButton::clicked, this, &TFormChangeDocPath::BtnExecuteClick);
    // Schließen goes through the overridden reject, so it is ignored while a run is active.
    connect(BtnClose, &QPushButton::clicked, this, &TFormChangeDocPath::reject);
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        // With no HelpHandler assigned, the button does nothing.
        if (HelpHandler)
            HelpHandler(kHelpTopic);
    });
    // Both edits start empty and therefore equal, so Starten starts out disabled.
    UpdateButtons();
}

// Runs on each text change in either edit and again when a run ends.
void TFormChangeDocPath::UpdateButtons()
{
    // The paths are compared with letter case, as the file system compares folder names.
    BtnExecute->setEnabled(!m_running && EditOldPath->text() != EditNewPath->text());
}

void TFormChangeDocPath::BrowseFolder(QLineEdit* edit)
{
    // The nearest existing folder of the path typed.
    QString start = WithoutTrailingSlash(edit->text().trimmed());
    // Walks up until an existing folder or nothing is left: "/data/docs/missing" becomes
    // "/data/docs" when that folder exists. The parent of a root is the root itself, and the
    // parent of a bare name is ".". Both cases end the walk with an empty start folder.
    while (!start.isEmpty() && !QFileInfo(start).isDir()) {
        const QString parent = QFileInfo(start).path();
        start = parent == start || parent == QLatin1String(".") ? QString() : parent;
    }
    const std::optional<QString> folder = m_dm.dialogs().folder(tr("Verzeichnis wählen"), start);
    // A cancelled or empty choice leaves the input unchanged. Otherwise the folder is written with
    // a trailing slash, and through textChanged this also runs UpdateButtons.
    if (folder && !folder->isEmpty())
        edit->setText(WithTrailingSlash(*folder));
}

bool TFormChangeDocPath::BtnExecuteClick()
{
    // BtnExecuteClick is public and can be called directly, so it refuses while a run is active or
    // while Starten is disabled (for example, when the paths are equal).
    if (m_running || !BtnExecute->isEnabled())
        return false;
    const QString oldPath = EditOldPath->text();
    const QString newPath = EditNewPath->text();
    const QStringList warnings
        = TArchiveMaintenance::PathChangeWarnings(oldPath, newPath, LabelOldPath->text(), LabelNewPath->text());
    // Any warning makes the run depend on a Yes answer. No, Help or closing the message box
    // returns false before any control is touched. The warnings are joined with "\r".
    if (!warnings.isEmpty()
        && m_dm.dialogs().message(Dialogs::Kind::Warning,
               tr("Warnungen") + QStringLiteral(":\r") + warnings.join(QLatin1Char('\r')) + QLatin1Char('\r')
                   + tr("Fortfahren") + QLatin1Char('?'),
               Dialogs::Yes | Dialogs::No | Dialogs::Help, kHelpTopic)
            != Dialogs::Yes)
        return false;

    // While the work runs the inputs and buttons wait; afterwards all is as before, also after an
    // error, and the summary is shown.
    const QList<QWidget*> controls{EditOldPath, BtnOldPath, EditNewPath, BtnNewPath, ComboBoxFileOperation, BtnClose};
    // BtnExecute is not in the list. It is disabled separately and re-enabled only through
    // UpdateButtons, which also checks the paths.
    for (QWidget* control : controls)
        control->setEnabled(false);
    m_running = true;
    BtnExecute->setEnabled(false);
    LabelRecNo->clear();
    LabelRecNo->show();
    // Paired with restoreOverrideCursor in the guard, so the cursor stack stays balanced even when
    // the work throws.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<PathChangeCounts> counts;
    {
        // The guard runs when the inner block ends, whether ChangeDocumentPaths returns or throws.
        // So the dialog is usable again before the summary box opens. An exception other than
        // DxError leaves the function only after the guard has restored the state.
        const auto restore = qScopeGuard([&] {
            QApplication::restoreOverrideCursor();
            LabelRecNo->hide();
            for (QWidget* control : controls)
                control->setEnabled(true);
            m_running = false;
            UpdateButtons();
        });
        try {
            // The combo index is converted straight to DocumentFileTransfer, so the order of the
            // three items (no copy, copy, move) is tied to that type's values.
            counts = m_maintenance.ChangeDocumentPaths(
                oldPath, newPath, DocumentFileTransfer(ComboBoxFileOperation->currentIndex()), m_progress.get());
        } catch (const DxError& error) {
            // On a DxError, counts stays empty, so the function reports false and shows no
            // summary.
            m_dm.ShowErrorAndLog(error.message());
        }
    }
    if (!counts)
        return false;
    m_dm.dialogs().information(TArchiveMaintenance::PathChangeSummary(*counts));
    return true;
}

void TFormChangeDocPath::showEvent(QShowEvent* event)
{
    // Only a show requested by the program resets the choice to "nicht kopieren". A spontaneous
    // show from the window system, such as un-minimising, keeps the current choice.
    if (!event->spontaneous())
        ComboBoxFileOperation->setCurrentIndex(0);
    QDialog::showEvent(event);
}

void TFormChangeDocPath::reject()
{
    // Escape and Schließen both arrive here; while a run is active they are ignored.
    if (!m_running)
        QDialog::reject();
}

void TFormChangeDocPath::closeEvent(QCloseEvent* event)
{
    // Closing through the window frame is refused while a run is active, matching reject.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
