/*
 * Binds an editor to the stored note of the document record that the document record set stands
 * on, and writes the note back. Bind must run first: it fixes the document key, decides from the
 * catalogue's columns whether the text lives in the record's RTFTEXT column or in a DOCBLOBS row,
 * and keeps a copy of the stored text. Store re-locates the document, because the catalogue may
 * have moved since Bind. It reopens the DOCBLOBS query when that query no longer stands on the
 * key's row, and raises the record rules' NoteTextChanged flag only while the post runs.
 */
#include "noteeditor/NoteBinding.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentRecords.h"
#include "platform/Errors.h"
#include "platform/db/SqlRecordSet.h"

#include <QCoreApplication>

TNoteBinding::TNoteBinding(TDModul& dm, SqlRecordSet& documents, SqlRecordSet& blobs)
    : m_dm(dm)
    , m_documents(documents)
    , m_blobs(blobs)
{
}

void TNoteBinding::Bind()
{
    // The record set must be open and stand on a record with a key; otherwise nothing is read and
    // the members keep their old values.
    if (!m_documents.isActive() || m_documents.recordNumber() < 0 || m_documents.isNull(DocColumn::DocId))
        throw DbError(QCoreApplication::translate("TNoteBinding", "Kein Dokument ausgewählt."));
    m_docId = m_documents.integer(DocColumn::DocId);
    m_name = m_documents.hasField(DocColumn::Name) ? m_documents.text(DocColumn::Name) : QString();
    // The column's presence fixes where the text lives for this binding, and Store writes to the
    // same place.
    m_inDocument = m_documents.hasField(DocColumn::RtfText);
    if (m_inDocument) {
        m_hasStored = !m_documents.isNull(DocColumn::RtfText);
        m_stored = m_documents.text(DocColumn::RtfText);
        return;
    }
    openBlobs();
    // A DOCBLOBS row counts as a stored text even when its text is empty.
    m_hasStored = !m_blobs.isEmpty();
    m_stored = m_hasStored ? m_blobs.text(DocColumn::RtfText) : QString();
}

void TNoteBinding::openBlobs()
{
    // The query is closed first so that the new connection and SQL take effect; the key goes into
    // the SQL as a formatted integer, so the statement holds only digits there.
    m_blobs.close();
    m_blobs.setConnection(&m_dm.AdoConnectDoc);
    m_blobs.setSql(QStringList{
        QStringLiteral("SELECT * FROM DOCBLOBS"), QStringLiteral("WHERE DOCID = ") + QString::number(m_docId)});
    m_blobs.open();
    // Read to the end, so that the statement does not keep the connection on an old state of the
    // archive while the index thread writes.
    m_blobs.recordCount();
}

void TNoteBinding::locateDocument()
{
    // The locate is skipped when the catalogue already stands on the bound key; otherwise a failed
    // locate raises DbError naming the key.
    const bool onDocument = m_documents.isActive() && m_documents.recordNumber() >= 0
        && !m_documents.isNull(DocColumn::DocId) && m_documents.integer(DocColumn::DocId) == m_docId;
    if (!onDocument && !m_dm.Records().LocateDocument(m_docId))
        throw DbError(
            QCoreApplication::translate("TNoteBinding", "Das Dokument %1 wurde nicht gefunden.").arg(m_docId));
}

void TNoteBinding::Store(const QString& text)
{
    DocumentRecords& records = m_dm.Records();
    // The record rules index the note's words with the document's fields: the catalogue stands
    // on the document while the note is written.
    locateDocument();
    SqlRecordSet& target = m_inDocument ? m_documents : m_blobs;
    if (!m_inDocument) {
        const bool onRow = m_blobs.isActive() && m_blobs.recordNumber() >= 0 && !m_blobs.isNull(DocColumn::DocId)
            && m_blobs.integer(DocColumn::DocId) == m_docId;
        // When the blobs query has moved or was closed since Bind, it is run again for the key
        // before it is appended to or edited.
        if (!onRow)
            openBlobs();
        // With no row and an empty text nothing is written: no empty DOCBLOBS row is created, and
        // HasStoredText stays false.
        if (m_blobs.isEmpty() && text.isEmpty()) {
            records.NoteTextChanged = false;
            return;
        }
    }
    try {
        if (!m_inDocument && m_blobs.isEmpty()) {
            m_blobs.append();
            m_blobs.setInteger(DocColumn::DocId, m_docId);
        } else {
            target.edit();
        }
        target.setText(DocColumn::RtfText, text);
        // The flag is raised before post, so the record rules that run during the post see that
        // the note changed.
        records.NoteTextChanged = true;
        target.post();
    } catch (const DxError&) {
        // On failure the pending edit or append is cancelled and the flag cleared, so the record
        // set is browsing again; m_stored keeps the old text.
        if (target.isEditing())
            target.cancel();
        records.NoteTextChanged = false;
        throw;
    }
    records.NoteTextChanged = false;
    m_hasStored = true;
    m_stored = text;
}
