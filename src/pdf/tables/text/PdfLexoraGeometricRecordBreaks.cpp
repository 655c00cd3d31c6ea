/*
 * Compares a line of a table body with the record collected above it, to tell whether the line
 * must open a record of its own. The line pitch is measured once over the body and then handed to
 * the test for restarted cells; the test for stacked values needs only the word facts. Nothing is
 * kept between calls, and the record passed in must already hold a slice.
 */
#include "pdf/tables/text/PdfLexoraGeometricRecordBreaks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace qzo {

double PdfLexoraGeometricRecordBreaks::FindLinePitch(std::span<const PdfLexoraGeometricVisualRow> rows, double height)
{
    double pitch = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // The rows must run from top to bottom; a step upwards is negative and is skipped. Centres
        // 100, 88, 76 and 58 at height 10 give a pitch of 12.
        const double step = rows[i - 1].CenterY - rows[i].CenterY;
        if (step > 0.5 * height)
            pitch = std::min(pitch, step);
    }
    return pitch;
}

bool PdfLexoraGeometricRecordBreaks::RestartsEndedCells(const Record& record, const Slice& slice,
                                                         double pitch, double height)
{
    const Slice& last = record.Slices.back();
    std::vector<int> storage;
    const std::vector<int>& occupied = record.OccupiedColumnIndexes(storage);
    int restarted = 0;
    // Counts columns the record has used but its last slice has not. After slices {0, 1, 2} and
    // {0}, a slice {1, 2} restarts two cells and so opens a record.
    for (int column : slice.Columns) {
        if (std::binary_search(occupied.begin(), occupied.end(), column)
            && !std::binary_search(last.Columns.begin(), last.Columns.end(), column))
            ++restarted;
    }
    if (restarted == 0)
        return false;
    const double step = last.Row->CenterY - slice.Row->CenterY;
    // At pitch 12 and height 10 a single restarted cell needs a step of more than 13.5.
    const bool apart = std::isfinite(pitch) && step > pitch + std::max(1.0, 0.15 * height);
    return restarted >= 2 || apart;
}

bool PdfLexoraGeometricRecordBreaks::StacksValues(const Record& record, const Slice& lower)
{
    // The facts of each column's words in some slices, by column.
    const auto columnFacts = [](std::span<const Slice> slices) {
        std::vector<std::pair<int, PdfLexoraTableCellFacts>> facts;
        for (const Slice& slice : slices) {
            for (std::size_t index = 0; index < slice.Row->Words.size(); ++index) {
                const int column = slice.WordColumns[index];
                if (column < 0)
                    continue;
                auto it = std::find_if(facts.begin(), facts.end(),
                                       [column](const auto& entry) { return entry.first == column; });
                if (it == facts.end())
                    it = facts.insert(facts.end(), {column, PdfLexoraTableCellFacts{}});
                it->second.Add(slice.Row->Words[index].Facts);
            }
        }
        return facts;
    };
    // The token test keeps a column without tokens from passing as all values, since zero would
    // equal zero.
    const auto isValue = [](const PdfLexoraTableCellFacts& facts) { return facts.Tokens > 0 && facts.ValueLike == facts.Tokens; };
    // Facts add up over all slices of the record, so one plain word in a column keeps it from
    // counting as values.
    const auto above = columnFacts(record.Slices);
    for (const auto& entry : columnFacts(std::span<const Slice>(&lower, 1))) {
        if (!isValue(entry.second))
            continue;
        const int column = entry.first;
        const auto over =
            std::find_if(above.begin(), above.end(), [column](const auto& other) { return other.first == column; });
        if (over != above.end() && isValue(over->second))
            return true;
    }
    return false;
}

} // namespace qzo
