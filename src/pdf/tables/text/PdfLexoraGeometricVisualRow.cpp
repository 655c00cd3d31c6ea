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

} // namespace

PdfLexoraGeometricVisualRow::PdfLexoraGeometricVisualRow(WordList words)
    : Words(std::move(words))
{
    std::stable_sort(Words.begin(), Words.end(),
                     [](const Word& a, const Word& b) { return a.Word.Left < b.Word.Left; });
    QStringList texts;
    double sum = 0.0;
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
    RightsBefore.push_back(-std::numeric_limits<double>::infinity());
    for (const Word& word : Words) {
        MinLeft = std::min(MinLeft, word.Word.Left);
        MaxRight = std::max(MaxRight, word.Word.Right);
        FiniteEdges = FiniteEdges && std::isfinite(word.Word.Left) && std::isfinite(word.Word.Right);
        Lefts.push_back(word.Word.Left);
        RightsBefore.push_back(std::max(RightsBefore.back(), word.Word.Right));
        Centres.push_back(word.Word.CenterX());
        FiniteEdges = FiniteEdges && std::isfinite(Centres.back());
    }
    std::stable_sort(Centres.begin(), Centres.end());
    for (std::size_t index = 0; index < Words.size(); ++index) {
        const bool inRun = index > 0 && Words[index - 1].LineIndex == Words[index].LineIndex
                           && wordgrid::IsWordSpace(Words[index - 1].Word, Words[index].Word);
        if (!inRun)
            RunLefts.push_back(Words[index].Word.Left);
    }
}

bool PdfLexoraGeometricVisualRow::HasEvenWordSpaces() const
{
    constexpr double EvenSpacing = 2.0;
    double narrowest = std::numeric_limits<double>::infinity();
    double widest = 0.0;
    for (std::size_t index = 1; index < Words.size(); ++index) {
        const double space = std::max(0.0, Words[index].Word.Left - Words[index - 1].Word.Right);
        narrowest = std::min(narrowest, space);
        widest = std::max(widest, space);
    }
    return widest <= EvenSpacing * std::max(narrowest, 1.0);
}

} // namespace qzo
