/*
 * Checks how text is cut into tokens, how tokens are classed as values or prose, and how their
 * character shapes are compared to judge whether a set of texts looks alike. The later steps build
 * on the earlier ones: counts must match the tokenizer, and the consistency check groups shape
 * signatures by similarity.
 */
#include "pdf/PdfLexoraTextStructureAnalyzer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qzo {
namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;

// Each piece is cleaned after splitting, and a piece with nothing left is dropped: the two full
// stops vanish, while the hyphens remain a token. The percent sign is not cleaned away, and a
// no-break space does not split.
TEST(PdfLexoraTextStructureAnalyzerTest, TokenizeSplitsOnlyAtAsciiBreaksAndCleansPieces)
{
    struct Case { QString text; QStringList tokens; };
    const Case cases[] = {
        {u"(12.5%), and Total;"_qs, {u"12.5%"_qs, u"and"_qs, u"Total"_qs}},
        {u".. --"_qs, {u"--"_qs}},
        {u"two\u00A0words"_qs, {u"two\u00A0words"_qs}},
        {u"a\tb\r\nc  \f"_qs, {u"a"_qs, u"b"_qs, u"c"_qs}},
        {u"() ; \"'"_qs, {}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Analyzer::Tokenize(c.text), c.tokens);
    }
}

// CountTokens reports totals without handing out the tokens, so it is held against counting the
// Tokenize result by hand. A change to the splitting or cleaning rules has to reach both.
TEST(PdfLexoraTextStructureAnalyzerTest, CountTokensCountsAsTokenizeAndIsValueLikeToken)
{
    const QStringList texts = {QString(), QStringLiteral("  "), QStringLiteral("Total 12.5 kg"),
                               QStringLiteral("(a-b) \"x\" ;; 3,4.\tend\n"), QStringLiteral("..,, 2024 v1 plain")};
    for (const QString& text : texts) {
        const QStringList tokens = Analyzer::Tokenize(text);
        const Analyzer::TokenCounts counts = Analyzer::CountTokens(text);
        EXPECT_EQ(counts.Tokens, tokens.size()) << text.toStdString();
        EXPECT_EQ(counts.ValueLike, std::count_if(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken))
            << text.toStdString();
    }
}

// Outer white space goes first, then the punctuation around what is left, each once. The result
// can therefore start or end with a space.
TEST(PdfLexoraTextStructureAnalyzerTest, CleanTokenTrimsSpaceThenCleaningSetOnly)
{
    EXPECT_EQ(Analyzer::CleanToken(u" (1,000) "_qs), u"1,000"_qs);
    EXPECT_EQ(Analyzer::CleanToken(u"\u00A0[x]\u2029"_qs), u"x"_qs);
    // White space uncovered by removing punctuation stays in place.
    EXPECT_EQ(Analyzer::CleanToken(u"( a )"_qs), u" a "_qs);
    EXPECT_EQ(Analyzer::CleanToken(u"-x-"_qs), u"-x-"_qs);
}

// No row is both value-like and prose-like, but several are neither. Three letters make and prose,
// while kg and Ab are too short and USA is all capitals. A separator inside is enough for a value
// even without digits, as in don't.
TEST(PdfLexoraTextStructureAnalyzerTest, ClassifiesValueAndProseTokens)
{
    struct Case { QString token; bool valueLike; bool proseLike; };
    const Case cases[] = {
        {u"-"_qs, true, false},
        {u"N/A"_qs, true, false},
        {u"kg"_qs, false, false},
        {u"Total"_qs, false, true},
        {u"and"_qs, false, true},
        {u"Über"_qs, false, true},
        {u"USA"_qs, false, false},
        {u"Ab"_qs, false, false},
        {u"don't"_qs, true, false},
        {u"(2024)"_qs, true, false},
        {u"\u0663\u0664"_qs, true, false}, // Arabic-Indic digits are decimal digits
        {u"()"_qs, false, false},
        {u"\U0001D400bc"_qs, true, false}, // surrogate halves count as separators
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token.toStdString());
        EXPECT_EQ(Analyzer::IsValueLikeToken(c.token), c.valueLike);
        EXPECT_EQ(Analyzer::IsProseLikeToken(c.token), c.proseLike);
    }
}

// A full stop after a number does not count, so Page 3. is no sentence, while 5 kg. is one because
// the mark follows a letter. Question and exclamation marks are not looked for, and trailing
// spaces do not hide a final stop.
TEST(PdfLexoraTextStructureAnalyzerTest, SentencePunctuationIgnoresMarksInsideAndAfterNumbers)
{
    struct Case { QString text; bool expected; };
    const Case cases[] = {
        {u"Revenue grew, costs fell."_qs, true},
        {u"Total 12.5"_qs, false},
        {u"1,000"_qs, false},
        {u"Page 3."_qs, false},
        {u"Done.  "_qs, true},
        {u"5 kg."_qs, true},
        {u"3:"_qs, false},
        {u"Note: see the table below"_qs, false},
        {u"."_qs, true},
        {u"   "_qs, false},
        {QString(), false},
        {u"Costs 3,a and 4;b"_qs, true},   // a mark after a digit counts when a letter follows in the word
        {u"Figures 3, 4; 5 and 6"_qs, false},
        {u"Why? Because!"_qs, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Analyzer::HasSentencePunctuation(c.text), c.expected);
    }
}

// A signature lists runs of uppercase, lowercase, digits and other signs with their lengths:
// 2024-25 is four digits, one sign, two digits. Lengths stop at 9, so each run takes exactly two
// characters and the edit distance between signatures stays comparable.
TEST(PdfLexoraTextStructureAnalyzerTest, ShapeSignaturesCapRunsAndJoinTokens)
{
    EXPECT_EQ(Analyzer::GetTextShapeSignature(u"Total"_qs), u"U1L4"_qs);
    EXPECT_EQ(Analyzer::GetTextShapeSignature(u"2024-25"_qs), u"D4S1D2"_qs);
    EXPECT_EQ(Analyzer::GetTextShapeSignature(u"ABCDEFGHIJKL"_qs), u"U9"_qs);
    EXPECT_EQ(Analyzer::GetTextShapeSignature(u"Net sales 1,234.5"_qs), u"U1L2 L5 D1S1D3S1D1"_qs);
    EXPECT_EQ(Analyzer::GetTextShapeSignature(u" \t "_qs), QString());
    EXPECT_EQ(Analyzer::GetTextShapeSignature(QString()), QString());
}

// Similarity is one minus the number of edits divided by the longer length: D4 and D2 differ in
// one of two characters, giving 0.5. Two empty strings count as equal, which avoids dividing zero
// by zero.
TEST(PdfLexoraTextStructureAnalyzerTest, ShapeSimilarityAndClusterRatio)
{
    EXPECT_DOUBLE_EQ(Analyzer::CalculateShapeSimilarity(u"D4"_qs, u"D2"_qs), 0.5);
    EXPECT_DOUBLE_EQ(Analyzer::CalculateShapeSimilarity(u"U1L4"_qs, u"U1L5"_qs), 0.75);
    EXPECT_DOUBLE_EQ(Analyzer::CalculateShapeSimilarity(QString(), QString()), 1.0);
    EXPECT_DOUBLE_EQ(Analyzer::CalculateShapeSimilarity(u"D4"_qs, QString()), 0.0);
    // kitten/sitting: three edits over seven units.
    EXPECT_DOUBLE_EQ(Analyzer::CalculateShapeSimilarity(u"kitten"_qs, u"sitting"_qs), 1.0 - 3.0 / 7.0);

    // The ratio is the share of the largest group. D4 and U1L4 are three edits apart over four
    // characters, a similarity of 0.25, too little to join them.
    EXPECT_DOUBLE_EQ(Analyzer::CalculateBestShapeClusterRatio({u"D4"_qs, u"D4"_qs, u"U1L4"_qs}), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(Analyzer::CalculateBestShapeClusterRatio({}), 0.0);
    EXPECT_DOUBLE_EQ(Analyzer::CalculateBestShapeClusterRatio({u"D1"_qs, u"U9"_qs}), 0.5);
}

// Blank text and bare brackets yield no signature, so the first set has one left and fails even at
// threshold 0. In the others, 12.5 and 13.7 share a shape and Total does not: 2/3 passes 0.66 but
// not 0.7.
TEST(PdfLexoraTextStructureAnalyzerTest, StructuralConsistencyNeedsTwoSignaturesAndTheThreshold)
{
    EXPECT_FALSE(Analyzer::IsStructurallyConsistentTextSet({u"12.5"_qs, u"  "_qs, u"()"_qs}, 0.0));
    EXPECT_TRUE(Analyzer::IsStructurallyConsistentTextSet({u"12.5"_qs, u"13.7"_qs, u"Total"_qs}, 0.66));
    EXPECT_FALSE(Analyzer::IsStructurallyConsistentTextSet({u"12.5"_qs, u"13.7"_qs, u"Total"_qs}, 0.7));
}

} // namespace
} // namespace qzo
