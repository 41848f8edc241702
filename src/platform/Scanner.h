#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Scanners: the sources there are and one page acquired from a source.
class Scanner
{
public:
    struct Source
    {
        QString device; // the name the source is chosen by ("test:0")
        QString description;
    };
    // Asked while a page is acquired; true stops the acquisition (as a cancel).
    using Cancelled = std::function<bool()>;

    virtual ~Scanner() = default;
    // The sources found; raises IoError when the scanner service cannot be asked.
    virtual QList<Source> sources() = 0;
    // One page from the source as a PNG picture; nullopt when cancelled. Raises IoError with the
    // service's own message when the page cannot be acquired.
    virtual std::optional<QByteArray> acquire(const QString& device, const Cancelled& cancelled = {}) = 0;
};

// SANE through its command-line front end "scanimage": the sources from "scanimage -L", a page from
// "scanimage -d DEVICE --format=png". SANE_CONFIG_DIR chooses the backends as for every SANE program.
class SaneScanner : public Scanner
{
public:
    explicit SaneScanner(QString program = QStringLiteral("scanimage"));

    QList<Source> sources() override;
    std::optional<QByteArray> acquire(const QString& device, const Cancelled& cancelled = {}) override;

    // The sources of scanimage's list: lines "device `NAME' is a DESCRIPTION".
    static QList<Source> parseSourceList(const QString& text);

private:
    QString programPath() const;
    QString m_program;
};
