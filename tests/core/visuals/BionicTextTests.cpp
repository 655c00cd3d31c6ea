/*
 * Checks the bold-prefix conversion of text at three levels: the markup built from a plain string,
 * a single converted label, and a widget tree styled through ApplyTypographyOverride. Expected
 * markup is compared in a bracket notation that Marked derives from the HTML. The tree test
 * depends on its order of calls, as each step starts from the texts and saved state the previous
 * one left behind.
 */
#include "core/visuals/BionicText.h"
#include "core/visuals/SettingsVisualUtilities.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace qzo;

namespace {

// Writes the bold runs of the markup as [..] and the rest as plain text, unescaped.
QString Marked(const QString& html)
{
    QString marked = html;
    // The wrapper has to go first: a later replacement turns each remaining closing span tag into
    // a bracket, so the wrapper's own end tag would add a stray one. The dot must match line
    // breaks too, because one case ends in a newline.
    static const QRegularExpression wrapper(QStringLiteral("^<span style=\"white-space:pre-wrap\">(.*)</span>$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    marked.replace(wrapper, QStringLiteral("\\1"));
    marked.replace(QStringLiteral("<span style=\"font-weight:800\">"), QStringLiteral("["));
    marked.replace(QStringLiteral("</span>"), QStringLiteral("]"));
    marked.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    marked.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    marked.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // Ampersands are decoded last, so that text which itself spells an entity is unescaped once
    // and not twice.
    marked.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return marked;
}

// Half of a word is rounded up: Hello has five characters, so three are bold. Apostrophes, hyphens
// and underscores count as part of the word, which gives don't three of five. Where the cut would
// fall between a letter and its accent, the bold run takes in the accent: two of the three units
// in the last-but-one row become three.
TEST(BionicText, BoldsTheFirstHalfOfEveryWord)
{
    struct Case
    {
        QString Text;
        QString Expected;
    };
    const Case cases[] = {
        {u"Hello word"_qs, u"[Hel]lo [wo]rd"_qs},
        {u"don't well-known it\u2019s"_qs, u"[don]'t [well-]known [it]\u2019s"_qs},
        {u"a I, b."_qs, u"a I, b."_qs},                                  // one-letter words stay plain
        {u"x2 42 snake_case"_qs, u"[x]2 [4]2 [snake]_case"_qs},
        {u"<b>&amp"_qs, u"<b>&[am]p"_qs},                                 // markup in the text is escaped
        {u"\U0001D400\U0001D401\U0001D402"_qs, u"[\U0001D400\U0001D401]\U0001D402"_qs},  // never half a pair
        {u"e\u0301te"_qs, u"[e\u0301]te"_qs},                            // combining mark: word char
        {u"ab\u0301"_qs, u"[ab\u0301]"_qs},                              // a mark stays on its letter
        {u"  two  spaces\n"_qs, u"  [tw]o  [spa]ces\n"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Marked(BionicText::BuildBionicHtml(c.Text)), c.Expected) << c.Text.toStdString();
    // Marked decodes entities and so cannot tell an escaped angle bracket from a raw one; the raw
    // string is needed here. The lone b stays plain, hence no bold span interrupts the prefix.
    EXPECT_TRUE(BionicText::BuildBionicHtml(u"<b>&amp"_qs).startsWith(u"<span style=\"white-space:pre-wrap\">&lt;b&gt;&amp;"_qs));
}

// Reads the label back through a text document, because only the rendered text shows whether both
// spaces, the ampersand and the angle bracket survive the trip through HTML.
TEST(BionicText, ConvertedLabelShowsTheTextWithItsSpacing)
{
    QLabel label;
    label.setText(u"Tom & Jerry  <3"_qs);
    QSet<QWidget*> visited;
    BionicText::ApplyBionicTextToControl(&label, true, visited);
    QTextDocument document;
    document.setHtml(label.text());
    EXPECT_EQ(document.toPlainText(), u"Tom & Jerry  <3"_qs);
}

TEST(BionicText, TypographyConvertsLabelsOfATreeAndRestoresThemOnLeaving)
{
    QWidget panel;
    // The layout hands the widgets added below to the panel as children, so the panel on the stack
    // deletes them.
    auto* layout = new QVBoxLayout(&panel);
    auto* title = new QLabel(u"Colours"_qs);
    auto* nested = new QWidget;
    // This label sits one level deeper, so it is converted only if the walk goes beyond direct
    // children.
    auto* hint = new QLabel(u"Pick a scheme"_qs, nested);
    auto* rich = new QLabel(u"<i>own markup</i>"_qs);
    auto* button = new QPushButton(u"Save"_qs);
    layout->addWidget(title);
    layout->addWidget(nested);
    layout->addWidget(rich);
    layout->addWidget(button);

    SettingsVisualUtilities::ApplyTypographyOverride(&panel, u"Arial"_qs, ViewerWeights::Bioniq);
    EXPECT_EQ(Marked(title->text()), u"[Colo]urs"_qs);
    EXPECT_EQ(Marked(hint->text()), u"[Pi]ck a [sch]eme"_qs);
    EXPECT_EQ(title->textFormat(), Qt::RichText);
    EXPECT_EQ(rich->text(), u"<i>own markup</i>"_qs);
    EXPECT_EQ(panel.font().families(), QStringList{u"Arial"_qs});
    EXPECT_EQ(panel.font().weight(), QFont::Normal);

    // Applying again keeps the saved text; a text the application set meanwhile is taken up.
    hint->setText(u"Choose"_qs);
    // The title still holds generated markup at this point. Its unchanged result shows that the
    // saved plain text is the source, not the markup, which would otherwise be converted twice.
    SettingsVisualUtilities::ApplyTypographyOverride(&panel, u"Arial"_qs, ViewerWeights::Bioniq);
    EXPECT_EQ(Marked(title->text()), u"[Colo]urs"_qs);
    EXPECT_EQ(Marked(hint->text()), u"[Cho]ose"_qs);

    // Any trace of the conversion must be gone after switching to another weight: text, text
    // format and saved copy. The hint returns to Choose, not to the text it was created with.
    SettingsVisualUtilities::ApplyTypographyOverride(&panel, u"Arial"_qs, ViewerWeights::Bold);
    EXPECT_EQ(title->text(), u"Colours"_qs);
    EXPECT_EQ(title->textFormat(), Qt::AutoText);
    EXPECT_EQ(hint->text(), u"Choose"_qs);
    EXPECT_TRUE(BionicText::SavedText(title).isNull());
    EXPECT_EQ(panel.font().weight(), QFont::Bold);
}

// The parent gets a Light weight so that an inherited weight can be told apart from an explicit
// Normal one. Without a family, the control gets the two-entry default list, and that list stays
// in place even when the weight goes back to Default.
TEST(BionicText, WeightsAndDefaultFamilyOnTheControlFont)
{
    QWidget parent;
    QFont parentFont = parent.font();
    parentFont.setWeight(QFont::Light);
    parent.setFont(parentFont);
    auto* control = new QWidget(&parent);

    SettingsVisualUtilities::ApplyTypographyOverride(control, std::nullopt, ViewerWeights::Italic);
    EXPECT_EQ(control->font().families(), (QStringList{u"Inter"_qs, u"Segoe UI"_qs}));
    EXPECT_TRUE(control->font().italic());
    EXPECT_EQ(control->font().weight(), QFont::Normal);

    // Default drops the control's own weight and style: it shows its parent's again.
    SettingsVisualUtilities::ApplyTypographyOverride(control, std::nullopt, ViewerWeights::Default);
    EXPECT_FALSE(control->font().italic());
    EXPECT_EQ(control->font().weight(), QFont::Light);
    EXPECT_EQ(control->font().families(), (QStringList{u"Inter"_qs, u"Segoe UI"_qs}));

    AppConfig settings;
    settings.SelectedAccessibilityFontFamily = u"Verdana"_qs;
    settings.SelectedAccessibilityWeight = ViewerWeights::Bold;
    SettingsVisualUtilities::ApplyTypography(control, settings);
    EXPECT_EQ(control->font().families(), QStringList{u"Verdana"_qs});
    EXPECT_EQ(control->font().weight(), QFont::Bold);
}

} // namespace
