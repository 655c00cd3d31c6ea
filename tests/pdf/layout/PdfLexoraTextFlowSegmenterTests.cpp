#include "pdf/layout/PdfLexoraTextFlowSegmenter.h"

#include "layout/LayoutFixtures.h"
#include "pdf/extraction/PdfLexoraTextLineFactory.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using namespace test;

TEST(PdfLexoraTextFlowSegmenterTest, MissingAnalyzerIsAnArgumentErrorNamingIt)
{
    try {
        PdfLexoraTextFlowSegmenter segmenter(nullptr);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "flowAnalyzerInstance");
    }
}

TEST(PdfLexoraTextFlowSegmenterTest, SplitsEveryLineAtTheGutterIntoOneLinePerColumn)
{
    const QStringList left = ProseLines(40, 46, 0);
    const QStringList right = ProseLines(40, 46, 7);
    const PdfLexoraTextLineList lines = ColumnPage({50, 310}, 40, 46);

    const PdfLexoraTextFlowSegmentationResult result = PdfLexoraTextFlowSegmenter().Segment(lines, {}, 600);

    ASSERT_EQ(result.Lines.size(), 80u);
    for (int row = 0; row < 40; ++row) {
        const PdfLexoraTextLine& leftPiece = *result.Lines[2 * row];
        const PdfLexoraTextLine& rightPiece = *result.Lines[2 * row + 1];
        EXPECT_EQ(leftPiece.Text(), left.at(row));
        EXPECT_EQ(rightPiece.Text(), right.at(row));
        EXPECT_DOUBLE_EQ(leftPiece.Left(), 50);
        EXPECT_DOUBLE_EQ(rightPiece.Left(), 310);
        EXPECT_DOUBLE_EQ(rightPiece.Top(), lines[row]->Top());
        EXPECT_DOUBLE_EQ(rightPiece.Bottom(), lines[row]->Bottom());
        EXPECT_EQ(rightPiece.WordCount(), static_cast<qint32>(rightPiece.Words().size()));
        EXPECT_LE(leftPiece.RightEdge(), 290);
    }
}

TEST(PdfLexoraTextFlowSegmenterTest, ThreeColumnsGiveThreeLinesPerRow)
{
    const PdfLexoraTextFlowSegmentationResult result =
        PdfLexoraTextFlowSegmenter().Segment(ColumnPage({50, 230, 410}, 30, 30), {}, 600);

    ASSERT_EQ(result.Lines.size(), 90u);
    EXPECT_DOUBLE_EQ(result.Lines[0]->Left(), 50);
    EXPECT_DOUBLE_EQ(result.Lines[1]->Left(), 230);
    EXPECT_DOUBLE_EQ(result.Lines[2]->Left(), 410);
}

TEST(PdfLexoraTextFlowSegmenterTest, KeepsLinesThatDoNotBreakAtTheCut)
{
    PdfLexoraTextLineList lines = ColumnPage({50, 310}, 30, 46);
    // A heading whose words run across the gutter.
    const PdfLexoraTextLinePtr heading =
        TextLine(u"a heading that runs right across both of the columns below it"_qs, 150, 780);
    // 8 points between the words at the cut, below the minimum of max(9, 1.2 x 12) = 14.4.
    const PdfLexoraTextLinePtr tight = TextLine({{u"the left side"_qs, 237}, {u"runs on"_qs, 310}}, 320);
    const PdfLexoraTextLinePtr unpositioned = PdfLexoraTextLine::FromText(u"left text      right text"_qs);
    lines.insert(lines.begin(), heading);
    lines.push_back(tight);
    lines.push_back(unpositioned);

    const PdfLexoraTextFlowSegmentationResult result = PdfLexoraTextFlowSegmenter().Segment(lines, {}, 600);

    ASSERT_EQ(result.Lines.size(), 1u + 60u + 2u);
    EXPECT_EQ(result.Lines.front(), heading);
    EXPECT_EQ(result.Lines[result.Lines.size() - 2], tight);
    EXPECT_EQ(result.Lines.back(), unpositioned);
}

TEST(PdfLexoraTextFlowSegmenterTest, TableLinesStayWholeAndRangesFollowTheSplit)
{
    const PdfLexoraTextLineList lines = ColumnPage({50, 310}, 40, 46);
    const PdfLexoraTablePtr middle = Table(10, 12);
    const PdfLexoraTablePtr pastEnd = Table(38, 45);
    const PdfLexoraTablePtr negativeStart = Table(-3, 1);
    const PdfLexoraTablePtr reversed = Table(20, 15);

    const PdfLexoraTextFlowSegmentationResult result =
        PdfLexoraTextFlowSegmenter().Segment(lines, {middle, pastEnd, negativeStart, reversed}, 600);

    // Rows 0-1, 10-12 and 38-39 stay whole; every other row splits in two.
    ASSERT_EQ(result.Lines.size(), 2u + 2 * 8 + 3 + 2 * 25 + 2);
    ASSERT_EQ(result.Tables.size(), 4u);
    struct Expected { qint32 start; qint32 end; };
    const Expected expected[] = {{18, 20}, {71, 72}, {0, 1}, {35, 36}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.Tables[i]->StartLineIndex(), expected[i].start);
        EXPECT_EQ(result.Tables[i]->EndLineIndex(), expected[i].end);
    }
    EXPECT_NE(result.Tables[0], middle);
    EXPECT_EQ(result.Tables[0]->Rows().front().Cells().front().Text(), u"cell"_qs);
    EXPECT_EQ(result.Lines[18], lines[10]);
    EXPECT_EQ(result.Lines[20], lines[12]);
    EXPECT_EQ(result.Lines[0], lines[0]);
    EXPECT_EQ(result.Lines[72], lines[39]);
}

// A framed table in the left column: the right column's words on its lines are no cells of it
// and follow it as lines of their own instead of vanishing into its range.
TEST(PdfLexoraTextFlowSegmenterTest, ProseBesideAFramedTableFollowsItAsLinesOfItsOwn)
{
    const QStringList left = ProseLines(40, 46, 0);
    const QStringList right = ProseLines(40, 46, 7);
    const PdfLexoraTextLineList lines = ColumnPage({50, 310}, 40, 46);
    std::vector<PdfLexoraTableRow> rows;
    for (int row = 10; row <= 12; ++row)
        rows.emplace_back(std::vector<PdfLexoraTableCell>{PdfLexoraTableCell(left.at(row), 1, 1, false)}, false);
    const PdfLexoraTablePtr framed = PdfLexoraTable::Create(rows, 10, 12, true);

    const PdfLexoraTextFlowSegmentationResult result = PdfLexoraTextFlowSegmenter().Segment(lines, {framed}, 600);

    ASSERT_EQ(result.Lines.size(), 80u);
    ASSERT_EQ(result.Tables.size(), 1u);
    EXPECT_TRUE(result.Tables[0]->IsFramed());
    EXPECT_EQ(result.Tables[0]->StartLineIndex(), 20);
    EXPECT_EQ(result.Tables[0]->EndLineIndex(), 22);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.Lines[std::size_t(20 + i)]->Text(), left.at(10 + i));
        EXPECT_EQ(result.Lines[std::size_t(23 + i)]->Text(), right.at(10 + i));
    }
    EXPECT_EQ(result.Lines[26]->Text(), left.at(13));
}

TEST(PdfLexoraTextFlowSegmenterTest, WithoutACutReturnsTheGivenLinesAndTables)
{
    const PdfLexoraTextLineList lines = ColumnPage({50}, 20, 90);
    const PdfLexoraTablePtr table = Table(3, 4);

    const PdfLexoraTextFlowSegmentationResult result = PdfLexoraTextFlowSegmenter().Segment(lines, {table}, 600);

    EXPECT_EQ(result.Lines, lines);
    ASSERT_EQ(result.Tables.size(), 1u);
    EXPECT_EQ(result.Tables.front(), table);
}

// A small table at the top of the left column, its rows set between the baselines of the right
// column's prose, and prose in both columns below it: the prose lines that share a baseline are
// joined across the gutter. Tables are looked for in column order: the table's rows follow one
// another with none of the other column's lines between them, and the joined lines are split.
TEST(PdfLexoraTextFlowSegmenterTest, OrderByFlowsKeepsTheRowsOfOneColumnTogether)
{
    PdfLexoraTextLineList lines = ColumnLines(310, 750, 20, 46, 7);
    const QStringList rows{u"Code"_qs, u"X-1"_qs, u"Y-2"_qs, u"Z-3"_qs, u"W-4"_qs};
    for (int row = 0; row < rows.size(); ++row)
        lines.push_back(TextLine({{rows.at(row), 50}, {QString::number(100 + row), 200}}, 743 - 17.0 * row));
    const PdfLexoraTextLineList below = ColumnPage({50, 310}, 12, 46, 750 - 14.0 * 20);
    lines.insert(lines.end(), below.begin(), below.end());
    std::stable_sort(lines.begin(), lines.end(), [](const PdfLexoraTextLinePtr& a, const PdfLexoraTextLinePtr& b) {
        return a->CenterY() > b->CenterY();
    });

    const PdfLexoraTextLineList ordered = PdfLexoraTextFlowSegmenter().OrderByFlows(lines);

    const QStringList texts = Texts(ordered);
    const qsizetype first = texts.indexOf(u"Code 100"_qs);
    ASSERT_GE(first, 0) << texts.join(u'\n').toStdString();
    for (int row = 0; row < rows.size(); ++row)
        EXPECT_EQ(texts.value(first + row), rows.at(row) + u' ' + QString::number(100 + row));
    for (const PdfLexoraTextLinePtr& line : ordered)
        EXPECT_TRUE(line->RightEdge() <= 300 || line->Left() >= 310) << line->Text().toStdString();
    EXPECT_EQ(ordered.size(), 20u + 5u + 2u * 12u);
}

// Columns on one baseline grid: every line of the left column, prose above and below a table of
// codes and figures, joins the same row of the right column's prose. The table's rows are split
// from the prose beside them and follow one another, and each column's prose reads on in order.
TEST(PdfLexoraTextFlowSegmenterTest, OrderByFlowsSplitsColumnsOnOneBaselineGrid)
{
    const QStringList left = ProseLines(25, 46, 0);
    const QStringList right = ProseLines(30, 46, 7);
    const QStringList rows{u"Code 100"_qs, u"X-1 101"_qs, u"Y-2 102"_qs, u"Z-3 103"_qs, u"W-4 104"_qs};
    PdfLexoraTextLineList lines;
    for (int row = 0; row < 30; ++row) {
        std::vector<Segment> segments;
        if (row < 10 || row >= 15) {
            segments.push_back({left.at(row < 10 ? row : row - 5), 50});
        } else {
            const QStringList cells = rows.at(row - 10).split(u' ');
            segments.push_back({cells.at(0), 50});
            segments.push_back({cells.at(1), 200});
        }
        segments.push_back({right.at(row), 310});
        lines.push_back(TextLine(segments, 750 - 14.0 * row));
    }

    const PdfLexoraTextLineList ordered = PdfLexoraTextFlowSegmenter().OrderByFlows(lines);

    const QStringList texts = Texts(ordered);
    const qsizetype first = texts.indexOf(rows.front());
    ASSERT_GE(first, 0) << texts.join(u'\n').toStdString();
    EXPECT_EQ(texts.mid(first, rows.size()), rows);
    EXPECT_EQ(texts.mid(first + rows.size(), 15), left.mid(10));
    EXPECT_EQ(texts.mid(0, 10), left.mid(0, 10));
    EXPECT_EQ(texts.mid(first + rows.size() + 15), right);
}

// A table of codes and figures in the left column, each row read into one line with the right
// column's prose line beside it although the two sit on baselines five points apart: the words
// of two flows joined across the gutter. The gutter is found, and the rows follow one another.
TEST(PdfLexoraTextFlowSegmenterTest, OrderByFlowsSplitsLinesJoinedFromTwoBaselines)
{
    const QStringList prose = ProseLines(30, 40, 7);
    PdfLexoraTextLineList lines;
    QStringList rows;
    for (int k = 0; k < 30; ++k) {
        const double baseline = 750 - 14.0 * k;
        rows << u"K-%1 %2.5 %3"_qs.arg(100 + k).arg(10 + k).arg(3000 + 7 * k);
        const QStringList cells = rows.back().split(u' ');
        std::vector<PdfLexoraWord> words =
            TextLine({{cells.at(0), 50}, {cells.at(1), 130}, {cells.at(2), 190}}, baseline - 5)->Words();
        const PdfLexoraTextLinePtr right = TextLine(prose.at(k), 310, baseline);
        for (PdfLexoraWord word : right->Words()) {
            word.SourceIndex += 3;
            words.push_back(word);
        }
        lines.push_back(PdfLexoraTextLineFactory::Create(words));
    }

    const PdfLexoraTextLineList ordered = PdfLexoraTextFlowSegmenter().OrderByFlows(lines);

    const QStringList texts = Texts(ordered);
    const qsizetype first = texts.indexOf(rows.front());
    ASSERT_GE(first, 0) << texts.join(u'\n').toStdString();
    EXPECT_EQ(texts.mid(first, rows.size()), rows);
}

// A two-column table of words in the left column, its rows on the baselines of the right
// column's prose, below prose lines of the left column that run through the table's column gap:
// that gap is a cut the flow analysis finds, but not a gutter, and the rows stay whole.
TEST(PdfLexoraTextFlowSegmenterTest, OrderByFlowsKeepsRowsWholeAtAGapThatProseRunsThrough)
{
    PdfLexoraTextLineList lines = ColumnLines(310, 750, 30, 46, 7);
    const PdfLexoraTextLineList prose = ColumnLines(50, 743, 6, 46, 3);
    lines.insert(lines.end(), prose.begin(), prose.end());
    const QStringList cells = ProseLines(26, 20, 11);
    for (int row = 0; row < 13; ++row) {
        const QStringList right = ProseLines(30, 46, 7);
        lines.push_back(TextLine({{cells.at(2 * row), 50}, {cells.at(2 * row + 1), 170}, {right.at(8 + row), 310}},
                                 750 - 14.0 * (8 + row)));
    }
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const PdfLexoraTextLinePtr& line) {
                                   return line->Left() >= 310 && line->Bottom() <= 750 - 14.0 * 8 + 1
                                          && line->Bottom() >= 750 - 14.0 * 20 - 1;
                               }),
                lines.end());
    std::stable_sort(lines.begin(), lines.end(), [](const PdfLexoraTextLinePtr& a, const PdfLexoraTextLinePtr& b) {
        return a->CenterY() > b->CenterY();
    });
    const std::vector<double> cuts = PdfLexoraTextFlowAnalyzer().FindFlowCuts(lines, 600);
    ASSERT_EQ(cuts.size(), 2u);
    ASSERT_LT(cuts.front(), 200);

    const PdfLexoraTextLineList ordered = PdfLexoraTextFlowSegmenter().OrderByFlows(lines);

    for (int row = 0; row < 13; ++row) {
        const QString whole = cells.at(2 * row) + u' ' + cells.at(2 * row + 1);
        EXPECT_TRUE(Texts(ordered).contains(whole)) << whole.toStdString();
    }
}

// The right column's lines start 10 points in from its edge but one (a table's cells set in from
// its rule beside a caption at the edge): the cut lies at the cells, and the caption's line is
// split at the gutter before it all the same.
TEST(PdfLexoraTextFlowSegmenterTest, OrderByFlowsSplitsAtTheGutterNotAtTheCut)
{
    const QStringList left = ProseLines(20, 46, 0);
    const QStringList right = ProseLines(30, 40, 7);
    PdfLexoraTextLineList lines;
    for (int row = 0; row < 30; ++row) {
        const double rightLeft = row == 5 ? 310 : 320;
        std::vector<Segment> segments;
        if (row < 20)
            segments.push_back({left.at(row), 50});
        segments.push_back({right.at(row), rightLeft});
        lines.push_back(TextLine(segments, 750 - 14.0 * row));
    }
    const std::vector<double> cuts = PdfLexoraTextFlowAnalyzer().FindFlowCuts(lines, 600);
    ASSERT_EQ(cuts.size(), 1u);
    ASSERT_GT(cuts.front(), 315);

    const PdfLexoraTextLineList ordered = PdfLexoraTextFlowSegmenter().OrderByFlows(lines);

    ASSERT_EQ(ordered.size(), 50u);
    EXPECT_EQ(Texts(ordered).mid(0, 20), left);
    EXPECT_EQ(Texts(ordered).mid(20), right);
}

// A table of figures at the top of the left column, three of its five rows on baselines of the
// right column's prose and joined with them into one line, two on baselines of their own: the
// gaps across the gutter hold figures on one side, unlike two columns of prose, and the gutter is
// found from the prose column. The rows follow one another with none of the prose between them.
TEST(PdfLexoraTextFlowSegmenterTest, OrderByFlowsFindsTheGutterBesideATableOfFigures)
{
    const QStringList prose = ProseLines(30, 44, 7);
    const QStringList rows{u"North 12.5 3,400"_qs, u"South 7.25 1,920"_qs, u"East 30.0 12,045"_qs,
                           u"West 4.5 960"_qs, u"Mill 18.75 2,310"_qs};
    const auto row = [&](int index) {
        const QStringList cells = rows.at(index).split(u' ');
        return std::vector<Segment>{{cells.at(0), 50}, {cells.at(1), 130}, {cells.at(2), 200}};
    };
    PdfLexoraTextLineList lines;
    for (int k = 0; k < prose.size(); ++k) {
        std::vector<Segment> segments;
        if (k == 1 || k == 3 || k == 5)
            segments = row(k / 2);
        segments.push_back({prose.at(k), 310});
        lines.push_back(TextLine(segments, 750 - 14.0 * k));
    }
    lines.push_back(TextLine(row(3), 750 - 14.0 * 6 - 8));
    lines.push_back(TextLine(row(4), 750 - 14.0 * 7 - 10));
    std::stable_sort(lines.begin(), lines.end(), [](const PdfLexoraTextLinePtr& a, const PdfLexoraTextLinePtr& b) {
        return a->CenterY() > b->CenterY();
    });

    const PdfLexoraTextLineList ordered = PdfLexoraTextFlowSegmenter().OrderByFlows(lines);

    const QStringList texts = Texts(ordered);
    const qsizetype first = texts.indexOf(rows.front());
    ASSERT_GE(first, 0) << texts.join(u'\n').toStdString();
    EXPECT_EQ(texts.mid(first, rows.size()), rows);
    EXPECT_EQ(ordered.size(), 30u + 5u);
}

// One column: a table whose two middle columns hold words and wrap onto lines of their own, its
// last column figures. The gap between the two wordy columns reads as a gutter between two flows
// of prose, but on neither side stands a column of prose lines, and the rows stay whole.
TEST(PdfLexoraTextFlowSegmenterTest, OrderByFlowsKeepsATableWithWordyColumnsWhole)
{
    const QStringList actions = ProseLines(12, 34, 2);
    const QStringList findings = ProseLines(24, 34, 9);
    PdfLexoraTextLineList lines;
    double baseline = 750;
    for (int r = 0; r < 12; ++r) {
        lines.push_back(TextLine({{u"K-%1"_qs.arg(100 + r), 50},
                                  {actions.at(r), 110},
                                  {findings.at(2 * r), 320},
                                  {QString::number(40 + 7 * r), 520}},
                                 baseline));
        baseline -= 14;
        if (r % 2 == 0) {
            lines.push_back(TextLine(findings.at(2 * r + 1), 320, baseline));
            baseline -= 14;
        }
        baseline -= 6;
    }

    const PdfLexoraTextLineList ordered = PdfLexoraTextFlowSegmenter().OrderByFlows(lines);

    EXPECT_EQ(Texts(ordered), Texts(lines));
}

// The same page with a table of names and figures, and a note under it whose line runs from the
// names past the figures' column: the note's words right of the table's column gap read as
// prose, but the prose column starts at the page's gutter, not at that gap, and the rows stay
// whole.
TEST(PdfLexoraTextFlowSegmenterTest, OrderByFlowsSplitsAtThePageGutterNotAtATableGap)
{
    const QStringList prose = ProseLines(30, 44, 7);
    const QStringList rows{u"North pier yard 4,120"_qs, u"South quay shed 980"_qs, u"Mill lane depot 12,415"_qs,
                           u"East dock store 3,050"_qs, u"West ferry ramp 760"_qs};
    const auto row = [&](int index) {
        const QString& text = rows.at(index);
        const qsizetype space = text.lastIndexOf(u' ');
        return std::vector<Segment>{{text.left(space), 50}, {text.mid(space + 1), 200}};
    };
    PdfLexoraTextLineList lines;
    for (int k = 0; k < prose.size(); ++k) {
        std::vector<Segment> segments;
        if (k == 1 || k == 3 || k == 5)
            segments = row(k / 2);
        segments.push_back({prose.at(k), 310});
        lines.push_back(TextLine(segments, 750 - 14.0 * k));
    }
    lines.push_back(TextLine(row(3), 750 - 14.0 * 6 - 8));
    lines.push_back(TextLine(row(4), 750 - 14.0 * 7 - 10));
    lines.push_back(TextLine(u"* counted in spring by the town office each year"_qs, 50, 750 - 14.0 * 9 - 4));
    std::stable_sort(lines.begin(), lines.end(), [](const PdfLexoraTextLinePtr& a, const PdfLexoraTextLinePtr& b) {
        return a->CenterY() > b->CenterY();
    });

    const PdfLexoraTextLineList ordered = PdfLexoraTextFlowSegmenter().OrderByFlows(lines);

    const QStringList texts = Texts(ordered);
    const qsizetype first = texts.indexOf(rows.front());
    ASSERT_GE(first, 0) << texts.join(u'\n').toStdString();
    EXPECT_EQ(texts.mid(first, rows.size()), rows);
}

// One column: a table whose first column holds wrapped lines of words, a column of figures and a
// column of notes on the same baselines. The first column reads like a column of prose reaching a
// clear strip, but nothing beside it stands on baselines of its own and it runs on below the rest
// by no more than a cell's last lines: it is a table's column, and the rows stay whole.
TEST(PdfLexoraTextFlowSegmenterTest, OrderByFlowsKeepsATableWhoseFirstColumnReadsLikeProse)
{
    const QStringList findings = ProseLines(30, 34, 4);
    const QStringList notes = ProseLines(20, 30, 12);
    PdfLexoraTextLineList lines;
    double baseline = 750;
    for (int r = 0; r < 10; ++r) {
        lines.push_back(TextLine({{findings.at(3 * r), 50}, {u"%1.%2"_qs.arg(10 + 3 * r).arg(r), 250},
                                  {notes.at(2 * r), 330}},
                                 baseline));
        lines.push_back(TextLine({{findings.at(3 * r + 1), 50}, {notes.at(2 * r + 1), 330}}, baseline - 12));
        lines.push_back(TextLine(findings.at(3 * r + 2), 50, baseline - 24));
        baseline -= 42;
    }

    const PdfLexoraTextLineList ordered = PdfLexoraTextFlowSegmenter().OrderByFlows(lines);

    EXPECT_EQ(Texts(ordered), Texts(lines));
}

} // namespace
} // namespace qzo
