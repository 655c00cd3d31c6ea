/*
 * Checks a copy of the address bar's text that is edited by relayed typing instead of by a text
 * box. BeginSession loads an address and selects all of it; each Apply then works on the text,
 * caret and selection the previous one left, and reports what came of it. The steps therefore
 * depend on their order.
 */
#include "browser/chrome/AddressBarPipedText.h"

#include <gtest/gtest.h>

using namespace qzo;

namespace {

using Outcome = AddressBarPipedText::Outcome;

TEST(AddressBarPipedTextTest, RelayedTypingEditsTheCopyLikeATextBox)
{
    AddressBarPipedText piped;
    piped.BeginSession(QStringLiteral("https://old.example/"));
    EXPECT_EQ(piped.SelectionStart(), 0);
    EXPECT_EQ(piped.SelectionEnd(), 20);

    // The first character replaces the whole selected address.
    EXPECT_EQ(piped.Apply("text", "e", {}, true), Outcome::Edited);
    EXPECT_EQ(piped.Text(), "e");
    // The line break turns into a space, which the backspace after it removes again.
    EXPECT_EQ(piped.Apply("paste", "xample.org\n", {}, true), Outcome::Edited);
    EXPECT_EQ(piped.Text(), "example.org ") << "a pasted line break stays on the line";
    EXPECT_EQ(piped.Apply("command", {}, "backspace", true), Outcome::Edited);
    EXPECT_EQ(piped.Text(), "example.org");
    // Command names are read in any letter case, and a mere caret move counts as an edit.
    EXPECT_EQ(piped.Apply("command", {}, "HOME", true), Outcome::Edited);
    EXPECT_EQ(piped.Caret(), 0);
    EXPECT_EQ(piped.Apply("command", {}, "backspace", true), Outcome::Ignored) << "nothing before the caret";
    EXPECT_EQ(piped.Apply("command", {}, "delete", true), Outcome::Edited);
    EXPECT_EQ(piped.Text(), "xample.org");
    // Moves the caret from 0 to 1, so the hyphen lands between the x and the a.
    EXPECT_EQ(piped.Apply("command", {}, "right", true), Outcome::Edited);
    EXPECT_EQ(piped.Apply("text", "-", {}, true), Outcome::Edited);
    EXPECT_EQ(piped.Text(), "x-ample.org");
    EXPECT_EQ(piped.Apply("command", {}, "end", true), Outcome::Edited);
    // Still reported as an edit although the caret cannot move on, unlike a backspace at the
    // start.
    EXPECT_EQ(piped.Apply("command", {}, "right", true), Outcome::Edited);
    EXPECT_EQ(piped.Caret(), 11) << "the caret stops at the end";
    EXPECT_EQ(piped.Apply("command", {}, "unknown", true), Outcome::Ignored);
    EXPECT_EQ(piped.Apply("text", {}, {}, true), Outcome::Ignored);
}

TEST(AddressBarPipedTextTest, OutsideASessionOnlyEnterAndEscapeCount)
{
    AddressBarPipedText piped;
    // Puts the caret behind the last of the 21 characters and selects nothing.
    piped.ResetTo(QStringLiteral("https://page.example/"));
    EXPECT_EQ(piped.Apply("text", "a", {}, false), Outcome::Ignored);
    EXPECT_EQ(piped.Text(), "https://page.example/");
    EXPECT_EQ(piped.Apply("Command", {}, "Enter", false), Outcome::Submit);
    EXPECT_EQ(piped.Apply("command", {}, "escape", false), Outcome::Cancel);
    EXPECT_EQ(piped.Caret(), 21);
    EXPECT_EQ(piped.SelectionStart(), piped.SelectionEnd());
}

} // namespace
