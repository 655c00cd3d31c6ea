#include "pdf/extraction/PdfLexoraDuplicateWordFilter.h"

#include "pdf/model/PdfLexoraNumerics.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <cmath>
#include <map>

namespace qzo {
namespace {

// Grids scanned cell by cell up to this many cells; larger windows scan the class's words.
constexpr qint64 MaxCellsScanned = 16;

struct CellKey
{
    int SizeClass = 0;
    qint32 X = 0;
    qint32 Y = 0;
    bool operator==(const CellKey&) const = default;
};

size_t qHash(const CellKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.SizeClass, key.X, key.Y);
}

// Words whose edges, baseline and height are finite are found through the grid; the rest are
// compared with every word of their text.
bool IsPlaced(const PdfLexoraWord& word)
{
    return std::isfinite(word.Left) && std::isfinite(word.Right) && std::isfinite(word.LineY())
        && std::isfinite(word.Height());
}

// Heights h with max(1, h) in [2^c, 2^(c+1)) form size class c.
int SizeClassOf(double height)
{
    return std::ilogb(std::max(1.0, height));
}

// The grid cell width of a size class: a fifth of the class's largest height, so that the window
// of a word of the class spans a few cells.
double CellSizeOf(int sizeClass)
{
    return 0.2 * std::ldexp(1.0, sizeClass + 1);
}

// Kept words of one text.
struct TextIndex
{
    std::vector<std::size_t> Unplaced;
    std::map<int, std::vector<std::size_t>> Classes;
    QHash<CellKey, std::vector<std::size_t>> Cells;
};

class Index
{
public:
    explicit Index(std::size_t expected) { m_kept.reserve(expected); }

    bool HasDuplicateOf(const PdfLexoraWord& word) const
    {
        const auto text = m_texts.constFind(word.Text);
        if (text == m_texts.constEnd())
            return false;
        const auto matches = [&](std::size_t i) { return PdfLexoraDuplicateWordFilter::IsDuplicate(m_kept[i], word); };
        if (std::any_of(text->Unplaced.begin(), text->Unplaced.end(), matches))
            return true;
        for (const auto& [sizeClass, members] : text->Classes) {
            if (!IsPlaced(word)) {
                if (std::any_of(members.begin(), members.end(), matches))
                    return true;
                continue;
            }
            // A match of this class lies within these distances (with room for rounding).
            const double h = std::max({std::ldexp(1.0, sizeClass + 1), 1.0, word.Height()});
            const double cell = CellSizeOf(sizeClass);
            const qint64 x0 = PdfLexoraNumerics::FloorToInt32Saturating((word.Left - 0.125 * h) / cell);
            const qint64 x1 = PdfLexoraNumerics::FloorToInt32Saturating((word.Left + 0.125 * h) / cell);
            const qint64 y0 = PdfLexoraNumerics::FloorToInt32Saturating((word.LineY() - 0.25 * h) / cell);
            const qint64 y1 = PdfLexoraNumerics::FloorToInt32Saturating((word.LineY() + 0.25 * h) / cell);
            // Each side is checked before the product: a side can span the whole 32-bit range.
            const qint64 columns = x1 - x0 + 1;
            const qint64 rows = y1 - y0 + 1;
            if (columns > MaxCellsScanned || rows > MaxCellsScanned || columns * rows > MaxCellsScanned
                || columns * rows > qint64(members.size())) {
                if (std::any_of(members.begin(), members.end(), matches))
                    return true;
                continue;
            }
            for (qint64 x = x0; x <= x1; ++x) {
                for (qint64 y = y0; y <= y1; ++y) {
                    const auto found = text->Cells.constFind(CellKey{sizeClass, qint32(x), qint32(y)});
                    if (found != text->Cells.constEnd() && std::any_of(found->begin(), found->end(), matches))
                        return true;
                }
            }
        }
        return false;
    }

    void Add(const PdfLexoraWord& word)
    {
        const std::size_t at = m_kept.size();
        m_kept.push_back(word);
        TextIndex& text = m_texts[word.Text];
        if (!IsPlaced(word)) {
            text.Unplaced.push_back(at);
            return;
        }
        const int sizeClass = SizeClassOf(word.Height());
        const double cell = CellSizeOf(sizeClass);
        text.Classes[sizeClass].push_back(at);
        text.Cells[CellKey{sizeClass, PdfLexoraNumerics::FloorToInt32Saturating(word.Left / cell),
                           PdfLexoraNumerics::FloorToInt32Saturating(word.LineY() / cell)}]
            .push_back(at);
    }

    std::vector<PdfLexoraWord> TakeKept() { return std::move(m_kept); }

private:
    std::vector<PdfLexoraWord> m_kept;
    QHash<QString, TextIndex> m_texts;
};

} // namespace

bool PdfLexoraDuplicateWordFilter::IsDuplicate(const PdfLexoraWord& a, const PdfLexoraWord& b)
{
    if (a.Text != b.Text) {
        return false;
    }
    const double h = std::max(1.0, std::max(a.Height(), b.Height()));
    return std::abs(a.Left - b.Left) <= 0.1 * h && std::abs(a.Right - b.Right) <= 0.1 * h
           && std::abs(a.LineY() - b.LineY()) <= 0.2 * h;
}

std::vector<PdfLexoraWord> PdfLexoraDuplicateWordFilter::Filter(const std::vector<PdfLexoraWord>& words)
{
    Index index(words.size());
    for (const PdfLexoraWord& word : words) {
        if (!index.HasDuplicateOf(word))
            index.Add(word);
    }
    return index.TakeKept();
}

} // namespace qzo
