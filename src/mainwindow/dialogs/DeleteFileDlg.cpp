/*
 * Builds the fixed-size confirmation dialog for deleting documents, laid out with absolute
 * geometry, and runs it modally. Ask disables the offer of deleting files when the request does
 * not allow it. AskDelete shows the question and enables the files box again afterwards. Ask then
 * fills the request from the boxes. Ticking the boxes keeps CBDelConfirm enabled only while
 * CBDelFiles is ticked. The warning image shows while files are to be deleted without confirming
 * each one.
 */
#include "mainwindow/dialogs/DeleteFileDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

namespace {
// Makes a button owned by the parent, with its object name, tooltip, a helpTopic property and
// absolute geometry; makeCheckBox below does the same for a check box.
QPushButton* makeButton(
    QWidget* parent, const char* name, const QString& text, const QString& hint, int helpTopic, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setProperty("helpTopic", helpTopic);
    button->setGeometry(geometry);
    return button;
}

QCheckBox* makeCheckBox(
    QWidget* parent, const char* name, const QString& text, const QString& hint, int helpTopic, const QRect& geometry)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(hint);
    box->setProperty("helpTopic", helpTopic);
    box->setGeometry(geometry);
    return box;
}
} // namespace

TFormDeleteFileDlg::TFormDeleteFileDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormDeleteFileDlg"));
    setWindowTitle(tr("Bestätigen"));
    setFixedSize(463, 148);

    LabelMessage = new QLabel(this);
    LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
    LabelMessage->setGeometry(8, 8, 449, 49);
    LabelMessage->setWordWrap(true);
    LabelMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ImageWarning = new QLabel(this);
    ImageWarning->setObjectName(QStringLiteral("ImageWarning"));
    ImageWarning->setGeometry(8, 64, 32, 32);
    ImageWarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    ImageWarning->hide();

    CBDelFiles = makeCheckBox(this, "CBDelFiles", QCoreApplication::translate("DeleteFileDlg", "&Datei(en) löschen"),
        QCoreApplication::translate("DeleteFileDlg", "Auch die Dateien vom Datenträger löschen"), 1051,
        QRect(48, 62, 300, 20));
    CBDelConfirm = makeCheckBox(this, "CBDelConfirm",
        QCoreApplication::translate("DeleteFileDlg", "&Einzeln bestätigen"),
        QCoreApplication::translate("DeleteFileDlg", "Löschen jeder Datei bestätigen"), 1052, QRect(48, 84, 300, 20));
    // The box starts disabled; CBDelFilesClick enables it only while CBDelFiles is ticked.
    CBDelConfirm->setEnabled(false);

    BtnYes = makeButton(this, "BtnYes", QCoreApplication::translate("DeleteFileDlg", "&Ja"),
        QCoreApplication::translate("DeleteFileDlg", "Dokumente löschen"), kHelpTopic, QRect(208, 115, 81, 25));
    BtnNo = makeButton(this, "BtnNo", QCoreApplication::translate("DeleteFileDlg", "&Nein"),
        QCoreApplication::translate("DeleteFileDlg", "Dokumente nicht löschen"), 1053, QRect(294, 115, 81, 25));
    BtnNo->setDefault(true); // Escape answers No too (QDialog's reject)
    BtnHelp = makeButton(this, "BtnHelp", QCoreApplication::translate("DeleteFileDlg", "&Hilfe"), QString(), kHelpTopic,
        QRect(380, 115, 77, 25));

    connect(CBDelFiles, &QCheckBox::toggled, this, &TFormDeleteFileDlg::CBDelFilesClick);
    // Ticking the confirmation box only changes whether the warning shows.
    connect(CBDelConfirm, &QCheckBox::toggled, this, &TFormDeleteFileDlg::UpdateWarning);
    connect(BtnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnNo, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnHelp, &QPushButton::clicked, this, &TFormDeleteFileDlg::BtnHelpClick);
}

// Any close other than Yes (No, Escape or the title bar's close) rejects exec and so gives
// Dialogs::No. CBDelFiles is enabled again afterwards, so one caller's disabling does not carry
// over to the next question.
Dialogs::Button TFormDeleteFileDlg::AskDelete(const QString& question)
{
    LabelMessage->setText(question);
    const int result = exec();
    CBDelFiles->setEnabled(true);
    return result == QDialog::Accepted ? Dialogs::Yes : Dialogs::No;
}

Dialogs::Button TFormDeleteFileDlg::Ask(Dialogs::DeleteRequest& request)
{
    if (!request.filesPossible)
        CBDelFiles->setEnabled(false);
    // The offer is read before AskDelete, which enables the box again. So deleteFiles stays false
    // when the files were not offered.
    const bool offered = CBDelFiles->isEnabled();
    const Dialogs::Button answer = AskDelete(request.question);
    request.deleteFiles = offered && CBDelFiles->isChecked();
    // Both fields are written on No as well; confirmEach can only be true together with
    // deleteFiles.
    request.confirmEach = request.deleteFiles && CBDelConfirm->isChecked();
    return answer;
}

void TFormDeleteFileDlg::showEvent(QShowEvent* event)
{
    // Only shows triggered by the program do this: the dialog is centred on its screen, the
    // warning is brought up to date and the focus goes to No. Spontaneous shows, such as a
    // restore, skip it.
    if (!event->spontaneous()) {
        if (const QScreen* where = screen())
            move(where->availableGeometry().center() - rect().center());
        if (!CBDelFiles->isEnabled())
            CBDelFiles->setChecked(false);
        UpdateWarning();
        BtnNo->setFocus();
    }
    QDialog::showEvent(event);
}

void TFormDeleteFileDlg::CBDelFilesClick()
{
    CBDelConfirm->setEnabled(CBDelFiles->isChecked());
    UpdateWarning();
}

void TFormDeleteFileDlg::UpdateWarning()
{
    ImageWarning->setVisible(CBDelFiles->isChecked() && !CBDelConfirm->isChecked());
}

void TFormDeleteFileDlg::BtnHelpClick()
{
    // The default handler does nothing, until setHelpHandler replaces it.
    m_help(kHelpTopic);
}
