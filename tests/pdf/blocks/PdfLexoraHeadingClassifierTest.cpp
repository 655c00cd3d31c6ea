/*
 * Checks the heading score of a line and the wording tests behind such a decision. A score adds up
 * size, weight, spacing and wording, is kept between 0 and 1, and depends on the neighbouring
 * lines and on breaks around the line. Lines without geometry are scored by their text and breaks.
 * The wording tests are run separately on plain strings, mostly in pairs that differ in one
 * property.
 */
#include "blocks/BlockFixtures.h"
#include "kvd/KvdTestRuns.h"
#include "pdf/blocks/PdfLexoraHeadingClassifier.h"

#include <gtest/gtest.h>

#include <functional>

namespace qzo {
namespace {

using test::LineStyle;
using test::PlacedLine;

constexpr double H = 10.0;

// A null Previous or Next stands for a missing neighbour. Line must be set, since the loop
// dereferences it.
struct ScoreCase
{
    const char* Name;
    PdfLexoraTextLinePtr Line;
    PdfLexoraTextLinePtr Previous;
    PdfLexoraTextLinePtr Next;
    // The break flags are passed in separately from the neighbours, so a row can have a break
    // without any line beyond it, and unpositioned text can still gain from blank lines.
    bool AfterBreak;
    bool FollowedByBreak;
    double Expected;
};

LineStyle Bold()
{
    LineStyle style;
    style.Bold = true;
    return style;
}

// Passing 20 as left moves a neighbour away from the tested line's edge. The numbered section
// therefore reaches 0.54 without a deduction, while the plain short line, which shares the edge,
// drops from 0.38 to 0.26.
LineStyle Tall(double height, double left = 72.0)
{
    LineStyle style;
    style.Height = height;
    style.Left = left;
    return style;
}

// The rows for a sentence, for eleven words and for text without letters use height 30 and breaks
// on both sides. Their 0 shows that these exclusions overrule size and spacing and are not merely
// small deductions. For unpositioned text, clearing both break flags costs 0.45 in total, from
// 0.92 to 0.47.
TEST(PdfLexoraHeadingClassifierTest, ScoresLinesBySizeWeightSpacingAndWording)
{
    // The line under test has its top at 500 and (at height 10) its bottom at 490.
    const std::vector<ScoreCase> cases = {
        // 0.1 + 0.16 + 0.08 + 0.25 + 0.1 + 0.12 + 0.06 + 0.1 + 0.06 + 0.08 = 1.11, limited to 1.
        {"bold word after a break", PlacedLine("Introduction", 500, Bold()), nullptr,
         PlacedLine("Body text", 484), true, false, 1.0},
        // Size score 0.1 + min(0.35, 0.45); the type is prominent against the median height
        // (+0.08); then n <= 4 (+0.18), title case (+0.1) and the assumed gap below of one line
        // height (+0.08); too little space above for more.
        {"double height", PlacedLine("Overview", 500, Tall(20)), PlacedLine("Text above", 505, Tall(10, 20)),
         nullptr, false, false, 0.89},
        // Same left edge and size as the line above, small gaps: only the length rules count,
        // then -0.12 for sharing the text's left edge.
        {"plain short line inside text", PlacedLine("Next line", 500), PlacedLine("Text above", 512),
         PlacedLine("Text below", 488), false, false, 0.1 + 0.12 + 0.06 + 0.1 - 0.12},
        // Lower-case start and a long line of nine words that is not large.
        {"lower-case run of words", PlacedLine("and then some more words follow in this line", 500),
         PlacedLine("Text above", 512), PlacedLine("Text below", 488), false, false, 0.0},
        {"numbered section", PlacedLine("2.1 Methods", 500), PlacedLine("Text above", 512, Tall(10, 20)),
         PlacedLine("Text below", 488), false, false, 0.1 + 0.12 + 0.06 + 0.1 + 0.16},
        {"sentence at any size", PlacedLine("The results are shown here.", 500, Tall(30)), nullptr, nullptr, true,
         true, 0.0},
        {"eleven words", PlacedLine("One Two Three Four Five Six Seven Eight Nine Ten Eleven", 500, Tall(30)),
         nullptr, nullptr, true, true, 0.0},
        {"no letters", PlacedLine("2024 - 2025", 500, Tall(30)), nullptr, nullptr, true, true, 0.0},
        // Text read without geometry: 0.45 + 0.2 + 0.15 + 0.12, not limited.
        {"unpositioned between blank lines", PdfLexoraTextLine::FromText("Results And Discussion"), nullptr,
         nullptr, true, true, 0.92},
        {"unpositioned inside a paragraph", PdfLexoraTextLine::FromText("Results And Discussion"), nullptr,
         nullptr, false, false, 0.47},
        {"unpositioned sentence", PdfLexoraTextLine::FromText("Results are shown."), nullptr, nullptr, true, true,
         0.0},
    };

    const PdfLexoraHeadingClassifier classifier;
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The expected values are sums of decimal fractions, which binary floating point does not
        // hold exactly, hence the small tolerance.
        EXPECT_NEAR(classifier.Score(*c.Line, c.Previous.get(), c.Next.get(), c.AfterBreak, c.FollowedByBreak, H),
                    c.Expected, 1e-9);
    }
}

struct TextCase
{
    const char* Text;
    bool Expected;
};

void ExpectTextTest(const char* name, const std::function<bool(const QString&)>& test,
                    const std::vector<TextCase>& cases)
{
    for (const TextCase& c : cases) {
        // Several tests share this helper, so the trace names the test as well as the text that
        // failed.
        SCOPED_TRACE(std::string(name) + ": " + c.Text);
        EXPECT_EQ(test(QString::fromUtf8(c.Text)), c.Expected);
    }
}

TEST(PdfLexoraHeadingClassifierTest, TextTests)
{
    // A final full stop does not matter once number and capital are there. The number may have
    // eight digits but not nine, must not contain letters, and needs a capitalised word after it.
    // Nine words after the number are too many.
    ExpectTextTest("numbered", PdfLexoraHeadingClassifier::LooksLikeNumberedHeading,
                   {{"2.1 Methods", true},
                    {"3. Results are shown.", true},
                    {"2.1 methods", false},
                    {"12345678 Results", true},
                    {"123456789 Results", false},
                    {"1a Results", false},
                    {". Results", false},
                    {"4.", false},
                    {"2 One Two Three Four Five Six Seven Eight Nine", false}});
    // A numbered heading is not a sentence even with a full stop. Without closing punctuation the
    // length decides: nine words are enough with a comma but not without one, and twelve are
    // enough without a comma, provided the line starts with a capital and is not in title case.
    ExpectTextTest("sentence-like", PdfLexoraHeadingClassifier::IsSentenceLike,
                   {{"Results.", true},
                    {"Where now:", true},
                    {"3. Results are shown.", false},
                    {"First, second and third and fourth and fifth items", true},
                    {"First second and third and fourth and fifth items", false},
                    {"The quick brown fox jumps over the lazy dog again and again", true},
                    {"the quick brown fox jumps over the lazy dog again and again", false},
                    {"The Quick Brown Fox Jumps Over The Lazy Dog Again And Again", false},
                    {"   ", false}});
    // Not every word needs a capital: two of five are enough, one of five is not.
    ExpectTextTest("title case", PdfLexoraHeadingClassifier::LooksLikeTitleCase,
                   {{"Results and discussion", true},
                    {"results and discussion", false},
                    {"One two Three four five", true},
                    {"One two three four five", false},
                    {"", false}});
    // Eleven words are too many even in capitals, and digits alone do not count as capitals.
    ExpectTextTest("all caps", PdfLexoraHeadingClassifier::LooksLikeAllCapsHeading,
                   {{"SUMMARY OF RESULTS", true},
                    {"NASA rockets", false},
                    {"1234", false},
                    {"A B C D E F G H I J K", false}});
    // Digits, spaces and brackets are skipped until the first letter, which decides; without a
    // letter the answer is false.
    ExpectTextTest("starts lower case", PdfLexoraHeadingClassifier::StartsWithLowercase,
                   {{"12 apples", true}, {"(Apples)", false}, {"42", false}});
}

} // namespace
} // namespace qzo
