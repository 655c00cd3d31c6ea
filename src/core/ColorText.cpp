/*
 * Converts colours to and from text. TryParse trims the text, picks a parser by its first
 * characters and falls back to the known names; Parse wraps it and throws on failure. The helpers
 * report bad input as an empty optional, so the caller's colour is written only on success. The
 * hue forms share one conversion to red, green and blue.
 */
#include "core/ColorText.h"

#include "core/FormatError.h"
#include "core/NamedColors.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qzo {

namespace {

std::optional<Color> ParseHex(QStringView digits)
{
    // Checked by hand because toUInt would also accept a sign, surrounding spaces or a "0x"
    // prefix.
    for (const QChar c : digits) {
        if (!c.isDigit() && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
            return std::nullopt;
    }
    bool ok = false;
    const quint32 value = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Index 0 is the leftmost digit. For "1af" the shifts are 8, 4 and 0, giving 1, a and f.
    const auto nibble = [&](int index) { return quint8((value >> (4 * (digits.size() - 1 - index))) & 0xF); };
    // Multiplying by 0x11 repeats the digit, so 1 becomes 0x11 and f becomes 0xFF.
    const auto doubled = [&](int index) { return quint8(nibble(index) * 0x11); };
    switch (digits.size()) {
    case 3:
        return Color(0xFF, doubled(0), doubled(1), doubled(2));
    case 4:
        return Color(doubled(0), doubled(1), doubled(2), doubled(3));
    case 6:
        // Six digits carry no alpha, so the colour is made opaque.
        return Color::FromArgb(0xFF000000u | value);
    case 8:
        return Color::FromArgb(value);
    default:
        return std::nullopt;
    }
}

std::optional<double> ParseNumber(const QString& part)
{
    bool ok = false;
    const double value = part.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Whole numbers only: "12.5" and "50%" are refused, and values outside 0 to 255 are not clamped.
std::optional<quint8> ParseChannel(const QString& part)
{
    bool ok = false;
    const int value = part.trimmed().toInt(&ok);
    if (!ok || value < 0 || value > 255)
        return std::nullopt;
    return quint8(value);
}

std::optional<quint8> ParseAlpha(const QString& part)
{
    const auto value = ParseNumber(part);
    if (!value || *value < 0.0 || *value > 1.0)
        return std::nullopt;
    // Rounds to the nearest step: 0.5 becomes 127.5 and then 128.
    return quint8(std::lround(*value * 255.0));
}

// A percentage from 0 to 100, with or without the percent sign, as a fraction.
std::optional<double> ParsePercent(const QString& part)
{
    QString text = part.trimmed();
    if (text.endsWith(u'%'))
        text.chop(1);
    // ParseNumber trims again, so "50 %" is read as well as "50%".
    const auto value = ParseNumber(text);
    if (!value || *value < 0.0 || *value > 100.0)
        return std::nullopt;
    return *value / 100.0;
}

quint8 ToChannel(double fraction)
{
    // The clamp absorbs small floating-point excesses that would otherwise wrap around in the cast
    // to eight bits.
    return quint8(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0));
}

// Splits the hue circle into six sectors of 60 degrees. In each, one channel gets the full chroma,
// one the intermediate x and one zero; offset then lifts all three equally.
Color FromHueChromaOffset(double hue, double chroma, double offset, quint8 alpha)
{
    // fmod keeps the sign of its input, hence the added turn: -30 becomes 330 and h is 5.5, while
    // 420 becomes 60 and h is 1.
    const double h = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
    const double x = chroma * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    if (h < 1) { r = chroma; g = x; }
    else if (h < 2) { r = x; g = chroma; }
    else if (h < 3) { g = chroma; b = x; }
    else if (h < 4) { g = x; b = chroma; }
    else if (h < 5) { r = x; b = chroma; }
    else { r = chroma; b = x; }
    return Color(alpha, ToChannel(r + offset), ToChannel(g + offset), ToChannel(b + offset));
}

// The arguments between "name(" and ")", or none when the text is not that function.
std::optional<QStringList> FunctionArguments(const QString& text, QStringView name)
{
    if (!text.startsWith(name, Qt::CaseInsensitive))
        return std::nullopt;
    // Spaces may stand before the bracket. Asking for "rgb" in "rgba(...)" leaves "a(...)", which
    // fails the bracket test, so the shorter name cannot match the longer form.
    const QString rest = text.mid(name.size()).trimmed();
    if (!rest.startsWith(u'(') || !rest.endsWith(u')'))
        return std::nullopt;
    return rest.mid(1, rest.size() - 2).split(u',');
}

std::optional<Color> ParseRgb(const QString& text)
{
    if (const auto args = FunctionArguments(text, u"rgba")) {
        if (args->size() != 4)
            return std::nullopt;
        const auto r = ParseChannel(args->at(0)), g = ParseChannel(args->at(1)), b = ParseChannel(args->at(2));
        const auto a = ParseAlpha(args->at(3));
        if (!r || !g || !b || !a)
            return std::nullopt;
        return Color(*a, *r, *g, *b);
    }
    if (const auto args = FunctionArguments(text, u"rgb")) {
        if (args->size() != 3)
            return std::nullopt;
        const auto r = ParseChannel(args->at(0)), g = ParseChannel(args->at(1)), b = ParseChannel(args->at(2));
        if (!r || !g || !b)
            return std::nullopt;
        return Color(0xFF, *r, *g, *b);
    }
    return std::nullopt;
}

// hsl/hsla and hsv/hsva: hue in degrees, the other two as percentages, alpha from 0 to 1.
std::optional<Color> ParseHueForm(const QString& text)
{
    for (const bool isHsl : {true, false}) {
        for (const bool withAlpha : {true, false}) {
            const QString name = QString::fromLatin1(isHsl ? "hsl" : "hsv") + (withAlpha ? QStringLiteral("a") : QString());
            const auto args = FunctionArguments(text, name);
            if (!args)
                continue;
            // Once the name has matched, a wrong argument count ends the search, as no other name
            // can fit.
            if (args->size() != (withAlpha ? 4 : 3))
                return std::nullopt;
            const auto hue = ParseNumber(args->at(0));
            const auto saturation = ParsePercent(args->at(1));
            const auto third = ParsePercent(args->at(2));
            const auto alpha = withAlpha ? ParseAlpha(args->at(3)) : std::optional<quint8>(0xFF);
            if (!hue || !saturation || !third || !alpha)
                return std::nullopt;
            if (isHsl) {
                // For hsl(120, 100%, 25%) chroma is 0.5 and the offset 0, so only green is set, to
                // 128.
                const double chroma = (1.0 - std::fabs(2.0 * *third - 1.0)) * *saturation;
                return FromHueChromaOffset(*hue, chroma, *third - chroma / 2.0, *alpha);
            }
            // For hsv(0, 50%, 100%) chroma and offset are both 0.5, giving 255, 128, 128.
            const double chroma = *third * *saturation;
            return FromHueChromaOffset(*hue, chroma, *third - chroma, *alpha);
        }
    }
    return std::nullopt;
}

}  // namespace

QString ColorText::Format(Color color)
{
    if (const auto name = NamedColors::NameOf(color))
        return *name;
    // The zero padding matters: alpha 0 with 102030 must be written "#00102030", since "#102030"
    // would be read back as opaque.
    return QStringLiteral("#%1").arg(color.ToArgb(), 8, 16, QLatin1Char('0'));
}

bool ColorText::TryParse(const QString& text, Color& color)
{
    const QString trimmed = text.trimmed();
    std::optional<Color> parsed;
    if (trimmed.startsWith(u'#'))
        parsed = ParseHex(QStringView(trimmed).mid(1));
    else if (trimmed.startsWith(u"rgb", Qt::CaseInsensitive))
        parsed = ParseRgb(trimmed);
    else if (trimmed.startsWith(u"hs", Qt::CaseInsensitive))
        parsed = ParseHueForm(trimmed);
    // Also reached when a prefix matched but its parser failed, so a name starting with "rgb" or
    // "hs" can still be found.
    if (!parsed)
        parsed = NamedColors::Find(trimmed);
    if (!parsed)
        return false;
    color = *parsed;
    return true;
}

Color ColorText::Parse(const QString& text)
{
    Color color;
    // The message quotes the text as given, before trimming.
    if (!TryParse(text, color))
        throw FormatError(InvalidColorMessage(text));
    return color;
}

QString ColorText::InvalidColorMessage(const QString& text)
{
    return QStringLiteral("Invalid color string: '") + text + QStringLiteral("'.");
}

}  // namespace qzo
