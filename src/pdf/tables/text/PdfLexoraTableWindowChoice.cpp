#include "pdf/tables/text/PdfLexoraTableWindowChoice.h"

#include <cmath>

namespace qzo {

namespace {
// Scores are sums of weighted ratios: a difference that equals the margin on paper can come out
// a few units in the last place above it.
constexpr double RoundingSlack = 1e-9;
} // namespace

PdfLexoraTableWindowChoice::PdfLexoraTableWindowChoice(double tieMargin)
    : m_tieMargin(tieMargin)
{
}

bool PdfLexoraTableWindowChoice::Offer(const PdfLexoraTablePtr& table, double score)
{
    if (!table)
        return false;
    const qint32 keptEnd = m_best ? m_best->EndLineIndex() : -1;
    const bool better = score > m_bestScore
        || (std::abs(score - m_bestScore) <= m_tieMargin + RoundingSlack && table->EndLineIndex() > keptEnd);
    if (!better)
        return false;
    m_best = table;
    m_bestScore = score;
    return true;
}

} // namespace qzo
