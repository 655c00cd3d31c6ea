/*
 * Checks the labels and descriptions built from translation templates, and their English
 * fallbacks. The strings come either from ForLanguage, which gets its table through a function
 * such as Translations, or from ForTranslations, which takes a table directly. Row and column
 * positions go in counted from zero and appear counted from one.
 */
#include "pdf/kvd/PdfAccessibleStrings.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

// Stand-in for the application's UI-text tables.
PdfAccessibleStrings::TranslationTable Translations(const QString& languageId)
{
    if (languageId == QStringLiteral("nl"))
        return {{QStringLiteral("LexoraPdfPageLabel"), QStringLiteral("Pagina {0}")}};
    if (languageId == QStringLiteral("de"))
        return {{QStringLiteral("LexoraPdfPageLabel"), QStringLiteral("Seite {0}")}};
    return {{QStringLiteral("LexoraPdfPageLabel"), QStringLiteral("Page {0}")}};
}

TEST(PdfAccessibleStringsTest, PageLabelFollowsTheConversionLanguage)
{
    const auto dutch = PdfAccessibleStrings::ForLanguage(QStringLiteral("nl"), Translations);
    EXPECT_EQ(dutch.PageLabel(7), QStringLiteral("Pagina 7"));
    // The image label contains the page label, so it is half translated here: the table has just
    // the page key, and the rest comes out in English.
    EXPECT_EQ(dutch.ImageLabel(7, 2), QStringLiteral("Image 2, Pagina 7"));
    EXPECT_EQ(dutch.TableDescription(3, 4), QStringLiteral("Table with 3 rows and 4 columns."));
    EXPECT_EQ(PdfAccessibleStrings::ForLanguage(QStringLiteral("de"), Translations).PageLabel(12),
              QStringLiteral("Seite 12"));
    EXPECT_EQ(PdfAccessibleStrings::ForLanguage(QStringLiteral("en"), Translations).ImageLabel(3, 2),
              QStringLiteral("Image 2, Page 3"));
}

TEST(PdfAccessibleStringsTest, PageLabelKeyMissingEmptyOrMalformed)
{
    // A missing key falls back to "Page {0}", but a key with an empty text is kept and gives an
    // empty label.
    EXPECT_EQ(PdfAccessibleStrings::ForTranslations({}).PageLabel(4), QStringLiteral("Page 4"));
    EXPECT_EQ(PdfAccessibleStrings::ForTranslations({{QStringLiteral("LexoraPdfPageLabel"), QString()}}).PageLabel(4),
              QString());
    // These templates have a brace or placeholder that cannot be filled, so the text comes back
    // unchanged for page 1 as well as page 9.
    for (const QString broken : {QStringLiteral("Pagina {0"), QStringLiteral("Page {1}"), QStringLiteral("Page }0{"),
                                 QStringLiteral("Page {x}")}) {
        const auto strings = PdfAccessibleStrings::ForTranslations({{QStringLiteral("LexoraPdfPageLabel"), broken}});
        EXPECT_EQ(strings.PageLabel(1), broken);
        EXPECT_EQ(strings.PageLabel(9), broken);
    }
    // Doubled braces give single ones, and {0,3} pads on the left to three characters: 7 becomes
    // two spaces and a 7, after the space already in the template.
    const auto escaped =
        PdfAccessibleStrings::ForTranslations({{QStringLiteral("LexoraPdfPageLabel"), QStringLiteral("{{p}} {0,3}")}});
    EXPECT_EQ(escaped.PageLabel(7), QStringLiteral("{p}   7"));
}

TEST(PdfAccessibleStringsTest, TableTexts)
{
    const auto strings = PdfAccessibleStrings::ForTranslations({});
    EXPECT_EQ(strings.TableCaption({}), QStringLiteral("Table"));
    EXPECT_EQ(strings.TableCaption({QStringLiteral("Name"), QStringLiteral("Price")}), QStringLiteral("Table: Name, Price"));
    EXPECT_EQ(strings.TableHeaderCellLabel(QStringLiteral("  "), 0), QString());
    EXPECT_EQ(strings.TableHeaderCellLabel(QStringLiteral(" Price "), 1), QStringLiteral("Column 2 header: Price"));
    // Without headers the cell is named by its column number: index 2 gives column 3.
    EXPECT_EQ(strings.TableBodyCellLabel(QStringLiteral(" 42 "), 0, 2, {}), QStringLiteral("Row 1, column 3: 42"));
    // Headers replace the column number. They are trimmed, and the blank one is skipped, so no
    // stray comma is left.
    EXPECT_EQ(strings.TableBodyCellLabel(QStringLiteral(" 42 "), 0, 2, {QStringLiteral(" Price"), QStringLiteral(" ")}),
              QStringLiteral("Row 1, Price: 42"));
    EXPECT_EQ(strings.TableBodyCellLabel(QStringLiteral("x"), 4, 0, {QStringLiteral("A"), QStringLiteral("B")}),
              QStringLiteral("Row 5, A, B: x"));
    // A blank cell gets no label, even when it has a header.
    EXPECT_EQ(strings.TableBodyCellLabel(QStringLiteral("\t"), 0, 0, {QStringLiteral("A")}), QString());
}

} // namespace
} // namespace qzo
