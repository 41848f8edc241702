/*
 * Gives the dialog service its shared behaviour: the message shorthands, the fallbacks of the
 * optional dialogs, and static helpers for filter texts, suffixes and preset paths. It also
 * implements ScriptedDialogs, which records every request in m_asked and answers it from its
 * queues. Buttons come from m_buttons through nextButton, and texts, paths, colours and fonts come
 * from m_texts through nextText; saveFile also takes from m_filters. Each queue is used front
 * first, one entry per request of its kind, so answers must be queued in the order the code asks.
 * When a queue is empty, answerYes and refuseUnanswered decide the answer.
 */
#include "platform/Dialogs.h"

#include "platform/ArchiveAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// A positive topic adds Help to the buttons; a topic of 0 or below leaves them as they are, so Ok
// stays Ok alone.
Dialogs::Buttons withHelp(Dialogs::Buttons buttons, int helpTopic)
{
    return helpTopic > 0 ? (buttons | Dialogs::Help) : buttons;
}

// True when the button's bit is set; for NoButton (0) it is always false.
bool offers(Dialogs::Buttons buttons, Dialogs::Button button)
{
    return (buttons & button) != 0;
}
} // namespace

void Dialogs::information(const QString& text, int helpTopic)
{
    // Ok is passed as the default, so a box closed without an answer still yields Ok.
    message(Kind::Information, text, withHelp(Ok, helpTopic), helpTopic, Ok);
}

void Dialogs::warning(const QString& text, int helpTopic)
{
    message(Kind::Warning, text, withHelp(Ok, helpTopic), helpTopic, Ok);
}

void Dialogs::error(const QString& text, int helpTopic)
{
    message(Kind::Error, text, withHelp(Ok, helpTopic), helpTopic, Ok);
}

bool Dialogs::confirm(const QString& text, int helpTopic)
{
    // No default is passed, so an unanswered box resolves to No through unansweredButton and
    // confirm returns false; any button but Yes counts as a refusal.
    return message(Kind::Confirmation, text, withHelp(Yes | No, helpTopic), helpTopic) == Yes;
}

Dialogs::Button Dialogs::askDelete(DeleteRequest& request)
{
    // Both choices are cleared first, so a caller reading them after a Yes deletes only the
    // documents, with one confirmation for all.
    request.deleteFiles = false;
    request.confirmEach = false;
    // No help topic is given and No is the default; any answer other than Yes, Cancel included, is
    // reported as No.
    return message(Kind::Confirmation, request.question, Yes | No, 0, No) == Yes ? Yes : No;
}

std::optional<QString> Dialogs::printer(const QStringList&, const QString&)
{
    return std::nullopt;
}

std::optional<QString> Dialogs::choose(const QString&, const QString&, const QStringList&, const QString&)
{
    return std::nullopt;
}

std::optional<QString> Dialogs::password(const QString&, const QString&)
{
    return std::nullopt;
}

Dialogs::Button Dialogs::unansweredButton(Buttons buttons, Button defaultButton)
{
    // Help is never taken as the answer, since it opens help rather than closing the box. Example:
    // Yes|No with default Yes gives Yes, with default NoButton it gives No, and Yes|Cancel gives
    // Cancel.
    if (defaultButton != NoButton && defaultButton != Help && offers(buttons, defaultButton))
        return defaultButton;
    for (Button button : {No, Cancel, Abort, Ok}) {
        if (offers(buttons, button))
            return button;
    }
    // Reached when none of No, Cancel, Abort or Ok is offered, for example Yes alone; the Ok
    // returned is then not among the buttons.
    return Ok;
}

QString Dialogs::nameFilterText(const FileFilter& filter)
{
    // Group 1 is everything before a final parenthesised group, group 2 is that group's content;
    // trailing blanks are allowed.
    static const QRegularExpression trailingPatterns(QStringLiteral("^(.*)\\(([^()]*)\\)\\s*$"));
    auto blankSeparated = [](const QString& patterns) {
        // Every run of semicolons, commas or whitespace becomes one blank and empty pieces are
        // dropped, so "*.a; *.b" gives "*.a *.b".
        return patterns.split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts)
            .join(QLatin1Char(' '));
    };
    const QString caption = filter.caption.trimmed();
    const QRegularExpressionMatch match = trailingPatterns.match(caption);
    // Example: caption "Archive (*.a;*.b)" gives "Archive (*.a *.b)"; the filter's pattern field
    // is not consulted then.
    if (match.hasMatch())
        return match.captured(1) + QLatin1Char('(') + blankSeparated(match.captured(2)) + QLatin1Char(')');
    QString patterns = blankSeparated(filter.pattern);
    // An empty pattern offers every file.
    if (patterns.isEmpty())
        patterns = QStringLiteral("*");
    if (caption.isEmpty())
        return patterns;
    // Example: caption "Archive" with pattern "*.a;*.b" gives "Archive (*.a *.b)"; without a
    // caption the result is just "*.a *.b".
    return caption + QLatin1String(" (") + patterns + QLatin1Char(')');
}

std::optional<Dialogs::SaveChoice> Dialogs::saveFile(const FileRequest& request)
{
    const std::optional<QString> path = saveFileName(request);
    if (!path)
        return std::nullopt;
    // The filter reported is always the one offered first, since saveFileName cannot report
    // another.
    return SaveChoice{*path, request.filterIndex};
}

QString Dialogs::filterSuffix(const FileFilter& filter)
{
    const QString first
        = filter.pattern.split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts).value(0);
    // Only a first pattern of the form "*.ext" without further wildcards has a suffix:
    // "*.pdf;*.txt" gives "pdf" and "*.tar.gz" gives "tar.gz", while "*", "*.*" and an empty
    // pattern give "".
    if (!first.startsWith(QLatin1String("*.")) || first.mid(2).contains(QLatin1Char('*')))
        return {};
    return first.mid(2);
}

QString Dialogs::withDefaultSuffix(const QString& path, const QString& suffix)
{
    QString clean = suffix;
    // Leading dots are stripped, so ".pdf" and "pdf" behave alike.
    while (clean.startsWith(QLatin1Char('.')))
        clean.remove(0, 1);
    if (path.isEmpty() || clean.isEmpty() || path.endsWith(QLatin1Char('/')) || IsServerArchiveAddress(path))
        return path; // a server archive's address names no file
    const QString name = QFileInfo(path).fileName();
    // Only the last path component is checked, so "/tmp/a.d/report" still gets a suffix, while
    // "/tmp/report.txt" and "/tmp/.profile" are returned unchanged.
    if (name.contains(QLatin1Char('.')))
        return path;
    // Example: "/tmp/report" with suffix ".pdf" gives "/tmp/report.pdf".
    return path + QLatin1Char('.') + clean;
}

QString Dialogs::presetPath(const FileRequest& request)
{
    if (request.fileName.isEmpty())
        return {};
    // The folder is ignored for an absolute name, and also when no folder is given.
    if (request.folder.isEmpty() || QFileInfo(request.fileName).isAbsolute())
        return request.fileName;
    // Example: folder "/home/u/docs" with name "a.dva" gives "/home/u/docs/a.dva".
    return QDir(request.folder).filePath(request.fileName);
}

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    for (const Asked& asked : m_asked) {
        // Deletion questions are recorded as "delete" and so are left out.
        if (asked.what == QLatin1String("message"))
            texts.append(asked.text);
    }
    return texts;
}

Dialogs::Button ScriptedDialogs::message(
    Kind kind, const QString& text, Buttons buttons, int helpTopic, Button defaultButton)
{
    Asked asked;
    asked.what = QStringLiteral("message");
    asked.kind = kind;
    asked.text = text;
    asked.buttons = buttons;
    asked.helpTopic = helpTopic;
    // The request is recorded before it is answered, so asked() also holds requests that were
    // cancelled or given their default.
    m_asked.append(asked);
    if (m_echo)
        m_echo(text);
    return nextButton(buttons, defaultButton);
}

Dialogs::Button ScriptedDialogs::nextButton(Buttons buttons, Button defaultButton)
{
    if (!m_buttons.isEmpty())
        return m_buttons.takeFirst();
    if (m_answerYes) {
        // The first of these that is offered wins, in this order, so Yes|No gives Yes and
        // Ok|Cancel gives Ok; a box offering none of them falls through to the unanswered rule.
        for (Button button : {Yes, Ok, Retry, YesToAll, All, Ignore}) {
            if (offers(buttons, button))
                return button;
        }
    }
    // With refuseUnanswered the default is dropped: Yes|No with default Yes then gives No.
    return unansweredButton(buttons, m_refuseUnanswered ? NoButton : defaultButton);
}

Dialogs::Button ScriptedDialogs::askDelete(DeleteRequest& request)
{
    Asked asked;
    asked.what = QStringLiteral("delete");
    asked.kind = Kind::Confirmation;
    asked.text = request.question;
    // The record lists Help and a help topic, but only Yes and No are passed to nextButton, with
    // No as the default.
    asked.buttons = Yes | No | Help;
    asked.helpTopic = 1050;
    m_asked.append(asked);
    if (m_echo)
        m_echo(request.question);
    const Button answer = nextButton(Yes | No, No);
    // The choices are set whatever the answer. deleteFiles is set only where files are possible,
    // and confirmEach only together with deleteFiles, so filesPossible false leaves both false
    // even when setDeleteChoices set both.
    request.deleteFiles = request.filesPossible && m_deleteFiles;
    request.confirmEach = request.deleteFiles && m_confirmEach;
    return answer;
}

std::optional<QString> ScriptedDialogs::printer(const QStringList& printers, const QString& current)
{
    // The printers are recorded one per line as the text, and the current printer is the preset
    // that answerYes returns.
    return nextText(
        {QStringLiteral("printer"), Kind::Information, printers.join(QLatin1Char('\n')), NoButton, 0, {}, current});
}

std::optional<QString> ScriptedDialogs::choose(
    const QString& title, const QString& prompt, const QStringList& items, const QString& current)
{
    // With nothing to choose from, nothing is recorded and nothing is returned.
    if (items.isEmpty())
        return std::nullopt;
    // Example: items "A" and "B" with current "C" give the preset "A".
    const QString preset = items.contains(current) ? current : items.first();
    // The prompt is not recorded.
    Q_UNUSED(prompt);
    return nextText(
        {QStringLiteral("choice"), Kind::Information, items.join(QLatin1Char('\n')), NoButton, 0, title, preset});
}

std::optional<QString> ScriptedDialogs::nextText(Asked asked)
{
    // The preset is copied before asked is moved into m_asked, after which asked is not read
    // again.
    const QString preset = asked.preset;
    m_asked.append(std::move(asked));
    if (!m_texts.isEmpty())
        return m_texts.takeFirst();
    // Unlike inputText, an empty preset gives nullopt here even with answerYes.
    if (m_answerYes && !preset.isEmpty())
        return preset;
    return std::nullopt;
}

std::optional<QString> ScriptedDialogs::inputText(const QString& title, const QString& prompt, const QString& value)
{
    Asked asked;
    asked.what = QStringLiteral("input");
    asked.text = prompt;
    asked.title = title;
    asked.preset = value;
    // A queued text goes through nextText, which records the request itself; otherwise the request
    // is recorded here.
    if (!m_texts.isEmpty())
        return nextText(std::move(asked));
    m_asked.append(std::move(asked));
    // With answerYes the box is confirmed as it stands, an empty preset included.
    if (m_answerYes)
        return value;
    return std::nullopt;
}

std::optional<QString> ScriptedDialogs::openFileName(const FileRequest& request)
{
    return nextText(
        {QStringLiteral("open"), Kind::Information, request.title, NoButton, 0, request.title, presetPath(request)});
}

std::optional<QStringList> ScriptedDialogs::openFileNames(const FileRequest& request)
{
    const std::optional<QString> text = nextText(
        {QStringLiteral("open"), Kind::Information, request.title, NoButton, 0, request.title, presetPath(request)});
    if (!text)
        return std::nullopt;
    // The text is split on newlines with empty lines dropped, so a queued "" yields an empty list
    // rather than nullopt.
    return text->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::optional<QString> ScriptedDialogs::saveFileName(const FileRequest& request)
{
    const std::optional<QString> text = nextText(
        {QStringLiteral("save"), Kind::Information, request.title, NoButton, 0, request.title, presetPath(request)});
    if (!text)
        return std::nullopt;
    // Only defaultSuffix is used here; the filters play no part.
    return withDefaultSuffix(*text, request.defaultSuffix);
}

std::optional<Dialogs::SaveChoice> ScriptedDialogs::saveFile(const FileRequest& request)
{
    const std::optional<QString> text = nextText(
        {QStringLiteral("save"), Kind::Information, request.title, NoButton, 0, request.title, presetPath(request)});
    if (!text)
        return std::nullopt;
    // A queued filter is taken only when a path was answered, so a cancel leaves the filter queue
    // as it was.
    const int filter = m_filters.isEmpty() ? request.filterIndex : m_filters.takeFirst();
    // A position outside the request's filters, negative ones included, falls back to
    // defaultSuffix but is still reported. Example: with filters "*.pdf" and "*", position 0 turns
    // "/tmp/out" into "/tmp/out.pdf", and position 1 leaves it as it is.
    const QString suffix = filter >= 0 && filter < request.filters.size() ? filterSuffix(request.filters[filter])
                                                                          : request.defaultSuffix;
    return SaveChoice{withDefaultSuffix(*text, suffix), filter};
}

std::optional<QString> ScriptedDialogs::folder(const QString& title, const QString& startFolder)
{
    return nextText({QStringLiteral("folder"), Kind::Information, title, NoButton, 0, title, startFolder});
}

std::optional<QString> ScriptedDialogs::colour(const QString& current)
{
    return nextText({QStringLiteral("colour"), Kind::Information, current, NoButton, 0, {}, current});
}

std::optional<QString> ScriptedDialogs::font(const QString& current)
{
    return nextText({QStringLiteral("font"), Kind::Information, current, NoButton, 0, {}, current});
}

std::optional<Dialogs::PrintChoice> ScriptedDialogs::printSetup(const QString& title)
{
    // The request is recorded before the queue is looked at, and it has no preset.
    m_asked.append({QStringLiteral("print"), Kind::Information, title, NoButton, 0, title, {}});
    if (!m_texts.isEmpty()) {
        // Each print request takes one entry from the same text queue used by the file and input
        // requests.
        const std::optional<QString> file = m_texts.takeFirst();
        if (!file)
            return std::nullopt;
        PrintChoice choice;
        // Only the output file is set; the printer and copies keep their defaults. A queued empty
        // string therefore yields a choice with no output file.
        choice.outputFile = *file;
        return choice;
    }
    if (m_answerYes)
        return PrintChoice{};
    return std::nullopt;
}
