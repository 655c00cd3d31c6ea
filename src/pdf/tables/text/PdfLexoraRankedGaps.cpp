/*
 * Answers median, k-th value and count queries over a changing set of lines without sorting their
 * gaps again. The constructor ranks all gaps once; AddLine then sets one bit per gap at its rank,
 * and the queries count set bits and map a rank back to its value. Clear empties the set but keeps
 * the ranking, so one object serves many windows of lines. The bits, block counts and total size
 * must change together, since the queries combine them.
 */
#include "pdf/tables/text/PdfLexoraRankedGaps.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace qzo {

namespace {

constexpr std::size_t WordBits = 64;
constexpr std::size_t BlockWords = 64;
constexpr std::size_t BlockBits = WordBits * BlockWords;

} // namespace

PdfLexoraRankedGaps::PdfLexoraRankedGaps(std::size_t lineCount,
                                         const std::function<std::span<const double>(std::size_t)>& gapsOfLine)
{
    // All gaps line after line, then their order: a stable sort of their indexes by value.
    std::vector<double> values;
    m_lineStarts.reserve(lineCount + 1);
    // The extra leading 0 lets line i span entries i to i + 1: lines with 2, 0 and 3 gaps give 0,
    // 2, 2, 5.
    m_lineStarts.push_back(0);
    for (std::size_t line = 0; line < lineCount; ++line) {
        const std::span<const double> gaps = gapsOfLine(line);
        values.insert(values.end(), gaps.begin(), gaps.end());
        m_lineStarts.push_back(std::uint32_t(values.size()));
    }
    std::vector<std::uint32_t> order(values.size());
    for (std::size_t index = 0; index < order.size(); ++index)
        order[index] = std::uint32_t(index);
    // Equal gaps still get a place each, so duplicates are counted separately.
    std::stable_sort(order.begin(), order.end(),
                     [&values](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
    m_ascending.reserve(values.size());
    m_places.resize(values.size());
    for (std::size_t place = 0; place < order.size(); ++place) {
        m_ascending.push_back(values[order[place]]);
        // The inverse of the order: gaps 5, 2, 9 are stored ascending as 2, 5, 9 and have the
        // places 1, 0, 2.
        m_places[order[place]] = std::uint32_t(place);
    }
    m_words.assign((m_ascending.size() + WordBits - 1) / WordBits, 0);
    m_blockCounts.assign((m_words.size() + BlockWords - 1) / BlockWords, 0);
    // The value 0 itself falls below this place and infinity falls at or after the next one, so
    // the finite gaps above 0 lie between the two.
    m_firstPositive = std::size_t(std::upper_bound(m_ascending.begin(), m_ascending.end(), 0.0) - m_ascending.begin());
    m_firstInfinite = std::size_t(std::lower_bound(m_ascending.begin(), m_ascending.end(),
                                                   std::numeric_limits<double>::infinity())
                                  - m_ascending.begin());
}

std::span<const std::uint32_t> PdfLexoraRankedGaps::PlacesOf(std::size_t line) const
{
    return std::span<const std::uint32_t>(m_places).subspan(m_lineStarts[line],
                                                            m_lineStarts[line + 1] - m_lineStarts[line]);
}

void PdfLexoraRankedGaps::AddLine(std::size_t line)
{
    const std::span<const std::uint32_t> places = PlacesOf(line);
    // A line may be added only once between clears: a second time would set the same bits but
    // raise the counts again.
    for (const std::uint32_t place : places) {
        m_words[place / WordBits] |= std::uint64_t(1) << (place % WordBits);
        ++m_blockCounts[place / BlockBits];
    }
    m_size += places.size();
    m_added.push_back(line);
}

void PdfLexoraRankedGaps::Clear()
{
    // Only the added lines' places are set: clearing their words and blocks clears all.
    for (const std::size_t line : m_added) {
        for (const std::uint32_t place : PlacesOf(line)) {
            m_words[place / WordBits] = 0;
            m_blockCounts[place / BlockBits] = 0;
        }
    }
    m_added.clear();
    m_size = 0;
}

std::size_t PdfLexoraRankedGaps::CountBelowPlace(std::size_t place) const
{
    std::size_t count = 0;
    // Whole blocks first, then whole words, then single bits. For place 5000 that is block 0,
    // words 64 to 77 and the low 8 bits of word 78.
    for (std::size_t block = 0; block < place / BlockBits; ++block)
        count += m_blockCounts[block];
    for (std::size_t word = place / BlockBits * BlockWords; word < place / WordBits; ++word)
        count += std::size_t(std::popcount(m_words[word]));
    // At a multiple of 64 no partial word is left, and a place equal to the number of gaps may
    // then have no word to read.
    if (place % WordBits != 0)
        count += std::size_t(std::popcount(m_words[place / WordBits] & ((std::uint64_t(1) << (place % WordBits)) - 1)));
    return count;
}

double PdfLexoraRankedGaps::operator[](std::size_t k) const
{
    std::size_t remaining = k;
    std::size_t block = 0;
    // The loop has no bound of its own; k below size() ensures that it stops. With block counts 3
    // and 5, k = 4 skips the first block and looks for rank 1 in the second.
    while (m_blockCounts[block] <= remaining)
        remaining -= m_blockCounts[block++];
    std::size_t word = block * BlockWords;
    for (;; ++word) {
        const std::size_t bits = std::size_t(std::popcount(m_words[word]));
        if (bits > remaining)
            break;
        remaining -= bits;
    }
    std::uint64_t bits = m_words[word];
    // Each step drops the lowest set bit, so the one wanted ends up lowest: from bits 1, 2 and 4,
    // rank 1 leaves 2 and 4 and reads bit 2.
    for (; remaining > 0; --remaining)
        bits &= bits - 1;
    return m_ascending[word * WordBits + std::size_t(std::countr_zero(bits))];
}

double PdfLexoraRankedGaps::Median(double fallback) const
{
    // The values the median keeps (finite, above 0) are one run of the ascending order.
    const bool allKept = m_firstPositive == 0 && m_firstInfinite == m_ascending.size();
    // Added gaps up to 0 are skipped by offset. For 0, 2, 3, 7 and infinity, first is 1 and count
    // is 3, so the median is element 2, the value 3.
    const std::size_t first = allKept ? 0 : CountBelowPlace(m_firstPositive);
    const std::size_t count = (allKept ? m_size : CountBelowPlace(m_firstInfinite)) - first;
    if (count == 0)
        return fallback;
    if (count % 2 == 1)
        return (*this)[first + count / 2];
    return ((*this)[first + count / 2 - 1] + (*this)[first + count / 2]) * 0.5;
}

std::size_t PdfLexoraRankedGaps::CountAtLeast(double value) const
{
    const auto place = std::lower_bound(m_ascending.begin(), m_ascending.end(), value);
    // Gaps equal to the value are counted; a value above all gaps gives 0.
    return m_size - CountBelowPlace(std::size_t(place - m_ascending.begin()));
}

} // namespace qzo
