/*
 * A non-modal progress window for long operations, with labels above and below a progress bar and
 * an optional cancel button. The caller sets the texts and moves the bar. StepProgress and
 * setPosition run pending events only while the cancel button is shown, so a click can reach
 * BtnCancelClick, which asks for confirmation and sets m_cancel. Showing the window resets the
 * cancel flag and the bar, and narrows the bar beside a visible button. Closing it clears and
 * hides the labels and the button and restores the default title.
 */
#include "mainwindow/dialogs/Warten.h"

#include "common/Helpers.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

QString TWartenForm::Caption()
{
    return tr("Bitte warten...");
}

TWartenForm::TWartenForm(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("WartenForm"));
    setWindowTitle(Caption());
    setModal(false);
    setFixedSize(425, 75);

    LabelTop = new QLabel(this);
    LabelTop->setObjectName(QStringLiteral("LabelTop"));
    LabelTop->setGeometry(kBarLeft, 6, 393, 18);
    LabelTop->hide();

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(kBarLeft, 28, 401, 17);
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    ProgressBar->setToolTip(tr("Fortschritt der Bearbeitung"));
    ProgressBar->setProperty("helpTopic", 107);
    // The full width is kept so that FormShow can restore it when the cancel button is hidden.
    m_barWidth = ProgressBar->width();

    BtnCancel = new QPushButton(tr("Abbrechen"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(336, 24, 81, 25);
    BtnCancel->setAutoDefault(false);
    BtnCancel->hide();
    connect(BtnCancel, &QPushButton::clicked, this, &TWartenForm::BtnCancelClick);

    LabelBottom = new QLabel(this);
    LabelBottom->setObjectName(QStringLiteral("LabelBottom"));
    LabelBottom->setGeometry(kBarLeft, 51, 393, 18);
    LabelBottom->hide();
}

void TWartenForm::SetUpperText(const QString& text)
{
    LabelTop->setText(text);
    // repaint paints at once instead of scheduling an update, since the event loop may not run
    // during the work.
    LabelTop->repaint();
}

void TWartenForm::SetLowerText(const QString& text)
{
    LabelBottom->setText(text);
    LabelBottom->repaint();
}

void TWartenForm::SetLowerPath(const QString& path)
{
    const QFontMetrics metrics = LabelBottom->fontMetrics();
    // The path is shortened by PathEllipsis to the label's content width, measured with the
    // label's own font.
    LabelBottom->setText(PathEllipsis(path, LabelBottom->contentsRect().width(),
        [&metrics](const QString& text) { return metrics.horizontalAdvance(text); }));
    LabelBottom->repaint();
}

void TWartenForm::StepProgress()
{
    // Adds m_step, capped at the maximum. Example: a value of 95, a step of 10 and a maximum of
    // 100 give 100.
    ProgressBar->setValue(qMin(ProgressBar->value() + m_step, ProgressBar->maximum()));
    letEventsRun();
}

void TWartenForm::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void TWartenForm::setMaximum(int maximum)
{
    ProgressBar->setMaximum(maximum);
}

void TWartenForm::setPosition(int position)
{
    // The position is clamped to the bar's range; with a range of 0 to 100, -5 becomes 0 and 120
    // becomes 100.
    ProgressBar->setValue(qBound(ProgressBar->minimum(), position, ProgressBar->maximum()));
    letEventsRun();
}

void TWartenForm::setText(const QString& text)
{
    // The lower label is shown, and the text is treated as a path, shortened to fit.
    LabelBottom->show();
    SetLowerPath(text);
}

void TWartenForm::letEventsRun()
{
    // Events run only while the cancel button is shown; otherwise no input is handled during the
    // work.
    if (!BtnCancel->isHidden())
        QCoreApplication::processEvents();
}

// --- events -------------------------------------------------------------------------------

void TWartenForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        if (const QScreen* where = screen())
            move(where->availableGeometry().center() - rect().center());
        FormShow();
    }
    QDialog::showEvent(event);
}

void TWartenForm::FormShow()
{
    m_cancel = false;
    ProgressBar->setValue(qBound(ProgressBar->minimum(), 0, ProgressBar->maximum()));
    BtnCancel->setEnabled(true);
    // Next to a visible button, the bar ends kBarGap pixels before the button's x of 336; with the
    // button hidden, it gets the stored full width of 401.
    const int width = BtnCancel->isHidden() ? m_barWidth : BtnCancel->x() - ProgressBar->x() - kBarGap;
    ProgressBar->resize(width, ProgressBar->height());
}

void TWartenForm::closeEvent(QCloseEvent* event)
{
    // The window has no close button; only the program closes it.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    FormClose();
    QDialog::closeEvent(event);
}

void TWartenForm::FormClose()
{
    LabelTop->clear();
    LabelTop->hide();
    LabelBottom->clear();
    LabelBottom->hide();
    BtnCancel->hide();
    setWindowTitle(Caption());
}

void TWartenForm::keyPressEvent(QKeyEvent* event)
{
    // Escape without modifiers clicks Cancel only when the button is shown and enabled, and the
    // key is always consumed.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!BtnCancel->isHidden() && BtnCancel->isEnabled())
            BtnCancel->click();
        event->accept();
        return;
    }
    // Not QDialog's handling: Return must not press the cancel button, Escape must not hide.
    QWidget::keyPressEvent(event);
}

void TWartenForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        QMetaObject::invokeMethod(this, &TWartenForm::FormDeactivate, Qt::QueuedConnection);
}

void TWartenForm::FormDeactivate()
{
    // Another window of the program took the focus during a long operation: take it back, so that
    // the progress stays in front. Not while a modal box (the cancel question) is up, and not when
    // the user went to another program.
    if (!isVisible() || isActiveWindow() || QApplication::activeWindow() == nullptr
        || QApplication::activeModalWidget() != nullptr)
        return;
    raise();
    activateWindow();
}

void TWartenForm::BtnCancelClick()
{
    // The flag is set only on a Yes to the question; FormShow resets it on the next show.
    if (m_dialogs.message(Dialogs::Kind::Confirmation,
            QCoreApplication::translate("Warten", "Möchten Sie wirklich abbrechen?"), Dialogs::Yes | Dialogs::No)
        == Dialogs::Yes)
        m_cancel = true;
}
