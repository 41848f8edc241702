#include "FtiText.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr qsizetype kMaxForm = 30; // TFtiWords::kMaxWordLength
constexpr qsizetype kPassageCharacters = 200;
// Longer texts get a second and a third passage.
constexpr qsizetype kSecondPassageCharacters = 1500;
constexpr qsizetype kThirdPassageCharacters = 6000;
constexpr int kMaxPhraseWords = 64; // one bit each

// The two letters ä ö ü ß (either case) are written as, by the second byte of their UTF-8 form
// (after 0xC3); nullptr for any other character.
const char* spelledOut(unsigned char second)
{
    switch (second) {
    case 0xA4: // ä
    case 0x84: return "ae"; // Ä
    case 0xB6: // ö
    case 0x96: return "oe"; // Ö
    case 0xBC: // ü
    case 0x9C: return "ue"; // Ü
    case 0x9F: return "ss"; // ß
    default: return nullptr;
    }
}

inline bool isAsciiLetter(unsigned char c)
{
    const unsigned char lower = c | 0x20;
    return lower >= 'a' && lower <= 'z';
}

inline bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// A byte a passage is not cut at: a letter or digit, or part of any character beyond ASCII.
inline bool holdsWord(char b)
{
    const auto c = static_cast<unsigned char>(b);
    return c >= 0x80 || isAsciiLetter(c) || isDigit(c);
}

inline bool startsWith(QByteArrayView text, const QByteArray& prefix)
{
    return text.size() >= prefix.size() && std::memcmp(text.data(), prefix.constData(), size_t(prefix.size())) == 0;
}

// Characters (not bytes) of UTF-8 text.
qsizetype characters(QByteArrayView text)
{
    qsizetype count = 0;
    for (char b : text)
        count += (static_cast<unsigned char>(b) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// Which of the words begin with the first byte of a form, as a quick test before comparing.
class FirstBytes
{
public:
    void add(const QByteArray& word)
    {
        if (!word.isEmpty())
            m_bits[static_cast<unsigned char>(word[0]) & 0x7F] = true;
    }
    bool mayMatch(char first) const { return m_bits[static_cast<unsigned char>(first) & 0x7F]; }

private:
    bool m_bits[128] = {};
};

// Follows the phrases of a query through the words of a text (shift-and: bit j of a phrase's state
// tells that the last words were its words 0 to j).
class PhraseFollower
{
public:
    explicit PhraseFollower(const QList<QList<QByteArray>>& phrases)
        : m_phrases(phrases)
        , m_states(size_t(phrases.size()), 0)
        , m_found(size_t(phrases.size()), false)
    {
        for (const QList<QByteArray>& phrase : phrases)
            for (const QByteArray& word : phrase)
                m_first.add(word);
    }
    void take(TFtiTextWords& words)
    {
        const bool candidate = m_first.mayMatch(words.firstOfForm());
        const QByteArrayView form = candidate ? words.form() : QByteArrayView();
        for (size_t p = 0; p < m_states.size(); ++p) {
            const QList<QByteArray>& phrase = m_phrases[qsizetype(p)];
            const int length = int(std::min<qsizetype>(phrase.size(), kMaxPhraseWords));
            quint64 matching = 0;
            if (candidate)
                for (int j = 0; j < length; ++j)
                    if (startsWith(form, phrase[j]))
                        matching |= quint64(1) << j;
            m_states[p] = ((m_states[p] << 1) | 1) & matching;
            if (length > 0 && (m_states[p] >> (length - 1)) & 1)
                m_found[p] = true;
        }
    }
    const std::vector<bool>& found() const { return m_found; }
    bool all() const
    {
        return std::all_of(m_found.begin(), m_found.end(), [](bool f) { return f; });
    }

private:
    const QList<QList<QByteArray>>& m_phrases;
    FirstBytes m_first;
    std::vector<quint64> m_states;
    std::vector<bool> m_found;
};

// Appends text with its line breaks and runs of blanks as single blanks.
void appendCollapsed(QString& out, QByteArrayView text)
{
    const QString part = QString::fromUtf8(text);
    for (QChar c : part) {
        if (c.isSpace()) {
            if (!out.isEmpty() && !out.back().isSpace())
                out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
}
} // namespace

namespace {
// What each byte of UTF-8 text is to a word: nothing, an ASCII letter, a digit, or the first byte
// of ä ö ü ß Ä Ö Ü (0xC3, a letter when the next byte is one of theirs).
enum ByteKind : unsigned char { Other = 0, Letter = 1, Digit = 2, Lead = 3 };
struct ByteKinds
{
    unsigned char kinds[256] = {};
    constexpr ByteKinds()
    {
        for (int c = 'a'; c <= 'z'; ++c)
            kinds[c] = kinds[c - 'a' + 'A'] = Letter;
        for (int c = '0'; c <= '9'; ++c)
            kinds[c] = Digit;
        kinds[0xC3] = Lead;
    }
};
constexpr ByteKinds kByteKinds;

// The length of the word character at i (0 when none): one byte, or two for ä ö ü ß.
inline int wordCharacter(const unsigned char* data, qsizetype i, qsizetype size, bool ignoreDigits)
{
    switch (kByteKinds.kinds[data[i]]) {
    case Letter: return 1;
    case Digit: return ignoreDigits ? 0 : 1;
    case Lead: return i + 1 < size && spelledOut(data[i + 1]) ? 2 : 0;
    default: return 0;
    }
}
} // namespace

bool TFtiTextWords::next()
{
    const auto* data = reinterpret_cast<const unsigned char*>(m_text.data());
    const qsizetype size = m_text.size();
    qsizetype i = m_at;
    while (i < size && wordCharacter(data, i, size, m_ignoreDigits) == 0)
        ++i;
    if (i >= size) {
        m_at = size;
        return false;
    }
    m_start = i;
    for (int length; i < size && (length = wordCharacter(data, i, size, m_ignoreDigits)) > 0;)
        i += length;
    m_end = i;
    m_at = i;
    m_formSize = -1;
    ++m_count;
    return true;
}

char TFtiTextWords::firstOfForm() const
{
    const auto c = static_cast<unsigned char>(m_text[m_start]);
    if (c == 0xC3)
        return spelledOut(static_cast<unsigned char>(m_text[m_start + 1]))[0];
    return kByteKinds.kinds[c] == Letter ? char(c | 0x20) : char(c);
}

QByteArrayView TFtiTextWords::form()
{
    if (m_formSize >= 0)
        return {m_form, m_formSize};
    const auto* data = reinterpret_cast<const unsigned char*>(m_text.data());
    m_formSize = 0;
    for (qsizetype i = m_start; i < m_end && m_formSize < kMaxForm;) {
        const unsigned char c = data[i];
        if (c == 0xC3) {
            const char* pair = spelledOut(data[i + 1]);
            m_form[m_formSize++] = pair[0];
            m_form[m_formSize++] = pair[1];
            i += 2;
        } else {
            m_form[m_formSize++] = char(kByteKinds.kinds[c] == Letter ? (c | 0x20) : c);
            ++i;
        }
    }
    m_formSize = std::min(m_formSize, kMaxForm);
    return {m_form, m_formSize};
}

qsizetype TFtiTextMatches::shortestSpan() const
{
    const int wanted = wordsFound();
    if (wanted < 2)
        return 0;
    std::vector<int> inWindow(counts.size(), 0);
    int distinct = 0;
    qsizetype best = 0;
    size_t first = 0;
    for (size_t last = 0; last < matches.size(); ++last) {
        if (inWindow[size_t(matches[last].query)]++ == 0)
            ++distinct;
        while (distinct == wanted) {
            const qsizetype span = matches[last].word - matches[first].word + 1;
            if (best == 0 || span < best)
                best = span;
            if (--inWindow[size_t(matches[first].query)] == 0)
                --distinct;
            ++first;
        }
    }
    return best;
}

int TFtiTextMatches::wordsFound() const
{
    return int(std::count_if(counts.begin(), counts.end(), [](int count) { return count > 0; }));
}

TFtiTextMatches FindInText(QByteArrayView text, const TFtiTextQuery& query)
{
    TFtiTextMatches result;
    result.counts.assign(size_t(query.words.size()), 0);
    FirstBytes first;
    for (const QByteArray& word : query.words)
        first.add(word);
    PhraseFollower phrases(query.phrases);
    TFtiTextWords words(text, query.ignoreDigits);
    while (words.next()) {
        if (!query.phrases.isEmpty())
            phrases.take(words);
        if (!first.mayMatch(words.firstOfForm()))
            continue;
        const QByteArrayView form = words.form();
        for (qsizetype q = 0; q < query.words.size(); ++q) {
            if (!startsWith(form, query.words[q]))
                continue;
            result.matches.push_back({words.count() - 1, words.start(), words.end(), int(q)});
            ++result.counts[size_t(q)];
            break;
        }
    }
    result.words = words.count();
    result.phrases = phrases.found();
    return result;
}

bool HasPhrase(QByteArrayView text, const TFtiTextQuery& query, int phrase)
{
    TFtiTextQuery wanted;
    wanted.ignoreDigits = query.ignoreDigits;
    if (phrase >= 0)
        wanted.phrases = {query.phrases.value(phrase)};
    else
        wanted.phrases = query.phrases;
    if (wanted.phrases.isEmpty())
        return true;
    PhraseFollower follower(wanted.phrases);
    TFtiTextWords words(text, query.ignoreDigits);
    while (words.next()) {
        follower.take(words);
        if (follower.all())
            return true;
    }
    return false;
}

QString TFtiPassage::marked(const QString& open, const QString& close) const
{
    QString out;
    if (cutBefore)
        out += QStringLiteral("… ");
    qsizetype at = 0;
    for (const auto& [position, length] : marks) {
        out += QStringView(text).mid(at, position - at);
        out += open;
        out += QStringView(text).mid(position, length);
        out += close;
        at = position + length;
    }
    out += QStringView(text).mid(at);
    if (cutAfter)
        out += QStringLiteral(" …");
    return out;
}

QString TFtiPassage::html() const
{
    QString out;
    if (cutBefore)
        out += QStringLiteral("… ");
    qsizetype at = 0;
    for (const auto& [position, length] : marks) {
        out += text.mid(at, position - at).toHtmlEscaped();
        out += QStringLiteral("<b style=\"background-color:#ffe680\">") + text.mid(position, length).toHtmlEscaped()
            + QStringLiteral("</b>");
        at = position + length;
    }
    out += text.mid(at).toHtmlEscaped();
    if (cutAfter)
        out += QStringLiteral(" …");
    return out;
}

std::vector<TFtiPassage> FindPassages(QByteArrayView text, const TFtiTextQuery& query, int maxPassages)
{
    const TFtiTextMatches found = FindInText(text, query);
    const std::vector<TFtiTextMatches::Match>& matches = found.matches;
    std::vector<TFtiPassage> passages;
    if (matches.empty())
        return passages;
    if (maxPassages < 0) {
        const qsizetype length = characters(text);
        maxPassages = length >= kThirdPassageCharacters ? 3 : length >= kSecondPassageCharacters ? 2 : 1;
    }
    // Each window of matches that fits into a passage, by how many of the words it holds, then by
    // how many matches, then by how close they are.
    struct Window
    {
        size_t first = 0;
        size_t last = 0;
        int distinct = 0;
        qsizetype bytes = 0;
    };
    // The characters before each match's start and end, counted in one pass.
    std::vector<qsizetype> startChar(matches.size());
    std::vector<qsizetype> endChar(matches.size());
    {
        qsizetype at = 0;
        qsizetype count = 0;
        const auto countTo = [&](qsizetype position) {
            count += characters(text.sliced(at, position - at));
            at = position;
            return count;
        };
        for (size_t k = 0; k < matches.size(); ++k) {
            startChar[k] = countTo(matches[k].start);
            endChar[k] = countTo(matches[k].end);
        }
    }
    std::vector<Window> windows;
    windows.reserve(matches.size());
    std::vector<int> inWindow(size_t(query.words.size()), 0);
    int distinct = 0;
    size_t end = 0; // the window is [first, end)
    for (size_t first = 0; first < matches.size(); ++first) {
        while (end < matches.size() && (end == first || endChar[end] - startChar[first] <= kPassageCharacters)) {
            if (inWindow[size_t(matches[end].query)]++ == 0)
                ++distinct;
            ++end;
        }
        windows.push_back({first, end - 1, distinct, matches[end - 1].end - matches[first].start});
        if (--inWindow[size_t(matches[first].query)] == 0)
            --distinct;
    }
    std::stable_sort(windows.begin(), windows.end(), [](const Window& a, const Window& b) {
        if (a.distinct != b.distinct)
            return a.distinct > b.distinct;
        if (a.last - a.first != b.last - b.first)
            return a.last - a.first > b.last - b.first;
        return a.bytes < b.bytes;
    });
    std::vector<std::pair<qsizetype, qsizetype>> taken; // byte ranges of the passages made
    for (const Window& window : windows) {
        if (int(passages.size()) >= maxPassages)
            break;
        const qsizetype coreStart = matches[window.first].start;
        const qsizetype coreEnd = matches[window.last].end;
        const bool overlaps = std::any_of(taken.begin(), taken.end(),
            [&](const auto& range) { return coreStart < range.second && coreEnd > range.first; });
        if (overlaps)
            continue;
        // Widened to about the passage's length, half before and half after, then cut at word bounds.
        const qsizetype extra
            = std::max<qsizetype>(0, kPassageCharacters - (endChar[window.last] - startChar[window.first]));
        qsizetype before = extra / 2;
        qsizetype start = coreStart;
        while (start > 0 && before > 0) {
            --start;
            if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80)
                --before;
        }
        qsizetype after = extra - extra / 2 + before; // what the start of the text left over
        qsizetype end = coreEnd;
        while (end < text.size() && after > 0) {
            ++end;
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            --after;
        }
        if (start > 0 && holdsWord(text[start - 1]))
            while (start < coreStart && holdsWord(text[start]))
                ++start;
        if (end < text.size() && holdsWord(text[end]))
            while (end > coreEnd && holdsWord(text[end - 1]))
                --end;
        const bool overlapsWidened = std::any_of(
            taken.begin(), taken.end(), [&](const auto& range) { return start < range.second && end > range.first; });
        if (overlapsWidened) {
            start = coreStart;
            end = coreEnd;
        }
        TFtiPassage passage;
        qsizetype at = start;
        for (size_t k = window.first; k <= window.last; ++k) {
            appendCollapsed(passage.text, text.sliced(at, matches[k].start - at));
            const QString word = QString::fromUtf8(text.sliced(matches[k].start, matches[k].end - matches[k].start));
            passage.marks.emplace_back(passage.text.size(), word.size());
            passage.text += word;
            at = matches[k].end;
        }
        appendCollapsed(passage.text, text.sliced(at, end - at));
        // Blanks at either end are dropped; the marks move with the text.
        qsizetype lead = 0;
        while (lead < passage.text.size() && passage.text[lead].isSpace())
            ++lead;
        passage.text = passage.text.mid(lead);
        for (auto& mark : passage.marks)
            mark.first -= lead;
        while (!passage.text.isEmpty() && passage.text.back().isSpace())
            passage.text.chop(1);
        passage.cutBefore = start > 0;
        passage.cutAfter = end < text.size();
        taken.emplace_back(start, end);
        passages.push_back(std::move(passage));
    }
    return passages;
}
