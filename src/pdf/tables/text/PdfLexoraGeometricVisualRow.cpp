/*
 * The constructor turns a list of words into a row's measures in one go, and the order of its
 * steps matters. The words are sorted by left edge first, since the edge arrays, the runs and
 * HasEvenWordSpaces all compare a word with the one before it. Text measures then come from the
 * words joined by spaces, geometry from the words one by one. The last pass splits the row into
 * runs and uses them to decide whether its sentence punctuation is only that of short labels.
 */
#include "pdf/tables/text/PdfLexoraGeometricVisualRow.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/text/PdfLexoraTextTableSupport.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;
using texttable::MeasureTokens;
using texttable::TokenShares;

// Whether a run of words reads as sentence punctuation rather than as a short label closed by a
// period: a label is a few words whose one sentence mark is the period that ends them.
bool RunHasSentencePunctuation(const QStringList& run)
{
    constexpr qsizetype MostLabelWords = 3;
    const QString text = run.join(QLatin1Char(' '));
    if (!Analyzer::HasSentencePunctuation(text))
        return false;
    // More than three words, or a mark with no closing period, cannot be a label, so the answer is
    // settled here and only short runs ending in a period go on.
    if (run.size() > MostLabelWords || !text.endsWith(u'.'))
        return true;
    return Analyzer::HasSentencePunctuationMark(text.chopped(1));
}

} // namespace

PdfLexoraGeometricVisualRow::PdfLexoraGeometricVisualRow(WordList words)
    : Words(std::move(words))
{
    std::stable_sort(Words.begin(), Words.end(),
                     [](const Word& a, const Word& b) { return a.Word.Left < b.Word.Left; });
    QStringList texts;
    double sum = 0.0;
    // Y grows upwards, so the largest Top and the smallest Bottom bound the row. An empty row
    // keeps these starting values, with Top at minus infinity and Bottom at plus infinity, while
    // CenterY falls back to 0.
    Top = -std::numeric_limits<double>::infinity();
    Bottom = std::numeric_limits<double>::infinity();
    StartLineIndex = std::numeric_limits<qint32>::max();
    EndLineIndex = std::numeric_limits<qint32>::min();
    for (const Word& word : Words) {
        texts.push_back(word.Word.Text);
        sum += word.Word.LineY();
        Top = std::max(Top, word.Word.Top);
        Bottom = std::min(Bottom, word.Word.Bottom);
        StartLineIndex = std::min(StartLineIndex, word.LineIndex);
        EndLineIndex = std::max(EndLineIndex, word.LineIndex);
    }
    Text = texts.join(QLatin1Char(' '));
    CenterY = Words.empty() ? 0.0 : sum / double(Words.size());
    ValueLikeWordCount = int(std::count_if(Words.begin(), Words.end(), [](const Word& word) {
        return Analyzer::IsValueLikeToken(word.Word.Text);
    }));
    SentencePunctuation = Analyzer::HasSentencePunctuation(Text);
    // Tokens are cut from the joined text, so TokenCount need not equal the number of words.
    const QStringList tokens = Analyzer::Tokenize(Text);
    const TokenShares shares = MeasureTokens(tokens);
    TokenCount = shares.Count;
    ValueTokenShare = shares.Value;
    ProseTokenShare = shares.Prose;
    for (const QString& token : tokens)
        TokenCharacters += double(token.size());

    MinLeft = std::numeric_limits<double>::infinity();
    MaxRight = -std::numeric_limits<double>::infinity();
    FiniteEdges = true;
    Lefts.reserve(Words.size());
    RightsBefore.reserve(Words.size() + 1);
    // The seed stands for "no word before the first" and makes this array one longer than Words.
    // Right edges 50, 40, 90 give -inf, 50, 50, 90.
    RightsBefore.push_back(-std::numeric_limits<double>::infinity());
    for (const Word& word : Words) {
        MinLeft = std::min(MinLeft, word.Word.Left);
        MaxRight = std::max(MaxRight, word.Word.Right);
        // std::min and std::max as called here pass over a NaN edge without a trace, so this flag
        // is what tells callers that the edges cannot be relied on.
        FiniteEdges = FiniteEdges && std::isfinite(word.Word.Left) && std::isfinite(word.Word.Right);
        Lefts.push_back(word.Word.Left);
        RightsBefore.push_back(std::max(RightsBefore.back(), word.Word.Right));
        Centres.push_back(word.Word.CenterX());
        FiniteEdges = FiniteEdges && std::isfinite(Centres.back());
    }
    // Left order does not give centre order: a word from 0 to 100 starts before one from 10 to 20
    // but has its centre further right.
    std::stable_sort(Centres.begin(), Centres.end());
    // A line of running text set justified may have its spaces stretched past a word space; its
    // words are then runs of their own, but they stand at one spacing, and one narrower than the
    // gutters of labels set a few characters apart.
    constexpr double LabelGutterToCharacter = 3.0;
    std::vector<QStringList> runs;
    bool wideGutters = true;
    for (std::size_t index = 0; index < Words.size(); ++index) {
        const bool inRun = index > 0 && Words[index - 1].LineIndex == Words[index].LineIndex
                           && wordgrid::IsWordSpace(Words[index - 1].Word, Words[index].Word);
        if (!inRun) {
            RunLefts.push_back(Words[index].Word.Left);
            runs.emplace_back();
            if (index > 0) {
                const PdfLexoraWord& previous = Words[index - 1].Word;
                const PdfLexoraWord& next = Words[index].Word;
                // One narrow break is enough to clear the flag. The wider character of the two
                // neighbours sets the measure: widths 5 and 6 ask for a gap of at least 18.
                wideGutters = wideGutters
                    && next.Left - previous.Right >= LabelGutterToCharacter
                                                         * std::max(wordgrid::CharacterWidth(previous),
                                                                    wordgrid::CharacterWidth(next));
            }
        }
        runs.back().push_back(Words[index].Word.Text);
    }
    LabelSentencePunctuation = SentencePunctuation;
    // This can only turn the flag from true to false. A row of one run, or one with even spacing
    // and a narrow break, keeps the plain answer because it may be justified running text.
    if (SentencePunctuation && runs.size() >= 2 && (wideGutters || !HasEvenWordSpaces()))
        LabelSentencePunctuation = std::any_of(runs.begin(), runs.end(), RunHasSentencePunctuation);
}

bool PdfLexoraGeometricVisualRow::HasEvenWordSpaces() const
{
    constexpr double EvenSpacing = 2.0;
    double narrowest = std::numeric_limits<double>::infinity();
    double widest = 0.0;
    for (std::size_t index = 1; index < Words.size(); ++index) {
        // Overlapping words would give a negative space, so they count as touching.
        const double space = std::max(0.0, Words[index].Word.Left - Words[index - 1].Word.Right);
        narrowest = std::min(narrowest, space);
        widest = std::max(widest, space);
    }
    // The floor of 1 keeps touching words from making every other space look wide: 0 and 2 are
    // still even, as are 3 and 5, but 3 and 7 are not. With fewer than two words narrowest stays
    // infinite and the row counts as even.
    return widest <= EvenSpacing * std::max(narrowest, 1.0);
}

} // namespace qzo
