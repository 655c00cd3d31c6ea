#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace qzo {

// While one exists on a thread, PdfLexoraTextStructureAnalyzer::Tokenize splits each text once and
// gives every later window of the same page the stored tokens. It also bounds the page's work: every
// text handed to Tokenize counts its characters, found or not, and past the budget Tokenize throws
// WorkExceeded, which ends the page's table detection (its text stays text). CountTokens counts its
// texts the same way.
class PdfLexoraPageTokenCache
{
public:
    // Some thirty times what the busiest page of the table corpus reads (a long numeric table,
    // 570,000 characters); a dense word grid at the page's character bound reads 40,000.
    static constexpr qint64 DefaultMaxCharactersVisited = 20'000'000;

    class WorkExceeded : public std::runtime_error
    {
    public:
        explicit WorkExceeded(qint64 budget);
    };

    explicit PdfLexoraPageTokenCache(qint64 maxCharactersVisited = DefaultMaxCharactersVisited);
    ~PdfLexoraPageTokenCache();
    PdfLexoraPageTokenCache(const PdfLexoraPageTokenCache&) = delete;
    PdfLexoraPageTokenCache& operator=(const PdfLexoraPageTokenCache&) = delete;

    // The cache in force on this thread, or null.
    static PdfLexoraPageTokenCache* Current();

    QStringList Tokens(const QString& text, QStringList (*tokenize)(const QString&));
    // Counts a text read without splitting it into strings (PdfLexoraTextStructureAnalyzer::CountTokens).
    void Read(const QString& text);
    qint64 CharactersVisited() const { return m_visited; }

private:
    // Texts past this many stored characters are split again at each call (still counted).
    static constexpr qint64 MaxCharactersStored = 4'000'000;

    qint64 m_budget;
    qint64 m_visited = 0;
    qint64 m_stored = 0;
    QHash<QString, QStringList> m_tokens;
    PdfLexoraPageTokenCache* m_previous;
};

} // namespace qzo
