#include "DocumentCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentKind.h"
#include "archive/DocumentRecords.h"
#include "common/StandardMessages.h"
#include "documents/Document.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/ProjectNavigator.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "properties/VxTreeView.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTreeView>

TDocumentCommands::TDocumentCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    const QString document = QStringLiteral("Dokument");
    ActDocOpen = makeAction("ActDocOpen", QStringLiteral("Ö&ffnen"),
        QStringLiteral("Öffnen|Öffnet das Dokument mit seinem Programm"), document);
    ActDocOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(ActDocOpen, &QAction::triggered, this, &TDocumentCommands::ActDocOpenExecute);
}

void TDocumentCommands::updateActions()
{
    bool reachable = false;
    if (m_window.HasSelectedDocument()) {
        const TDocTypeKind kind = KindOfKey(m_dm.AdoQueryDoc.text(DocColumn::ApplName));
        reachable = kind == dtkNote || kind == dtkWebLink
            || ((kind == dtkFile || kind == dtkEmail)
                && QFileInfo(m_dm.AdoQueryDoc.text(DocColumn::FileName)).isFile());
    }
    ActDocOpen->setEnabled(reachable);
}

void TDocumentCommands::ActDocOpenExecute()
{
    // Notes and web addresses are always reachable; files and mails when their file exists.
    TDravonelDocument* document = m_window.currentDocument();
    if (!document)
        return;
    const TDocTypeKind kind = KindOfKey(m_dm.AdoQueryDoc.text(DocColumn::ApplName));
    const QString file = m_dm.AdoQueryDoc.text(DocColumn::FileName);
    if ((kind == dtkFile || kind == dtkEmail) && !QFileInfo(file).isFile()) {
        ShowFileNotFound(m_dm.dialogs(), file);
        return;
    }
    if (kind != dtkNone)
        document->Open();
}

bool TDocumentCommands::ProjectNavigatorDragOver(const QPoint& position, QObject* source)
{
    TVxTreeView& navigator = m_window.projectNavigator();
    const QModelIndex node = navigator.indexAt(position);
    if (!AcceptsDocumentDrop(navigator, node, source == &m_window.grid()))
        return false;
    if (navigator.model()->hasChildren(node))
        navigator.expand(node);
    return true;
}

void TDocumentCommands::ProjectNavigatorDragDrop(const QPoint& position)
{
    TVxTreeView& navigator = m_window.projectNavigator();
    const QModelIndex node = navigator.indexAt(position);
    if (!AcceptsDocumentDrop(navigator, node, true))
        return;
    assignToSelectedDocuments({{DocColumn::Project, navigator.NodePath(node)}});
    navigator.viewport()->update();
}

void TDocumentCommands::assignToSelectedDocuments(const QList<QPair<QString, QString>>& values)
{
    const QList<int> records = m_window.selectedRecords();
    if (records.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        AssignToDocuments(m_dm.AdoQueryDoc, records, values);
    } catch (const DxError& error) {
        QApplication::restoreOverrideCursor();
        m_dm.ShowErrorAndLog(error.message());
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    m_window.grid().clearSelection();
    // The grid shows the saved values again, regrouped and recounted.
    m_window.showQueryResult(m_window.tableTitle());
    QApplication::restoreOverrideCursor();
}

bool TDocumentCommands::DBGridDocDragOver(QObject* source) const
{
    return source == &m_window.grid() && m_window.model().isGrouped() && !m_window.selectedRecords().isEmpty();
}

QList<QPair<QString, QString>> TDocumentCommands::CollectGroupValues(int record)
{
    QList<QPair<QString, QString>> values;
    if (record < 0)
        return values;
    const DocumentGridModel& model = m_window.model();
    for (int column : model.groupColumns()) {
        const QString field = model.headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole).toString();
        if (DocumentRecords::IsReadOnlyField(field)) {
            m_dm.dialogs().message(Dialogs::Kind::Information,
                QStringLiteral("Drag&Drop") + QStringLiteral(":") + QLatin1Char('\r')
                    + QStringLiteral("Dem Datenfeld \"%1\" kann kein Wert zugewiesen werden.")
                          .arg(model.caption(column)),
                Dialogs::Ok | Dialogs::Help, 502);
            continue;
        }
        values.append({field, model.cellText(record, column)});
    }
    return values;
}

void TDocumentCommands::DBGridDocDragDrop(const QPoint& position)
{
    // The target is the row under the mouse, or for a group row its first document.
    const DocumentGridModel& model = m_window.model();
    QModelIndex target = m_window.grid().indexAt(position);
    while (target.isValid() && model.recordOf(target) < 0 && model.rowCount(target) > 0)
        target = model.index(0, 0, target);
    const int record = model.recordOf(target);
    if (record < 0)
        return;
    const QList<QPair<QString, QString>> values = CollectGroupValues(record);
    if (!values.isEmpty())
        assignToSelectedDocuments(values);
}
