/*
 * Checks the values that the model types correct or look up by themselves: heading levels, cell
 * spans and image sources.
 */
#include "pdf/kvd/KvdHeadingBlock.h"
#include "pdf/kvd/KvdImageSourceMap.h"
#include "pdf/kvd/KvdTableCell.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

TEST(KvdModelTest, HeadingLevelIsClampedIntoOneToSix)
{
    EXPECT_EQ(KvdHeadingBlock(0, {}, {}).Level, 1);
    EXPECT_EQ(KvdHeadingBlock(-4, {}, {}).Level, 1);
    EXPECT_EQ(KvdHeadingBlock(3, {}, {}).Level, 3);
    EXPECT_EQ(KvdHeadingBlock(9, {}, {}).Level, 6);
}

TEST(KvdModelTest, CellSpansBelowTwoBecomeOne)
{
    // The spans 0 and -3 both become 1, while 3 and 2 below stay as given.
    const KvdTableCell cell(QStringLiteral("x"), 0, -3, true, KvdTableHeaderScope::Column, QStringLiteral("l"));
    EXPECT_EQ(cell.ColumnSpan, 1);
    EXPECT_EQ(cell.RowSpan, 1);
    EXPECT_EQ(KvdTableCell(QString(), 3, 2).ColumnSpan, 3);
    EXPECT_EQ(KvdTableCell(QString(), 3, 2).RowSpan, 2);
}

TEST(KvdModelTest, ImageSourceMapFindsOnlyRecordedIdsExactly)
{
    const KvdImageSourceMap map({{QStringLiteral("3:2"), QStringLiteral("doc-assets/page-3-image-2.png")}});
    // The hit must overwrite this start value. The later miss for 3:20 must clear the result
    // again, and shows that 3:2 does not match as a prefix.
    QString source = QStringLiteral("stale");
    EXPECT_TRUE(map.TryGetSource(QStringLiteral("3:2"), source));
    EXPECT_EQ(source, QStringLiteral("doc-assets/page-3-image-2.png"));
    EXPECT_FALSE(map.TryGetSource(QStringLiteral("3:20"), source));
    EXPECT_TRUE(source.isEmpty());
}

} // namespace
} // namespace qzo
