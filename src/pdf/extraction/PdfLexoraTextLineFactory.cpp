/*
 * Makes a text line out of a group of words, or a copy of a line with other text. Create drops the
 * blank words, orders the others and derives the box, font size and weight from them before moving
 * them into the line. Lines are handed out as shared pointers to const, so holders cannot change
 * them through the pointer.
 */
#include "pdf/extraction/PdfLexoraTextLineFactory.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace qzo {

double PdfLexoraTextLineFactory::Median(const std::vector<double>& values)
{
    return PdfLexoraTableStatistics::Median(values, 0.0);
}

PdfLexoraTextLinePtr PdfLexoraTextLineFactory::Create(const std::vector<PdfLexoraWord>& words)
{
    std::vector<PdfLexoraWord> kept;
    kept.reserve(words.size());
    for (const PdfLexoraWord& word : words) {
        if (!word.Text.trimmed().isEmpty()) {
            kept.push_back(word);
        }
    }
    if (kept.empty()) {
        return PdfLexoraTextLine::FromText(QString());
    }
    std::stable_sort(kept.begin(), kept.end(), [](const PdfLexoraWord& a, const PdfLexoraWord& b) {
        const int byLeft = PdfLexoraNumerics::CompareDoubles(a.Left, b.Left);
        return byLeft != 0 ? byLeft < 0 : a.SourceIndex < b.SourceIndex;
    });

    QStringList texts;
    std::vector<double> sizes;
    std::vector<double> heights;
    double left = kept.front().Left;
    double top = kept.front().Top;
    double bottom = kept.front().Bottom;
    int boldCount = 0;
    for (const PdfLexoraWord& word : kept) {
        texts << word.Text.trimmed();
        sizes.push_back(word.PointSize);
        heights.push_back(word.Height());
        left = std::min(left, word.Left);
        top = std::max(top, word.Top);
        bottom = std::min(bottom, word.Bottom);
        boldCount += word.IsBold ? 1 : 0;
    }
    const double sizeMedian = Median(sizes);
    // Without a usable point size the words' heights stand in, and the floor of 1 keeps the size
    // above zero when these give nothing either.
    const double fontSize = sizeMedian > 0 ? sizeMedian : std::max(1.0, Median(heights));
    // Taken before the return statement moves `kept` away.
    const int count = int(kept.size());
    // At least half of the words, rounded up, must be bold: two of three, two of four, one of one.
    const bool isBold = boldCount >= std::max(1, int(std::ceil(0.5 * count)));
    return std::make_shared<const PdfLexoraTextLine>(texts.join(QLatin1Char(' ')), std::move(kept), left, top,
                                                     bottom, fontSize, count, isBold);
}

PdfLexoraTextLinePtr PdfLexoraTextLineFactory::WithText(const PdfLexoraTextLine& line, const QString& text)
{
    return std::make_shared<const PdfLexoraTextLine>(line, text, PdfLexoraTextLineMetrics::CountWords(text));
}

} // namespace qzo
