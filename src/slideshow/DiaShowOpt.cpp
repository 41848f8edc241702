/*
 * Options dialog for the slideshow: which documents, in what order, timed or by key, looping and
 * the background colour. The constructor builds the controls, reads the stored options from the
 * user's settings and puts them into the controls through SetOptions. Options() reads the controls
 * back over a copy of m_options, so the fields without a control, the background colour and the
 * dialog position, are carried over. The colour panel acts as a button through the event filter,
 * and done stores the options together with the dialog's position, for OK and Cancel alike.
 */
#include "slideshow/DiaShowOpt.h"

#include "platform/Dialogs.h"
#include "platform/Registry.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
void setHint(QWidget* widget, const QString& hint)
{
    // The same hint appears as the tooltip and in a status bar.
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}
} // namespace

TFormDiaShowOptions::TFormDiaShowOptions(Dialogs& dialogs, Registry& user, QWidget* parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_user(user)
{
    setObjectName(QStringLiteral("FormDiaShowOptions"));
    setWindowTitle(tr("Diashow"));

    // Builds a titled box with two radio buttons and returns the buttons through the references,
    // so the members are set once the call returns.
    auto group
        = [this](const char* name, const QString& title, QRadioButton*& first, const char* firstName,
              const QString& firstText, QRadioButton*& second, const char* secondName, const QString& secondText) {
              auto* box = new QGroupBox(title, this);
              box->setObjectName(QLatin1String(name));
              auto* column = new QVBoxLayout(box);
              first = new QRadioButton(firstText, box);
              first->setObjectName(QLatin1String(firstName));
              second = new QRadioButton(secondText, box);
              second->setObjectName(QLatin1String(secondName));
              column->addWidget(first);
              column->addWidget(second);
              return box;
          };
    RGSelection = group("RGSelection", tr("Dokument-&Bereich"), RBSelectionMarked, "RBSelectionMarked",
        tr("Nur die markierten Dokumente"), RBSelectionAll, "RBSelectionAll", tr("Alle Dokumente der aktuellen Suche"));
    RGSort = group("RGSort", tr("&Reihenfolge"), RBSortTable, "RBSortTable", tr("Wie in der Dokumenttabelle sortiert"),
        RBSortRandom, "RBSortRandom", tr("Zufällig"));
    RGPause = group("RGPause", tr("Bilder&wechsel"), RBPauseTimed, "RBPauseTimed", tr("Automatisch nach (sec)"),
        RBPauseKey, "RBPauseKey", tr("Nach Tastendruck"));
    EditPause = new QLineEdit(RGPause);
    EditPause->setObjectName(QStringLiteral("EditPause"));
    EditPause->setMaximumWidth(50);
    auto* timedRow = new QHBoxLayout;
    timedRow->addWidget(RBPauseTimed);
    timedRow->addWidget(EditPause);
    timedRow->addStretch(1);
    // The cast relies on the group lambda having given the box a QVBoxLayout. The row goes in at
    // position 0, so the timed choice with its seconds field comes above the key choice.
    auto* pauseColumn = static_cast<QVBoxLayout*>(RGPause->layout());
    pauseColumn->insertLayout(0, timedRow);

    CBAutoRetry = new QCheckBox(tr("&Endlosschleife"), this);
    CBAutoRetry->setObjectName(QStringLiteral("CBAutoRetry"));
    setHint(CBAutoRetry, tr("Diashow läuft bis ESC gedrückt wird"));
    LabelBackground = new QLabel(tr("&Hintergrundfarbe"), this);
    LabelBackground->setObjectName(QStringLiteral("LabelBackground"));
    PanelBackground = new QFrame(this);
    PanelBackground->setObjectName(QStringLiteral("PanelBackground"));
    PanelBackground->setFrameShape(QFrame::Panel);
    PanelBackground->setFrameShadow(QFrame::Sunken);
    PanelBackground->setFixedSize(60, 22);
    PanelBackground->setAutoFillBackground(true);
    // Strong focus lets the panel be reached by Tab and the label's mnemonic (set as its buddy),
    // so Space or Return can open the colour choice.
    PanelBackground->setFocusPolicy(Qt::StrongFocus);
    PanelBackground->setCursor(Qt::PointingHandCursor);
    PanelBackground->installEventFilter(this);
    LabelBackground->setBuddy(PanelBackground);

    BtnOk = new QPushButton(tr("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    setHint(BtnOk, tr("Diashow starten"));
    BtnCancel = new QPushButton(tr("&Abbrechen"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    setHint(BtnCancel, tr("Abbrechen (ESC)"));
    BtnHelp = new QPushButton(tr("&Überblick"), this);
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        // Without a handler the click does nothing; showEvent also hides the button then.
        if (HelpHandler)
            HelpHandler(kHelpTopic);
    });

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(RGSelection, 0, 0, 1, 2);
    layout->addWidget(RGSort, 1, 0, 1, 2);
    layout->addWidget(RGPause, 2, 0, 1, 2);
    layout->addWidget(CBAutoRetry, 3, 0, 1, 2);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(LabelBackground);
    colourRow->addWidget(PanelBackground);
    colourRow->addStretch(1);
    layout->addLayout(colourRow, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {BtnOk, BtnCancel, BtnHelp}) {
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons, 5, 0, 1, 2);

    // The stored options are read first and then put into the controls.
    m_options.Read(m_user);
    SetOptions(m_options);
}

TDiaShowOptions TFormDiaShowOptions::Options() const
{
    TDiaShowOptions options = m_options;
    // Selection 0 means only the marked documents and 1 all; Sort 1 random, 0 table order; Pause 1
    // by key, 0 timed.
    options.Selection = RBSelectionMarked->isChecked() ? 0 : 1;
    options.Sort = RBSortRandom->isChecked() ? 1 : 0;
    options.Pause = RBPauseKey->isChecked() ? 1 : 0;
    // The seconds stay text as typed; they are not checked here.
    options.PauseText = EditPause->text();
    options.AutoRetry = CBAutoRetry->isChecked();
    return options;
}

void TFormDiaShowOptions::SetOptions(const TDiaShowOptions& options)
{
    m_options = options;
    (options.Selection == 0 ? RBSelectionMarked : RBSelectionAll)->setChecked(true);
    (options.Sort == 1 ? RBSortRandom : RBSortTable)->setChecked(true);
    (options.Pause == 1 ? RBPauseKey : RBPauseTimed)->setChecked(true);
    EditPause->setText(options.PauseText);
    CBAutoRetry->setChecked(options.AutoRetry);
    showBackground();
}

void TFormDiaShowOptions::showBackground()
{
    QPalette palette = PanelBackground->palette();
    // The colour is built from its stored name; a name QColor cannot read yields an invalid
    // colour.
    palette.setColor(QPalette::Window, QColor(m_options.BackgroundName()));
    PanelBackground->setPalette(palette);
}

void TFormDiaShowOptions::PanelBackgroundClick()
{
    // The controls' current choices are taken into m_options first, so m_options matches the
    // dialog before the colour changes. A cancelled colour dialog leaves the background as it was.
    m_options = Options();
    if (const std::optional<QString> colour = m_dialogs.colour(m_options.BackgroundName())) {
        m_options.SetBackgroundName(*colour);
        showBackground();
    }
}

bool TFormDiaShowOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PanelBackground) {
        // Treats a mouse release or Space/Return on the panel as a click; other events go on to
        // the default handling.
        const bool click = event->type() == QEvent::MouseButtonRelease;
        const bool key = event->type() == QEvent::KeyPress
            && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space
                || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return);
        if (click || key) {
            PanelBackgroundClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormDiaShowOptions::showEvent(QShowEvent* event)
{
    // The stored position is applied after the base class's show event, and only when both Top and
    // Left are stored.
    BtnHelp->setVisible(static_cast<bool>(HelpHandler));
    QDialog::showEvent(event);
    if (m_options.Top && m_options.Left)
        move(*m_options.Left, *m_options.Top);
}

void TFormDiaShowOptions::done(int result)
{
    // Cancel stores the choices and position too, not only OK; the flush writes them out before
    // the dialog closes.
    m_options = Options();
    m_options.Top = pos().y();
    m_options.Left = pos().x();
    m_options.Write(m_user);
    m_user.flush();
    QDialog::done(result);
}
