#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace qzo {

// The gaps of a changing set of lines, read in ascending order. Every line's gaps are known up
// front and given places in one ascending order across all lines; the lines added are a set of
// those places (one bit each, with a count for every 4096 places), so a line is added at a cost
// of its gap count and the k-th smallest gap is found by counting bits, without merging the gap
// lists of growing windows again at every length. Reads as the ascending merge of the added
// lines' gaps.
class PdfLexoraRankedGaps
{
public:
    // `gapsOfLine(i)` gives line i's gaps (none of them NaN), asked once for each i below
    // `lineCount` in turn; its view need last only until the next call.
    PdfLexoraRankedGaps(std::size_t lineCount, const std::function<std::span<const double>(std::size_t)>& gapsOfLine);

    void AddLine(std::size_t line);
    // Removes every line added.
    void Clear();

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The k-th smallest gap (from 0) of the lines added; k below size().
    double operator[](std::size_t k) const;
    // As PdfLexoraTableStatistics::MedianOfAscending over the added gaps in ascending order.
    double Median(double fallback) const;
    // How many of the added gaps are at least `value` (not NaN).
    std::size_t CountAtLeast(double value) const;

private:
    std::span<const std::uint32_t> PlacesOf(std::size_t line) const;
    std::size_t CountBelowPlace(std::size_t place) const;

    std::vector<double> m_ascending;       // all lines' gaps
    std::vector<std::uint32_t> m_places;   // each gap's place in m_ascending, line after line
    std::vector<std::uint32_t> m_lineStarts; // where each line's gaps start in m_places (one more)
    std::vector<std::uint64_t> m_words;              // the places of the added lines' gaps
    std::vector<std::size_t> m_blockCounts;          // added places in each run of 64 words
    std::vector<std::size_t> m_added;
    std::size_t m_size = 0;
    std::size_t m_firstPositive = 0; // first place holding a value above 0
    std::size_t m_firstInfinite = 0; // first place holding +infinity
};

} // namespace qzo
