/*
 * Builds a modal dialog that asks for the words to look up in the full-text index and whether a
 * document must hold all of them or at least one of them. AskSearchWords runs the dialog and reads
 * the line edit and the radio choice back, with Operator turning the choice into "AND" or "OR".
 * The word field takes the focus each time the dialog appears, so typing can start at once.
 */
#include "InputFtiSearch.h"

#include "common/widgets/FormLook.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

TFormInputFtiSearch::TFormInputFtiSearch(const ProgramSettings& settings, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormInputFtiSearch"));
    setWindowTitle(tr("Suche im Volltextindex"));
    auto* layout = new QVBoxLayout(this);

    EditWords = new QLineEdit(this);
    EditWords->setObjectName(QStringLiteral("EditWords"));
    auto* label = new QLabel(tr("Geben Sie bitte die gesuchten &Wörter ein:"), this);
    label->setBuddy(EditWords);
    layout->addWidget(label);
    layout->addWidget(EditWords);

    // Both radio buttons have the group box as their parent, so Qt lets only one of them be
    // checked; "all words" is checked from the start, so the dialog answers "AND" unless the user
    // picks the other.
    auto* group = new QGroupBox(QCoreApplication::translate("InputFtiSearch", "Dokumente suchen, die "), this);
    group->setObjectName(QStringLiteral("RadioGroupOperator"));
    auto* groupLayout = new QVBoxLayout(group);
    RadioAll = new QRadioButton(QCoreApplication::translate("InputFtiSearch", "&alle Wörter beinhalten"), group);
    RadioAny
        = new QRadioButton(QCoreApplication::translate("InputFtiSearch", "die mindestens &ein Wort beinhalten"), group);
    groupLayout->addWidget(RadioAll);
    groupLayout->addWidget(RadioAny);
    RadioAll->setChecked(true);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOk = new QPushButton(tr("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(tr("Abbrechen"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    ApplyFormFont(*this, settings);
}

QString TFormInputFtiSearch::Operator() const
{
    // Only a checked any-word button gives "OR"; every other state gives "AND".
    return RadioAny->isChecked() ? QStringLiteral("OR") : QStringLiteral("AND");
}

void TFormInputFtiSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set after the base class has shown the dialog, so the focus lands in the word field on every
    // showing, not just the first.
    EditWords->setFocus();
}

bool TFormInputFtiSearch::AskSearchWords(QString& words, QString& op)
{
    // The words and the operator are handed back even when the dialog was cancelled; only the
    // returned flag tells the caller whether to use them.
    const bool ok = exec() == QDialog::Accepted;
    words = EditWords->text();
    op = Operator();
    return ok;
}
