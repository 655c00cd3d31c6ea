#include "pdf/tables/text/PdfLexoraGeometricTableDetector.h"
#include "tables/TableKit.h"

#include <gtest/gtest.h>


namespace qzo {
namespace {

using namespace qzo::test;
using Detector = PdfLexoraGeometricTableDetector;

const QStringList Prose = {"The regional figures below were gathered by the survey team last spring.@40"};
const QStringList Closing = {"These results are discussed at length in the following section of the report.@40"};

std::vector<QStringList> QuarterRows()
{
    return {{"Region@40", "First@120", "Second@200", "Third@280", "Fourth@360"},
            {"North@40", "12.5@120", "13.1@200", "9.8@280", "11.0@360"},
            {"South@40", "8.2@120", "7.7@200", "10.4@280", "9.9@360"},
            {"East@40", "15.0@120", "14.2@200", "13.3@280", "12.1@360"},
            {"West@40", "6.4@120", "6.9@200", "7.2@280", "8.8@360"},
            {"Central@40", "10.0@120", "10.5@200", "11.6@280", "12.0@360"}};
}

PdfLexoraTextLineList Page(const std::vector<QStringList>& before, const std::vector<QStringList>& table,
                           const std::vector<QStringList>& after)
{
    std::vector<QStringList> all = before;
    all.insert(all.end(), table.begin(), table.end());
    all.insert(all.end(), after.begin(), after.end());
    return TableLines(all, 760, 20);
}

const std::string QuarterTable = "H [Region] [First] [Second] [Third] [Fourth]\n"
                                 "B [North] [12.5] [13.1] [9.8] [11.0]\n"
                                 "B [South] [8.2] [7.7] [10.4] [9.9]\n"
                                 "B [East] [15.0] [14.2] [13.3] [12.1]\n"
                                 "B [West] [6.4] [6.9] [7.2] [8.8]\n"
                                 "B [Central] [10.0] [10.5] [11.6] [12.0]";

TEST(GeometricTableDetectorTest, FindsTheTableBetweenProseLines)
{
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, QuarterRows(), {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-6\n" + QuarterTable);
}

TEST(GeometricTableDetectorTest, ThreeVisualRowsGiveNoTable)
{
    std::vector<QStringList> rows = QuarterRows();
    rows.resize(3);
    EXPECT_TRUE(Detector().DetectTables(Page({}, rows, {})).empty());
    EXPECT_TRUE(Detector().DetectTables({}).empty());
}

TEST(GeometricTableDetectorTest, WordsOfSeveralLinesOnOneBaselineFormOneRow)
{
    // Each row comes as two page lines whose baselines differ by one point.
    PdfLexoraTextLineList lines{TableLine(Prose, 760)};
    double baseline = 740;
    for (const QStringList& row : QuarterRows()) {
        lines.push_back(TableLine(row.mid(0, 2), baseline));
        lines.push_back(TableLine(row.mid(2), baseline + 1));
        baseline -= 20;
    }
    const PdfLexoraTableList tables = Detector().DetectTables(lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-12\n" + QuarterTable);
}

TEST(GeometricTableDetectorTest, LargeVerticalGapSeparatesTables)
{
    // 240 points between the tables: more than max(220, 18 x 12).
    PdfLexoraTextLineList lines = TableLines(QuarterRows(), 760, 20);
    const PdfLexoraTextLineList lower = TableLines(QuarterRows(), 400, 20);
    lines.insert(lines.end(), lower.begin(), lower.end());
    const PdfLexoraTableList tables = Detector().DetectTables(lines);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(Dump(tables[0]), "lines 0-5\n" + QuarterTable);
    EXPECT_EQ(Dump(tables[1]), "lines 6-11\n" + QuarterTable);
}

TEST(GeometricTableDetectorTest, GroupLabelOpensTheFirstCellOfTheNextRecord)
{
    std::vector<QStringList> rows = QuarterRows();
    rows.insert(rows.begin() + 1, {"Imports@40"});
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, rows, {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-7\n"
                               "H [Region] [First] [Second] [Third] [Fourth]\n"
                               "B [Imports North] [12.5] [13.1] [9.8] [11.0]\n"
                               "B [South] [8.2] [7.7] [10.4] [9.9]\n"
                               "B [East] [15.0] [14.2] [13.3] [12.1]\n"
                               "B [West] [6.4] [6.9] [7.2] [8.8]\n"
                               "B [Central] [10.0] [10.5] [11.6] [12.0]");
}

// The first line of a record whose cells go on on the next line, set closer to it than to the
// header, is a body row and not a second header row, whatever letter the next line starts with:
// only the line of column names heads the table.
TEST(GeometricTableDetectorTest, FirstLineOfAMultiLineRecordIsNoHeaderRow)
{
    for (const bool capitals : {true, false}) {
        SCOPED_TRACE(capitals ? "going on in capitals" : "going on in small letters");
        const auto going = [capitals](QString text) { return capitals ? text : text.toLower(); };
        const std::vector<std::pair<QStringList, QStringList>> records{
            {{"Outer@40", "Shelter the fishing@140", "Coastal@300", "2024@430"},
             {going("Breakwater@40"), going("Port From Winter Storms@140"), going("Agency@300")}},
            {{"Channel@40", "Replace the buoys of@140", "Pilot@300", "2025@430"},
             {going("Markers@40"), going("The Northern Channel@140"), going("Service@300")}},
            {{"Ferry ramp@40", "Lift the ramp for@140", "Ferry@300", "2025@430"},
             {going("Larger Ferries@140"), going("Company@300")}},
            {{"Quay lights@40", "Light the old quay@140", "Town@300", "2026@430"},
             {going("At Night@140"), going("Council@300")}}};
        PdfLexoraTextLineList lines{TableLine(Prose, 760),
                                    TableLine({"Project@40", "Purpose@140", "Partner@300", "Start@420"}, 735)};
        double baseline = 735;
        for (const auto& [first, second] : records) {
            lines.push_back(TableLine(first, baseline -= 20));
            lines.push_back(TableLine(second, baseline -= 12));
        }
        lines.push_back(TableLine(Closing, baseline - 30));
        const PdfLexoraTableList tables = Detector().DetectTables(lines);
        ASSERT_EQ(tables.size(), 1u);
        const std::vector<PdfLexoraTableRow>& written = tables[0]->Rows();
        ASSERT_GE(written.size(), 5u);
        EXPECT_TRUE(written[0].IsHeader());
        EXPECT_FALSE(written[1].IsHeader()) << Dump(tables[0]);
        EXPECT_EQ(written[1].Cells()[0].Text(), "Outer") << Dump(tables[0]);
    }
}

TEST(GeometricTableDetectorTest, ParagraphRowEndsTheTable)
{
    std::vector<QStringList> rows = QuarterRows();
    rows.insert(rows.begin() + 5, {"the office did not report these figures at all this year.@40"});
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, rows, {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->StartLineIndex(), 1);
    EXPECT_EQ(tables[0]->EndLineIndex(), 5);
    EXPECT_EQ(tables[0]->Rows().size(), 5u);
}

TEST(GeometricTableDetectorTest, LongFirstColumnWordsKeepTheirOwnColumn)
{
    // Left-aligned columns 64 points apart: the region names reach past the midpoint between the
    // first two columns, so the boundary goes into the gap before the figures.
    const std::vector<QStringList> rows{{"Region@40", "Spring@104", "Summer@168", "Autumn@232", "Total@296"},
                                        {"Northfield@40", "1,204@104", "1,388@168", "1,190@232", "3,782@296"},
                                        {"Eastmoor@40", "987@104", "1,045@168", "1,002@232", "3,034@296"},
                                        {"Southbay@40", "1,560@104", "1,702@168", "1,498@232", "4,760@296"},
                                        {"Westholm@40", "842@104", "903@168", "871@232", "2,616@296"},
                                        {"Lakeside@40", "1,120@104", "1,230@168", "1,105@232", "3,455@296"}};
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, rows, {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-6\n"
                               "H [Region] [Spring] [Summer] [Autumn] [Total]\n"
                               "B [Northfield] [1,204] [1,388] [1,190] [3,782]\n"
                               "B [Eastmoor] [987] [1,045] [1,002] [3,034]\n"
                               "B [Southbay] [1,560] [1,702] [1,498] [4,760]\n"
                               "B [Westholm] [842] [903] [871] [2,616]\n"
                               "B [Lakeside] [1,120] [1,230] [1,105] [3,455]");
}

TEST(GeometricTableDetectorTest, UnitColumnWithoutHeaderFoldsIntoTheFiguresBeforeIt)
{
    const std::vector<QStringList> rows{{"Item@40", "Weight@120", "Price@240", "Stock@320"},
                                        {"Apples@40", "12.5@120", "kg@160", "3.20@240", "140@320"},
                                        {"Pears@40", "8.0@120", "kg@160", "2.75@240", "95@320"},
                                        {"Plums@40", "4.2@120", "kg@160", "4.10@240", "60@320"},
                                        {"Grapes@40", "6.6@120", "kg@160", "5.40@240", "72@320"},
                                        {"Cherries@40", "2.1@120", "kg@160", "9.90@240", "30@320"}};
    const PdfLexoraTableList tables = Detector().DetectTables(Page({Prose}, rows, {Closing}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Dump(tables[0]), "lines 1-6\n"
                               "H [Item] [Weight] [Price] [Stock]\n"
                               "B [Apples] [12.5 kg] [3.20] [140]\n"
                               "B [Pears] [8.0 kg] [2.75] [95]\n"
                               "B [Plums] [4.2 kg] [4.10] [60]\n"
                               "B [Grapes] [6.6 kg] [5.40] [72]\n"
                               "B [Cherries] [2.1 kg] [9.90] [30]");
}

} // namespace
} // namespace qzo
