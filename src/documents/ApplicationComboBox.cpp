/*
 * Connects a QComboBox to a TDravonelApplicationList as one of the list's clients. AttachControl
 * finds or creates a TApplicationComboBoxClient that is a named child of the box, registers it
 * with the list, and so fills the box. After each list change the client refills the box and keeps
 * the selected type by its key. Because the client is a child of the box, it is deleted with the
 * box, and its destructor takes it off the list.
 */
#include "documents/ApplicationComboBox.h"

#include "platform/Errors.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>

TApplicationComboBoxClient::TApplicationComboBoxClient(TDravonelApplicationList& list, QComboBox* comboBox)
    : QObject(comboBox)
    , m_list(&list)
{
    // clientOf looks the client up by this name, so attaching the same box twice reuses its client
    // instead of adding a second one.
    setObjectName(QStringLiteral("ApplicationListClient"));
}

TApplicationComboBoxClient::~TApplicationComboBoxClient()
{
    if (m_list)
        m_list->DetachControl(this);
}

QComboBox* TApplicationComboBoxClient::comboBox() const
{
    return qobject_cast<QComboBox*>(parent());
}

void TApplicationComboBoxClient::FillFromApplicationList(const TDravonelApplicationList& list)
{
    QComboBox* box = comboBox();
    if (!box)
        return;
    // The key is read before clear() so that the selected type can be found again after the
    // refill.
    const QString selectedKey = box->currentIndex() >= 0 ? box->currentData().toString() : QString();
    const bool hadSelection = box->currentIndex() >= 0;
    // Blocks the box's signals for this scope, so clearing and refilling it emit no selection
    // changes.
    const QSignalBlocker blocker(box);
    box->clear();
    box->setIconSize(QSize(TDravonelApplicationList::kImageSize, TDravonelApplicationList::kImageSize));
    for (const TDravonelApplication& entry : list.Entries()) {
        QIcon icon;
        // The image is shown only when ImageIndex lies inside Images(); the built-in empty type
        // has -1 and gets an empty icon.
        if (entry.ImageIndex >= 0 && entry.ImageIndex < list.Images().size())
            icon = QIcon(QPixmap::fromImage(list.Images().at(entry.ImageIndex)));
        box->addItem(icon, TDravonelApplicationList::ShownCaption(entry), entry.Key);
    }
    // The type selected before stays selected (found by its key, as indexes may have moved).
    box->setCurrentIndex(hadSelection ? list.IndexOfKey(selectedKey) : -1);
}

namespace {
TApplicationComboBoxClient* clientOf(QComboBox* box)
{
    return box->findChild<TApplicationComboBoxClient*>(
        QStringLiteral("ApplicationListClient"), Qt::FindDirectChildrenOnly);
}
} // namespace

void AttachControl(TDravonelApplicationList& list, QObject* control)
{
    auto* box = qobject_cast<QComboBox*>(control);
    // Only a combo box can show the list; any other control raises DxError.
    if (!box)
        throw DxError(QStringLiteral("Invalid component type"));
    TApplicationComboBoxClient* client = clientOf(box);
    if (!client)
        client = new TApplicationComboBoxClient(list, box);
    list.AttachControl(client);
}

void DetachControl(TDravonelApplicationList& list, QObject* control)
{
    auto* box = qobject_cast<QComboBox*>(control);
    if (!box)
        return;
    if (TApplicationComboBoxClient* client = clientOf(box)) {
        list.DetachControl(client);
        delete client;
    }
}
