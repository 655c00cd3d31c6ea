/*
 * Compares the home and search addresses built for each listed engine and the percent-escaping of
 * the query text. The query parameter differs by engine: Startpage takes "query", Yahoo "p" and
 * the others here "q".
 */
#include "core/search/SearchEngineUtilities.h"

#include <gtest/gtest.h>

using qzo::SearchEngines;
using qzo::SearchEngineUtilities;

namespace {

TEST(SearchEngineUtilities, AddressesOfEveryEngine)
{
    struct Case
    {
        SearchEngines Engine;
        const char16_t* Home;
        const char16_t* Search;
    };
    // The last two rows cast numbers outside the listed engines, one above and one below, and
    // expect DuckDuckGo's addresses.
    const Case cases[] = {
        {SearchEngines::DuckDuckGo, u"https://duckduckgo.com/", u"https://duckduckgo.com/?q=x"},
        {SearchEngines::Google, u"https://www.google.com/", u"https://www.google.com/search?q=x"},
        {SearchEngines::Bing, u"https://www.bing.com/", u"https://www.bing.com/search?q=x"},
        {SearchEngines::Startpage, u"https://www.startpage.com/", u"https://www.startpage.com/sp/search?query=x"},
        {SearchEngines::Brave, u"https://search.brave.com/", u"https://search.brave.com/search?q=x"},
        {SearchEngines::Ecosia, u"https://www.ecosia.org/", u"https://www.ecosia.org/search?q=x"},
        {SearchEngines::Yahoo, u"https://search.yahoo.com/", u"https://search.yahoo.com/search?p=x"},
        {static_cast<SearchEngines>(42), u"https://duckduckgo.com/", u"https://duckduckgo.com/?q=x"},
        {static_cast<SearchEngines>(-1), u"https://duckduckgo.com/", u"https://duckduckgo.com/?q=x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SearchEngineUtilities::GetHomeUrl(c.Engine), QString::fromUtf16(c.Home));
        EXPECT_EQ(SearchEngineUtilities::BuildSearchUrl(c.Engine, u"x"_qs), QString::fromUtf16(c.Search));
    }
}

TEST(SearchEngineUtilities, EscapesAllButUnreservedCharactersInUpperCaseHex)
{
    // The space becomes %20 and not a plus sign. An unescaped ampersand would start another
    // parameter and cut the query short.
    EXPECT_EQ(SearchEngineUtilities::BuildSearchUrl(SearchEngines::Startpage, u"a b&c"_qs),
              u"https://www.startpage.com/sp/search?query=a%20b%26c"_qs);
    // A null query keeps the parameter with an empty value.
    EXPECT_EQ(SearchEngineUtilities::BuildSearchUrl(SearchEngines::Google, QString()),
              u"https://www.google.com/search?q="_qs);
    EXPECT_EQ(SearchEngineUtilities::EscapeDataString(u"Az09-._~ +/?=#%\u00e9\U0001F600"_qs),
              u"Az09-._~%20%2B%2F%3F%3D%23%25%C3%A9%F0%9F%98%80"_qs);
    // Nothing is trimmed.
    EXPECT_EQ(SearchEngineUtilities::EscapeDataString(u" x "_qs), u"%20x%20"_qs);
}

} // namespace
