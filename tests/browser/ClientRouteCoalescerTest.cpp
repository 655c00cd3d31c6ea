#include "browser/ClientRouteCoalescer.h"

#include <QList>
#include <QTest>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

WebRouteChangedPayload Route(const QString& url, const QString& reason)
{
    WebRouteChangedPayload route;
    route.Url = url;
    route.Title = QString();
    route.Reason = reason;
    return route;
}

TEST(ClientRouteCoalescer, ABurstHandsOnItsFirstAtOnceThenTheLastOfTheInterval)
{
    QList<WebRouteChangedPayload> handed;
    ClientRouteCoalescer coalescer([&](WebRouteChangedPayload route) { handed.append(route); });
    coalescer.Offer(Route(QStringLiteral("https://a.test/1"), QStringLiteral("pushState")));
    ASSERT_EQ(handed.size(), 1);
    for (int i = 2; i <= 1000; ++i) {
        coalescer.Offer(Route(QStringLiteral("https://a.test/%1").arg(i),
            i == 500 ? QStringLiteral("pushState") : QStringLiteral("replaceState")));
    }
    EXPECT_EQ(handed.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.size() == 2; }, 1000));
    EXPECT_EQ(handed.last().Url, QStringLiteral("https://a.test/1000"));
    // One of the merged routes added a history entry: the handed-on one does too.
    EXPECT_EQ(handed.last().Reason, QStringLiteral("pushState"));
    QTest::qWait(2 * ClientRouteCoalescer::Interval.count());
    EXPECT_EQ(handed.size(), 2);
    EXPECT_FALSE(coalescer.HasPending());

    // Replacing routes alone stay replacing.
    for (int i = 1; i <= 3; ++i)
        coalescer.Offer(Route(QStringLiteral("https://a.test/r%1").arg(i), QStringLiteral("popstate")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.size() == 4; }, 1000));
    EXPECT_EQ(handed.last().Url, QStringLiteral("https://a.test/r3"));
    EXPECT_EQ(handed.last().Reason, QStringLiteral("popstate"));

    // A waiting route is forgotten when its page goes.
    coalescer.Offer(Route(QStringLiteral("https://a.test/gone"), QStringLiteral("pushState")));
    coalescer.Offer(Route(QStringLiteral("https://a.test/gone/2"), QStringLiteral("pushState")));
    coalescer.Discard();
    QTest::qWait(3 * ClientRouteCoalescer::Interval.count());
    EXPECT_FALSE(handed.last().Url->startsWith(QStringLiteral("https://a.test/gone/")));
}

TEST(ClientRouteCoalescer, AddsAtMostAFewHistoryEntriesASecond)
{
    qint64 now = 10000;
    QStringList reasons;
    ClientRouteCoalescer coalescer(
        [&](WebRouteChangedPayload route) { reasons.append(route.Reason.value_or(QString())); }, [&] { return now; });
    // Routes far enough apart to go one by one, each asking for an entry of its own.
    for (int i = 0; i < 8; ++i, now += 150)
        coalescer.Offer(Route(QStringLiteral("https://a.test/%1").arg(i), QStringLiteral("pushState")));
    const QString push = QStringLiteral("pushState");
    const QString replace = QStringLiteral("replaceState");
    // At 0, 150 and 300 ms entries are added; until the first leaves the second, routes replace.
    EXPECT_EQ(reasons, (QStringList{push, push, push, replace, replace, replace, replace, push}));
}

} // namespace
