/*
 * Checks the colour pages of the settings panel: the scheme list, the rule list of the advanced
 * scheme, the rule editor, and the index arithmetic behind dragging rules. The panel tests put
 * schemes and rules into the config, show the page, emit card signals or click buttons, and let
 * posted work run before they read config and cards again. Rules must be in place before the page
 * is opened, because the cards are built from them at that point. The arithmetic tests at the end
 * call static functions with plain numbers and need no panel.
 */
#include "settingsui/cards/AdvancedColorRuleSettingCard.h"
#include "settingsui/cards/CardToggleSwitch.h"
#include "settingsui/cards/ColorRangePreviewControl.h"
#include "settingsui/cards/ColorSettingCard.h"
#include "settingsui/cards/ColorValueButton.h"
#include "settingsui/cards/CursorAccentSettingCard.h"
#include "settingsui/cards/CursorIconSettingCard.h"
#include "settingsui/cards/RuleDragHandle.h"
#include "settingsui/cards/ScaleSettingCard.h"
#include "settingsui/cards/SelectSettingCard.h"
#include "settingsui/cards/ToggleSettingCard.h"
#include "settingsui/views/AdvancedColorRuleReorder.h"
#include "settingsui/views/ColorSectionPages.h"
#include "views/SettingsPageFixture.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <ostream>

using namespace qzo;
using ::testing::Exactly;

namespace {

class ColorSectionPagesTest : public SettingsPageFixture
{
protected:
    // The default schemes must exist before Show builds the page, since the cards come from them.
    // The base set-up runs first because the config and the panel belong to the base fixture.
    void SetUp() override
    {
        SettingsPageFixture::SetUp();
        m_config.EnsureDefaultSchemes();
        Show(SettingsSectionKind::Colors);
    }

    // Looked up at the time of the call. Tests call it again after a page change, because cards
    // fetched earlier may have been replaced.
    QList<ColorSettingCard*> SchemeCards() const { return CardsOf<ColorSettingCard>(); }
    QList<AdvancedColorRuleSettingCard*> RuleCards() const { return CardsOf<AdvancedColorRuleSettingCard>(); }
    // Gives a reference to the live scheme, so writes through it change what the page is built
    // from. The result of the search is dereferenced unchecked, so an advanced scheme must exist;
    // SetUp sees to that.
    CustomColorScheme& Advanced() { return *m_panel->ColorPages().FindAdvancedScheme(); }

    void OpenRuleList()
    {
        // The advanced scheme is the last of the four cards. Its signal is emitted directly, so no
        // button has to be hit with the mouse.
        Q_EMIT SchemeCards().last()->AdvancedClicked(SchemeCards().last());
        Settle();
    }

    // Replaces the rules with `count` new ones named r0, r1 and so on, which makes an order
    // readable as a list of names. It changes the scheme alone, not a page already shown, so it
    // goes before OpenRuleList.
    void GiveRules(int count)
    {
        Advanced().ColorRangeMappings.clear();
        for (int i = 0; i < count; ++i) {
            ColorRangeMapping rule;
            rule.Name = QStringLiteral("r%1").arg(i);
            Advanced().ColorRangeMappings.append(rule);
        }
    }

    QStringList RuleNames()
    {
        QStringList names;
        // A rule's name is optional; one without a name is listed as an empty string, so the
        // result has as many entries as there are rules.
        for (const ColorRangeMapping& rule : Advanced().ColorRangeMappings)
            names.append(rule.Name.value_or(QString()));
        return names;
    }

    // The global position at a fraction of a rule card's height.
    QPointF At(AdvancedColorRuleSettingCard* card, double fraction) const
    {
        // What counts is the side of the card's middle: 0.25 lies above it and aims before the
        // card, 0.9 lies below it and aims after the card.
        return QPointF(card->mapToGlobal(QPoint(card->width() / 2, int(card->height() * fraction))));
    }
};

TEST_F(ColorSectionPagesTest, SchemeCardsSelectAndDeselectTheirScheme)
{
    ASSERT_EQ(SchemeCards().size(), 4);
    EXPECT_EQ(SchemeCards()[0]->NumberLabel()->text(), QStringLiteral("1"));
    EXPECT_EQ(SchemeCards()[0]->CardBorder()->accessibleName(), QStringLiteral("Color 1"));
    EXPECT_TRUE(SchemeCards()[3]->AdvancedButton()->isVisibleTo(SchemeCards()[3]));

    // One report for selecting and one for deselecting. The later click on the disabled scheme
    // would be a third and fail the test.
    EXPECT_CALL(m_callback, UpdatedColor()).Times(Exactly(2));
    Q_EMIT SchemeCards()[1]->CardClicked(SchemeCards()[1]);
    Settle();
    EXPECT_EQ(m_config.SelectedSchemeName, QStringLiteral("2"));
    EXPECT_TRUE(SchemeCards()[1]->IsActiveBoolean());
    // A second click on the selected card clears the selection instead of selecting it again.
    Q_EMIT SchemeCards()[1]->CardClicked(SchemeCards()[1]);
    Settle();
    EXPECT_FALSE(m_config.SelectedSchemeName.has_value());

    // A disabled scheme's card does nothing.
    m_config.CustomColorSchemes[2].IsEnabled = false;
    // The flag was written straight to the config, so the page is shown again to build its cards
    // from the new state.
    Show(SettingsSectionKind::Colors);
    Q_EMIT SchemeCards()[2]->CardClicked(SchemeCards()[2]);
    Settle();
    EXPECT_FALSE(m_config.SelectedSchemeName.has_value());
}

TEST_F(ColorSectionPagesTest, DisablingOnlyTheSelectedSchemeIsReported)
{
    m_config.SelectedSchemeName = QStringLiteral("1");
    Show(SettingsSectionKind::Colors);
    EXPECT_CALL(m_callback, UpdatedColor()).Times(Exactly(1));
    // Scheme 2 is not the selected one: the switch is stored, the selection stays on "1" and no
    // report is due.
    SchemeCards()[1]->EnableSwitch()->setChecked(false);
    EXPECT_FALSE(m_config.CustomColorSchemes[1].IsEnabled);
    EXPECT_EQ(m_config.SelectedSchemeName, QStringLiteral("1"));
    // Disabling the selected scheme also clears the selection, which is the single report expected
    // above.
    SchemeCards()[0]->EnableSwitch()->setChecked(false);
    Settle();
    EXPECT_FALSE(m_config.SelectedSchemeName.has_value());
    EXPECT_FALSE(m_config.CustomColorSchemes[0].IsEnabled);
}

TEST_F(ColorSectionPagesTest, ColourChangesAreStoredAndReportedForTheSelectedSchemeOnly)
{
    m_config.SelectedSchemeName = QStringLiteral("1");
    Show(SettingsSectionKind::Colors);
    // The backend returns this colour in place of a colour dialog the user would confirm.
    m_backend.ColorAnswer = QColor(1, 2, 3);
    // Scheme 2 is not selected: stored and shown, not reported.
    QTest::mouseClick(SchemeCards()[1]->ForegroundColorButton(), Qt::LeftButton);
    EXPECT_EQ(m_config.CustomColorSchemes[1].Foreground, Color::FromRgb(1, 2, 3));
    EXPECT_EQ(SchemeCards()[1]->ForegroundColorDisplay()->SwatchColor(), Color::FromRgb(1, 2, 3));
    EXPECT_CALL(m_callback, UpdatedColor()).Times(Exactly(1));
    QTest::mouseClick(SchemeCards()[0]->BackgroundColorButton(), Qt::LeftButton);
    EXPECT_EQ(m_config.CustomColorSchemes[0].Background, Color::FromRgb(1, 2, 3));
    // Two dialogs were opened, so interaction was handed back twice, even though just one of the
    // two changes was reported.
    EXPECT_EQ(m_window.InteractionRestored, 2);
}

TEST_F(ColorSectionPagesTest, TheRuleListAddsRulesAndGoesBackToTheSchemeList)
{
    GiveRules(0);
    OpenRuleList();
    ASSERT_TRUE(m_panel->IsAdvancedColorPage());
    EXPECT_EQ(CardsOf<ToggleSettingCard>().size(), 1);
    const QList<CursorIconSettingCard*> icons = CardsOf<CursorIconSettingCard>();
    ASSERT_EQ(icons.size(), 2);
    EXPECT_EQ(icons[1]->Title(), QStringLiteral("Add rule"));
    // Six rules make the list taller than the viewport, which the scroll checks below depend on.
    for (int i = 0; i < 6; ++i) {
        // The cards are looked up again in each round because adding a rule changes the page. The
        // sender is null, so the handler must manage without the card argument.
        Q_EMIT CardsOf<CursorIconSettingCard>()[1]->CardClicked(nullptr);
        Settle();
    }
    ASSERT_EQ(Advanced().ColorRangeMappings.size(), 6);
    // This refers into the list itself and is valid only until the list changes; its last use
    // comes before the removal below.
    const ColorRangeMapping& rule = Advanced().ColorRangeMappings.last();
    EXPECT_EQ(rule.Name, QStringLiteral("Color rule"));
    EXPECT_EQ(rule.Source, Color::FromArgb(0xFFFFFFFF));
    EXPECT_EQ(rule.Target, Color::FromArgb(0xFFF0F0F0));
    EXPECT_EQ(rule.TargetProperty, ColorRangeTarget::All);
    EXPECT_DOUBLE_EQ(rule.Tolerance, 8.0);
    EXPECT_TRUE(rule.IsEnabled);
    ASSERT_EQ(RuleCards().size(), 6);
    // The stored name carries no number. The card adds its position, counted from one, so index 5
    // reads "Color rule 6".
    EXPECT_EQ(RuleCards()[5]->TitleText()->text(), QStringLiteral("Color rule 6"));
    QScrollBar* bar = m_panel->ContentScrollViewer()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    // After an addition the page is scrolled to its end, where the new rule is.
    EXPECT_EQ(bar->value(), bar->maximum());

    // Removing a rule in the middle keeps the offset; the rule list's back card leaves it.
    bar->setValue(100);
    Q_EMIT RuleCards()[1]->RemoveClicked(RuleCards()[1]);
    Settle();
    EXPECT_EQ(Advanced().ColorRangeMappings.size(), 5);
    // This needs five remaining rules to still scroll by at least 100; with a shorter page the bar
    // would limit the value by itself.
    EXPECT_EQ(bar->value(), 100);
    Q_EMIT CardsOf<CursorIconSettingCard>()[0]->CardClicked(nullptr);
    Settle();
    EXPECT_FALSE(m_panel->IsAdvancedColorPage());
    EXPECT_EQ(SchemeCards().size(), 4);
}

TEST_F(ColorSectionPagesTest, TheRuleEditorStoresWholeTolerancesAndShowsThemInThePreview)
{
    GiveRules(2);
    // Set before the page opens, because the correction to All is expected from opening the
    // editor, not from a choice in it.
    Advanced().ColorRangeMappings[1].TargetProperty = ColorRangeTarget(7);
    OpenRuleList();
    Q_EMIT RuleCards()[1]->EditClicked(RuleCards()[1]);
    Settle();
    ASSERT_EQ(m_panel->SelectedRule(), 1);
    // A target outside the four is shown and stored as everything.
    EXPECT_EQ(Advanced().ColorRangeMappings[1].TargetProperty, ColorRangeTarget::All);
    ASSERT_EQ(CardsOf<SelectSettingCard>().size(), 1);
    EXPECT_EQ(CardsOf<SelectSettingCard>()[0]->GetCurrentSelectedIndex(), 3);

    ScaleSettingCard* tolerance = CardsOf<ScaleSettingCard>().value(0);
    ColorRangePreviewControl* preview = CardsOf<ColorRangePreviewControl>().value(0);
    ASSERT_TRUE(tolerance && preview);
    // Tolerances are limited to 0 to 100 and rounded to whole numbers with halves going to the
    // even neighbour: 12.5 gives 12 and 13.5 gives 14. Rounding halves up would give 13 for the
    // first.
    const std::pair<double, double> cases[] = {{12.5, 12}, {13.5, 14}, {-3, 0}, {150, 100}};
    for (const auto& [given, stored] : cases) {
        Q_EMIT tolerance->ScaleChanged(tolerance, given);
        EXPECT_DOUBLE_EQ(Advanced().ColorRangeMappings[1].Tolerance, stored) << given;
    }
    // The last case left the tolerance at 100, so a known value is set again before the preview's
    // text is read.
    Q_EMIT tolerance->ScaleChanged(tolerance, 12.5);
    EXPECT_EQ(preview->accessibleName(), QStringLiteral("Color range preview 12%"));

    // The source colour redraws the strip; the apply-to choice is stored; the selected scheme hears of both.
    m_config.SelectedSchemeName = Advanced().Name;
    // One report for the source colour and one for choice 1. The scheme was selected after the
    // tolerance steps, so those do not count, and the rejected choice 4 must not add a third.
    EXPECT_CALL(m_callback, UpdatedColor()).Times(Exactly(2));
    m_backend.ColorAnswer = QColor(255, 0, 0);
    QTest::mouseClick(CardsOf<CursorAccentSettingCard>()[0]->AccentColorButton(), Qt::LeftButton);
    EXPECT_EQ(Advanced().ColorRangeMappings[1].Source, Color::FromRgb(255, 0, 0));
    // The preview was fetched before the colour changed, so the editor has to update this control
    // in place rather than build a new one.
    EXPECT_EQ(preview->Swatches()[50]->BorderColor(), Color::FromRgb(255, 0, 0));
    Q_EMIT CardsOf<SelectSettingCard>()[0]->SelectionIndexChanged(nullptr, 1);
    EXPECT_EQ(Advanced().ColorRangeMappings[1].TargetProperty, ColorRangeTarget::Text);
    // The choices run from 0 to 3, so 4 is one past the end: Text stays stored and nothing is
    // reported.
    Q_EMIT CardsOf<SelectSettingCard>()[0]->SelectionIndexChanged(nullptr, 4);
    EXPECT_EQ(Advanced().ColorRangeMappings[1].TargetProperty, ColorRangeTarget::Text);

    // Back (the card, as Escape) returns to the rule list.
    Q_EMIT CardsOf<CursorIconSettingCard>()[0]->CardClicked(nullptr);
    Settle();
    EXPECT_FALSE(m_panel->SelectedRule().has_value());
    EXPECT_EQ(RuleCards().size(), 2);
}

TEST_F(ColorSectionPagesTest, AnEditorIndexOutsideTheRulesFallsBackToTheRuleList)
{
    GiveRules(1);
    m_panel->SetAdvancedColorPage(true);
    // The page state is set directly to an index that navigation would not reach with one rule.
    // Show has to notice this, drop the selection and build the list instead of the editor.
    m_panel->SetSelectedRule(5);
    Show(SettingsSectionKind::Colors);
    EXPECT_FALSE(m_panel->SelectedRule().has_value());
    EXPECT_EQ(RuleCards().size(), 1);
}

TEST_F(ColorSectionPagesTest, HandleKeysMoveARuleAndKeepTheFocusOnItsHandle)
{
    GiveRules(3);
    OpenRuleList();
    // The first rule cannot go up and the last cannot go down; both requests leave the order as it
    // was.
    Q_EMIT RuleCards()[0]->MoveUpRequested(RuleCards()[0]);
    Q_EMIT RuleCards()[2]->MoveDownRequested(RuleCards()[2]);
    Settle();
    EXPECT_EQ(RuleNames(), (QStringList{"r0", "r1", "r2"}));
    Q_EMIT RuleCards()[0]->MoveDownRequested(RuleCards()[0]);
    Settle();
    EXPECT_EQ(RuleNames(), (QStringList{"r1", "r0", "r2"}));
    // The focus follows the rule to its new place, so pressing the key again moves the same rule
    // further.
    EXPECT_EQ(QApplication::focusWidget(), RuleCards()[1]->DragHandle());
    // The moved rule is still named "r0" in the scheme; the title shows its position, which is now
    // the second.
    EXPECT_EQ(RuleCards()[1]->TitleText()->text(), QStringLiteral("Color rule 2"));

    // The selected advanced scheme hears of a move.
    m_config.SelectedSchemeName = Advanced().Name;
    EXPECT_CALL(m_callback, UpdatedColor()).Times(Exactly(1));
    // The order before this is r1, r0, r2, so moving index 2 up swaps r2 with r0.
    Q_EMIT RuleCards()[2]->MoveUpRequested(RuleCards()[2]);
    Settle();
    EXPECT_EQ(RuleNames(), (QStringList{"r1", "r2", "r0"}));
}

TEST_F(ColorSectionPagesTest, DraggingARuleBelowTheLastCardMovesItToTheEnd)
{
    GiveRules(4);
    OpenRuleList();
    // One list serves the whole drag: the moves change the looks of these cards but do not rebuild
    // them.
    QList<AdvancedColorRuleSettingCard*> cards = RuleCards();
    AdvancedColorRuleReorder& reorder = m_panel->ColorPages().Reorder();
    Q_EMIT cards[1]->ReorderDragStarted(cards[1], At(cards[1], 0.5));
    EXPECT_EQ(m_panel->PointerDragCount(), 1);
    EXPECT_TRUE(cards[1]->IsDraggingVisual());

    // Over the upper half of the third card: the order would stay, no indicator.
    Q_EMIT cards[1]->ReorderDragMoved(cards[1], At(cards[2], 0.25));
    // Index 2 is the gap right behind the dragged card at index 1, so dropping here would put the
    // rule back where it was.
    EXPECT_EQ(reorder.DropIndex(), 2);
    for (AdvancedColorRuleSettingCard* card : cards) {
        EXPECT_FALSE(AdvancedColorRuleSettingCard::IsDropIndicatorVisible(card->DropBeforeIndicator()));
        EXPECT_FALSE(AdvancedColorRuleSettingCard::IsDropIndicatorVisible(card->DropAfterIndicator()));
    }
    // Over the lower half of the last card: after it.
    Q_EMIT cards[1]->ReorderDragMoved(cards[1], At(cards[3], 0.9));
    // A drop index equal to the number of cards means past the end. No card follows it, so the
    // mark is the one after card 3.
    EXPECT_EQ(reorder.DropIndex(), 4);
    EXPECT_TRUE(AdvancedColorRuleSettingCard::IsDropIndicatorVisible(cards[3]->DropAfterIndicator()));
    Q_EMIT cards[1]->ReorderDragCompleted(cards[1], At(cards[3], 0.9));
    Settle();
    // Taking r1 out first shifts the later rules up by one, so drop index 4 becomes final index 3.
    EXPECT_EQ(RuleNames(), (QStringList{"r0", "r2", "r3", "r1"}));
    EXPECT_EQ(m_panel->PointerDragCount(), 0);
    EXPECT_FALSE(reorder.DragSource().has_value());
}

TEST_F(ColorSectionPagesTest, ACancelledDragKeepsTheOrderAndClearsTheLooks)
{
    GiveRules(4);
    OpenRuleList();
    QList<AdvancedColorRuleSettingCard*> cards = RuleCards();
    Q_EMIT cards[2]->ReorderDragStarted(cards[2], At(cards[2], 0.5));
    // A tenth of the way down the first card gives drop index 0, shown by the mark before that
    // card.
    Q_EMIT cards[2]->ReorderDragMoved(cards[2], At(cards[0], 0.1));
    EXPECT_TRUE(AdvancedColorRuleSettingCard::IsDropIndicatorVisible(cards[0]->DropBeforeIndicator()));
    // There is no Settle after this: the order, the looks and the drag count have to be right as
    // soon as the signal returns.
    Q_EMIT cards[2]->ReorderDragCanceled(cards[2]);
    EXPECT_EQ(RuleNames(), (QStringList{"r0", "r1", "r2", "r3"}));
    EXPECT_FALSE(cards[2]->IsDraggingVisual());
    EXPECT_FALSE(AdvancedColorRuleSettingCard::IsDropIndicatorVisible(cards[0]->DropBeforeIndicator()));
    EXPECT_EQ(m_panel->PointerDragCount(), 0);
}

// Enabled rules alone give the colours if there are some. If none is enabled, the targets of the
// disabled ones are used in list order, so the preview is empty just for a scheme without rules.
TEST(ColorSectionHelpersTest, PreviewColoursPreferTheEnabledRules)
{
    CustomColorScheme scheme;
    EXPECT_TRUE(ColorSectionPages::GetAdvancedColorRulePreviewColors(scheme).isEmpty());
    ColorRangeMapping a;
    a.Target = Color::FromRgb(1, 1, 1);
    a.IsEnabled = false;
    ColorRangeMapping b;
    b.Target = Color::FromRgb(2, 2, 2);
    b.IsEnabled = false;
    scheme.ColorRangeMappings = {a, b};
    EXPECT_EQ(ColorSectionPages::GetAdvancedColorRulePreviewColors(scheme), (QList<Color>{a.Target, b.Target}));
    scheme.ColorRangeMappings[1].IsEnabled = true;
    EXPECT_EQ(ColorSectionPages::GetAdvancedColorRulePreviewColors(scheme), (QList<Color>{b.Target}));
}

// ---- Reorder maths ---------------------------------------------------------------------------

using Extent = AdvancedColorRuleReorder::CardExtent;
using Place = AdvancedColorRuleReorder::DropIndicatorPlace;

TEST(ColorRuleReorderMathsTest, TheDropIndexIsTheFirstCardWhoseMiddleIsBelowThePointer)
{
    // An extent is a top and a height, so the middles are at 50, 150 and 350; the third card has
    // no measured extent.
    const QList<std::optional<Extent>> cards = {Extent{0, 100}, Extent{100, 100}, std::nullopt, Extent{300, 100}};
    EXPECT_EQ(AdvancedColorRuleReorder::ComputeDropIndex(cards, 10), 0);
    // A pointer exactly on a middle counts as past it, so 50 already gives the next card.
    EXPECT_EQ(AdvancedColorRuleReorder::ComputeDropIndex(cards, 50), 1);
    EXPECT_EQ(AdvancedColorRuleReorder::ComputeDropIndex(cards, 149), 1);
    // The unmeasured card is skipped.
    EXPECT_EQ(AdvancedColorRuleReorder::ComputeDropIndex(cards, 250), 3);
    // The pointer has reached the last middle, so the result is the number of cards, including the
    // unmeasured one.
    EXPECT_EQ(AdvancedColorRuleReorder::ComputeDropIndex(cards, 350), 4);
    EXPECT_EQ(AdvancedColorRuleReorder::ComputeDropIndex({}, 0), 0);
}

// One row of the indicator table. An empty source means that no card is being dragged, and an
// empty place means that no mark is shown. In a place, the flag tells whether the mark is after
// the card instead of before it.
struct IndicatorCase
{
    // Becomes part of the test's name, so it must be unique in the table and consist of letters,
    // digits or underscores.
    const char* name;
    int drop;
    std::optional<int> source;
    std::optional<Place> place;
};

// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// raw bytes of the struct. It has to stay in the same namespace as IndicatorCase.
void PrintTo(const IndicatorCase& c, std::ostream* os)
{
    *os << c.name;
}

class DropIndicatorTest : public ::testing::TestWithParam<IndicatorCase>
{
};

TEST_P(DropIndicatorTest, OneIndicatorOrNone)
{
    // The number of cards is fixed at 4, so the valid drop indices in the table are 0 to 4, and 9
    // is treated as 4.
    EXPECT_EQ(AdvancedColorRuleReorder::DropIndicatorFor(GetParam().drop, GetParam().source, 4), GetParam().place);
}

// With source 1, both drop 1 and drop 2 leave the order unchanged and show no mark. Without a
// source there is no such place to leave out, so drop 2 marks card 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropIndicatorTest,
    ::testing::Values(IndicatorCase{"OnItsOwnPlace", 1, 1, std::nullopt},
                      IndicatorCase{"JustBelowItself", 2, 1, std::nullopt},
                      IndicatorCase{"AboveTheFirst", 0, 2, Place{0, false}},
                      IndicatorCase{"PastTheLast", 4, 1, Place{3, true}},
                      IndicatorCase{"BeyondTheEndIsLimited", 9, 1, Place{3, true}},
                      IndicatorCase{"NoSource", 2, std::nullopt, Place{2, false}}),
    [](const ::testing::TestParamInfo<IndicatorCase>& info) { return std::string(info.param.name); });

TEST(ColorRuleReorderMathsTest, TheCommitTargetAllowsForTheRemovedRule)
{
    // A, B, C, D: A dropped between C and D lands at 2.
    EXPECT_EQ(AdvancedColorRuleReorder::CommitTarget(0, 3, 4), 2);
    // Moving up needs no correction, because the removed rule lies behind the place of insertion.
    EXPECT_EQ(AdvancedColorRuleReorder::CommitTarget(2, 0, 4), 0);
    EXPECT_EQ(AdvancedColorRuleReorder::CommitTarget(1, 4, 4), 3);
    // 2 less the removed rule is 1, the place the rule already has, so there is nothing to commit.
    EXPECT_EQ(AdvancedColorRuleReorder::CommitTarget(1, 2, 4), std::nullopt);
    EXPECT_EQ(AdvancedColorRuleReorder::CommitTarget(1, 1, 4), std::nullopt);
    EXPECT_EQ(AdvancedColorRuleReorder::CommitTarget(4, 0, 4), std::nullopt);
    // A drop index beyond the end is refused here, whereas DropIndicatorFor limits it to the last
    // place.
    EXPECT_EQ(AdvancedColorRuleReorder::CommitTarget(0, 5, 4), std::nullopt);
    EXPECT_EQ(AdvancedColorRuleReorder::CommitTarget(std::nullopt, 1, 4), std::nullopt);
    QList<ColorRangeMapping> rules(2);
    // MoveRule takes a final index, so with two rules 2 is already outside, although it would be a
    // valid drop index.
    EXPECT_FALSE(AdvancedColorRuleReorder::MoveRule(rules, 0, 2));
    EXPECT_FALSE(AdvancedColorRuleReorder::MoveRule(rules, -1, 0));
}

} // namespace
