#pragma once

namespace qzo {

// The best window of one start line by score and end: a higher score wins, and a score within
// the tie margin of the kept one wins when its window ends further down. Nothing is kept at
// first; the kept score then counts as 0 and the kept end as -1.
class PdfLexoraWindowScoreChoice
{
public:
    explicit PdfLexoraWindowScoreChoice(double tieMargin);

    // True when the window replaced the kept one.
    bool Offer(double score, int end);

    bool HasBest() const { return m_bestEnd >= 0; }
    double BestScore() const { return m_bestScore; }
    int BestEnd() const { return m_bestEnd; }

private:
    double m_tieMargin;
    double m_bestScore = 0.0;
    int m_bestEnd = -1;
};

} // namespace qzo
