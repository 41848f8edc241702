#pragma once

#include <QString>

class SqlRecordSet;
class TDModul;

// The stored text of the note of the current document record: the record's own column RTFTEXT
// where the catalogue has one, otherwise the row of DOCBLOBS with the document's key. Binding
// reads the text; nothing is written until there is something to store, so a note that was only
// looked at leaves the archive as it was. Storing runs the record rules: the note's words reach
// the full-text index.
class TNoteBinding
{
public:
    // The document record set stands on the note's document; the note record set is used for
    // DOCBLOBS (the data module's AdoQueryBlobs).
    TNoteBinding(TDModul& dm, SqlRecordSet& documents, SqlRecordSet& blobs);

    // Reads the note of the current document. Raises DbError.
    void Bind();

    qint64 DocId() const { return m_docId; }
    QString DocumentName() const { return m_name; }
    // Whether the text lives in the document record itself.
    bool InDocumentRecord() const { return m_inDocument; }
    // Whether a stored text exists (a DOCBLOBS row, or a non-null column of the record).
    bool HasStoredText() const { return m_hasStored; }
    // The text as stored ("" without one).
    const QString& StoredText() const { return m_stored; }

    // Writes the text as the note: the DOCBLOBS row is appended when there is none (and only
    // when the text is not empty), else edited; the record sets end up browsing on every path.
    // Marks the note as changed for the record rules. Raises DbError; nothing is changed then.
    void Store(const QString& text);

private:
    void openBlobs();
    void locateDocument();

    TDModul& m_dm;
    SqlRecordSet& m_documents;
    SqlRecordSet& m_blobs;
    qint64 m_docId = 0;
    QString m_name;
    bool m_inDocument = false;
    bool m_hasStored = false;
    QString m_stored;
};
