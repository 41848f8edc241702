/*
 * Builds a dialog around a plain text editor with a fixed font and no wrapping. It is either
 * read-only with one close button, or editable with OK and Cancel. SetFile binds the editable
 * window to a file and a dialogs object. done() then writes the text on accept and keeps the
 * window open if writing fails. PlaceOnScreen sizes any widget to the central 90 % of its screen.
 */
#include "infowindows/TextWindow.h"

#include "platform/Dialogs.h"
#include "platform/FileOperations.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFormTextWindow::TFormTextWindow(const QString& caption, Mode mode, QWidget* parent)
    : QDialog(parent)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("FormTextWindow"));
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    resize(640, 440);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(mode == Mode::ReadOnly);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // BtnOk exists only in editable mode and stays null otherwise, which SetFile checks.
    if (mode == Mode::Editable) {
        BtnOk = new QPushButton(tr("&OK"), this);
        BtnOk->setObjectName(QStringLiteral("BtnOk"));
        BtnOk->setDefault(true);
        connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(BtnOk);
    }
    BtnClose = new QPushButton(mode == Mode::Editable ? tr("&Abbrechen") : tr("&Schließen"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    // In read-only mode Close is the default button, so Enter closes the window; in editable mode
    // OK is the default.
    if (mode == Mode::ReadOnly)
        BtnClose->setDefault(true);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(BtnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo);
    layout->addLayout(buttons);
}

void TFormTextWindow::SetText(const QString& text)
{
    Memo->setPlainText(text);
}

QString TFormTextWindow::Text() const
{
    return Memo->toPlainText();
}

bool TFormTextWindow::IsModified() const
{
    return Memo->document()->isModified();
}

void TFormTextWindow::SetWordWrap(bool wrap)
{
    Memo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TFormTextWindow::SetFile(const QString& path, Dialogs& dialogs)
{
    m_file = path;
    m_dialogs = &dialogs;
    // A read-only window has no OK button, so only the text is loaded.
    if (BtnOk)
        BtnOk->setText(tr("&Speichern"));
    SetText(FileOperations::readTextFile(path).value_or(QString()));
}

void TFormTextWindow::done(int result)
{
    // Saves only when the dialog is accepted, is editable and has a file set by SetFile. m_dialogs
    // is set there together with m_file, so it is valid whenever this branch runs.
    if (result == QDialog::Accepted && m_mode == Mode::Editable && !m_file.isEmpty()) {
        // The text is written as UTF-8.
        if (!FileOperations::writeFileAtomically(m_file, Text().toUtf8())) {
            m_dialogs->error(tr("Die Datei \"%1\" konnte nicht gespeichert werden.").arg(m_file));
            // Returning without QDialog::done keeps the dialog open with the edited text.
            return;
        }
        m_saved = true;
    }
    QDialog::done(result);
}

void TFormTextWindow::PlaceOnScreen(QWidget& window)
{
    // Falls back to the primary screen. With no screen at all, the geometry stays unchanged.
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Example: a 1920x1080 screen at 0,0 gives x 96, y 54, width 1728 and height 972.
    window.setGeometry(area.left() + area.width() * 5 / 100, area.top() + area.height() * 5 / 100,
        area.width() * 90 / 100, area.height() * 90 / 100);
}
