/*
 * Feeds argument lists to CommandLineOptions::Apply and checks the settings record it changes in
 * place. Many cases start from shared defaults through Applied; those that must prove a value was
 * left alone start from a record with distinctive values. Together they pin down the option loop:
 * an option looks at the argument after it, that argument is still visited in its own turn, and
 * unreadable values leave the setting as it was.
 */
#include "app/CommandLineOptions.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace qzo;

namespace {

// Two families make 1 the last valid typeface index; 2 is already out of range.
const QStringList Fonts{QStringLiteral("Arial"), QStringLiteral("Verdana")};

AppConfig Defaults()
{
    AppConfig config;
    // The color assist option counts these schemes, so they are filled in before any option is
    // applied.
    config.EnsureDefaultSchemes();
    config.ZoomFactor = 1.5;
    return config;
}

AppConfig Applied(const QStringList& arguments, const QLocale& locale = QLocale::c())
{
    AppConfig config = Defaults();
    CommandLineOptions::Apply(config, arguments, Fonts, locale);
    return config;
}

} // namespace

TEST(CommandLineOptionsTest, NumbersAndIndicesGoIntoTheSettingsRecord)
{
    // Typeface indices count from zero, so 1 is the second family, Verdana. The page number is
    // accepted with spaces around it, and the screen may be negative.
    const AppConfig config = Applied({"--language", "1", "--readmode", "2", "--weight", "3", "--screen", "-2",
                                      "--page", " 7 ", "--zoom", "2.25", "--typeface", "1"});
    EXPECT_EQ(config.SelectedLanguage, SupportedLanguages::Nl);
    EXPECT_EQ(config.SelectedAccessibilityReadMode, ReadModes::SingleWord);
    EXPECT_EQ(config.SelectedAccessibilityWeight, ViewerWeights::Bioniq);
    EXPECT_EQ(config.Screen, -2);
    EXPECT_EQ(config.CurrentPageIndex, 7);
    EXPECT_DOUBLE_EQ(config.ZoomFactor, 2.25);
    EXPECT_EQ(config.SelectedAccessibilityFontFamily, QStringLiteral("Verdana"));
}

TEST(CommandLineOptionsTest, FollowsTheRulesOfTheOptionLoop)
{
    // Later wins; an option in last position is ignored.
    EXPECT_DOUBLE_EQ(Applied({"--zoom", "2", "--zoom", "3"}).ZoomFactor, 3.0);
    EXPECT_DOUBLE_EQ(Applied({"--zoom"}).ZoomFactor, 1.5);
    EXPECT_DOUBLE_EQ(Applied({"--zoom", "2", "--zoom"}).ZoomFactor, 2.0);

    // Options match exactly, letter case included.
    EXPECT_FALSE(Applied({"--FULLSCREEN", "true"}).IsFullscreen);
    EXPECT_FALSE(Applied({"-fullscreen", "true"}).IsFullscreen);

    // A value is not consumed: a value that is an option acts as one.
    const AppConfig chained = Applied({"--page", "--zoom", "4"});
    // "--page" finds "--zoom" as its value, which is no number, so the page stays 0; the loop then
    // reaches "--zoom" itself and reads 4.
    EXPECT_EQ(chained.CurrentPageIndex, 0);
    EXPECT_DOUBLE_EQ(chained.ZoomFactor, 4.0);

    // Truth values in any case, with white space around them.
    EXPECT_TRUE(Applied({"--fullscreen", "TRUE"}).IsFullscreen);
    EXPECT_FALSE(Applied({"--browser", " false "}).IsBrowser);
    EXPECT_TRUE(Applied({"--manual", "True"}).IsManual);
    EXPECT_TRUE(Applied({"--browser", "yes"}).IsBrowser);  // not a truth value: unchanged
}

TEST(CommandLineOptionsTest, SourceTakesTheFollowingArgumentsUpToTheNextOption)
{
    // The list of sources ends at an argument that begins with two dashes, so both names are taken
    // and "--fullscreen" still acts as an option.
    const AppConfig two = Applied({"--source", "/tmp/a.pdf", "b c.html", "--fullscreen", "true"});
    EXPECT_EQ(two.CustomHtmlSources, (QStringList{"/tmp/a.pdf", "b c.html"}));
    EXPECT_TRUE(two.IsFullscreen);

    const AppConfig none = Applied({"--source", "--zoom", "2"});
    EXPECT_TRUE(none.CustomHtmlSources.isEmpty());
    EXPECT_DOUBLE_EQ(none.ZoomFactor, 2.0);

    // A lone "-" or "-x" is a source; a one-character "-" too.
    EXPECT_EQ(Applied({"--source", "-", "-x", "--"}).CustomHtmlSources, (QStringList{"-", "-x"}));
    EXPECT_TRUE(Applied({"--source"}).CustomHtmlSources.isEmpty());
}

TEST(CommandLineOptionsTest, ColorAssistCountsSchemesFromOne)
{
    AppConfig selected = Defaults();
    // Starting from "1" tells the outcomes apart: 1 to 4 select that scheme, another number clears
    // the selection, and text that is no number leaves "1" standing.
    selected.SelectedSchemeName = QStringLiteral("1");
    struct
    {
        const char* number;
        std::optional<QString> expected;
    } const cases[] = {
        {"1", QStringLiteral("1")},
        {"4", QStringLiteral("4")},  // the advanced scheme, disabled or not
        {"0", std::nullopt},
        {"5", std::nullopt},
        {"-1", std::nullopt},
        {"x", QStringLiteral("1")},  // not a number: unchanged
    };
    for (const auto& c : cases) {
        AppConfig config = selected;
        CommandLineOptions::Apply(config, {"--colorassist", c.number}, Fonts, QLocale::c());
        EXPECT_EQ(config.SelectedSchemeName, c.expected) << c.number;
    }
}

TEST(CommandLineOptionsTest, OutOfRangeAndUnreadableValuesChangeNothing)
{
    AppConfig base = Defaults();
    base.SelectedAccessibilityFontFamily = QStringLiteral("Arial");
    base.SelectedLanguage = SupportedLanguages::De;
    const QStringList cases[] = {
        {"--typeface", "2"},  {"--typeface", "-2"}, {"--typeface", "one"}, {"--language", "3"},
        {"--language", "-1"}, {"--readmode", "4"},  {"--weight", "1.0"},   {"--zoom", "big"},
        {"--screen", "1e3"},  {"--page", ""},       {"--zoom", "inf"},
    };
    for (const QStringList& arguments : cases) {
        AppConfig config = base;
        CommandLineOptions::Apply(config, arguments, Fonts, QLocale::c());
        // The whole record is compared, so a case also fails if it disturbs some other setting.
        EXPECT_EQ(config, base) << arguments.join(u' ').toStdString();
    }

    AppConfig config = base;
    // Typeface -1 clears the family, while -2 in the cases above changes nothing.
    CommandLineOptions::Apply(config, {"--typeface", "-1"}, Fonts, QLocale::c());
    EXPECT_FALSE(config.SelectedAccessibilityFontFamily.has_value());
}

TEST(CommandLineOptionsTest, NumbersAreReadInTheUsersCulture)
{
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    // The comma is the decimal separator in Dutch and German, the point in the C locale. The zoom
    // accepts an exponent, as in 2,5e0, while the screen number above refuses 1e3.
    EXPECT_DOUBLE_EQ(Applied({"--zoom", "1,75"}, dutch).ZoomFactor, 1.75);
    EXPECT_DOUBLE_EQ(Applied({"--zoom", "1.75"}, QLocale::c()).ZoomFactor, 1.75);
    EXPECT_DOUBLE_EQ(Applied({"--zoom", "2,5e0"}, QLocale(QLocale::German, QLocale::Germany)).ZoomFactor, 2.5);
    EXPECT_EQ(Applied({"--screen", "+3"}, dutch).Screen, 3);
}
