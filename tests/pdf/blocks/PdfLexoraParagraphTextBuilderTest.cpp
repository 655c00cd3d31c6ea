/*
 * Checks how the lines of a paragraph become one string. Lines are normally joined by a space, but
 * a word divided by a hyphen and an address broken across lines are put together without one. The
 * second test covers the recognition of address parts on single tokens.
 */
#include "blocks/BlockFixtures.h"
#include "kvd/KvdTestRuns.h"
#include "pdf/blocks/PdfLexoraParagraphTextBuilder.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

// The hyphen goes only before a lower-case letter; before a capital or digit it stays, with a
// space. Existing blanks are not trimmed: three, the joining one and two more give six.
TEST(PdfLexoraParagraphTextBuilderTest, JoinsLines)
{
    struct Case
    {
        QStringList Lines;
        QString Expected;
    };
    const std::vector<Case> cases = {
        {{"A single line"}, "A single line"},
        {{"plain words", "more words"}, "plain words more words"},
        {{"an exam-", "ple of words"}, "an example of words"},
        {{"a well-", "Known name"}, "a well- Known name"},
        {{"pages 10-", "20 of the book"}, "pages 10- 20 of the book"},
        {{"see https://example.org/", "docs/page for more"}, "see https://example.org/docs/page for more"},
        {{"see www.example.", "org/path now"}, "see www.example.org/path now"},
        {{"mail me@", "example.org today"}, "mail me@example.org today"},
        {{"read example.org", "today"}, "read example.org today"},
        {{"the end.", "Next part"}, "the end. Next part"},
        {{"spaced end   ", "  next"}, "spaced end      next"},
        {{}, ""},
    };

    const PdfLexoraParagraphTextBuilder builder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Lines.join(u'|').toStdString());
        EXPECT_EQ(builder.Build(test::TextOnlyLines(c.Lines)), c.Expected);
    }
}

TEST(PdfLexoraParagraphTextBuilderTest, UrlFragments)
{
    for (const char* token : {"HTTPS://x", "Www.example", "a/b", "?q", "k=v", "me@", "example.org", "ab.cd"})
        EXPECT_TRUE(PdfLexoraParagraphTextBuilder::LooksLikeUrlFragment(token)) << token;
    // A dotted name needs at least two letters on each side of the dot, so "a.org" and "example.c"
    // fail while "ab.cd" passes. This keeps abbreviations and sentence ends from being glued to
    // the next line.
    for (const char* token : {"word", "e.g.", "U.S.", "end.", "a.org", "example.c", "example.c0m", ""})
        EXPECT_FALSE(PdfLexoraParagraphTextBuilder::LooksLikeUrlFragment(token)) << token;
}

} // namespace
} // namespace qzo
