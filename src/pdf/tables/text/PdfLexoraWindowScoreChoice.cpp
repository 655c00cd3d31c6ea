#include "pdf/tables/text/PdfLexoraWindowScoreChoice.h"

#include <cmath>

namespace qzo {

namespace {
// Scores are sums of weighted ratios: a difference that equals the margin on paper can come out
// a few units in the last place above it.
constexpr double RoundingSlack = 1e-9;
} // namespace

PdfLexoraWindowScoreChoice::PdfLexoraWindowScoreChoice(double tieMargin)
    : m_tieMargin(tieMargin)
{
}

bool PdfLexoraWindowScoreChoice::Offer(double score, int end)
{
    const bool better = score > m_bestScore
        || (std::abs(score - m_bestScore) <= m_tieMargin + RoundingSlack && end > m_bestEnd);
    if (!better)
        return false;
    m_bestScore = score;
    m_bestEnd = end;
    return true;
}

} // namespace qzo
