/*
 * The mail dialog. Recipients are typed into an input and moved to a sorted list. Attachments are
 * kept as full paths in each item's UserRole data, while the item shows the path shortened in the
 * middle to the list's width. The setters fill subject, text and attachments before the dialog is
 * shown, and Mail reads all of it back. Sending goes to the MailClient; if it refuses, the user
 * may have a "mailto:" text opened through the Shell instead. The dialog is accepted only when one
 * of these two hand-overs is taken.
 */
#include "mail/SendMail.h"

#include "platform/Dialogs.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A named push button; an empty hint leaves it without a tooltip.
QPushButton* button(const QString& text, const QString& hint, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

// A named list whose height is kept between 70 and 110 pixels, so the two lists leave room for the
// text.
QListWidget* list(const QString& hint, const char* name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setToolTip(hint);
    list->setMinimumHeight(70);
    list->setMaximumHeight(110);
    return list;
}
} // namespace

TSendMailForm::TSendMailForm(Dialogs& dialogs, MailClient& client, Shell& shell, QWidget* parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_client(client)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("SendMailForm"));
    setWindowTitle(tr("Senden an EMail-Empfänger"));
    resize(560, 480);

    ToButton = button(tr("&An..."), tr("Adressbuch öffnen"), "ToButton", this);
    ToButton->hide(); // the desktop's mail hand-over offers no address book
    Recipient = new QLineEdit(this);
    Recipient->setObjectName(QStringLiteral("Recipient"));
    Recipient->setToolTip(tr("Adresse"));
    btnToAdd = button(QStringLiteral(">"), tr("Adresse hinzufügen"), "btnToAdd", this);
    btnToRemove = button(QStringLiteral("<"), tr("Adresse löschen"), "btnToRemove", this);
    lbTo = list(tr("Liste der Mail-Empfänger"), "lbTo", this);
    // Sorted, so Mail returns the recipients in ascending text order, not in the order they were
    // added.
    lbTo->setSortingEnabled(true);

    AttachButton = button(tr("Anla&ge..."), tr("Weitere Anlage hinzufügen"), "AttachButton", this);
    Attach = new QLineEdit(this);
    Attach->setObjectName(QStringLiteral("Attach"));
    Attach->setToolTip(tr("Weitere Datei als Anlage"));
    btnAttachAdd = button(QStringLiteral(">"), tr("Anlagedatei hinzufügen"), "btnAttachAdd", this);
    btnAttachRemove = button(QStringLiteral("<"), tr("Anlagedatei entfernen"), "btnAttachRemove", this);
    lbAttach = list(tr("Liste der Dokumentdateien (Attach)"), "lbAttach", this);

    MessageSubject = new QLineEdit(this);
    MessageSubject->setObjectName(QStringLiteral("MessageSubject"));
    MessageText = new QPlainTextEdit(this);
    MessageText->setObjectName(QStringLiteral("MessageText"));
    SendMailButton
        = button(tr("&Senden"), tr("EMail mit dem Standard- Mailprogramm versenden"), "SendMailButton", this);
    SendMailButton->setDefault(true);
    BtnCancel = button(tr("Abbrechen"), {}, "BtnCancel", this);
    BtnHelp = button(tr("&Überblick"), {}, "BtnHelp", this);

    // The four arrow buttons get a fixed narrow width, so the button column does not grow.
    for (QPushButton* small : {btnToAdd, btnToRemove, btnAttachAdd, btnAttachRemove})
        small->setFixedWidth(32);

    // Recipients and attachments side by side: the input with its buttons, the list beside.
    auto* grid = new QGridLayout;
    // Each block takes two grid rows. The caption spans columns 0–1 on the first row. The next row
    // holds the input and its dialog button in column 0, the add and remove buttons in column 1
    // and the list in column 2. This is why the second block starts at row 2.
    const auto addRow = [&](int row, QPushButton* dialogButton, QLineEdit* input, QPushButton* add, QPushButton* remove,
                            QListWidget* entries, const QString& caption) {
        auto* label = new QLabel(caption, this);
        grid->addWidget(label, row, 0, 1, 2);
        auto* left = new QVBoxLayout;
        left->addWidget(input);
        if (dialogButton)
            left->addWidget(dialogButton, 0, Qt::AlignLeft);
        left->addStretch(1);
        grid->addLayout(left, row + 1, 0);
        auto* middle = new QVBoxLayout;
        middle->addWidget(add);
        middle->addWidget(remove);
        middle->addStretch(1);
        grid->addLayout(middle, row + 1, 1);
        grid->addWidget(entries, row + 1, 2);
    };
    addRow(0, ToButton, Recipient, btnToAdd, btnToRemove, lbTo, tr("Empfänger:"));
    addRow(2, AttachButton, Attach, btnAttachAdd, btnAttachRemove, lbAttach, tr("Anlagen:"));
    // Only the input column and the list column stretch, in a ratio of 2 to 3.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 3);

    auto* subjectLabel = new QLabel(tr("&Betreff:"), this);
    subjectLabel->setBuddy(MessageSubject);
    auto* textLabel = new QLabel(tr("EMail &Text:"), this);
    textLabel->setBuddy(MessageText);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SendMailButton);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(subjectLabel);
    layout->addWidget(MessageSubject);
    layout->addWidget(textLabel);
    // The text edit takes all the extra height of the dialog.
    layout->addWidget(MessageText, 1);
    layout->addLayout(buttons);

    connect(btnToAdd, &QPushButton::clicked, this, &TSendMailForm::btnToAddClick);
    connect(btnToRemove, &QPushButton::clicked, this, &TSendMailForm::btnToRemoveClick);
    connect(AttachButton, &QPushButton::clicked, this, &TSendMailForm::AttachButtonClick);
    connect(btnAttachAdd, &QPushButton::clicked, this, &TSendMailForm::btnAttachAddClick);
    connect(btnAttachRemove, &QPushButton::clicked, this, &TSendMailForm::btnAttachRemoveClick);
    connect(SendMailButton, &QPushButton::clicked, this, &TSendMailForm::SendMailButtonClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The Help button calls ShowHelp only when it is set; showEvent hides the button otherwise.
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (ShowHelp)
            ShowHelp(kHelpTopic);
    });
    // Enter in an input acts like its ">" button.
    connect(Recipient, &QLineEdit::returnPressed, this, &TSendMailForm::btnToAddClick);
    connect(Attach, &QLineEdit::returnPressed, this, &TSendMailForm::btnAttachAddClick);
    // These filters let the Delete key in either list remove the selected entry, as handled in
    // eventFilter.
    lbTo->installEventFilter(this);
    lbAttach->installEventFilter(this);
}

void TSendMailForm::SetSubject(const QString& subject)
{
    MessageSubject->setText(subject);
}

void TSendMailForm::SetBody(const QString& body)
{
    MessageText->setPlainText(body);
}

void TSendMailForm::SetAttachments(const QStringList& files)
{
    // Replaces the whole list. Each file goes through addAttachment, so its full path is stored
    // and its text is shortened.
    lbAttach->clear();
    for (const QString& file : files)
        addAttachment(file);
}

TMailMessage TSendMailForm::Mail() const
{
    TMailMessage mail;
    for (int row = 0; row < lbTo->count(); ++row)
        mail.Recipients << lbTo->item(row)->text();
    mail.Subject = MessageSubject->text();
    mail.Body = MessageText->toPlainText();
    // The full path comes from UserRole data, not from the shown text, which may be shortened.
    for (int row = 0; row < lbAttach->count(); ++row)
        mail.Attachments << lbAttach->item(row)->data(Qt::UserRole).toString();
    return mail;
}

void TSendMailForm::btnToAddClick()
{
    // Empty input adds nothing, but the input is still cleared and focused. The same address can
    // be listed twice.
    const QString address = Recipient->text().trimmed();
    if (!address.isEmpty())
        lbTo->addItem(address);
    Recipient->clear();
    Recipient->setFocus();
}

void TSendMailForm::btnToRemoveClick()
{
    removeSelected(lbTo);
}

void TSendMailForm::AttachButtonClick()
{
    Dialogs::FileRequest request;
    request.title = tr("Anlagen hinzufügen");
    request.filters = {{tr("Alle Dateien (*.*)"), QStringLiteral("*")}};
    request.mustExist = true;
    // No answer (a cancel) or an empty name adds nothing.
    if (const auto file = m_dialogs.openFileName(request); file && !file->isEmpty())
        addAttachment(*file);
}

void TSendMailForm::btnAttachAddClick()
{
    const QString path = Attach->text().trimmed();
    // Empty input opens the file dialog instead. A name that is not an existing file is reported.
    // Otherwise the absolute path is stored, so a relative "a.txt" is resolved against the current
    // directory. In every case the input is cleared.
    if (path.isEmpty()) {
        AttachButtonClick();
    } else if (!QFileInfo(path).isFile()) {
        m_dialogs.error(tr("Die Datei \"%1\" wurde nicht gefunden.").arg(path));
    } else {
        addAttachment(QFileInfo(path).absoluteFilePath());
    }
    Attach->clear();
    Attach->setFocus();
}

void TSendMailForm::btnAttachRemoveClick()
{
    removeSelected(lbAttach);
}

void TSendMailForm::SendMailButtonClick()
{
    // A typed address that was not added is taken over only when the list is empty; with one
    // address listed, the typed text stays out of the mail.
    if (lbTo->count() == 0 && !Recipient->text().trimmed().isEmpty())
        btnToAddClick();
    const TMailMessage mail = Mail();
    if (m_client.send(mail)) {
        accept();
        return;
    }
    // When the mail program refuses the mail, only Yes tries the "mailto:" text; any other answer
    // leaves the dialog open.
    const Dialogs::Button answer = m_dialogs.message(Dialogs::Kind::Error,
        tr("MAPI EMail-Versand gescheitert. Möchten Sie jetzt versuchen, die EMail im Standard-Mailprogramm zu "
           "erzeugen?"),
        Dialogs::Yes | Dialogs::No | Dialogs::Help, kErrorHelpTopic);
    if (answer == Dialogs::Yes)
        openMailto(mail);
}

void TSendMailForm::openMailto(const TMailMessage& mail)
{
    // A "mailto:" address carries no files: the user is told which to add by hand.
    if (!mail.Attachments.isEmpty())
        m_dialogs.information(tr("Das Standard-Mailprogramm übernimmt keine Anlagen. Bitte fügen Sie diese Dateien "
                                 "dort von Hand hinzu:")
            + QLatin1Char('\n') + mail.Attachments.join(QLatin1Char('\n')));
    // If the desktop does not take the text, an error is shown and the dialog stays open.
    if (!OpenMailto(m_shell, mail)) {
        m_dialogs.error(tr("Das Standard-Mailprogramm konnte nicht geöffnet werden."), kErrorHelpTopic);
        return;
    }
    accept();
}

void TSendMailForm::addAttachment(const QString& path)
{
    // The item first shows the full path; shortenAttachments then shortens every item to the
    // list's current width.
    auto* item = new QListWidgetItem(path, lbAttach);
    item->setData(Qt::UserRole, path);
    item->setToolTip(path);
    shortenAttachments();
}

void TSendMailForm::removeSelected(QListWidget* list)
{
    // Removal needs both a current row and that item still selected, because a current item can
    // remain after its selection is cleared. For example, removing row 4 of 5 then selects row 3,
    // from min(4, 3).
    const int row = list->currentRow();
    if (row < 0 || !list->currentItem()->isSelected()) {
        QApplication::beep();
        if (list->count() > 0)
            list->setCurrentRow(0);
        list->setFocus();
        return;
    }
    delete list->takeItem(row);
    if (list->count() > 0)
        list->setCurrentRow(std::min(row, list->count() - 1));
}

void TSendMailForm::shortenAttachments()
{
    // The width is the viewport less 8 pixels, but at least 60: a viewport of 300 gives 292.
    // Shortening in the middle keeps the start of the path and the file name.
    const int width = std::max(lbAttach->viewport()->width() - 8, 60);
    const QFontMetrics metrics(lbAttach->font());
    for (int row = 0; row < lbAttach->count(); ++row) {
        QListWidgetItem* item = lbAttach->item(row);
        item->setText(metrics.elidedText(item->data(Qt::UserRole).toString(), Qt::ElideMiddle, width));
    }
}

bool TSendMailForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only the Delete key in the two lists is handled here, and it is consumed; every other event
    // goes on to QDialog.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
        && (watched == lbTo || watched == lbAttach)) {
        removeSelected(static_cast<QListWidget*>(watched));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSendMailForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The shown texts are shortened again to fit the new width.
    shortenAttachments();
}

void TSendMailForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Checked on each show, because ShowHelp may be assigned after construction.
    BtnHelp->setVisible(bool(ShowHelp));
    shortenAttachments();
}
