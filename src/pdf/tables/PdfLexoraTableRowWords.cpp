#include "pdf/tables/PdfLexoraTableRowWords.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace qzo {

std::vector<double> PdfLexoraTableRowWords::FindRowBaselines(const PdfLexoraTable& table,
                                                             const PdfLexoraTextLineList& lines)
{
    std::vector<double> baselines;
    qint32 cursor = std::max(0, table.StartLineIndex());
    const qint32 end = std::min(qint32(lines.size()) - 1, table.EndLineIndex());
    const auto holds = [](const PdfLexoraTextLine& line, const QString& text) {
        return std::find_if(line.Words().begin(), line.Words().end(),
                            [&](const PdfLexoraWord& word) { return word.Text == text; });
    };
    for (const PdfLexoraTableRow& row : table.Rows()) {
        QStringList firsts;
        for (const PdfLexoraTableCell& cell : row.Cells()) {
            const QStringList words = cell.Text().split(u' ', Qt::SkipEmptyParts);
            if (!cell.IsCovered() && !words.isEmpty())
                firsts << words.front();
        }
        if (firsts.isEmpty())
            return {};
        std::optional<std::pair<qint32, double>> found;
        for (const bool all : {true, false}) {
            for (qint32 i = cursor; i <= end && !found; ++i) {
                const PdfLexoraTextLinePtr& line = lines[std::size_t(i)];
                if (!line)
                    continue;
                const auto first = holds(*line, firsts.front());
                if (first == line->Words().end())
                    continue;
                const bool every = std::all_of(firsts.begin(), firsts.end(), [&](const QString& text) {
                    return holds(*line, text) != line->Words().end();
                });
                if (every || !all)
                    found = std::pair{i, first->LineY()};
            }
        }
        if (!found)
            return {};
        baselines.push_back(found->second);
        cursor = found->first + 1;
    }
    return baselines;
}

std::vector<std::vector<PdfLexoraWord>> PdfLexoraTableRowWords::FindCellWords(const PdfLexoraTable& table,
                                                                              std::size_t row,
                                                                              const PdfLexoraTextLineList& lines,
                                                                              const std::vector<double>& baselines)
{
    if (row >= table.Rows().size() || baselines.size() != table.Rows().size())
        return {};
    const double baseline = baselines[row];
    const double below = row + 1 < baselines.size() ? baselines[row + 1] : -std::numeric_limits<double>::infinity();
    std::vector<PdfLexoraWord> words;
    const qint32 end = std::min(qint32(lines.size()) - 1, table.EndLineIndex());
    for (qint32 i = std::max(0, table.StartLineIndex()); i <= end; ++i) {
        const PdfLexoraTextLinePtr& line = lines[std::size_t(i)];
        if (!line)
            continue;
        for (const PdfLexoraWord& word : line->Words()) {
            const double tolerance = std::max(1.2, 0.35 * word.Height());
            if (word.LineY() <= baseline + tolerance && word.LineY() > below + tolerance)
                words.push_back(word);
        }
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    std::vector<bool> used(words.size(), false);
    std::size_t count = 0;
    std::vector<std::vector<PdfLexoraWord>> cells;
    for (const PdfLexoraTableCell& cell : table.Rows()[row].Cells()) {
        std::vector<PdfLexoraWord>& own = cells.emplace_back();
        for (const QString& token : cell.Text().split(u' ', Qt::SkipEmptyParts)) {
            std::size_t k = 0;
            while (k < words.size() && (used[k] || words[k].Text != token))
                ++k;
            if (k == words.size())
                return {};
            used[k] = true;
            own.push_back(words[k]);
            ++count;
        }
    }
    if (count != words.size())
        return {};
    return cells;
}

} // namespace qzo
