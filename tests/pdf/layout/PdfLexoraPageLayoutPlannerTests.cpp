/*
 * Checks how the planner turns a page's lines, tables and images into elements in reading order.
 * The layout cases place text at known coordinates, let Page sort the lines top to bottom, run
 * Plan and compare the flattened texts with the same fixture lists joined in the expected order.
 * Because of that sort, the order in which a case concatenates its lists has no bearing on the
 * result. The other tests take up single steps: grouping lines into blocks, moving lines into
 * tables, lines without a position and null orderers.
 */
#include "pdf/layout/PdfLexoraPageLayoutPlanner.h"

#include "layout/LayoutFixtures.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace test;
using Kind = PdfLexoraPageLayoutElementKind;

// Full-width lines of 100 characters (50 to 550 on a 600-point page).
const QString kTitle = u"Reading order on pages that are set in columns and carry figures captions tables and notes too"_qs;
// With 99 characters of 5 points it runs from 50 to 545, so it bridges the gap between the two
// columns, which lies between 280 and 310.
const QString kCaption = u"Figure one shows the reading path through a page that is set in two columns and crossed by a figure"_qs;
const QString kFootnote = u"a footnote that runs across the whole width of the page below every column of running text on it"_qs;

// Flattens the parts in argument order, so an expectation can mix fixture texts with literal
// markers such as [table] or [image 1].
QStringList Expected(std::initializer_list<QStringList> parts)
{
    QStringList all;
    for (const QStringList& part : parts)
        all.append(part);
    return all;
}

// Adds the table lines to the text and covers them with one table given by line indexes. The table
// lines must not be empty and must be listed top to bottom, since front and back mark the range; a
// text line sorted between the two would fall into the table as well.
PdfLexoraPageContent PageWithTable(const PdfLexoraTextLineList& text, const PdfLexoraTextLineList& tableLines)
{
    PdfLexoraPageContent page = Page(Concat(text, tableLines));
    // Looked up only after Page has sorted the lines: the table lines are appended last but belong
    // in the middle of the page. With a title and two blocks of ten lines above them, the two rows
    // land at 21 and 22.
    const auto first = std::find(page.Lines.begin(), page.Lines.end(), tableLines.front()) - page.Lines.begin();
    const auto last = std::find(page.Lines.begin(), page.Lines.end(), tableLines.back()) - page.Lines.begin();
    page.Tables.push_back(Table(static_cast<qint32>(first), static_cast<qint32>(last)));
    return page;
}

TEST(PdfLexoraPageLayoutPlannerTest, PagesComeOutInTheOrderAReaderExpects)
{
    // 30 lines at a pitch of 14 put the last baseline at 740 - 29 x 14 = 334. At most 46
    // characters end at 280, which leaves 30 points before the right column.
    const PdfLexoraTextLineList left = ColumnLines(50, 740, 30, 46, 0);
    const PdfLexoraTextLineList right = ColumnLines(310, 740, 30, 46, 7);
    const PdfLexoraTextLineList title = {TextLine(kTitle, 50, 768)};
    // The first column lines top out at 752: the title at 768 sits 16 points above them, this one
    // 68.
    const PdfLexoraTextLineList farTitle = {TextLine(kTitle, 50, 820)};

    // Three columns under a title, with a footnote well below them.
    const PdfLexoraTextLineList c1 = ColumnLines(50, 740, 25, 30, 0);
    // The three columns start 180 points apart and are at most 150 wide, so 30 points stay free
    // between neighbours.
    const PdfLexoraTextLineList c2 = ColumnLines(230, 740, 25, 30, 5);
    const PdfLexoraTextLineList c3 = ColumnLines(410, 740, 25, 30, 9);
    // The columns end at 740 - 24 x 14 = 404 and the footnote tops out at 332, 72 points lower.
    const PdfLexoraTextLineList footnote = {TextLine(kFootnote, 50, 320)};
    // A footnote 16 points below two columns of 30 lines.
    const PdfLexoraTextLineList closeFootnote = {TextLine(kFootnote, 50, 306)};

    // Two sections per column: blocks 60 points apart.
    const PdfLexoraTextLineList left1 = ColumnLines(50, 740, 10, 46, 0);
    // The upper section ends at 740 - 9 x 14 = 614 and this one tops out at 542 + 12 = 554, which
    // gives the 60 points.
    const PdfLexoraTextLineList left2 = ColumnLines(50, 542, 10, 46, 3);
    const PdfLexoraTextLineList right1 = ColumnLines(310, 740, 10, 46, 7);
    const PdfLexoraTextLineList right2 = ColumnLines(310, 542, 10, 46, 11);
    const PdfLexoraTextLineList lowFootnote = {TextLine(kFootnote, 50, 330)};

    // Blocks of one line each: two lines make no column.
    const PdfLexoraTextLineList oneLeft1 = ColumnLines(50, 740, 1, 46, 0);
    // Its top at 672 is 68 points below the first line's baseline, too far for the two to form one
    // block.
    const PdfLexoraTextLineList oneLeft2 = ColumnLines(50, 660, 1, 46, 3);
    const PdfLexoraTextLineList oneRight1 = ColumnLines(310, 740, 1, 46, 7);
    const PdfLexoraTextLineList oneRight2 = ColumnLines(310, 660, 1, 46, 11);

    // The same sections with columns only 100 points apart.
    const PdfLexoraTextLineList near1 = ColumnLines(50, 740, 10, 19, 0);
    // At most 19 characters end at 145, so the columns at 50 and 150 do not overlap; the distance
    // between their left edges is what the case turns on.
    const PdfLexoraTextLineList near2 = ColumnLines(50, 542, 10, 19, 3);
    const PdfLexoraTextLineList far1 = ColumnLines(150, 740, 10, 19, 7);
    const PdfLexoraTextLineList far2 = ColumnLines(150, 542, 10, 19, 11);

    // A figure inside the left column, between two of its blocks.
    const PdfLexoraTextLineList aboveFigure = ColumnLines(50, 740, 10, 46, 0);
    // The figure spans 400 to 554: 60 points below the upper block, which ends at 614, and 60
    // above this one, whose top is 340.
    const PdfLexoraTextLineList belowFigure = ColumnLines(50, 328, 10, 46, 3);
    PdfLexoraPageContent figureInColumn = Page(Concat(Concat(aboveFigure, belowFigure), right));
    figureInColumn.Images.push_back(Image(1, 50, 400, 280, 554));

    // Column blocks above and below a full-width caption.
    const PdfLexoraTextLineList topLeft = ColumnLines(50, 740, 10, 46, 0);
    const PdfLexoraTextLineList topRight = ColumnLines(310, 740, 10, 46, 7);
    // Lies 62 points from its neighbours on both sides: 614 - 552 above it and 540 - 478 below.
    const PdfLexoraTextLineList caption = {TextLine(kCaption, 50, 540)};
    const PdfLexoraTextLineList bottomLeft = ColumnLines(50, 466, 10, 46, 3);
    const PdfLexoraTextLineList bottomRight = ColumnLines(310, 466, 10, 46, 11);

    // The same with a full-width figure above the caption: two elements across the columns.
    const PdfLexoraTextLineList figureCaption = {TextLine(kCaption, 50, 400)};
    const PdfLexoraTextLineList lowLeft = ColumnLines(50, 326, 10, 46, 3);
    const PdfLexoraTextLineList lowRight = ColumnLines(310, 326, 10, 46, 11);
    PdfLexoraPageContent figureAcross =
        Page(Concat(Concat(Concat(topLeft, topRight), figureCaption), Concat(lowLeft, lowRight)));
    // The figure ends 8 points above the caption's top at 412. A caption alone lets the columns be
    // read through first; with both elements across them the page is read from top to bottom, the
    // upper pair of blocks before the lower.
    figureAcross.Images.push_back(Image(1, 50, 420, 550, 554));

    // A table across both columns between their blocks.
    const PdfLexoraTextLineList tableRows = {
        TextLine({{u"Year"_qs, 50}, {u"2023"_qs, 250}, {u"2024"_qs, 400}, {u"2025"_qs, 520}}, 590),
        TextLine({{u"Sales"_qs, 50}, {u"1,200"_qs, 250}, {u"1,450"_qs, 400}, {u"1,700"_qs, 520}}, 576)};
    // Once the table has taken its two rows out, only the 62 points from 614 down to 552 keep
    // these blocks apart from the upper ones.
    const PdfLexoraTextLineList shortLeft = ColumnLines(50, 540, 10, 46, 3);
    const PdfLexoraTextLineList shortRight = ColumnLines(310, 540, 10, 46, 11);

    // Four narrow columns.
    std::vector<PdfLexoraTextLineList> four;
    // The columns start at 30, 170, 310 and 450 and are at most 120 wide, so 20 points stay free
    // between them and the last ends by 570, inside the page.
    for (int c = 0; c < 4; ++c)
        four.push_back(ColumnLines(30 + 140 * c, 740, 20, 24, 3 * c));

    struct Case
    {
        const char* name;
        PdfLexoraPageContent page;
        QStringList expected;
    };
    // The expectations are flat texts, so a case proves the order of the lines but not where a
    // block ends: a title merged into the left column would read the same. A footnote merged into
    // the left column does show, as it would come before the right column.
    const Case cases[] = {
        {"single column under a title", Page(Concat(title, ColumnLines(50, 740, 20, 90))),
         Expected({Texts(title), Texts(ColumnLines(50, 740, 20, 90))})},
        {"two columns", Page(Concat(left, right)), Expected({Texts(left), Texts(right)})},
        {"full-width title close above two columns", Page(Concat(title, Concat(left, right))),
         Expected({Texts(title), Texts(left), Texts(right)})},
        {"full-width title and footnote close to two columns",
         Page(Concat(Concat(title, left), Concat(right, closeFootnote))),
         Expected({Texts(title), Texts(left), Texts(right), Texts(closeFootnote)})},
        {"three columns, title and footnote", Page(Concat(Concat(title, c1), Concat(Concat(c2, c3), footnote))),
         Expected({Texts(title), Texts(c1), Texts(c2), Texts(c3), Texts(footnote)})},
        {"two sections per column",
         Page(Concat(Concat(farTitle, Concat(left1, left2)), Concat(Concat(right1, right2), lowFootnote))),
         Expected({Texts(farTitle), Texts(left1), Texts(left2), Texts(right1), Texts(right2), Texts(lowFootnote)})},
        {"one-line blocks are read row by row",
         Page(Concat(Concat(farTitle, Concat(oneLeft1, oneLeft2)), Concat(Concat(oneRight1, oneRight2), lowFootnote))),
         Expected({Texts(farTitle), Texts(oneLeft1), Texts(oneRight1), Texts(oneLeft2), Texts(oneRight2),
                   Texts(lowFootnote)})},
        {"columns closer than 120 points are read row by row",
         Page(Concat(Concat(farTitle, Concat(near1, near2)), Concat(Concat(far1, far2), lowFootnote))),
         Expected({Texts(farTitle), Texts(near1), Texts(far1), Texts(near2), Texts(far2), Texts(lowFootnote)})},
        {"figure inside the left column", figureInColumn,
         Expected({Texts(aboveFigure), {u"[image 1]"_qs}, Texts(belowFigure), Texts(right)})},
        {"full-width caption between column blocks: after the columns",
         Page(Concat(Concat(Concat(topLeft, topRight), caption), Concat(bottomLeft, bottomRight))),
         Expected({Texts(topLeft), Texts(bottomLeft), Texts(topRight), Texts(bottomRight), Texts(caption)})},
        {"full-width figure and caption between column blocks: too many strays, spatial", figureAcross,
         Expected({Texts(topLeft), Texts(topRight), {u"[image 1]"_qs}, Texts(figureCaption), Texts(lowLeft),
                   Texts(lowRight)})},
        {"table across the columns comes after them",
         PageWithTable(Concat(Concat(farTitle, Concat(topLeft, topRight)), Concat(shortLeft, shortRight)), tableRows),
         Expected({Texts(farTitle), Texts(topLeft), Texts(shortLeft), Texts(topRight), Texts(shortRight),
                   {u"[table]"_qs}})},
        {"four columns are read left to right by the spatial order",
         Page(Concat(Concat(four[0], four[1]), Concat(four[2], four[3]))),
         Expected({Texts(four[0]), Texts(four[1]), Texts(four[2]), Texts(four[3])})},
    };
    const PdfLexoraPageLayoutPlanner planner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Joined into one string, a mismatch is reported as a line-by-line difference, with the
        // case name from the trace.
        EXPECT_EQ(ReadingSequence(planner.Plan(c.page)).join(u'\n').toStdString(), c.expected.join(u'\n').toStdString());
    }
}

// Plans just two lines and counts the blocks: one when the second line joins the first, two when
// it opens its own.
TEST(PdfLexoraPageLayoutPlannerTest, BlockMembershipFollowsDistanceAlignmentAndOverlap)
{
    // With 10-point lines: aligned within 30 points, indented up to 50, a gap of at most 54.
    struct Case
    {
        const char* name;
        QString first;
        double offset;
        double gap;
        qsizetype blocks;
    };
    // At 60 points in, the second line starts at 110. The long first line has 23 characters and
    // ends at 165, so the two overlap and stay together; "short" ends at 75, leaving the second
    // line beside it.
    const Case cases[] = {
        {"directly below, same left edge", u"first line of the block"_qs, 0, 2, 1},
        {"20 points in: aligned", u"first line of the block"_qs, 20, 2, 1},
        {"40 points in: indented", u"first line of the block"_qs, 40, 2, 1},
        {"60 points in, overlapping the block", u"first line of the block"_qs, 60, 2, 1},
        {"60 points in, beside a short block", u"short"_qs, 60, 2, 2},
        {"50 points lower", u"first line of the block"_qs, 0, 50, 1},
        {"60 points lower", u"first line of the block"_qs, 0, 60, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PdfLexoraTextLinePtr first = TextLine(c.first, 50, 700, 10);
        // The first line's bottom is 700, and 690 - gap plus the height of 10 puts this line's top
        // exactly `gap` points below it.
        const PdfLexoraTextLinePtr second = TextLine(u"the next line of text"_qs, 50 + c.offset, 690 - c.gap, 10);
        const PdfLexoraPageLayoutElementList elements =
            PdfLexoraPageLayoutPlanner::BuildTextElements({first, second}, {}, 10);
        EXPECT_EQ(static_cast<qsizetype>(elements.size()), c.blocks);
    }
}

TEST(PdfLexoraPageLayoutPlannerTest, TablesTakeTheirLinesOutOfTheTextBlocks)
{
    const PdfLexoraTextLineList lines = ColumnLines(50, 700, 6, 40);
    PdfLexoraPageContent page = Page(lines);
    page.Tables = {Table(2, 3), Table(-2, 0), Table(5, 9)};

    const PdfLexoraPageLayoutElementList elements = PdfLexoraPageLayoutPlanner().Plan(page);

    PdfLexoraPageLayoutElementList tables;
    PdfLexoraTextLineList blockLines;
    for (const PdfLexoraPageLayoutElementPtr& element : elements) {
        if (element->Kind() == Kind::Table)
            tables.push_back(element);
        else
            blockLines.insert(blockLines.end(), element->Lines().begin(), element->Lines().end());
    }
    EXPECT_EQ(blockLines, (PdfLexoraTextLineList{lines[1], lines[4]}));
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0]->Lines(), (PdfLexoraTextLineList{lines[0]}));
    EXPECT_EQ(tables[0]->SourceIndex(), -2);
    EXPECT_EQ(tables[1]->Lines(), (PdfLexoraTextLineList{lines[2], lines[3]}));
    // The table given first comes out second, because the elements follow the page from top to
    // bottom.
    EXPECT_EQ(tables[1]->Table(), page.Tables[0]);
    EXPECT_EQ(tables[2]->Lines(), (PdfLexoraTextLineList{lines[5]}));
    EXPECT_DOUBLE_EQ(tables[1]->Top(), lines[2]->Top());
    EXPECT_DOUBLE_EQ(tables[1]->Bottom(), lines[3]->Bottom());
}

TEST(PdfLexoraPageLayoutPlannerTest, UnpositionedLinesFormOneBlockAfterThePositionedElements)
{
    PdfLexoraPageContent page;
    page.Width = 600;
    // The blank line is dropped; the other three keep their order inside one block.
    page.Lines = {PdfLexoraTextLine::FromText(u"first"_qs), PdfLexoraTextLine::FromText(u"   "_qs),
                  PdfLexoraTextLine::FromText(u"second"_qs), PdfLexoraTextLine::FromText(u"third"_qs)};
    page.Images = {Image(1, 100, 300, 300, 500), PdfLexoraImage{}};

    const PdfLexoraPageLayoutElementList elements = PdfLexoraPageLayoutPlanner().Plan(page);

    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0]->Kind(), Kind::Image);
    EXPECT_EQ(elements[1]->Kind(), Kind::Text);
    EXPECT_FALSE(elements[1]->HasPosition());
    EXPECT_EQ(Texts(elements[1]->Lines()), (QStringList{u"first"_qs, u"second"_qs, u"third"_qs}));
    EXPECT_EQ(elements[2]->Kind(), Kind::Image); // the placeholder image, by its order key
    // This is the largest qint32, so by that key nothing can sort behind the image.
    EXPECT_EQ(elements[2]->SourceIndex(), 2147483647);

    // A page without content gives an empty list, not an empty text block.
    EXPECT_TRUE(PdfLexoraPageLayoutPlanner().Plan(PdfLexoraPageContent{}).empty());
}

TEST(PdfLexoraPageLayoutPlannerTest, MissingOrderersAreArgumentErrorsNamingThem)
{
    // Each half pairs one null with one valid orderer, so the error has to name the right
    // parameter.
    const auto spatial = std::make_shared<const PdfLexoraPageSpatialOrderer>();
    const auto columns = std::make_shared<const PdfLexoraPageColumnOrderer>();
    try {
        PdfLexoraPageLayoutPlanner planner(nullptr, columns);
        // Reached only if the constructor accepts the null. FAIL also leaves the test function, so
        // the second half would then not run.
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        // Compares the characters: the message is the bare parameter name and nothing more.
        EXPECT_STREQ(error.what(), "spatialOrdererInstance");
    }
    try {
        PdfLexoraPageLayoutPlanner planner(spatial, nullptr);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "columnOrdererInstance");
    }
}

} // namespace
} // namespace qzo
