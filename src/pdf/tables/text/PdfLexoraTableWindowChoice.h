#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/tables/text/PdfLexoraWindowScoreChoice.h"

namespace qzo {

// Keeps the best of the candidate tables that one start line offers: a higher score wins, and a
// score within the tie margin of the kept one wins when its table ends further down. Nothing is
// kept at first; the kept score then counts as 0 and the kept end as -1.
class PdfLexoraTableWindowChoice
{
public:
    explicit PdfLexoraTableWindowChoice(double tieMargin);

    // True when the table replaced the kept one. A null table is ignored.
    bool Offer(const PdfLexoraTablePtr& table, double score);

    const PdfLexoraTablePtr& Best() const { return m_best; }
    double BestScore() const { return m_choice.BestScore(); }

private:
    PdfLexoraWindowScoreChoice m_choice;
    PdfLexoraTablePtr m_best;
};

} // namespace qzo
