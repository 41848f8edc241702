#pragma once

#include "import/MailMessage.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QMimeData;
class SqlRecordSet;

// Catalogue entries copied inside the program: an INI text (lines ended by CR LF) with one section
// per copied record, named by its DOCID, and in it one line "FIELD=value" per field. Line breaks and
// backslashes of a value are written "\r", "\n" and "\\", so that values of several lines survive.
// The text travels through the clipboard under the private format "CF_VXPDOCUMENT".
class TVxDocumentClipboard
{
public:
    static inline const QString kFormat = QStringLiteral("CF_VXPDOCUMENT");

    // Adds the current record of the record set: every field but binary ones, as text.
    void AddRecord(const SqlRecordSet& records);
    int RecordCount() const { return int(m_sections.size()); }

    QByteArray Text() const;
    void SetText(const QByteArray& text);

    // Puts the text into the clipboard's data under the private format, when it holds a record.
    void PutOnClipboard(QMimeData& data) const;
    // Reads the text from the clipboard's data; false when the format is absent.
    bool GetFromClipboard(const QMimeData* data);

    // Appends one record per section, in order, through the record rules: every field but DOCID and
    // FTIUPDATE takes the preset value for it (NAME excepted), else the section's value; a name
    // becomes "Kopie von …" (cut to the field's width). Answers the new keys. A value that the field
    // refuses raises DxError; that record is given up (the ones before stay).
    QList<qint64> InsertRecords(SqlRecordSet& records, const TPresets& presets) const;

    static QString EscapeValue(const QString& value);
    static QString UnescapeValue(const QString& text);

private:
    struct Section
    {
        QString name;
        QList<QPair<QString, QString>> values;
    };
    QList<Section> m_sections;
};
