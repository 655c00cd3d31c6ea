/*
 * Stores the tokens of each text and charges every read against a budget. The constructor makes
 * the object current on its thread and the destructor puts the former one back, so nested caches
 * must end in reverse order, on the thread that made them.
 */
#include "pdf/PdfLexoraPageTokenCache.h"

#include <algorithm>
#include <string>

namespace qzo {

namespace {

thread_local PdfLexoraPageTokenCache* current = nullptr;

} // namespace

PdfLexoraPageTokenCache::WorkExceeded::WorkExceeded(qint64 budget)
    : std::runtime_error("its text asks for more work than table detection may take (over "
                         + std::to_string(budget) + " characters read); converted as text")
{
}

PdfLexoraPageTokenCache::PdfLexoraPageTokenCache(qint64 maxCharactersVisited)
    : m_budget(maxCharactersVisited)
    , m_previous(current)
{
    current = this;
}

PdfLexoraPageTokenCache::~PdfLexoraPageTokenCache()
{
    current = m_previous;
}

PdfLexoraPageTokenCache* PdfLexoraPageTokenCache::Current()
{
    return current;
}

void PdfLexoraPageTokenCache::Read(const QString& text)
{
    // An empty text costs one, so a run of empty texts also reaches the budget.
    m_visited += std::max<qint64>(1, text.size());
    if (m_visited > m_budget)
        throw WorkExceeded(m_budget);
}

QStringList PdfLexoraPageTokenCache::Tokens(const QString& text, QStringList (*tokenize)(const QString&))
{
    Read(text);
    // The key is the text alone, so one cache must be used with a single tokenize function.
    const auto found = m_tokens.constFind(text);
    if (found != m_tokens.constEnd())
        return found.value();
    QStringList tokens = tokenize(text);
    if (m_stored + text.size() <= MaxCharactersStored) {
        m_stored += text.size();
        m_tokens.insert(text, tokens);
    }
    return tokens;
}

} // namespace qzo
