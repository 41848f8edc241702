/*
 * A dialog that collects the paths and the options for an import. The constructor builds a grid:
 * the path list with its buttons beside it, three option boxes, and the Import, Cancel and Help
 * buttons. Paths come in from the file and folder dialogs of the injected Dialogs object, or from
 * SetPaths, and all of them pass through addPaths. Every change ends in updateControls, which
 * keeps Import enabled only while the list holds a path and the projects box enabled only while
 * recursion is ticked. The caller sets paths and options before showing the dialog and reads Paths
 * and Options afterwards.
 */
#include "mainwindow/ImportFilesDlg.h"

#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TImportFilesDlg::TImportFilesDlg(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FormImportFiles"));
    setWindowTitle(tr("Dateien importieren"));
    // The same topic the Help button hands to HelpHandler, also kept on the dialog as a dynamic
    // property.
    setProperty("helpTopic", kHelpTopic);

    auto* layout = new QGridLayout(this);
    auto* label = new QLabel(tr("&Diese Dateien und Ordner in das Archiv aufnehmen:"), this);
    layout->addWidget(label, 0, 0, 1, 2);
    ListPaths = new QListWidget(this);
    ListPaths->setObjectName(QStringLiteral("ListPaths"));
    // Several entries can be marked at once, and the Remove button deletes them together.
    ListPaths->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListPaths->setMinimumSize(420, 160);
    // The label's mnemonic moves the focus to the list.
    label->setBuddy(ListPaths);
    layout->addWidget(ListPaths, 1, 0);

    auto* side = new QVBoxLayout;
    BtnFiles = new QPushButton(tr("Da&teien..."), this);
    BtnFiles->setObjectName(QStringLiteral("BtnFiles"));
    BtnFiles->setToolTip(tr("Dateien wählen"));
    BtnFolder = new QPushButton(tr("&Ordner..."), this);
    BtnFolder->setObjectName(QStringLiteral("BtnFolder"));
    BtnFolder->setToolTip(tr("Einen Ordner wählen"));
    BtnRemove = new QPushButton(tr("&Entfernen"), this);
    BtnRemove->setObjectName(QStringLiteral("BtnRemove"));
    BtnRemove->setToolTip(tr("Die markierten Einträge aus der Liste nehmen"));
    side->addWidget(BtnFiles);
    side->addWidget(BtnFolder);
    side->addWidget(BtnRemove);
    side->addStretch();
    layout->addLayout(side, 1, 1);

    CBRecursive = new QCheckBox(tr("&Unterordner einbeziehen"), this);
    CBRecursive->setObjectName(QStringLiteral("CBRecursive"));
    CBRecursive->setToolTip(tr("Ordner mit allen Unterordnern importieren (versteckte Dateien ausgenommen)"));
    CBProjects = new QCheckBox(tr("Ordner&namen als Projekte übernehmen"), this);
    CBProjects->setObjectName(QStringLiteral("CBProjects"));
    CBProjects->setToolTip(
        tr("Der Unterordner einer Datei wird zu ihrem Projekt (Ebenen unter dem gewählten Projekt)"));
    CBDuplicates = new QCheckBox(tr("Dateien, die schon im Archiv sind, &noch einmal importieren"), this);
    CBDuplicates->setObjectName(QStringLiteral("CBDuplicates"));
    CBDuplicates->setToolTip(tr("Ohne diese Wahl werden Dateien, auf die das Archiv schon verweist, übersprungen"));
    layout->addWidget(CBRecursive, 2, 0, 1, 2);
    layout->addWidget(CBProjects, 3, 0, 1, 2);
    layout->addWidget(CBDuplicates, 4, 0, 1, 2);

    // The Help-role button emits helpRequested and leaves the dialog open, unlike Ok and Cancel.
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(tr("&Importieren"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(tr("Abbrechen"));
    Buttons->button(QDialogButtonBox::Help)->setText(tr("&Hilfe"));
    layout->addWidget(Buttons, 5, 0, 1, 2);

    connect(BtnFiles, &QPushButton::clicked, this, &TImportFilesDlg::BtnFilesClick);
    connect(BtnFolder, &QPushButton::clicked, this, &TImportFilesDlg::BtnFolderClick);
    connect(BtnRemove, &QPushButton::clicked, this, [this] {
        // Deleting a QListWidgetItem also takes it out of the list; the count and selection
        // change, so the buttons are updated afterwards.
        qDeleteAll(ListPaths->selectedItems());
        updateControls();
    });
    connect(ListPaths, &QListWidget::itemSelectionChanged, this, &TImportFilesDlg::updateControls);
    // Ticking or clearing recursion enables or disables the projects box.
    connect(CBRecursive, &QCheckBox::toggled, this, &TImportFilesDlg::updateControls);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Without a HelpHandler the Help button does nothing.
    connect(Buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (HelpHandler)
            HelpHandler(kHelpTopic);
    });
    // Applies the default-constructed options, which also runs updateControls, so Import starts
    // disabled while the list is empty.
    SetOptions(m_options);
}

QStringList TImportFilesDlg::Paths() const
{
    QStringList paths;
    for (int row = 0; row < ListPaths->count(); ++row)
        paths << ListPaths->item(row)->text();
    return paths;
}

// Replaces the whole list; paths are added through addPaths, so empty entries are dropped.
void TImportFilesDlg::SetPaths(const QStringList& paths)
{
    ListPaths->clear();
    addPaths(paths);
}

TImportOptions TImportFilesDlg::Options() const
{
    // Starts from the stored options, so fields that have no box keep the values given to
    // SetOptions.
    TImportOptions options = m_options;
    options.recursive = CBRecursive->isChecked();
    // Folder names only become projects with recursion on; a projects box still ticked while
    // disabled yields false.
    options.projectFromFolders = options.recursive && CBProjects->isChecked();
    options.allowDuplicates = CBDuplicates->isChecked();
    return options;
}

void TImportFilesDlg::SetOptions(const TImportOptions& options)
{
    m_options = options;
    CBRecursive->setChecked(options.recursive);
    // Set as given even without recursion; updateControls then disables the box.
    CBProjects->setChecked(options.projectFromFolders);
    CBDuplicates->setChecked(options.allowDuplicates);
    updateControls();
}

void TImportFilesDlg::BtnFilesClick()
{
    Dialogs::FileRequest request;
    request.title = tr("Dateien importieren");
    request.folder = StartFolder;
    request.filters = {{tr("Alle Dateien (*)"), QStringLiteral("*")}};
    request.mustExist = true;
    const std::optional<QStringList> files = m_dialogs.openFileNames(request);
    // Cancelling yields no value, and an empty choice adds nothing.
    if (files && !files->isEmpty()) {
        // The next dialog opens in the folder of the first chosen file.
        StartFolder = QFileInfo(files->front()).absolutePath();
        addPaths(*files);
    }
}

void TImportFilesDlg::BtnFolderClick()
{
    const std::optional<QString> folder = m_dialogs.folder(tr("Ordner importieren"), StartFolder);
    if (folder && !folder->isEmpty()) {
        StartFolder = *folder;
        addPaths({*folder});
    }
}

void TImportFilesDlg::addPaths(const QStringList& paths)
{
    // A snapshot taken before the loop: a path is skipped when it is empty or when the list
    // already held that exact text (case-sensitive). For example, the list {a} plus {a, b} adds
    // only b.
    const QStringList present = Paths();
    for (const QString& path : paths)
        if (!path.isEmpty() && !present.contains(path))
            ListPaths->addItem(path);
    updateControls();
}

void TImportFilesDlg::updateControls()
{
    CBProjects->setEnabled(CBRecursive->isChecked());
    BtnRemove->setEnabled(!ListPaths->selectedItems().isEmpty());
    // Importing makes sense only with at least one path.
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(ListPaths->count() > 0);
}
