/*
 * Checks how one table is kept from a series of offered windows. Offer returns whether the
 * newcomer replaced the best one; a later end line wins even with a slightly lower score, as long
 * as the drop stays within the margin given at construction. The order of offers matters, since
 * each is compared with the current holder.
 */
#include "pdf/tables/text/PdfLexoraTableWindowChoice.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace qzo::test;

PdfLexoraTablePtr EndingAt(qint32 end)
{
    return GridTable({{"x"}}, 0, 0, end);
}

TEST(TableWindowChoiceTest, LaterEndWinsWithinTheTieMarginOnly)
{
    PdfLexoraTableWindowChoice choice(0.04);
    EXPECT_EQ(choice.Best(), nullptr);
    const PdfLexoraTablePtr first = EndingAt(20);
    EXPECT_TRUE(choice.Offer(first, 0.93));
    // 0.88 is 0.05 below 0.93, more than the margin, so its later end does not help; 0.90 is only
    // 0.03 below.
    EXPECT_FALSE(choice.Offer(EndingAt(24), 0.88));
    EXPECT_EQ(choice.Best(), first);
    const PdfLexoraTablePtr later = EndingAt(24);
    EXPECT_TRUE(choice.Offer(later, 0.90));
    EXPECT_EQ(choice.Best(), later);
    EXPECT_DOUBLE_EQ(choice.BestScore(), 0.90);
}

TEST(TableWindowChoiceTest, ScoreExactlyAtTheMarginStillTies)
{
    PdfLexoraTableWindowChoice choice(0.04);
    choice.Offer(EndingAt(20), 0.93);
    // In doubles 0.93 - 0.89 comes out slightly above 0.04, so a bare comparison of that
    // difference would miss the tie.
    EXPECT_TRUE(choice.Offer(EndingAt(21), 0.89));
}

TEST(TableWindowChoiceTest, EqualScoreAndEndKeepsTheFirst)
{
    PdfLexoraTableWindowChoice choice(0.04);
    const PdfLexoraTablePtr first = EndingAt(20);
    choice.Offer(first, 0.9);
    EXPECT_FALSE(choice.Offer(EndingAt(20), 0.9));
    EXPECT_FALSE(choice.Offer(nullptr, 5.0));
    EXPECT_EQ(choice.Best(), first);
}

} // namespace
} // namespace qzo
