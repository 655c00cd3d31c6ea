/*
 * Normalizes, validates and lists icon values, partly with the shared built-in catalogue and
 * partly with a small one parsed from JSON. The constructor takes a loader function, which lets a
 * test supply its own data, a null pointer or unreadable text, or hold the loader back. The full
 * list arrives as a future, so tests wait for it before reading the result.
 */
#include "core/icons/CursorIconCatalog.h"

#include "support/WaitFor.h"

#include <QSemaphore>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <atomic>

using qzo::CursorIconCatalog;
using qzo::FontAwesomeCatalogue;

namespace {

std::shared_ptr<const FontAwesomeCatalogue> SmallCatalogue()
{
    // Parsed once and shared by the tests that use it. Of its five icon and style pairs the full
    // list keeps four: duotone is left out, and "ban" adds nothing because it has no svg. The
    // capital in "Apple" serves to check that letter case is kept.
    static const auto catalogue = FontAwesomeCatalogue::FromJson(R"({
        "circle": {"svg": {"solid": {"viewBox": [0,0,512,512], "path": "M0 0h1v1z"},
                           "regular": {"viewBox": [0,0,512,512], "path": "M0 0h1v1z"}}},
        "Apple": {"svg": {"brands": {"viewBox": [0,0,384,512], "path": "M0 0h1v1z"},
                          "duotone": {"viewBox": [0,0,384,512], "path": "M0 0h1v1z"}}},
        "ban": {"label": "no svg here"},
        "bolt": {"svg": {"solid": {"viewBox": [0,0,448,512], "path": "M0 0h1v1z"}}}
    })");
    return catalogue;
}

struct NormalizeCase
{
    QString Value;
    QString Normalized;
};

TEST(CursorIconCatalog, NormalizesAgainstTheBuiltInIconSet)
{
    CursorIconCatalog& catalog = CursorIconCatalog::Shared();
    // This fallback belongs to the built-in set. The small catalogue has no arrow-pointer, and the
    // tests below get "fa-solid fa-circle" from it instead.
    const QString fallback = QStringLiteral("fa-solid fa-arrow-pointer");
    const NormalizeCase cases[] = {
        {QStringLiteral("  fa-solid fa-gear \t"), QStringLiteral("fa-solid fa-gear")},
        {QStringLiteral("FA-SOLID fa-gear"), QStringLiteral("FA-SOLID fa-gear")},  // style letter case is free
        {QStringLiteral("fa-solid fa-GEAR"), fallback},                             // icon names are exact
        {QStringLiteral("fa-solid\tfa-gear"), fallback},   // matches the form, but only spaces split it
        {QStringLiteral("fa-light fa-gear"), fallback},    // not a free style
        {QStringLiteral("fa-regular fa-circle"), QStringLiteral("fa-regular fa-circle")},
        {QStringLiteral("fa-brands fa-github"), QStringLiteral("fa-brands fa-github")},
        {QStringLiteral("fa-solid fa-no-such-icon"), fallback},
        {QStringLiteral("   "), fallback},
        {QString(), fallback},
    };
    for (const NormalizeCase& c : cases)
        EXPECT_EQ(catalog.NormalizeIcon(c.Value), c.Normalized) << c.Value.toStdString();
}

TEST(CursorIconCatalog, DisplayNameKeepsAWellFormedValueWithoutAskingTheCatalogue)
{
    CursorIconCatalog catalog([] { return SmallCatalogue(); });
    // A display name needs only the right form and is trimmed, while NormalizeIcon also wants the
    // icon to exist. The same unknown name therefore survives here and is replaced in the next
    // check.
    EXPECT_EQ(catalog.CreateDisplayName(u" fa-solid fa-no-such-icon "_qs), u"fa-solid fa-no-such-icon"_qs);
    EXPECT_EQ(catalog.NormalizeIcon(u"fa-solid fa-no-such-icon"_qs), u"fa-solid fa-circle"_qs);
    EXPECT_EQ(catalog.CreateDisplayName(u"not an icon"_qs), u"fa-solid fa-circle"_qs);
}

TEST(CursorIconCatalog, WithoutCatalogueEverythingIsInvalidAndTheListEmpty)
{
    CursorIconCatalog catalog([] { return std::shared_ptr<const FontAwesomeCatalogue>(); });
    // With no catalogue there is no icon to fall back on, so the result is empty.
    EXPECT_EQ(catalog.NormalizeIcon(u"fa-solid fa-gear"_qs), QString());
    EXPECT_FALSE(catalog.IsValidIconValue(u"fa-solid fa-arrow-pointer"_qs));
    const QFuture<QStringList> list = catalog.GetFullIconOptionsAsync();
    ASSERT_TRUE(WaitForFuture(list));
    EXPECT_TRUE(list.result().isEmpty());
}

TEST(CursorIconCatalog, FullListHasEachStyleOnceSortedWithoutRegardToCase)
{
    CursorIconCatalog catalog([] { return SmallCatalogue(); });
    const QFuture<QStringList> list = catalog.GetFullIconOptionsAsync();
    ASSERT_TRUE(WaitForFuture(list));
    // Sorted by the whole value, ignoring letter case: "fa-brands" < "fa-regular" < "fa-solid".
    EXPECT_EQ(list.result(), QStringList({u"fa-brands fa-Apple"_qs, u"fa-regular fa-circle"_qs,
                                          u"fa-solid fa-bolt"_qs, u"fa-solid fa-circle"_qs}));
    // Every listed value is known valid afterwards, even one the pattern alone would not decide.
    EXPECT_TRUE(catalog.IsValidIconValue(u"fa-brands fa-Apple"_qs));
    // A later caller gets the stored list at once.
    const QFuture<QStringList> again = catalog.GetFullIconOptionsAsync();
    // Checked without waiting first, which a new build could not be relied on to pass.
    EXPECT_TRUE(again.isFinished());
    EXPECT_EQ(again.result(), list.result());
}

TEST(CursorIconCatalog, FullListIsBuiltOnceForManyConcurrentCallers)
{
    // Starts with no permits, so the loader blocks until the release below.
    QSemaphore gate;
    std::atomic<int> reads = 0;
    CursorIconCatalog catalog([&] {
        // Atomic because the loader may run on another thread than the one that reads the count.
        // It must not run on the calling thread: the direct call below would then block here
        // before it could reach the release.
        ++reads;
        gate.acquire();  // hold the build until every caller has asked
        return SmallCatalogue();
    });

    // The outer future ends when the call has returned, the inner one when the list is built.
    QList<QFuture<QFuture<QStringList>>> callers;
    for (int i = 0; i < 8; ++i)
        callers.append(QtConcurrent::run([&catalog] { return catalog.GetFullIconOptionsAsync(); }));
    QList<QFuture<QStringList>> builds{catalog.GetFullIconOptionsAsync()};
    for (auto& caller : callers) {
        // Every call has returned before the gate opens, so none can come late and simply find a
        // finished list.
        caller.waitForFinished();
        builds.append(caller.result());
    }
    for (const auto& build : builds)
        EXPECT_FALSE(build.isFinished());  // all wait on the one held build
    // One permit is enough for one loader run. A second run would stay blocked in acquire.
    gate.release();
    for (const auto& build : builds) {
        ASSERT_TRUE(WaitForFuture(build));
        EXPECT_EQ(build.result().size(), 4);
    }
    EXPECT_EQ(reads.load(), 1);
}

TEST(CursorIconCatalog, UnreadableCatalogueFaultsTheBuild)
{
    CursorIconCatalog catalog([]() -> std::shared_ptr<const FontAwesomeCatalogue> {
        return FontAwesomeCatalogue::FromJson("[1, 2");
    });
    QFuture<QStringList> list = catalog.GetFullIconOptionsAsync();
    // A failed build still finishes its future. The exception is kept there and thrown by
    // result().
    ASSERT_TRUE(WaitForFuture(list));
    EXPECT_ANY_THROW(list.result());
    // An unreadable catalogue makes the validity check throw, whereas a null one makes it answer
    // false.
    EXPECT_ANY_THROW(catalog.IsValidIconValue(u"fa-solid fa-gear"_qs));
}

TEST(CursorIconCatalog, BuiltInListCoversTheFreeIconSet)
{
    const QFuture<QStringList> list = CursorIconCatalog::Shared().GetFullIconOptionsAsync();
    ASSERT_TRUE(WaitForFuture(list));
    const QStringList values = list.result();
    // A lower bound, so a set that gains icons still passes.
    EXPECT_GT(values.size(), 2000);
    EXPECT_TRUE(values.contains(u"fa-solid fa-circle"_qs));
    EXPECT_TRUE(values.contains(u"fa-regular fa-circle"_qs));
    EXPECT_TRUE(values.contains(u"fa-brands fa-github"_qs));
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }));
}

} // namespace
