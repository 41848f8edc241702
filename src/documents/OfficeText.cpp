#include "documents/OfficeText.h"

#include "documents/ZipArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamEntityResolver>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {
using Names = std::vector<QLatin1String>;

bool isOneOf(QStringView name, const Names& names)
{
    return std::any_of(names.begin(), names.end(), [name](QLatin1String n) { return name == n; });
}

// How the text of one kind of XML part is found; elements are named without their namespace.
struct XmlTextRules
{
    Names textElements; // when not empty, character data counts only inside these
    Names blockElements; // a line break after each
    Names spaceElements; // a blank where they stand
    Names skippedElements; // their contents are left out
    std::function<bool(const QXmlStreamReader&)> skip; // further elements to leave out
};

// Web pages in books name characters by the entities of HTML, which XML does not know.
class HtmlEntities : public QXmlStreamEntityResolver
{
public:
    QString resolveUndeclaredEntity(const QString& name) override
    {
        static const QHash<QString, QString> known{{QStringLiteral("auml"), QStringLiteral("ä")},
            {QStringLiteral("ouml"), QStringLiteral("ö")}, {QStringLiteral("uuml"), QStringLiteral("ü")},
            {QStringLiteral("Auml"), QStringLiteral("Ä")}, {QStringLiteral("Ouml"), QStringLiteral("Ö")},
            {QStringLiteral("Uuml"), QStringLiteral("Ü")}, {QStringLiteral("szlig"), QStringLiteral("ß")}};
        return known.value(name, QStringLiteral(" "));
    }
};

// The text of one XML part appended to the text read so far, until it holds maxCharacters. A damaged
// part gives its text up to the damage.
class TextCollector
{
public:
    explicit TextCollector(qsizetype maxCharacters)
        : m_max(maxCharacters)
    {
    }
    bool full() const { return m_max > 0 && m_text.size() >= m_max; }
    QString& text() { return m_text; }

    void append(const QByteArray& xml, const XmlTextRules& rules)
    {
        QXmlStreamReader reader(xml);
        HtmlEntities entities;
        reader.setEntityResolver(&entities);
        int textDepth = 0;
        int skipDepth = 0;
        while (!reader.atEnd() && !full()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                if (skipDepth > 0 || isOneOf(reader.name(), rules.skippedElements)
                    || (rules.skip && rules.skip(reader))) {
                    ++skipDepth;
                    break;
                }
                if (isOneOf(reader.name(), rules.textElements))
                    ++textDepth;
                if (isOneOf(reader.name(), rules.spaceElements))
                    m_text += QLatin1Char(' ');
                break;
            case QXmlStreamReader::EndElement:
                if (skipDepth > 0) {
                    --skipDepth;
                    break;
                }
                if (isOneOf(reader.name(), rules.textElements))
                    --textDepth;
                if (isOneOf(reader.name(), rules.blockElements))
                    m_text += QLatin1Char('\n');
                break;
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                if (skipDepth == 0 && (rules.textElements.size() == 0 || textDepth > 0))
                    m_text += reader.text();
                break;
            default: break;
            }
        }
        m_text += QLatin1Char('\n');
    }

private:
    QString m_text;
    qsizetype m_max;
};

// The entries whose names match the pattern (one number captured), in the order of that number.
QStringList numberedEntries(const ZipArchive& zip, const QRegularExpression& pattern)
{
    std::map<qint64, QString> found;
    for (const QString& name : zip.entryNames())
        if (const QRegularExpressionMatch match = pattern.match(name); match.hasMatch())
            found.emplace(match.captured(1).toLongLong(), name);
    QStringList names;
    for (const auto& entry : found)
        names << entry.second;
    return names;
}

void readParts(ZipArchive& zip, const QStringList& parts, const XmlTextRules& rules, TextCollector& text)
{
    for (const QString& part : parts) {
        if (text.full() || zip.exhausted())
            return;
        text.append(zip.read(part), rules);
    }
}

void readOpenDocument(ZipArchive& zip, TextCollector& text)
{
    static const XmlTextRules rules{{},
        {QLatin1String("p"), QLatin1String("h"), QLatin1String("table-cell"), QLatin1String("list-item")},
        {QLatin1String("tab"), QLatin1String("s"), QLatin1String("line-break")}, {QLatin1String("tracked-changes")},
        {}};
    readParts(zip, {QStringLiteral("content.xml")}, rules, text);
}

void readWordDocument(ZipArchive& zip, TextCollector& text)
{
    static const XmlTextRules rules{{QLatin1String("t")}, {QLatin1String("p")},
        {QLatin1String("tab"), QLatin1String("br"), QLatin1String("cr")}, {}, {}};
    readParts(zip, {QStringLiteral("word/document.xml")}, rules, text);
}

void readWorkbook(ZipArchive& zip, TextCollector& text)
{
    // The texts of the cells are shared; a sheet names them by number and holds the other values.
    static const XmlTextRules strings{{QLatin1String("t")}, {QLatin1String("si")}, {}, {QLatin1String("rPh")}, {}};
    readParts(zip, {QStringLiteral("xl/sharedStrings.xml")}, strings, text);
    static const XmlTextRules sheets{{QLatin1String("v"), QLatin1String("t")}, {QLatin1String("c")}, {},
        {QLatin1String("f")}, [](const QXmlStreamReader& reader) {
            return reader.name() == QLatin1String("c")
                && reader.attributes().value(QLatin1String("t")) == QLatin1String("s");
        }};
    static const QRegularExpression sheet(QStringLiteral("^xl/worksheets/sheet(\\d+)\\.xml$"));
    readParts(zip, numberedEntries(zip, sheet), sheets, text);
}

void readPresentation(ZipArchive& zip, TextCollector& text)
{
    static const XmlTextRules rules{{QLatin1String("t")}, {QLatin1String("p")}, {QLatin1String("br")}, {}, {}};
    static const QRegularExpression slide(QStringLiteral("^ppt/slides/slide(\\d+)\\.xml$"));
    readParts(zip, numberedEntries(zip, slide), rules, text);
}

// The value of the attribute of the first element of that name; empty when there is none.
QString firstAttribute(const QByteArray& xml, QLatin1String element, QLatin1String attribute)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            return reader.attributes().value(attribute).toString();
    return {};
}

// The chapters of a book in reading order: container.xml names the package file, whose spine
// orders the items of its manifest.
QStringList bookChapters(ZipArchive& zip)
{
    const QString package = firstAttribute(
        zip.read(QStringLiteral("META-INF/container.xml")), QLatin1String("rootfile"), QLatin1String("full-path"));
    if (package.isEmpty())
        return {};
    const QString folder
        = package.contains(QLatin1Char('/')) ? package.left(package.lastIndexOf(QLatin1Char('/')) + 1) : QString();
    QHash<QString, QString> manifest; // id to entry name
    QStringList spine;
    QXmlStreamReader reader(zip.read(package));
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("item")) {
            QString href = QUrl::fromPercentEncoding(attributes.value(QLatin1String("href")).toUtf8());
            href = href.left(href.indexOf(QLatin1Char('#')) < 0 ? href.size() : href.indexOf(QLatin1Char('#')));
            manifest.insert(attributes.value(QLatin1String("id")).toString(), QDir::cleanPath(folder + href));
        } else if (reader.name() == QLatin1String("itemref")) {
            spine << attributes.value(QLatin1String("idref")).toString();
        }
    }
    QStringList chapters;
    for (const QString& id : std::as_const(spine))
        if (const auto item = manifest.constFind(id); item != manifest.cend() && !chapters.contains(*item))
            chapters << *item;
    return chapters;
}

void readBook(ZipArchive& zip, TextCollector& text)
{
    static const XmlTextRules rules{{},
        {QLatin1String("p"), QLatin1String("div"), QLatin1String("br"), QLatin1String("h1"), QLatin1String("h2"),
            QLatin1String("h3"), QLatin1String("h4"), QLatin1String("h5"), QLatin1String("h6"), QLatin1String("li"),
            QLatin1String("td"), QLatin1String("th"), QLatin1String("tr"), QLatin1String("dt"), QLatin1String("dd"),
            QLatin1String("blockquote"), QLatin1String("pre"), QLatin1String("section"), QLatin1String("figcaption")},
        {}, {QLatin1String("head"), QLatin1String("script"), QLatin1String("style")}, {}};
    readParts(zip, bookChapters(zip), rules, text);
}

using Reader = void (*)(ZipArchive&, TextCollector&);

Reader readerOf(const QString& path)
{
    static const QHash<QString, Reader> readers{{QStringLiteral("odt"), readOpenDocument},
        {QStringLiteral("ods"), readOpenDocument}, {QStringLiteral("odp"), readOpenDocument},
        {QStringLiteral("docx"), readWordDocument}, {QStringLiteral("xlsx"), readWorkbook},
        {QStringLiteral("pptx"), readPresentation}, {QStringLiteral("epub"), readBook}};
    return readers.value(QFileInfo(path).suffix().toLower(), nullptr);
}
} // namespace

namespace OfficeText {
bool IsOfficeFile(const QString& path)
{
    return readerOf(path) != nullptr;
}

TOfficeText ReadText(const QString& path, qsizetype maxCharacters, qint64 unpackedBudget)
{
    const Reader reader = readerOf(path);
    if (!reader)
        return {};
    ZipArchive zip(path, unpackedBudget);
    TextCollector text(maxCharacters);
    reader(zip, text);
    return {std::move(text.text()), zip.exhausted()};
}
} // namespace OfficeText
