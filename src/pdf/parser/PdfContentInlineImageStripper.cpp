#include "pdf/parser/PdfContentInlineImageStripper.h"

namespace qzo {
namespace {

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/'
        || c == '%';
}

bool IsRegular(char c)
{
    return !IsWhiteSpace(c) && !IsDelimiter(c);
}

// Reads content tokens far enough to tell keywords from strings, names and comments.
class Scanner
{
public:
    explicit Scanner(const QByteArray& content) : m_data(content) {}

    qsizetype Position() const { return m_at; }
    void MoveTo(qsizetype at) { m_at = at; }
    bool AtEnd() const { return m_at >= m_data.size(); }

    // The next keyword (a run of regular characters that is no number), its start in `start`;
    // empty at the end of the content. Strings, names, comments and other tokens are passed over.
    QByteArray NextKeyword(qsizetype& start)
    {
        while (m_at < m_data.size()) {
            const char c = m_data.at(m_at);
            if (IsWhiteSpace(c)) {
                ++m_at;
            } else if (c == '%') {
                while (m_at < m_data.size() && m_data.at(m_at) != '\n' && m_data.at(m_at) != '\r')
                    ++m_at;
            } else if (c == '(') {
                SkipString();
            } else if (c == '/') {
                ++m_at;
                while (m_at < m_data.size() && IsRegular(m_data.at(m_at)))
                    ++m_at;
            } else if (c == '<' && m_at + 1 < m_data.size() && m_data.at(m_at + 1) != '<') {
                while (m_at < m_data.size() && m_data.at(m_at) != '>')
                    ++m_at;
                ++m_at;
            } else if (IsDelimiter(c)) {
                ++m_at;
            } else {
                start = m_at;
                while (m_at < m_data.size() && IsRegular(m_data.at(m_at)))
                    ++m_at;
                const QByteArray token = m_data.mid(start, m_at - start);
                const char first = token.at(0);
                if ((first >= '0' && first <= '9') || first == '+' || first == '-' || first == '.')
                    continue;
                return token;
            }
        }
        return {};
    }

private:
    void SkipString()
    {
        int depth = 0;
        while (m_at < m_data.size()) {
            const char c = m_data.at(m_at++);
            if (c == '\\') {
                ++m_at;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                return;
            }
        }
    }

    const QByteArray& m_data;
    qsizetype m_at = 0;
};

// Where the image data that starts at `from` ends: just past an EI keyword that stands between
// white space (or the content's end); -1 when there is none.
qsizetype EndOfImageData(const QByteArray& content, qsizetype from)
{
    for (qsizetype at = content.indexOf("EI", from); at >= 0; at = content.indexOf("EI", at + 1)) {
        const bool spaceBefore = at == from || IsWhiteSpace(content.at(at - 1));
        const bool spaceAfter = at + 2 >= content.size() || IsWhiteSpace(content.at(at + 2))
                                || IsDelimiter(content.at(at + 2));
        if (spaceBefore && spaceAfter)
            return at + 2;
    }
    return -1;
}

} // namespace

QByteArray PdfContentInlineImageStripper::Strip(const QByteArray& content, int* removed)
{
    if (removed != nullptr)
        *removed = 0;
    if (!content.contains("BI"))
        return content;
    QByteArray kept;
    kept.reserve(content.size());
    Scanner scanner(content);
    qsizetype copiedUpTo = 0;
    qsizetype start = 0;
    for (QByteArray keyword = scanner.NextKeyword(start); !keyword.isEmpty(); keyword = scanner.NextKeyword(start)) {
        if (keyword != "BI")
            continue;
        kept += content.mid(copiedUpTo, start - copiedUpTo);
        if (removed != nullptr)
            ++*removed;
        // The dictionary runs up to ID; one white-space character follows it, then the data.
        qsizetype idStart = 0;
        QByteArray next;
        do {
            next = scanner.NextKeyword(idStart);
        } while (!next.isEmpty() && next != "ID");
        if (next.isEmpty())
            return kept;
        const qsizetype end = EndOfImageData(content, scanner.Position() + 1);
        if (end < 0)
            return kept;
        kept += ' ';
        copiedUpTo = end;
        scanner.MoveTo(end);
    }
    kept += content.mid(copiedUpTo);
    return kept;
}

} // namespace qzo
