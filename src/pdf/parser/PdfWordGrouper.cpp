#include "pdf/parser/PdfWordGrouper.h"

#include "pdf/model/PdfLexoraNumerics.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace qzo {
namespace {

constexpr double kBaselineTolerance = 0.25; // of the pair size
constexpr double kMaxGap = 0.12;            // of the pair size
constexpr double kOverprintTolerance = 0.15; // of the letter size
constexpr double kBandHeight = 2.0;          // points per baseline band of the search index
constexpr double kMaxSizeRatio = 1.2;        // larger / smaller point size of letters of one word
constexpr double kZeroWidth = 0.02;          // of the letter size: a box this narrow has no width
constexpr double kLigatureReach = 0.15;      // of the letter size: how far from its base a tail starts
constexpr double kSameBaseline = 0.02;       // of the letter size: letters drawn on one baseline
// Letters packed closer than any text sets them (hundreds in one point) would make both searches
// compare every pair of them: each letter looks at no more than this many others, after which
// it is kept as it is (no overprint) or takes the best neighbour seen so far. Real text never
// comes near: a cell of the overprint grid holds a few letters, a neighbour scan a few dozen.
constexpr size_t kMaxOverprintComparisons = 64;
constexpr size_t kMaxNeighbourComparisons = 256;

double LetterSize(const PdfParserLetter& letter)
{
    if (std::isfinite(letter.PointSize) && letter.PointSize > 0) {
        return letter.PointSize;
    }
    return std::max(1.0, letter.Box.Height());
}

qint32 BandOf(double y)
{
    return PdfLexoraNumerics::FloorToInt32Saturating(y / kBandHeight);
}

// The font name without a subset prefix ("ABCDEF+"), so that subsets of one font compare equal.
QStringView BaseFontName(const QString& name)
{
    const qsizetype plus = name.indexOf(u'+');
    return plus == 6 ? QStringView(name).mid(plus + 1) : QStringView(name);
}

// What the word rules read of a page beside its letters: which letters are white space (decided
// once per letter) and their fonts, compared by name without subset prefixes ("ABCDEF+") so that
// subsets of one font compare equal. A letter without a font name is alike any font.
class PageLetters
{
public:
    explicit PageLetters(const PdfParserPageText& text)
        : m_text(text)
    {
        m_baseNames.reserve(text.FontNames.size());
        for (const QString& name : text.FontNames)
            m_baseNames.push_back(name.isEmpty() ? std::nullopt : std::optional<QStringView>(BaseFontName(name)));
        m_whiteSpace.reserve(text.Letters.size());
        for (const PdfParserLetter& letter : text.Letters)
            m_whiteSpace.push_back(letter.IsWhiteSpace());
    }

    const std::vector<PdfParserLetter>& Letters() const { return m_text.Letters; }
    bool IsWhiteSpace(size_t i) const { return m_whiteSpace[i]; }

    bool HaveAlikeFonts(const PdfParserLetter& a, const PdfParserLetter& b) const
    {
        // A page's letters of one font name share one index, so most pairs compare by index alone.
        if (a.FontIndex == b.FontIndex)
            return true;
        const std::optional<QStringView> first = BaseName(a.FontIndex);
        const std::optional<QStringView> second = BaseName(b.FontIndex);
        return !first || !second || *first == *second;
    }

private:
    // Nothing for a letter without a font name.
    std::optional<QStringView> BaseName(int index) const
    {
        if (index < 0 || size_t(index) >= m_baseNames.size())
            return std::nullopt;
        return m_baseNames[size_t(index)];
    }

    const PdfParserPageText& m_text;
    std::vector<std::optional<QStringView>> m_baseNames;
    std::vector<bool> m_whiteSpace;
};

// Letters of one word share roughly their size, and their font unless they share their baseline
// exactly (a word may change its font in the middle): a running head and a body line that nearly
// share a baseline must not mix their letters.
bool AreAlike(const PageLetters& page, const PdfParserLetter& a, const PdfParserLetter& b)
{
    const double smaller = std::min(LetterSize(a), LetterSize(b));
    if (std::max(LetterSize(a), LetterSize(b)) > kMaxSizeRatio * smaller)
        return false;
    if (page.HaveAlikeFonts(a, b))
        return true;
    return std::abs(a.OriginY - b.OriginY) <= kSameBaseline * smaller;
}

bool AreNeighbours(const PageLetters& page, const PdfParserLetter& left, const PdfParserLetter& right)
{
    const double size = PdfWordGrouper::PairSize(left, right);
    if (!(std::abs(right.OriginY - left.OriginY) <= kBaselineTolerance * size)) {
        return false;
    }
    // Equal origins occur where a ligature is spelled out: its later letters have no width.
    if (!(right.OriginX >= left.OriginX)) {
        return false;
    }
    return right.Box.Left - left.Box.Right <= kMaxGap * size && AreAlike(page, left, right);
}

// Letters drawn again at (nearly) the same origin with the same text, size and font, as simulated
// bold does.
std::vector<bool> FindOverprints(const PageLetters& page)
{
    const std::vector<PdfParserLetter>& letters = page.Letters();
    std::vector<bool> overprint(letters.size(), false);
    // Each cell holds the index of its latest letter; `earlierInCell` links to the one before, so
    // that a cell costs no list of its own (the order within a cell does not matter).
    constexpr size_t none = static_cast<size_t>(-1);
    QHash<QPair<qint32, qint32>, size_t> cells;
    cells.reserve(qsizetype(letters.size()));
    std::vector<size_t> earlierInCell(letters.size(), none);
    for (size_t i = 0; i < letters.size(); ++i) {
        const PdfParserLetter& letter = letters[i];
        if (page.IsWhiteSpace(i)) {
            continue;
        }
        const qint32 cx = PdfLexoraNumerics::FloorToInt32Saturating(letter.OriginX);
        const qint32 cy = PdfLexoraNumerics::FloorToInt32Saturating(letter.OriginY);
        const double tolerance = kOverprintTolerance * LetterSize(letter);
        bool duplicate = false;
        size_t comparisons = 0;
        // Neighbour cells past the saturated ends of the grid do not exist.
        const auto inGrid = [](qint64 c) { return c >= std::numeric_limits<qint32>::min() && c <= std::numeric_limits<qint32>::max(); };
        for (qint64 dx = -1; dx <= 1 && !duplicate && comparisons < kMaxOverprintComparisons; ++dx) {
            for (qint64 dy = -1; dy <= 1 && !duplicate && comparisons < kMaxOverprintComparisons; ++dy) {
                if (!inGrid(cx + dx) || !inGrid(cy + dy))
                    continue;
                const auto found = cells.constFind({qint32(cx + dx), qint32(cy + dy)});
                if (found == cells.constEnd()) {
                    continue;
                }
                for (size_t j = *found; j != none && comparisons < kMaxOverprintComparisons; j = earlierInCell[j]) {
                    ++comparisons;
                    const PdfParserLetter& earlier = letters[j];
                    if (earlier.HasSameText(letter) && AreAlike(page, earlier, letter)
                        && std::abs(earlier.OriginX - letter.OriginX) <= tolerance
                        && std::abs(earlier.OriginY - letter.OriginY) <= tolerance) {
                        duplicate = true;
                        break;
                    }
                }
            }
        }
        if (duplicate) {
            overprint[i] = true;
        } else {
            const auto cell = cells.find({cx, cy});
            if (cell == cells.end()) {
                cells.insert({cx, cy}, i);
            } else {
                earlierInCell[i] = *cell;
                *cell = i;
            }
        }
    }
    return overprint;
}

// A ligature glyph spelled out as several letters: the first carries the glyph's width, the others
// follow it in the content with no width, drawn at its end. Such a tail belongs after the letter
// drawn just before it, wherever the next glyph starts.
std::vector<bool> FindLigatureTails(const PageLetters& page)
{
    const std::vector<PdfParserLetter>& letters = page.Letters();
    std::vector<bool> tail(letters.size(), false);
    for (size_t i = 1; i < letters.size(); ++i) {
        const PdfParserLetter& letter = letters[i];
        const PdfParserLetter& before = letters[i - 1];
        const double size = LetterSize(letter);
        if (page.IsWhiteSpace(i) || page.IsWhiteSpace(i - 1) || !(letter.Box.Width() <= kZeroWidth * size)
            || !(std::abs(letter.OriginY - before.OriginY) <= kBaselineTolerance * size)
            || !(letter.OriginX >= before.OriginX) || !AreAlike(page, letter, before)) {
            continue;
        }
        const double reach = kLigatureReach * size;
        if (letter.OriginX >= before.Box.Left - reach && letter.OriginX <= before.Box.Right + reach)
            tail[i] = true;
    }
    return tail;
}

} // namespace

double PdfWordGrouper::PairSize(const PdfParserLetter& a, const PdfParserLetter& b)
{
    return std::max(LetterSize(a), LetterSize(b));
}

PdfParserWord PdfWordGrouper::MakeWord(const PdfParserPageText& text, std::span<const PdfParserLetter* const> letters)
{
    PdfParserWord word;
    word.FontName = text.FontName(*letters.front());
    word.Box = letters.front()->Box;
    word.Letters.reserve(letters.size());
    word.Text.reserve(qsizetype(letters.size()));
    for (const PdfParserLetter* letter : letters) {
        letter->AppendTextTo(word.Text);
        word.Box = word.Box.United(letter->Box);
        word.Letters.push_back(*letter);
    }
    return word;
}

std::vector<PdfParserWord> PdfWordGrouper::GroupInContentOrder(const PdfParserPageText& text)
{
    const PageLetters page(text);
    const std::vector<PdfParserLetter>& letters = text.Letters;
    const std::vector<bool> tails = FindLigatureTails(page);
    std::vector<PdfParserWord> words;
    std::vector<const PdfParserLetter*> current;
    const PdfParserLetter* base = nullptr; // the last letter that is no ligature tail
    for (size_t i = 0; i < letters.size(); ++i) {
        const PdfParserLetter& letter = letters[i];
        if (page.IsWhiteSpace(i)) {
            if (!current.empty()) {
                words.push_back(MakeWord(text, current));
                current.clear();
            }
            continue;
        }
        if (tails[i] && !current.empty()) {
            current.push_back(&letter);
            continue;
        }
        if (!current.empty() && !AreNeighbours(page, *base, letter)) {
            words.push_back(MakeWord(text, current));
            current.clear();
        }
        current.push_back(&letter);
        base = &letter;
    }
    if (!current.empty()) {
        words.push_back(MakeWord(text, current));
    }
    return words;
}

std::vector<PdfParserWord> PdfWordGrouper::GroupNearestNeighbour(const PdfParserPageText& text)
{
    const PageLetters page(text);
    const std::vector<PdfParserLetter>& letters = text.Letters;
    const std::vector<bool> overprint = FindOverprints(page);
    // Ligature tails take no part in the search; each follows the letter drawn before it.
    const std::vector<bool> tails = FindLigatureTails(page);

    // Baseline bands of letter indices, each sorted by origin x, for the neighbour search; white
    // space letters are indexed too, because a space between two letters separates them.
    // The bands lie one after another in `banded` by band number; `bands` holds each band's
    // number and where its letters start.
    std::vector<std::pair<qint32, size_t>> keyed;
    keyed.reserve(letters.size());
    for (size_t i = 0; i < letters.size(); ++i) {
        if (!overprint[i] && !tails[i]) {
            keyed.emplace_back(BandOf(letters[i].OriginY), i);
        }
    }
    std::sort(keyed.begin(), keyed.end()); // by band, then in drawing order
    std::vector<size_t> banded;
    banded.reserve(keyed.size());
    std::vector<std::pair<qint32, size_t>> bands;
    for (const auto& [band, i] : keyed) {
        if (bands.empty() || bands.back().first != band) {
            bands.emplace_back(band, banded.size());
        }
        banded.push_back(i);
    }
    bands.emplace_back(std::numeric_limits<qint32>::max(), banded.size()); // the end of the last band
    for (size_t b = 0; b + 1 < bands.size(); ++b) {
        std::stable_sort(banded.begin() + std::ptrdiff_t(bands[b].second),
                         banded.begin() + std::ptrdiff_t(bands[b + 1].second), [&letters](size_t a, size_t c) {
                             return PdfLexoraNumerics::IsLess(letters[a].OriginX, letters[c].OriginX);
                         });
    }
    const auto bandsEnd = bands.end() - 1;

    constexpr size_t none = static_cast<size_t>(-1);
    std::vector<size_t> successor(letters.size(), none);
    std::vector<size_t> predecessor(letters.size(), none);

    for (size_t i = 0; i < letters.size(); ++i) {
        const PdfParserLetter& letter = letters[i];
        if (overprint[i] || tails[i] || page.IsWhiteSpace(i)) {
            continue;
        }
        const double size = LetterSize(letter);
        const double reach = letter.Box.Right + kMaxGap * size + size; // generous scan bound
        size_t best = none;
        bool blocked = false;
        const double tolerance = kBaselineTolerance * std::max(size, 1.0) * 4.0;
        const qint32 lowest = BandOf(letter.OriginY - tolerance);
        const qint32 highest = BandOf(letter.OriginY + tolerance);
        size_t comparisons = 0;
        for (auto band = std::lower_bound(bands.begin(), bandsEnd, lowest,
                                          [](const std::pair<qint32, size_t>& b, qint32 key) { return b.first < key; });
             band != bandsEnd && band->first <= highest; ++band) {
            const auto idsBegin = banded.begin() + std::ptrdiff_t(band->second);
            const auto idsEnd = banded.begin() + std::ptrdiff_t((band + 1)->second);
            auto it = std::lower_bound(idsBegin, idsEnd, letter.OriginX, [&letters](size_t id, double x) {
                return PdfLexoraNumerics::IsLess(letters[id].OriginX, x);
            });
            for (; it != idsEnd && letters[*it].OriginX <= reach; ++it) {
                // Further right than the best so far: nothing later in this band can take its place.
                if (best != none && letters[*it].OriginX > letters[best].OriginX)
                    break;
                if (++comparisons > kMaxNeighbourComparisons)
                    break;
                const size_t j = *it;
                const PdfParserLetter& other = letters[j];
                // Only letters further right, or at the same x and drawn later, can follow.
                if (j == i || (other.OriginX == letter.OriginX && j < i)) {
                    continue;
                }
                if (page.IsWhiteSpace(j)) {
                    // A space on this baseline closer than any neighbour so far ends the word.
                    if (std::abs(other.OriginY - letter.OriginY) <= kBaselineTolerance * PairSize(letter, other)
                        && AreAlike(page, letter, other) && (best == none || other.OriginX < letters[best].OriginX)) {
                        best = j;
                        blocked = true;
                    }
                    continue;
                }
                if (!AreNeighbours(page, letter, other)) {
                    continue;
                }
                if (best == none || other.OriginX < letters[best].OriginX
                    || (other.OriginX == letters[best].OriginX && j < best)) {
                    best = j;
                    blocked = false;
                }
            }
        }
        if (best == none || blocked) {
            continue;
        }
        // A letter takes the closest predecessor only.
        const size_t current = predecessor[best];
        if (current == none || letters[current].OriginX < letter.OriginX
            || (letters[current].OriginX == letter.OriginX && current < i)) {
            if (current != none) {
                successor[current] = none;
            }
            predecessor[best] = i;
            successor[i] = best;
        }
    }

    // The chains' letters lie one after another in `chained`; each chain knows its run.
    struct Chain
    {
        size_t firstDrawn;
        size_t begin;
        size_t end;
    };
    std::vector<Chain> chains;
    std::vector<const PdfParserLetter*> chained;
    chained.reserve(letters.size());
    for (size_t i = 0; i < letters.size(); ++i) {
        if (overprint[i] || tails[i] || page.IsWhiteSpace(i) || predecessor[i] != none) {
            continue;
        }
        Chain chain{i, chained.size(), 0};
        for (size_t j = i; j != none; j = successor[j]) {
            chained.push_back(&letters[j]);
            chain.firstDrawn = std::min(chain.firstDrawn, j);
            for (size_t k = j + 1; k < letters.size() && tails[k]; ++k) {
                if (!overprint[k])
                    chained.push_back(&letters[k]);
            }
        }
        chain.end = chained.size();
        chains.push_back(chain);
    }
    std::stable_sort(chains.begin(), chains.end(),
                     [](const Chain& a, const Chain& b) { return a.firstDrawn < b.firstDrawn; });

    std::vector<PdfParserWord> words;
    words.reserve(chains.size());
    for (const Chain& chain : chains) {
        words.push_back(MakeWord(text, std::span(chained).subspan(chain.begin, chain.end - chain.begin)));
    }
    return words;
}

} // namespace qzo
