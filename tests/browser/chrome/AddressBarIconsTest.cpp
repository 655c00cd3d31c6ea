#include "browser/chrome/AddressBarIcons.h"

#include "core/icons/FontAwesomeIcon.h"

#include <QLabel>
#include <QPromise>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace qzo;

namespace {

QImage Filled(QColor color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The engine's favicon requests, answered by the test when it likes.
class AddressBarIconsTest : public ::testing::Test
{
protected:
    AddressBarIconsTest()
    {
        panel.show();
        icons = std::make_unique<AddressBarIcons>(
            pageFavicon, engineFavicon, engineIcon, 24,
            [this](const QString& address) {
                requested.push_back(address);
                promises.push_back(std::make_shared<QPromise<std::optional<QImage>>>());
                promises.back()->start();
                return promises.back()->future();
            },
            [this](SearchEngines engine) { return searching && engine == searchedEngine; });
    }

    void Answer(std::size_t index, std::optional<QImage> image)
    {
        promises.at(index)->addResult(image);
        promises.at(index)->finish();
        // The answer is posted back at background priority.
        for (int i = 0; i < 5; ++i)
            QTest::qWait(5);
    }

    QWidget panel;
    QLabel* pageFavicon = new QLabel(&panel);
    QLabel* engineFavicon = new QLabel(&panel);
    FontAwesomeIcon* engineIcon = new FontAwesomeIcon(&panel);
    std::vector<QString> requested;
    std::vector<std::shared_ptr<QPromise<std::optional<QImage>>>> promises;
    bool searching = true;
    SearchEngines searchedEngine = SearchEngines::Google;
    std::unique_ptr<AddressBarIcons> icons;
};

} // namespace

TEST_F(AddressBarIconsTest, TheEnginesSymbolStandsInUntilItsFaviconComesAndTheFaviconIsKept)
{
    icons->ShowAddressBarSearchEngineIcon(SearchEngines::Google);
    EXPECT_EQ(icons->ShownIconValue(), QStringLiteral("fa-brands fa-google"));
    ASSERT_EQ(requested, std::vector<QString>{QStringLiteral("https://www.google.com/")});

    Answer(0, Filled(Qt::blue));
    EXPECT_EQ(icons->ShownIconValue(), QStringLiteral("engine-favicon"));
    EXPECT_TRUE(engineIcon->isHidden());
    EXPECT_TRUE(pageFavicon->isHidden());

    // Back to the page: no favicon of its own gives the globe; searching again needs no download.
    icons->ShowAddressBarFaviconOrFallback();
    EXPECT_EQ(icons->ShownIconValue(), QStringLiteral("fa-solid fa-globe"));
    icons->ShowAddressBarSearchEngineIcon(SearchEngines::Google);
    EXPECT_EQ(icons->ShownIconValue(), QStringLiteral("engine-favicon"));
    EXPECT_EQ(requested.size(), 1u);

    // A page with a favicon shows it once the text is no longer a search.
    icons->SetPageFavicon(Filled(Qt::red));
    icons->ShowAddressBarFaviconOrFallback();
    EXPECT_EQ(icons->ShownIconValue(), QStringLiteral("favicon"));
    EXPECT_TRUE(engineFavicon->pixmap().isNull());
}

TEST_F(AddressBarIconsTest, AFaviconForAnOlderRequestOrAFinishedSearchIsNotShown)
{
    // Bing has no symbol in the free icon set: the magnifier stands in.
    searchedEngine = SearchEngines::Bing;
    icons->ShowAddressBarSearchEngineIcon(SearchEngines::Google);
    icons->ShowAddressBarSearchEngineIcon(SearchEngines::Bing);
    EXPECT_EQ(icons->ShownIconValue(), QStringLiteral("fa-solid fa-magnifying-glass"));
    Answer(0, Filled(Qt::blue));  // Google's, asked before Bing's
    EXPECT_EQ(icons->ShownIconValue(), QStringLiteral("fa-solid fa-magnifying-glass"));

    // The reader stopped typing before Bing's arrived: kept, but not shown.
    searching = false;
    icons->ShowAddressBarFaviconOrFallback();
    Answer(1, Filled(Qt::green));
    EXPECT_EQ(icons->ShownIconValue(), QStringLiteral("fa-solid fa-globe"));
    searching = true;
    icons->ShowAddressBarSearchEngineIcon(SearchEngines::Bing);
    EXPECT_EQ(icons->ShownIconValue(), QStringLiteral("engine-favicon"));
    EXPECT_EQ(requested.size(), 2u);

    // No icon, or a failed download: the symbol stays, and the next search asks again.
    icons->ShowAddressBarSearchEngineIcon(SearchEngines::Yahoo);
    Answer(2, std::nullopt);
    EXPECT_EQ(icons->ShownIconValue(), QStringLiteral("fa-brands fa-yahoo"));
    icons->ShowAddressBarSearchEngineIcon(SearchEngines::Yahoo);
    EXPECT_EQ(requested.size(), 4u);
}
