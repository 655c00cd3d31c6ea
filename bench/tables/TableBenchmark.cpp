// Times the table detection stages on generated pages, in process, each case as the best of a
// few runs, and prints every case beside its limit. Exits with 1 when a case exceeds its limit.
//
// Ruled grids: a page of about 3,000 rulings, drawn as a lattice of separate cell edges, as a
// lattice of long rules, as short rules that never meet and as many small tables, goes through
// ruling extraction and grid building in well under a second.
//
// The whole table detector: a page of 150 lines of 8 words under about 3,000 rulings goes
// through the ruled and text detectors, the candidate filter and the final repairs in well
// under a second.
//
// Ruled grid refinement: a 60-line, 12-column table drawn with only its frame, the rule under
// its header and the rule after its label column gains its 11 text columns (every boundary
// candidate scored, the lattice beam search and the latent column repair) in well under a second.
//
// White-space tables: a dense page of number grids between prose paragraphs goes through every
// pass of the word grid detector (up to 26 windows per start line, each with its own column
// search) in well under a second.
//
// The same dense page goes through the geometric detector (up to 69 windows of up to 3 header
// rows for every start row that no kept table covers) and the coordinate detector (up to 32
// matrix windows per start line, plus grown and anchor-dense regions), each in well under a
// second.

#include "pdf/tables/PdfLexoraTableDetector.h"
#include "pdf/tables/grid/PdfLexoraHybridTableGridRefiner.h"
#include "pdf/tables/grid/PdfLexoraTableGridBuilder.h"
#include "pdf/tables/grid/PdfLexoraTableRulingExtractor.h"
#include "pdf/tables/text/PdfLexoraCoordinateTableDetector.h"
#include "pdf/tables/text/PdfLexoraGeometricTableDetector.h"
#include "pdf/tables/text/PdfLexoraWordGridTableDetector.h"
#include "support/BenchSupport.h"
#include "support/FakePdfPage.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace qzo;
using namespace qzo::bench;

constexpr int Repeats = 5;

struct Case
{
    const char* Name;
    double LimitSeconds;
    std::function<QString()> Run; // one run; returns what it found, for the report
};

PdfParserPath Bar(double left, double bottom, double width, double height)
{
    PdfParserPath path;
    path.Bounds = PdfParserRect{left, bottom, left + width, bottom + height};
    path.IsFilled = true;
    return path;
}

PdfParserPath HorizontalBar(double y, double x1, double x2)
{
    return Bar(x1, y - 0.5, x2 - x1, 1);
}

PdfParserPath VerticalBar(double x, double y1, double y2)
{
    return Bar(x - 0.5, y1, 1, y2 - y1);
}

// Every cell edge of a columns x rows table drawn on its own, as spreadsheets export them.
qzo::test::FakePdfPage CellEdgeLattice(int columns, int rows, double cellWidth, double cellHeight)
{
    qzo::test::FakePdfPage page;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c < columns; ++c)
            page.PagePaths.push_back(HorizontalBar(r * cellHeight, c * cellWidth, (c + 1) * cellWidth));
    }
    for (int c = 0; c <= columns; ++c) {
        for (int r = 0; r < rows; ++r)
            page.PagePaths.push_back(VerticalBar(c * cellWidth, r * cellHeight, (r + 1) * cellHeight));
    }
    return page;
}

// `count` full-length rules each way, `pitch` apart: every boundary pair is a crossing to test.
qzo::test::FakePdfPage LongRuleLattice(int count, double pitch)
{
    qzo::test::FakePdfPage page;
    const double extent = (count - 1) * pitch;
    for (int i = 0; i < count; ++i) {
        page.PagePaths.push_back(HorizontalBar(i * pitch, 0, extent));
        page.PagePaths.push_back(VerticalBar(i * pitch, 0, extent));
    }
    return page;
}

// Short rules that never touch: every ruling is a network of its own.
qzo::test::FakePdfPage ScatteredRules(int count)
{
    qzo::test::FakePdfPage page;
    for (int i = 0; i < count; ++i)
        page.PagePaths.push_back(HorizontalBar((i / 50) * 10.0, (i % 50) * 20.0, (i % 50) * 20.0 + 12));
    return page;
}

// Small 4 x 4 tables side by side, each a lattice of 5 + 5 rules.
qzo::test::FakePdfPage SmallTables(int count)
{
    qzo::test::FakePdfPage page;
    for (int t = 0; t < count; ++t) {
        const double left = (t % 20) * 60.0;
        const double bottom = (t / 20) * 60.0;
        for (int i = 0; i <= 4; ++i) {
            page.PagePaths.push_back(HorizontalBar(bottom + i * 10, left, left + 40));
            page.PagePaths.push_back(VerticalBar(left + i * 10, bottom, bottom + 40));
        }
    }
    return page;
}

std::function<QString()> RuledGrids(qzo::test::FakePdfPage page)
{
    return [page = std::move(page)] {
        const std::vector<PdfLexoraTableRuling> rulings = PdfLexoraTableRulingExtractor().ExtractRulings(page);
        const std::vector<PdfLexoraTableGrid> grids = PdfLexoraTableGridBuilder().BuildGrids(rulings);
        qint64 cells = 0;
        for (const PdfLexoraTableGrid& grid : grids)
            cells += qint64(grid.RowCount()) * grid.ColumnCount();
        return QStringLiteral("%1 rulings, %2 grids, %3 cells").arg(rulings.size()).arg(grids.size()).arg(cells);
    };
}

// One positioned line of 10-point words, 5 points per character, starting at the given x values.
PdfLexoraTextLinePtr WordLine(const QStringList& words, const std::vector<double>& lefts, double baseline)
{
    std::vector<PdfLexoraWord> placed;
    for (qsizetype i = 0; i < words.size(); ++i) {
        PdfLexoraWord word;
        word.Text = words[i];
        word.Left = lefts[std::size_t(i)];
        word.Right = word.Left + 5.0 * double(words[i].size());
        word.Bottom = baseline;
        word.Top = baseline + 10.0;
        word.BaselineY = baseline;
        word.PointSize = 10.0;
        word.SourceIndex = qint32(i);
        placed.push_back(word);
    }
    const double left = placed.front().Left;
    return std::make_shared<const PdfLexoraTextLine>(words.join(u' '), std::move(placed), left, baseline + 10.0,
                                                     baseline, 10.0, qint32(words.size()), false);
}

// `blocks` times: a header line and `rows` rows of 12 numeric columns, then four prose lines.
PdfLexoraTextLineList DenseGridPage(int blocks, int rowCount = 24)
{
    PdfLexoraTextLineList lines;
    double baseline = 5000.0;
    for (int b = 0; b < blocks; ++b) {
        std::vector<double> lefts;
        QStringList header;
        for (int c = 0; c < 12; ++c) {
            lefts.push_back(20.0 + 45.0 * c);
            header.append(QStringLiteral("Col%1").arg(c));
        }
        lines.push_back(WordLine(header, lefts, baseline -= 12.0));
        for (int r = 0; r < rowCount; ++r) {
            QStringList row;
            for (int c = 0; c < 12; ++c)
                row.append(QString::number((r * 37 + c * 11) % 1000 / 10.0, 'f', 1));
            lines.push_back(WordLine(row, lefts, baseline -= 12.0));
        }
        for (int p = 0; p < 4; ++p) {
            const QStringList words = QStringLiteral("the figures above were gathered over the year and checked twice "
                                                     "by the office before they went to print.")
                                          .split(u' ');
            std::vector<double> proseLefts;
            double x = 20.0;
            for (const QString& word : words) {
                proseLefts.push_back(x);
                x += 5.0 * double(word.size() + 1);
            }
            lines.push_back(WordLine(words, proseLefts, baseline -= 12.0));
        }
    }
    return lines;
}

// A header line and 59 rows: a label of two words, then 11 numeric columns 48 points apart.
PdfLexoraTextLineList RefinerTableLines()
{
    PdfLexoraTextLineList lines;
    std::vector<double> lefts{20.0, 45.0};
    for (int c = 1; c < 12; ++c)
        lefts.push_back(80.0 + 48.0 * c);
    QStringList header{QStringLiteral("Item"), QStringLiteral("Name")};
    for (int c = 1; c < 12; ++c)
        header.append(QStringLiteral("Col%1").arg(c));
    lines.push_back(WordLine(header, lefts, 1000.0));
    for (int r = 1; r < 60; ++r) {
        QStringList row{QStringLiteral("Row"), QString::number(r)};
        for (int c = 1; c < 12; ++c)
            row.append(QString::number((r * 37 + c * 11) % 1000 / 10.0, 'f', 1));
        lines.push_back(WordLine(row, lefts, 1000.0 - 14.0 * r));
    }
    return lines;
}

std::function<QString()> RefinedGrid()
{
    PdfLexoraTableGrid grid;
    grid.XBoundaries = {10.0, 110.0, 660.0};
    grid.YBoundaries = {1014.0, 998.0, 160.0};
    for (double y : grid.YBoundaries)
        grid.HorizontalRulings.push_back(PdfLexoraTableRuling::FromPoints(10.0, y, 660.0, y));
    for (double x : grid.XBoundaries)
        grid.VerticalRulings.push_back(PdfLexoraTableRuling::FromPoints(x, 160.0, x, 1014.0));
    return [grid, lines = RefinerTableLines()] {
        const PdfLexoraTableGrid refined = PdfLexoraHybridTableGridRefiner().Refine(grid, lines);
        return QStringLiteral("%1 lines, %2 columns").arg(lines.size()).arg(refined.ColumnCount());
    };
}

std::function<QString()> WordGridTables(PdfLexoraTextLineList lines)
{
    return [lines = std::move(lines)] {
        const PdfLexoraTableList tables = PdfLexoraWordGridTableDetector().DetectTables(lines);
        return QStringLiteral("%1 lines, %2 candidates").arg(lines.size()).arg(tables.size());
    };
}

// `count` lines of words without sentence marks whose word starts never line up: every start row
// of the geometric detector passes its header test and searches all its windows for columns.
PdfLexoraTextLineList RaggedWordPage(int count)
{
    const QStringList vocabulary = QStringLiteral("river stone market bridge lantern orchard meadow harbour tower "
                                                  "garden valley forest island castle").split(u' ');
    PdfLexoraTextLineList lines;
    for (int l = 0; l < count; ++l) {
        QStringList words;
        std::vector<double> lefts;
        double x = 20.0 + (l * 7) % 23;
        for (int w = 0; w < 12; ++w) {
            const QString& word = vocabulary[(l * 5 + w * 3) % vocabulary.size()];
            words.append(word);
            lefts.push_back(x);
            x += 5.0 * double(word.size()) + 5.0 + (l + w) % 4 * 3.0;
        }
        lines.push_back(WordLine(words, lefts, 5000.0 - 12.0 * l));
    }
    return lines;
}

template <typename Detector>
std::function<QString()> TextTables(PdfLexoraTextLineList lines)
{
    return [lines = std::move(lines)] {
        const PdfLexoraTableList tables = Detector().DetectTables(lines);
        return QStringLiteral("%1 lines, %2 tables").arg(lines.size()).arg(tables.size());
    };
}

// 150 lines of a label and seven figures, 14 points apart, under the rulings of `page`.
std::function<QString()> WholeDetector(qzo::test::FakePdfPage page)
{
    PdfLexoraTextLineList lines;
    std::vector<double> lefts;
    for (int c = 0; c < 8; ++c)
        lefts.push_back(20.0 + 60.0 * c);
    for (int r = 0; r < 150; ++r) {
        QStringList words{QStringLiteral("Item%1").arg(r)};
        for (int c = 1; c < 8; ++c)
            words.append(QString::number((r * 31 + c * 17) % 997));
        lines.push_back(WordLine(words, lefts, 2200.0 - 14.0 * r));
    }
    return [page = std::move(page), lines = std::move(lines)] {
        const PdfLexoraTableList tables = PdfLexoraTableDetector().DetectTables(page, lines);
        return QStringLiteral("%1 lines, %2 tables").arg(lines.size()).arg(tables.size());
    };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<Case> cases = {
        {"ruled grids: cell-edge lattice 40 x 36", 1.0, RuledGrids(CellEdgeLattice(40, 36, 15, 20))},
        {"ruled grids: long-rule lattice 1500 x 1500", 1.0, RuledGrids(LongRuleLattice(1500, 4))},
        {"ruled grids: 3000 scattered rules", 1.0, RuledGrids(ScatteredRules(3000))},
        {"ruled grids: 300 small tables", 1.0, RuledGrids(SmallTables(300))},
        {"word grid: dense page, 4 grids of 24 x 12", 1.0, WordGridTables(DenseGridPage(4))},
        {"geometric: dense page, 4 grids of 24 x 12", 1.0,
         TextTables<PdfLexoraGeometricTableDetector>(DenseGridPage(4))},
        {"geometric: one grid of 120 x 12", 1.0, TextTables<PdfLexoraGeometricTableDetector>(DenseGridPage(1, 120))},
        {"geometric: 120 ragged lines of words", 1.0, TextTables<PdfLexoraGeometricTableDetector>(RaggedWordPage(120))},
        {"coordinate: dense page, 4 grids of 24 x 12", 1.0,
         TextTables<PdfLexoraCoordinateTableDetector>(DenseGridPage(4))},
        {"ruled refiner: 60 lines x 12 columns", 1.0, RefinedGrid()},
        {"table detector: 150 lines x 8 words, 3000 rules", 1.0, WholeDetector(LongRuleLattice(1500, 4))},
    };

    // An argument runs only the cases whose name contains it.
    const QString filter = app.arguments().value(1);
    bool withinLimits = true;
    std::printf("%-46s %10s %8s  %s\n", "case", "best ms", "limit ms", "found");
    for (const Case& c : cases) {
        if (!QString::fromLatin1(c.Name).contains(filter))
            continue;
        QString found;
        const double seconds = BestSeconds(Repeats, [&] { found = c.Run(); });
        const bool ok = seconds <= c.LimitSeconds;
        withinLimits = withinLimits && ok;
        std::printf("%-46s %10.1f %8.0f  %s%s\n", c.Name, seconds * 1000.0, c.LimitSeconds * 1000.0,
                    qPrintable(found), ok ? "" : "  OVER LIMIT");
    }
    return withinLimits ? 0 : 1;
}
