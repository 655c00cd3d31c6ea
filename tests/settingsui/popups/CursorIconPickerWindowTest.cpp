/*
 * Exercises the icon picker dialog against a fake catalog: filling the tile grid in batches,
 * filtering by search text, moving the focus by key, choosing or cancelling, and the Alt
 * shortcuts. Open builds a picker over a catalog that has finished loading, Show puts it on screen
 * and runs the event loop, and the tests then read tiles, labels and the result. The last test
 * builds its picker directly, because it needs a catalog that is still loading. Tiles appear only
 * as events are processed, so a check made before or after a pass tests different things.
 */
#include "core/AppConfig.h"
#include "core/languages/LanguageUtilities.h"
#include "core/listeners/ISettingsUpdatedCallback.h"
#include "core/visuals/SettingsVisualUtilities.h"
#include "settingsui/cards/FocusMarkOverlay.h"
#include "settingsui/popups/CursorIconPickerWindow.h"
#include "settingsui/popups/CursorIconTile.h"
#include "support/FakeIconCatalog.h"
#include "support/MockSettingsUpdatedCallback.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

using MockCallback = MockSettingsUpdatedCallback;

// Runs posted steps once (one batch of tiles per call at most).
void Pass()
{
    // Neither call waits for new events, so a pass returns quickly and does not sit out the pause
    // of the search box. Tests of that pause use qWaitFor instead.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void Settle()
{
    // A fixed number of passes, not a condition. The default catalog needs four batches after the
    // first (120, 180, 240, 252), so 40 leaves ample room for focus and paint events as well.
    for (int i = 0; i < 40; ++i)
        Pass();
}

const Color Accent = Color::FromArgb(0xFFCC2200);

// The strict mock fails a test on a callback it does not expect, so the tests that use Open also
// check that searching, moving and choosing notify nobody. Only the Alt key test sets
// expectations.
class CursorIconPickerWindowTest : public ::testing::Test
{
protected:
    // The tests compare English texts such as "252 icons", so the language must be loaded before a
    // picker is built.
    void SetUp() override { LanguageUtilities::LoadLanguage(QStringLiteral("en")); }

    // The count is the number of icons in the fake catalog, not of tiles: two icons have a second
    // style, so 250 gives 252 values and 20 gives 22.
    std::unique_ptr<CursorIconPickerWindow> Open(const QString& icon, int count = 250)
    {
        m_icons = std::make_unique<FakeIconCatalog>(count);
        // Waiting here lets the picker find a finished list when it is constructed. Without it the
        // first batch would depend on timing, which is the case the last test covers.
        m_icons->Catalog().GetFullIconOptionsAsync().waitForFinished();
        auto picker = std::make_unique<CursorIconPickerWindow>(icon, Accent, 1.5, false, &m_config, &m_callback,
                                                               &m_icons->Catalog());
        // The width decides the number of columns, and the navigation cases count on the three
        // that 760 gives.
        picker->resize(760, 620);
        return picker;
    }

    // ASSERT macros need a function that returns void. A failure in here ends Show only; the
    // calling test goes on.
    void Show(CursorIconPickerWindow& picker)
    {
        picker.show();
        // hasFocus is true only in the active window, so the focus checks depend on this call.
        picker.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        Settle();
    }

    // Pickers get the address of the config and the callback. They are locals of the test bodies,
    // so they are gone before these members are destroyed.
    AppConfig m_config;
    ::testing::StrictMock<MockCallback> m_callback;
    // Held by pointer because Open makes a new catalog with its own count.
    std::unique_ptr<FakeIconCatalog> m_icons;
};

// The icon value is passed with blanks around it and must still match one tile, so the comparison
// has to ignore them. The window is not shown here; filling does not depend on it.
TEST_F(CursorIconPickerWindowTest, MarksOnlyTheCurrentIconAndFillsInBatches)
{
    auto picker = Open(QStringLiteral("  fa-solid fa-arrow-pointer "));
    // 252 values (two icons also have a regular style): 60 tiles at once, the rest in batches.
    EXPECT_EQ(picker->CandidateCount(), 252);
    // No pass has run yet, so these 60 tiles must already exist when Open returns.
    EXPECT_EQ(picker->ShownTiles().size(), 60);
    EXPECT_EQ(picker->ResultTextBlock()->text(), "252 icons");
    EXPECT_EQ(picker->TitleTextBlock()->text(), "CHOOSE CURSOR ICON");
    EXPECT_EQ(picker->accessibleName(), "Choose cursor icon");
    // Later batches come behind other work, 60 at a time, the last with the remaining 12.
    for (int i = 0; i < 10 && picker->ShownTiles().size() < 252; ++i) {
        Pass();
        // 60 is not in the list, so the first pass has to add a batch. Later passes may add none,
        // which is why the loop allows ten where four can do.
        EXPECT_THAT(picker->ShownTiles().size(), ::testing::AnyOf(120, 180, 240, 252));
    }
    EXPECT_EQ(picker->ShownTiles().size(), 252);

    int marked = 0;
    for (CursorIconTile* tile : picker->ShownTiles()) {
        if (!tile->IsCurrent())
            continue;
        ++marked;
        EXPECT_EQ(tile->Value(), "fa-solid fa-arrow-pointer");
        EXPECT_EQ(tile->BorderWidth(), 4);
        EXPECT_EQ(tile->CurrentBorder(), Accent.ToQColor());
        EXPECT_EQ(tile->accessibleName(), "fa-solid fa-arrow-pointer Selected");
        EXPECT_EQ(tile->NameText()->font().weight(), QFont::DemiBold);
    }
    // The checks in the loop run only for a marked tile and would pass if there were none, so the
    // count is needed too.
    EXPECT_EQ(marked, 1);
}

TEST_F(CursorIconPickerWindowTest, SearchFiltersOnceAfterTheLastKeyAndStopsQueuedBatches)
{
    auto picker = Open(QStringLiteral("fa-solid fa-arrow-pointer"));
    Show(*picker);
    const int generation = picker->RenderGeneration();
    QTest::keyClicks(picker->SearchTextBox(), QStringLiteral("ARR"));
    // The generation rises while the old list of 252 is still in place: typing alone outdates the
    // rendering under way, before the filter runs.
    EXPECT_GT(picker->RenderGeneration(), generation);
    EXPECT_EQ(picker->CandidateCount(), 252) << "no list before the pause";
    // "ARR" finds names in lower case, so the search ignores case. The two hits are the
    // arrow-pointer and arrow-up icons checked below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->CandidateCount() == 2; }, 2000));
    EXPECT_EQ(picker->ResultTextBlock()->text(), "2 icons");
    Settle();
    EXPECT_EQ(picker->StatusText()->text(), "2 icons");
    // Fatal on a mismatch, because the next lines index the list.
    ASSERT_EQ(picker->ShownTiles().size(), 2);
    EXPECT_EQ(picker->ShownTiles()[0]->Value(), "fa-solid fa-arrow-pointer");
    EXPECT_EQ(picker->ShownTiles()[1]->Value(), "fa-solid fa-arrow-up");

    picker->SearchTextBox()->setText(QStringLiteral("no such thing"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->CandidateCount() == 0; }, 2000));
    EXPECT_EQ(picker->ResultTextBlock()->text(), "0 icons");
    // An empty search text is no filter: the full list returns, even after a search without hits.
    picker->SearchTextBox()->clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->CandidateCount() == 252; }, 2000));
}

// One key press and the tile it must lead to. Tile indexes count from 0 in rendered order. The
// name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct NavigationCase
{
    const char* name;
    int from;  // -1: from the search box
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int to;  // -1: the focus stays in the search box
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would print the raw bytes of the case.
void PrintTo(const NavigationCase& c, std::ostream* os)
{
    *os << c.name;
}

class CursorIconPickerNavigationTest : public CursorIconPickerWindowTest,
                                       public ::testing::WithParamInterface<NavigationCase>
{
};

TEST_P(CursorIconPickerNavigationTest, MovesBetweenRenderedTilesWithoutWrapping)
{
    const NavigationCase& c = GetParam();
    // 22 values fit in the first batch of 60, so index 21 is the last tile of the whole list.
    auto picker = Open(QStringLiteral("fa-solid fa-arrow-pointer"), 20);  // 22 values
    Show(*picker);
    ASSERT_TRUE(picker->SearchTextBox()->hasFocus());
    ASSERT_EQ(picker->GetOptionColumnCount(), 3);  // floor((760 - 148) / 200)
    if (c.from >= 0)
        picker->ShownTiles()[c.from]->setFocus();
    Pass();
    // The key goes to whichever widget has the focus, as a real key would, so the pass before it
    // must have settled the focus.
    QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
    Pass();
    if (c.to < 0) {
        EXPECT_TRUE(picker->SearchTextBox()->hasFocus());
        return;
    }
    EXPECT_EQ(QApplication::focusWidget(), picker->ShownTiles()[c.to]);
}

// With three columns, Down adds 3 and Up takes 3 away, and a target outside the list is limited to
// its ends: 2 goes down to 5, 2 goes up to 0 (not -1), and 20 goes down to 21 (not 23). Qt reports
// Shift+Tab as Key_Backtab with the Shift modifier.
INSTANTIATE_TEST_SUITE_P(
    Keys, CursorIconPickerNavigationTest,
    ::testing::Values(NavigationCase{"DownFromSearchTakesTheFirst", -1, Qt::Key_Down, Qt::NoModifier, 0},
                      NavigationCase{"TabFromSearchTakesTheFirst", -1, Qt::Key_Tab, Qt::NoModifier, 0},
                      NavigationCase{"ShiftTabFromSearchTakesTheLast", -1, Qt::Key_Backtab, Qt::ShiftModifier, 21},
                      NavigationCase{"LeftStaysInTheSearchBox", -1, Qt::Key_Left, Qt::NoModifier, -1},
                      NavigationCase{"UpStaysInTheSearchBox", -1, Qt::Key_Up, Qt::NoModifier, -1},
                      NavigationCase{"DownMovesOneRow", 2, Qt::Key_Down, Qt::NoModifier, 5},
                      NavigationCase{"UpFromTheFirstRowTakesTheFirst", 2, Qt::Key_Up, Qt::NoModifier, 0},
                      NavigationCase{"RightOnTheLastStays", 21, Qt::Key_Right, Qt::NoModifier, 21},
                      NavigationCase{"ShiftRightMovesLikeRight", 4, Qt::Key_Right, Qt::ShiftModifier, 5},
                      NavigationCase{"TabMovesOn", 7, Qt::Key_Tab, Qt::NoModifier, 8},
                      NavigationCase{"DownNearTheEndTakesTheLast", 20, Qt::Key_Down, Qt::NoModifier, 21}),
    [](const ::testing::TestParamInfo<NavigationCase>& info) { return std::string(info.param.name); });

TEST_F(CursorIconPickerWindowTest, EnterSpaceOrAClickChooseAndEscapeCloses)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        auto picker = Open(QStringLiteral("fa-solid fa-arrow-pointer"), 20);
        Show(*picker);
        picker->ShownTiles()[3]->setFocus();
        QTest::keyClick(picker->ShownTiles()[3], key);
        // result() is the dialog code of QDialog, while Result() is the chosen icon value. They
        // differ only in the case of one letter.
        EXPECT_EQ(picker->result(), QDialog::Accepted);
        EXPECT_EQ(picker->Result(), picker->ShownTiles()[3]->Value());
    }
    auto clicked = Open(QStringLiteral("fa-solid fa-arrow-pointer"), 20);
    Show(*clicked);
    // The right button chooses too, not just the left one.
    QTest::mouseClick(clicked->ShownTiles()[1], Qt::RightButton);
    EXPECT_EQ(clicked->Result(), clicked->ShownTiles()[1]->Value());

    auto escaped = Open(QStringLiteral("fa-solid fa-arrow-pointer"), 20);
    Show(*escaped);
    QTest::keyClicks(escaped->SearchTextBox(), QStringLiteral("ic"));
    // Escape closes the picker at once, even with text in the search box; it does not clear the
    // text first.
    QTest::keyClick(escaped->SearchTextBox(), Qt::Key_Escape);
    EXPECT_EQ(escaped->result(), QDialog::Rejected);
    EXPECT_EQ(escaped->Result(), std::nullopt);
}

// The arrows move the focus mark from tile to tile, away from the current icon's tile, and Enter
// chooses the tile the mark is on.
TEST_F(CursorIconPickerWindowTest, TheFocusMarkFollowsTheArrowsAndEnterChoosesItsTile)
{
    auto picker = Open(QStringLiteral("fa-solid fa-arrow-pointer"), 20);
    Show(*picker);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        Pass();
    }
    CursorIconTile* moved = picker->ShownTiles()[5];  // three columns: first, two right, one down
    EXPECT_EQ(picker->FocusMark()->MarkedWidget(), moved);
    // geometry() is relative to the parent widget, so this comparison holds only while mark and
    // tile share a parent.
    EXPECT_TRUE(picker->FocusMark()->geometry().contains(moved->geometry()));
    EXPECT_FALSE(moved->IsCurrent());
    // Its caption shows whole; the whole name is its tool tip and accessible name.
    QLabel* caption = moved->NameText();
    EXPECT_LE(caption->sizeHint().width(), caption->width());
    EXPECT_LE(caption->sizeHint().height(), caption->height());
    EXPECT_EQ(moved->toolTip(), moved->Value());
    EXPECT_TRUE(moved->accessibleName().startsWith(moved->DisplayName()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(picker->result(), QDialog::Accepted);
    EXPECT_EQ(picker->Result(), moved->Value());
}

TEST_F(CursorIconPickerWindowTest, AltKeysCycleSchemeFontAndWeightForwardAndRecolour)
{
    // There must be schemes to cycle through, or the name could not change below.
    m_config.EnsureDefaultSchemes();
    auto picker = Open(QStringLiteral("fa-solid fa-arrow-pointer"), 20);
    Show(*picker);
    const std::optional<QString> scheme = m_config.SelectedSchemeName;
    // Expectations must be set before the keys are sent. Two Alt+C presses, one Alt+F and one
    // Alt+T give these counts; if Ctrl+C cycled as well, it would be a third colour update and
    // fail the test.
    EXPECT_CALL(m_callback, UpdatedColor()).Times(2);
    EXPECT_CALL(m_callback, UpdatedFont()).Times(1);
    EXPECT_CALL(m_callback, UpdatedWeight()).Times(1);
    QTest::keyClick(picker->SearchTextBox(), Qt::Key_C, Qt::AltModifier);
    EXPECT_NE(m_config.SelectedSchemeName, scheme);
    // The expected palette is computed from the changed config, so tiles that are already on
    // screen must take the new colours.
    EXPECT_EQ(picker->ShownTiles()[1]->CurrentBackground(),
              SettingsVisualUtilities::CreatePalette(m_config).CardBackground.ToQColor());
    QTest::keyClick(picker->SearchTextBox(), Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier);  // still forward
    QTest::keyClick(picker->SearchTextBox(), Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(picker->SearchTextBox(), Qt::Key_T, Qt::AltModifier);
    // Ctrl+C is no cycling key.
    QTest::keyClick(picker->SearchTextBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(picker->isVisible());
}

TEST_F(CursorIconPickerWindowTest, OpensAtOnceAndFillsWhenTheListArrives)
{
    // The second argument makes the catalog hold its list back until Release.
    FakeIconCatalog slow(120, true);
    // Config and callback are null here: the picker must open and fill without them.
    CursorIconPickerWindow picker(QStringLiteral("fa-solid fa-arrow-pointer"), Accent, 1.0, true, nullptr, nullptr,
                                  &slow.Catalog());
    EXPECT_FALSE(picker.IsIconListLoaded());
    EXPECT_TRUE(picker.ShownTiles().isEmpty());
    EXPECT_EQ(picker.ResultTextBlock()->text(), "");
    slow.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker.IsIconListLoaded(); }, 5000));
    EXPECT_EQ(picker.CandidateCount(), 122);
    // Read as soon as the list counts as loaded, so the first batch must come in the same step;
    // the other 62 follow later.
    EXPECT_EQ(picker.ShownTiles().size(), 60);
    EXPECT_EQ(picker.ResultTextBlock()->text(), "122 icons");
}

} // namespace
