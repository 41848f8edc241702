#pragma once

#include "mail/MailClient.h"

#include <QDialog>

#include <functional>

class Dialogs;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class Shell;

// The mail window "Senden an EMail-Empfänger": recipients, attachments, subject and text of a mail
// that the user's mail program then shows in its own compose window. When the mail program cannot
// take it, the user may have it opened as a "mailto:" address instead (without its attachments,
// which the user then adds by hand).
class TSendMailForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1530;
    static constexpr int kErrorHelpTopic = 1539;

    TSendMailForm(Dialogs& dialogs, MailClient& client, Shell& shell, QWidget* parent = nullptr);

    void SetSubject(const QString& subject);
    void SetBody(const QString& body);
    // Full paths; the list shows each shortened to its width.
    void SetAttachments(const QStringList& files);
    // The mail as it stands: the listed recipients, subject, text and attachments.
    TMailMessage Mail() const;

    // The help pages' topic; without it the Help button is hidden.
    std::function<void(int topic)> ShowHelp;

    QPushButton* ToButton = nullptr; // the address book: the desktop's mail hand-over has none
    QLineEdit* Recipient = nullptr;
    QPushButton* btnToAdd = nullptr;
    QPushButton* btnToRemove = nullptr;
    QListWidget* lbTo = nullptr;
    QPushButton* AttachButton = nullptr;
    QLineEdit* Attach = nullptr;
    QPushButton* btnAttachAdd = nullptr;
    QPushButton* btnAttachRemove = nullptr;
    QListWidget* lbAttach = nullptr;
    QLineEdit* MessageSubject = nullptr;
    QPlainTextEdit* MessageText = nullptr;
    QPushButton* SendMailButton = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;

    void btnToAddClick();
    void btnToRemoveClick();
    void AttachButtonClick();
    void btnAttachAddClick();
    void btnAttachRemoveClick();
    void SendMailButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void addAttachment(const QString& path);
    // Removes the selected entry (selecting the one at its place); with none selected: a beep, the
    // first entry selected and the list focused.
    void removeSelected(QListWidget* list);
    void shortenAttachments();
    void openMailto(const TMailMessage& mail);

    Dialogs& m_dialogs;
    MailClient& m_client;
    Shell& m_shell;
};
