/*
 * Shows a customising dialog over its own copies of the given bars and commands, and hands the
 * edited bars back through bars(). Whenever ListBars changes its current row, takeItems stores the
 * checked commands of the bar being left into m_bars[m_current], and showItems then fills
 * ListItems for the new bar and makes it m_current. A row is identified by its kNameRole data; its
 * text is only for display, and a separator row carries the name kSeparator. The caller's lists
 * are not changed; the result exists only as what bars() returns.
 */
#include "mainwindow/BarCustomize.h"

#include "mainwindow/MenuCommands.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The role that holds the command or bar name, so a row is recognised whatever its shown text.
constexpr int kNameRole = Qt::UserRole;

QListWidgetItem* addItem(QListWidget* list, const QString& name, const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(text, list);
    item->setData(kNameRole, name);
    // Every row gets a check box here; the constructor takes it away again for bars that cannot be
    // hidden.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}
} // namespace

TFormBarCustomize::TFormBarCustomize(QList<Bar> bars, QList<Item> items, bool largeImages, QWidget* parent)
    : QDialog(parent)
    , m_bars(std::move(bars))
    , m_items(std::move(items))
{
    setObjectName(QStringLiteral("FormBarCustomize"));
    setWindowTitle(tr("Anpassen"));
    resize(620, 460);
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Symbolleisten und lokale Menüs:"), this));
    ListBars = new QListWidget(this);
    ListBars->setObjectName(QStringLiteral("ListBars"));
    left->addWidget(ListBars, 1);
    lists->addLayout(left, 2);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(tr("Befehle (markiert: in der Leiste, in dieser Reihenfolge):"), this));
    ListItems = new QListWidget(this);
    ListItems->setObjectName(QStringLiteral("ListItems"));
    right->addWidget(ListItems, 1);
    auto* buttons = new QHBoxLayout;
    BtnUp = new QPushButton(tr("Nach &oben"), this);
    BtnDown = new QPushButton(tr("Nach &unten"), this);
    BtnSeparator = new QPushButton(tr("&Trennlinie einfügen"), this);
    buttons->addWidget(BtnUp);
    buttons->addWidget(BtnDown);
    buttons->addWidget(BtnSeparator);
    buttons->addStretch(1);
    right->addLayout(buttons);
    lists->addLayout(right, 3);
    layout->addLayout(lists, 1);
    CBLargeImages = new QCheckBox(tr("&Große Symbole"), this);
    CBLargeImages->setObjectName(QStringLiteral("CBLargeImages"));
    CBLargeImages->setChecked(largeImages);
    layout->addWidget(CBLargeImages);
    auto* box = new QDialogButtonBox(this);
    BtnOk = box->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    BtnCancel = box->addButton(tr("Abbrechen"), QDialogButtonBox::RejectRole);
    BtnHelp = box->addButton(tr("&Hilfe"), QDialogButtonBox::HelpRole);
    BtnHelp->setProperty("helpTopic", TMenuCommands::kCustomizingHelpTopic);
    layout->addWidget(box);

    for (const Bar& bar : m_bars) {
        auto* item = addItem(ListBars, bar.name, bar.title, bar.visible);
        if (!bar.canHide) { // no check mark: always there
            // Dropping the flag and clearing CheckStateRole removes the box entirely, and bars()
            // then leaves the visible value of such a bar untouched.
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            item->setData(Qt::CheckStateRole, QVariant());
        }
    }
    // The order matters: takeItems still sees the old m_current and saves its list before
    // showItems replaces the rows and moves m_current to the new row.
    connect(ListBars, &QListWidget::currentRowChanged, this, [this](int row) {
        takeItems();
        showItems(row);
    });
    connect(BtnUp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(BtnDown, &QPushButton::clicked, this, [this] { move(1); });
    connect(BtnSeparator, &QPushButton::clicked, this, [this] {
        // The separator goes above the current row, or at the top when no row is current. It is
        // checked so that takeItems keeps it.
        const int row = std::max(ListItems->currentRow(), 0);
        auto* item = new QListWidgetItem;
        item->setText(tr("——— Trennlinie ———"));
        item->setData(kNameRole, kSeparator);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        ListItems->insertItem(row, item);
        ListItems->setCurrentItem(item);
    });
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (HelpHandler)
            HelpHandler(TMenuCommands::kCustomizingHelpTopic);
    });
    // This is set after the connections so that the signal fills ListItems with the first bar.
    // Because m_current is still -1, the takeItems call does nothing.
    ListBars->setCurrentRow(0);
}

void TFormBarCustomize::selectBar(const QString& name)
{
    // Selecting the matching row goes through currentRowChanged, so the previously shown bar's
    // edits are saved first.
    for (int row = 0; row < ListBars->count(); ++row)
        if (ListBars->item(row)->data(kNameRole).toString() == name)
            ListBars->setCurrentRow(row);
}

void TFormBarCustomize::showItems(int bar)
{
    ListItems->clear();
    m_current = bar;
    // An out-of-range row also leaves m_current out of range, which makes later takeItems calls
    // skip writing.
    if (bar < 0 || bar >= m_bars.size())
        return;
    // A name with no matching Item is shown as the name itself.
    auto caption = [this](const QString& name) -> QString {
        for (const Item& item : m_items)
            if (item.name == name)
                return item.caption;
        return name;
    };
    // The bar's items in their order, then every other command by category.
    for (const QString& name : m_bars[bar].items) {
        if (name == kSeparator)
            addItem(ListItems, name, tr("——— Trennlinie ———"), true);
        else
            addItem(ListItems, name, caption(name), true);
    }
    // Commands already in the bar are not listed twice. The remaining ones come unchecked and read
    // "category: caption".
    for (const Item& item : m_items)
        if (!m_bars[bar].items.contains(item.name))
            addItem(ListItems, item.name, item.category + QStringLiteral(": ") + item.caption, false);
}

void TFormBarCustomize::takeItems()
{
    if (m_current < 0 || m_current >= m_bars.size())
        return;
    QStringList items;
    // Only checked rows count, in their list order. Unchecking a command or separator removes it
    // from the bar, and unchecked rows never reach the bar, however they are ordered.
    for (int row = 0; row < ListItems->count(); ++row)
        if (ListItems->item(row)->checkState() == Qt::Checked)
            items << ListItems->item(row)->data(kNameRole).toString();
    m_bars[m_current].items = items;
}

void TFormBarCustomize::move(int by)
{
    const int row = ListItems->currentRow();
    const int target = row + by;
    // For example, with five rows, moving row 4 down gives target 5 and moving row 0 up gives -1;
    // neither moves anything.
    if (row < 0 || target < 0 || target >= ListItems->count())
        return;
    // takeItem removes the row without deleting it, so the same item, with its check state, is
    // inserted again.
    QListWidgetItem* item = ListItems->takeItem(row);
    ListItems->insertItem(target, item);
    ListItems->setCurrentRow(target);
}

QList<TFormBarCustomize::Bar> TFormBarCustomize::bars()
{
    // takeItems runs first so that the bar on screen is counted. Visibility is read by row, since
    // ListBars was filled in the order of m_bars, and only for bars that can be hidden.
    takeItems();
    for (int row = 0; row < ListBars->count() && row < m_bars.size(); ++row)
        if (m_bars[row].canHide)
            m_bars[row].visible = ListBars->item(row)->checkState() == Qt::Checked;
    return m_bars;
}

bool TFormBarCustomize::largeImages() const
{
    return CBLargeImages->isChecked();
}
