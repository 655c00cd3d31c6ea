/*
 * Checks the colour text format in both directions. Format writes a known name where the whole
 * ARGB value has one and hex digits otherwise, while TryParse and Parse accept many more spellings
 * than Format writes. The last test ties the two together: whatever is written must read back to
 * the same colour, alpha included.
 */
#include "core/ColorText.h"
#include "core/FormatError.h"
#include "core/NamedColors.h"

#include <gtest/gtest.h>

using namespace qzo;

TEST(ColorTextTest, WritesKnownNamesElseEightLowerCaseHexDigits)
{
    // The name depends on all four bytes: 0x00FFFFFF is "Transparent", yet 0x00000000, just as
    // invisible, is written in hex so that its black survives.
    const struct { quint32 argb; const char* text; } cases[] = {
        {0xFFFFFFFF, "White"},
        {0x00FFFFFF, "Transparent"},
        {0xFF00FFFF, "Aqua"},      // not Cyan
        {0xFFFF00FF, "Fuchsia"},   // not Magenta
        {0xFF00008B, "DarkBlue"},
        {0xFFFAFAD2, "LightGoldenrodYellow"},
        {0xFF55A012, "#ff55a012"},
        {0x80000000, "#80000000"},
        {0x00000000, "#00000000"},
        {0xFE000000, "#fe000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorText::Format(Color::FromArgb(c.argb)), QString::fromLatin1(c.text)) << std::hex << c.argb;
}

TEST(ColorTextTest, ReadsNamesHexAndFunctionalForms)
{
    // Short hex doubles each digit, with alpha first when there are four: "#8000" gives 88 00 00
    // 00. Fractions are rounded: alpha 0.5 is 127.5 of 255, which becomes 128 or 0x80.
    const struct { const char* text; quint32 argb; } cases[] = {
        {"white", 0xFFFFFFFF},
        {"WHITE", 0xFFFFFFFF},
        {"White", 0xFFFFFFFF},
        {"cyan", 0xFF00FFFF},
        {"transparent", 0x00FFFFFF},
        {"#fff", 0xFFFFFFFF},
        {"#8000", 0x88000000},
        {"#55A012", 0xFF55A012},
        {"#ff55a012", 0xFF55A012},
        {"#80000000", 0x80000000},
        {"  #abc  ", 0xFFAABBCC},
        {"rgb(255, 0, 128)", 0xFFFF0080},
        {"RGB(1,2,3)", 0xFF010203},
        {"rgba(255, 0, 0, 0.5)", 0x80FF0000},
        {"rgba(0,0,0,0)", 0x00000000},
        {"rgba(0,0,0,1)", 0xFF000000},
        {"hsl(0, 100%, 50%)", 0xFFFF0000},
        {"hsl(120, 100%, 25%)", 0xFF008000},
        {"hsla(240, 100%, 50%, 1)", 0xFF0000FF},
        {"hsv(60, 100%, 100%)", 0xFFFFFF00},
        {"hsv(0, 0%, 100%)", 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        Color color;
        ASSERT_TRUE(ColorText::TryParse(QString::fromLatin1(c.text), color)) << c.text;
        EXPECT_EQ(color.ToArgb(), c.argb) << c.text;
    }
}

TEST(ColorTextTest, RejectsOtherTextsWithTheFormatError)
{
    // The two signed texts have six characters after '#', the right length, and a plain number
    // conversion may accept a sign, so each character has to be a hex digit.
    for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#gggggg", "#ff55a0123", "notacolor",
                             "grey", "rgb(256,0,0)", "rgb(1,2)", "rgba(1,2,3)", "rgba(1,2,3,1.5)", "hsl(0,101%,50%)",
                             "rgb(1,2,3", "#-12345", "#+fffff"}) {
        const QString input = QString::fromLatin1(text);
        // Caught by hand because the message matters as well as the type: it must quote the input
        // unchanged.
        try {
            ColorText::Parse(input);
            ADD_FAILURE() << "accepted " << text;
        } catch (const FormatError& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Invalid color string: '") + input + QStringLiteral("'."));
        }
    }
}

TEST(ColorTextTest, EveryWrittenTextReadsBackToTheSameColour)
{
    // Colours are compared, not spellings, since a value with two names is written with one:
    // "cyan" reads as 0xFF00FFFF and is written as "Aqua".
    for (const auto& entry : NamedColors::All()) {
        const Color color = Color::FromArgb(entry.Argb);
        EXPECT_EQ(ColorText::Parse(ColorText::Format(color)), color) << entry.Name;
    }
    for (const quint32 argb : {0x00000000u, 0x12345678u, 0xFF55A012u, 0x7FFFFFFFu, 0x01020304u})
        EXPECT_EQ(ColorText::Parse(ColorText::Format(Color::FromArgb(argb))).ToArgb(), argb);
    EXPECT_EQ(NamedColors::All().size(), 141);
}
