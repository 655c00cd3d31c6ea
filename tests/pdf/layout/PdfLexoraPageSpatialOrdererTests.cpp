/*
 * Checks how boxes are put in reading order: whole layouts through Order, then the pairwise rules
 * on their own, and last a set of boxes whose rules contradict each other in a ring. The boxes
 * carry no text, so their source indexes identify them and an expected order is a list of numbers.
 * Coordinates grow upwards: a larger bottom means higher on the page.
 */
#include "pdf/layout/PdfLexoraPageSpatialOrderer.h"

#include "layout/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qzo {
namespace {

using namespace test;
using Kind = PdfLexoraPageLayoutElementKind;

// A dropped element shows as a missing number and a doubled one as a repeat, so comparing indexes
// checks completeness as well as order.
std::vector<qint32> SourceIndexes(const PdfLexoraPageLayoutElementList& elements)
{
    std::vector<qint32> indexes;
    for (const PdfLexoraPageLayoutElementPtr& element : elements)
        indexes.push_back(element->SourceIndex());
    return indexes;
}

TEST(PdfLexoraPageSpatialOrdererTest, OrdersMixedLayoutsAlongTheirVisualFlow)
{
    // Index 99 must not turn up in the result.
    const PdfLexoraPageLayoutElementPtr unpositioned = std::make_shared<const PdfLexoraPageLayoutElement>(
        Kind::Text, PdfLexoraTextLineList{}, nullptr, std::nullopt, 0, 0, 0, 0, 99, false);
    struct Case
    {
        const char* name;
        PdfLexoraPageLayoutElementList elements;
        std::vector<qint32> expected;
    };
    // Several cases list their boxes against the expected order, so handing the input back
    // unchanged would fail. In the sidebar case box 2 shares a band with box 3 and follows it to
    // the right, while its bottom at 560 lies above box 1's top at 490, so it is read before that
    // box.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one element", {Box(50, 600, 250, 700, 1)}, {1}},
        {"elements without position are dropped", {unpositioned, Box(50, 600, 250, 700, 1)}, {1}},
        {"side by side: left first though the right starts higher",
         {Box(310, 600, 550, 705, 2), Box(50, 600, 250, 700, 1)},
         {1, 2}},
        {"left edges within a point: the comparer decides",
         {Box(50.5, 600, 250, 705, 2), Box(50, 600, 250, 700, 1)},
         {1, 2}},
        {"figure then the narrower caption below it",
         {Box(150, 378, 450, 390, 1), Box(100, 400, 500, 600, 2, Kind::Image)},
         {2, 1}},
        {"block far below and right of another: higher first",
         {Box(400, 450, 550, 500, 1), Box(50, 600, 250, 700, 2)},
         {2, 1}},
        {"heading over two blocks side by side",
         {Box(310, 400, 550, 700, 1), Box(50, 400, 290, 700, 2), Box(50, 720, 550, 740, 3)},
         {3, 2, 1}},
        {"sidebar beside a text column",
         {Box(50, 300, 250, 490, 1), Box(300, 560, 550, 650, 2), Box(50, 500, 250, 700, 3)},
         {3, 2, 1}},
    };
    const PdfLexoraPageSpatialOrderer orderer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SourceIndexes(orderer.Order(c.elements, 12)), c.expected);
    }
}

TEST(PdfLexoraPageSpatialOrdererTest, PrecedenceRules)
{
    // In the IsAbove check below the centres are at 105 and 103.5, only 1.5 apart.
    const double h = 10;
    // Stacked with enough horizontal overlap.
    EXPECT_TRUE(PdfLexoraPageSpatialOrderer::IsBefore(*Box(50, 600, 250, 700, 1), *Box(200, 400, 400, 500, 2), h));
    // No overlap, but starting close below (gap 18) and not far right (within 12).
    EXPECT_TRUE(PdfLexoraPageSpatialOrderer::IsBefore(*Box(50, 600, 250, 700, 1), *Box(260, 500, 400, 582, 2), h));
    // A gap of 36 points is above max(18, 3.5 x 10) = 35.
    EXPECT_FALSE(PdfLexoraPageSpatialOrderer::IsBefore(*Box(50, 600, 250, 700, 1), *Box(260, 500, 400, 564, 2), h));
    // Not above: centres closer than max(2, 0.3 x 10) = 3.
    EXPECT_FALSE(PdfLexoraPageSpatialOrderer::IsAbove(*Box(50, 100, 250, 110, 1), *Box(50, 0, 250, 207, 2), h));
    // Sharing a band takes 0.38 of the lower height.
    EXPECT_TRUE(PdfLexoraPageSpatialOrderer::SharesHorizontalBand(*Box(0, 0, 10, 100, 1), *Box(20, 62, 30, 200, 2)));
    // The overlap from 63 to 100 is 37 of 100 points, just too little; the pair before has 38.
    EXPECT_FALSE(PdfLexoraPageSpatialOrderer::SharesHorizontalBand(*Box(0, 0, 10, 100, 1), *Box(20, 63, 30, 200, 2)));
}

TEST(PdfLexoraPageSpatialOrdererTest, CyclesPlaceWhatTheyCanFirstAndKeepEveryElementOnce)
{
    // a before b (one band, b further right), b before c (stacked), c before a (one band, c left).
    const PdfLexoraPageLayoutElementPtr a = Box(100, 0, 200, 100, 1);
    // Shares the heights 55 to 100 with a, 45 of 100 points, and ends 15 points above c's top.
    const PdfLexoraPageLayoutElementPtr b = Box(150, 55, 300, 155, 2);
    // Shares 40 of its 80 points of height with a.
    const PdfLexoraPageLayoutElementPtr c = Box(0, -40, 400, 40, 3);
    const PdfLexoraPageLayoutElementPtr free = Box(500, 300, 600, 320, 4);
    const double h = 12;
    // Without these three checks the test could pass on boxes that form no ring.
    ASSERT_TRUE(PdfLexoraPageSpatialOrderer::IsBefore(*a, *b, h) && !PdfLexoraPageSpatialOrderer::IsBefore(*b, *a, h));
    ASSERT_TRUE(PdfLexoraPageSpatialOrderer::IsBefore(*b, *c, h) && !PdfLexoraPageSpatialOrderer::IsBefore(*c, *b, h));
    ASSERT_TRUE(PdfLexoraPageSpatialOrderer::IsBefore(*c, *a, h) && !PdfLexoraPageSpatialOrderer::IsBefore(*a, *c, h));

    std::vector<qint32> order = SourceIndexes(PdfLexoraPageSpatialOrderer().Order({a, b, c, free}, h));

    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order.front(), 4);
    // The order inside the ring is left open; sorted, the indexes only show that each element came
    // out once.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<qint32>{1, 2, 3, 4}));
}

} // namespace
} // namespace qzo
