#include "core/icons/SvgPathParser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

using qzo::SvgPathParser;

namespace {

struct BoundsCase
{
    const char* Data;
    QRectF Expected;
};

void PrintTo(const BoundsCase& c, std::ostream* os)
{
    *os << c.Data;
}

class SvgPathBounds : public ::testing::TestWithParam<BoundsCase>
{
};

TEST_P(SvgPathBounds, CoversTheShape)
{
    const QRectF bounds = SvgPathParser::Parse(QString::fromLatin1(GetParam().Data)).boundingRect();
    const QRectF expected = GetParam().Expected;
    EXPECT_NEAR(bounds.left(), expected.left(), 0.05) << GetParam().Data;
    EXPECT_NEAR(bounds.top(), expected.top(), 0.05) << GetParam().Data;
    EXPECT_NEAR(bounds.right(), expected.right(), 0.05) << GetParam().Data;
    EXPECT_NEAR(bounds.bottom(), expected.bottom(), 0.05) << GetParam().Data;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SvgPathBounds,
    ::testing::Values(
        BoundsCase{"M10 10L20 10L20 30Z", QRectF(10, 10, 10, 20)},
        // implicit lineto after a relative moveto, H/V both ways
        BoundsCase{"m10 10 5 0h5v5H10V40z", QRectF(10, 10, 10, 30)},
        // compact numbers: ".5.5" is two numbers, "-1" starts a new one, exponents
        BoundsCase{"M.5.5l1-1L1e1 2E0", QRectF(0.5, -0.5, 9.5, 2.5)},
        // a full circle of two arcs, flags packed without separators
        BoundsCase{"M0 50a50 50 0 1 0 100 0a50 50 0 1 0-100 0z", QRectF(0, 0, 100, 100)},
        BoundsCase{"M0 50A50 50 0 0150 0", QRectF(0, 0, 50, 50)},
        // radii too small for the end points are scaled up: a half circle of radius 50
        BoundsCase{"M0 0a1 1 0 0 0 100 0", QRectF(0, 0, 100, 50)},
        // smooth curves reflect the previous control point
        BoundsCase{"M0 0C0 10 10 10 10 0S20 -10 20 0", QRectF(0, -7.5, 20, 15)},
        BoundsCase{"M0 0Q5 10 10 0T20 0", QRectF(0, -5, 20, 10)}));

TEST(SvgPathParser, RejectsMalformedData)
{
    for (const char* data : {"M0", "X1 2", "M1 2Z3 4", "M0 0A1 1 0 2 0 5 5", "M0 0L1 1#"})
        EXPECT_THROW(SvgPathParser::Parse(QString::fromLatin1(data)), std::invalid_argument) << data;
}

TEST(SvgPathParser, EmptyDataIsAnEmptyPath)
{
    EXPECT_TRUE(SvgPathParser::Parse(u"  ").isEmpty());
}

} // namespace
