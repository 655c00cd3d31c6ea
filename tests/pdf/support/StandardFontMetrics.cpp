/*
 * Measures a string by adding up the advance widths of its characters and scaling the sum to
 * points. Width fetches the font's table once through WidthsOf and then looks up one character at
 * a time. No kerning is applied, which fits strings that the PDF writer shows with a single Tj.
 * The tables are constants, so calls share no changing state.
 */
#include "support/StandardFontMetrics.h"

#include <array>

namespace qzo::test {
namespace {

// Advance widths of the printable ASCII characters (32 to 126) in thousandths of the size, as the
// fonts' metric files give them for the Windows encoding the test pages use (39 is quotesingle and
// 96 grave).
constexpr std::array<int, 95> HelveticaWidths{
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};
constexpr std::array<int, 95> HelveticaBoldWidths{
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667,
    611, 778, 722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 333, 278, 333, 584, 556, 333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556,
    278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};
constexpr std::array<int, 95> TimesWidths{
    250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278, 500, 500, 500,
    500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444, 921, 722, 667, 667, 722, 611,
    556, 722, 722, 333, 389, 722, 611, 889, 722, 722, 556, 722, 667, 556, 611, 722, 722, 944, 722,
    722, 611, 333, 278, 333, 469, 500, 333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500,
    278, 778, 500, 500, 500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541};
constexpr std::array<int, 95> TimesBoldWidths{
    250, 333, 555, 500, 500, 1000, 833, 278, 333, 333, 500, 570, 250, 333, 250, 278, 500, 500, 500,
    500, 500, 500, 500, 500, 500, 500, 333, 333, 570, 570, 570, 500, 930, 722, 667, 722, 722, 667,
    611, 778, 778, 389, 500, 778, 667, 944, 722, 778, 611, 778, 722, 556, 667, 722, 722, 1000, 722,
    722, 667, 333, 278, 333, 581, 500, 333, 500, 556, 444, 556, 444, 333, 500, 556, 278, 333, 556,
    278, 833, 556, 500, 556, 556, 444, 389, 333, 556, 500, 722, 500, 500, 444, 394, 220, 394, 520};
constexpr int CourierWidth = 600;

// Gives a table indexed by character code minus 32, or null for the Courier fonts, where one width
// serves every character. A caller must test for null before indexing.
const std::array<int, 95>* WidthsOf(StandardFontMetrics::Font font)
{
    using Font = StandardFontMetrics::Font;
    switch (font) {
    case Font::Helvetica: return &HelveticaWidths;
    case Font::HelveticaBold: return &HelveticaBoldWidths;
    // The ligature font is Times-Roman under another encoding, so both use one table. Its codes 1
    // and 2 lie below 32, so Width counts each as an "n", 500 units.
    case Font::TimesRoman:
    case Font::TimesLigatures: return &TimesWidths;
    case Font::TimesBold: return &TimesBoldWidths;
    case Font::Courier:
    case Font::CourierBold: return nullptr;
    }
    // Reached only by a value with no case above; a font added without a case would be measured as
    // Helvetica.
    return &HelveticaWidths;
}

} // namespace

double StandardFontMetrics::Width(const QString& text, double size, Font font)
{
    const std::array<int, 95>* widths = WidthsOf(font);
    double total = 0;
    for (QChar c : text) {
        const int code = c.unicode();
        // Tested before the range check, so in Courier a character outside ASCII is 600 wide too.
        if (widths == nullptr)
            total += CourierWidth;
        else
            total += code >= 32 && code <= 126 ? (*widths)[std::size_t(code - 32)] : (*widths)['n' - 32];
    }
    // Scaled once at the end: "Hi" in Helvetica at 10 points gives (722 + 222) * 10 / 1000 = 9.44
    // points, and an empty text gives 0.
    return total * size / 1000.0;
}

} // namespace qzo::test
