/*
 * Sets two readings of the same lines against each other by their words, without keeping state.
 * The three yes/no tests turn cells into word lists or trimmed texts and look for the words of one
 * table's cell, in order, in the other table; covered cells count for nothing. Cut cells and glued
 * values must show up twice before the answer is true, while one glued header is enough.
 * WithRuledHeader changes header marks and no cell text, and hands back the pointer it was given
 * when its checks fail.
 */
#include "pdf/tables/PdfLexoraRuledCellComparison.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraTableRowWords.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;

// The words of a row's cells, sorted, whatever cells hold them.
QStringList SortedRowWords(const PdfLexoraTableRow& row)
{
    QStringList texts;
    for (const PdfLexoraTableCell& cell : row.Cells())
        if (!cell.IsCovered())
            texts << cell.Text();
    return PdfLexoraTableRowWords::SortedWords(texts);
}

} // namespace

PdfLexoraTablePtr PdfLexoraRuledCellComparison::WithRuledHeader(const PdfLexoraTablePtr& text, const PdfLexoraTable& ruled)
{
    const std::vector<PdfLexoraTableRow>& rows = text->Rows();
    // Only the unbroken run of header rows at the top counts, in both tables.
    std::size_t header = 0;
    while (header < ruled.Rows().size() && ruled.Rows()[header].IsHeader())
        ++header;
    std::size_t headed = 0;
    while (headed < rows.size() && rows[headed].IsHeader())
        ++headed;
    // A header row further down blocks the change, because the rebuild below marks rows by
    // position alone and would turn it into a body row.
    const bool headedBelow = std::any_of(rows.begin() + std::ptrdiff_t(headed), rows.end(),
                                         [](const PdfLexoraTableRow& row) { return row.IsHeader(); });
    // With two ruled header rows, a text table that heads none or one goes on, and one that
    // already heads two is returned. Having more rows than `header` leaves a body row and keeps
    // `rows[r]` in range below.
    if (header == 0 || headed >= header || headedBelow || rows.size() <= header
        || text->StartLineIndex() != ruled.StartLineIndex())
        return text;
    QStringList textWords;
    QStringList ruledWords;
    for (std::size_t r = 0; r < header; ++r) {
        textWords << SortedRowWords(rows[r]);
        ruledWords << SortedRowWords(ruled.Rows()[r]);
    }
    // Each row's words arrive sorted, but the pooled lists are not, so they are sorted again. A
    // word that stands in row one of one table and row two of the other then still matches.
    textWords.sort();
    ruledWords.sort();
    // Two headers without words would compare equal, so an empty list is refused.
    if (textWords.isEmpty() || textWords != ruledWords)
        return text;
    std::vector<PdfLexoraTableRow> marked;
    for (std::size_t r = 0; r < rows.size(); ++r)
        marked.emplace_back(rows[r].Cells(), r < header);
    return PdfLexoraTable::Create(std::move(marked), text->StartLineIndex(), text->EndLineIndex(), text->IsFramed());
}

bool PdfLexoraRuledCellComparison::CutsCellsOf(const PdfLexoraTable& textTable, const PdfLexoraTable& ruledTable)
{
    // Every text cell as its words between spaces, so that a ruled cell is looked for word by word.
    QStringList texts;
    for (const PdfLexoraTableRow& row : textTable.Rows())
        for (const PdfLexoraTableCell& cell : row.Cells())
            if (!cell.IsCovered() && !Analyzer::IsBlank(cell.Text()))
                texts << u' ' + Analyzer::Tokenize(cell.Text()).join(u' ') + u' ';
    // The cells one after another, row by row, parted by single spaces like the words in them.
    QString all = texts.join(QString());
    // The padded cells " a b " and " c " join to " a b  c "; closing the double space lets the
    // words "b c" be found across the cell boundary.
    all.replace(QStringLiteral("  "), QStringLiteral(" "));
    int cut = 0;
    for (const PdfLexoraTableRow& row : ruledTable.Rows()) {
        for (const PdfLexoraTableCell& cell : row.Cells()) {
            const QStringList words = Analyzer::Tokenize(cell.Text());
            // A single word cannot be parted between two cells, so it is no evidence.
            if (cell.IsCovered() || words.size() < 2)
                continue;
            // The outer spaces make the search match whole words: " art no " is not found in "
            // part no ".
            const QString whole = u' ' + words.join(u' ') + u' ';
            const bool within = std::any_of(texts.begin(), texts.end(),
                                            [&](const QString& text) { return text.contains(whole); });
            // Its words stand in the text table in order, but across a cell boundary.
            if (!within && all.contains(whole))
                ++cut;
        }
    }
    return cut >= 2;
}

bool PdfLexoraRuledCellComparison::GluesValueCellsOf(const PdfLexoraTable& textTable, const PdfLexoraTable& ruledTable)
{
    // Each ruled body row as its filled cells' tokens, and whether the cell is one value.
    struct Filled
    {
        QStringList Tokens;
        bool Value = false;
    };
    std::vector<std::vector<Filled>> ruledRows;
    for (const PdfLexoraTableRow& row : ruledTable.Rows()) {
        if (row.IsHeader())
            continue;
        // Empty cells are left out, so filled cells on both sides of a gap count as neighbours.
        std::vector<Filled> filled;
        for (const PdfLexoraTableCell& cell : row.Cells()) {
            const QStringList tokens = cell.IsCovered() ? QStringList{} : Analyzer::Tokenize(cell.Text());
            if (!tokens.isEmpty())
                filled.push_back({tokens, tokens.size() == 1 && Analyzer::IsValueLikeToken(tokens.front())});
        }
        ruledRows.push_back(std::move(filled));
    }
    // Grows a run of ruled cells from every starting cell until it has as many tokens as the text
    // cell. For ruled cells "Total", "12", "30" and the text cell "12 30", the start at "Total"
    // fails and the start at "12" matches with two values. "Total 12" holds one value and is not
    // counted.
    const auto glues = [&](const QStringList& tokens) {
        for (const std::vector<Filled>& row : ruledRows) {
            for (std::size_t first = 0; first < row.size(); ++first) {
                QStringList joined;
                int values = 0;
                for (std::size_t last = first; last < row.size() && joined.size() < tokens.size(); ++last) {
                    joined << row[last].Tokens;
                    values += row[last].Value ? 1 : 0;
                    if (last > first && values >= 2 && joined == tokens)
                        return true;
                }
            }
        }
        return false;
    };
    int glued = 0;
    for (const PdfLexoraTableRow& row : textTable.Rows()) {
        if (row.IsHeader())
            continue;
        const bool any = std::any_of(row.Cells().begin(), row.Cells().end(), [&](const PdfLexoraTableCell& cell) {
            const QStringList tokens = cell.IsCovered() ? QStringList{} : Analyzer::Tokenize(cell.Text());
            return tokens.size() >= 2 && glues(tokens);
        });
        // A row adds one however many of its cells are glued, so the evidence has to come from two
        // rows.
        glued += any ? 1 : 0;
    }
    return glued >= 2;
}

bool PdfLexoraRuledCellComparison::GluesHeaderCellsOf(const PdfLexoraTable& textTable, const PdfLexoraTable& ruledTable)
{
    const auto filledHeaderTexts = [](const PdfLexoraTableRow& row) {
        QStringList texts;
        for (const PdfLexoraTableCell& cell : row.Cells())
            if (!cell.IsCovered() && !Analyzer::IsBlank(cell.Text()))
                texts << Analyzer::TrimWhiteSpace(cell.Text());
        return texts;
    };
    for (const PdfLexoraTableRow& ruled : ruledTable.Rows()) {
        if (!ruled.IsHeader())
            continue;
        // Labels are compared as trimmed text, not as tokens, so the spacing inside a label must
        // agree too.
        const QStringList labels = filledHeaderTexts(ruled);
        for (const PdfLexoraTableRow& text : textTable.Rows()) {
            if (!text.IsHeader())
                continue;
            for (const QString& cell : filledHeaderTexts(text)) {
                for (qsizetype first = 0; first + 1 < labels.size(); ++first) {
                    QString glued = labels[first];
                    // Stops once the joined labels are as long as the cell: "Unit" (4) is shorter
                    // than "Unit Price" (10), takes on " Price" and matches.
                    for (qsizetype last = first + 1; last < labels.size() && glued.size() < cell.size(); ++last) {
                        glued += u' ' + labels[last];
                        if (glued == cell)
                            return true;
                    }
                }
            }
        }
    }
    return false;
}

} // namespace qzo
