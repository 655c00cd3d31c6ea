/*
 * Runs the selection listener in a real web view on pages from a local server and watches the
 * control's SelectionChanged signal. The fixture loads a page, waits for the navigation to
 * complete and only then installs the listener. Tests change the selection by script, spin the
 * event loop until a report arrives, and compare its text. Reports come asynchronously, so a test
 * that expects no further report has to wait a while before it counts. The highlight colours are
 * checked through the style elements found in the document and its frame.
 */
#include "webview/WebViewControl.h"

#include "webview/RuntimeWebViewScripts.h"
#include "webview/WebViewProfile.h"

#include "support/LocalHttpServer.h"
#include "TaskProbe.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineProfile>
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::SpinUntil;

const Color kWhite = Color::FromRgb(255, 255, 255);
const Color kBlack = Color::FromRgb(0, 0, 0);

// The selection listener of a real host on small pages served from 127.0.0.1.
class SelectionListenerTest : public ::testing::Test
{
protected:
    SelectionListenerTest()
        : profile(WebViewProfile::CreateOffTheRecord(nullptr))
    {
        // The control works on the profile created just above, which is why the destructor deletes
        // the control first.
        control = new WebViewControl(WebViewHostServices{nullptr, profile, nullptr, {}});
        control->resize(800, 600);
        control->show();
        server.AddPage("/inner", "<html><head></head><body><p id='f'>Frame words</p></body></html>");
        // One page holds all the cases: two paragraphs, a search field, a password field and a
        // frame. The frame comes from the same server, so scripts in the top document may reach
        // into it.
        server.AddPage("/page", "<html><head><title>Selection</title></head><body>"
                                "<p id='p'>Selected words</p><p id='q'>Other words</p>"
                                "<input type='search' id='s' value='search words'>"
                                "<input type='password' id='pw' value='secret'>"
                                "<iframe id='frame' src='/inner'></iframe></body></html>");
    }

    ~SelectionListenerTest() override
    {
        // The order matters: Qt WebEngine needs a profile to outlive the pages that use it. The
        // server is a member and so goes only after this body has run.
        delete control;
        delete profile;
    }

    // Opens the page and installs the selection listener as the window does after a navigation.
    void OpenWithListener(bool customColors = false)
    {
        // The spy must exist before the page is rendered, or a completion that came early would be
        // missed. The function returns void because ASSERT_TRUE can only be used in such a
        // function.
        QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
        control->RenderHTMLCore(server.Url("/page").toString(), true, true);
        ASSERT_TRUE(SpinUntil([&] { return completed.count() > 0; }, 20000));
        QCoro::waitFor(control->AddTextSelectionListener(customColors, kWhite, kBlack));
    }

    QString Evaluate(const QString& expression) { return QCoro::waitFor(control->EvaluateScriptAsync(expression)); }

    // The document is an expression, so the same script can select in the top page or in the
    // frame. It takes the selection from the window of that document, since a frame has a
    // selection of its own. Both placeholders are filled by one arg() call, so a percent sign in
    // an inserted text is not taken for a placeholder.
    void Select(const QString& documentExpression, const QString& id)
    {
        Evaluate(QStringLiteral("(function (d) { var r = d.createRange(); r.selectNodeContents(d.getElementById('%1'));"
                                " var s = d.defaultView.getSelection(); s.removeAllRanges(); s.addRange(r); return 1; })(%2)")
                     .arg(id, documentExpression));
    }

    QStringList Reports(const QSignalSpy& spy) const
    {
        QStringList texts;
        // Each entry of the spy is the argument list of one signal, with the selected text as the
        // first argument.
        for (const QList<QVariant>& arguments : spy)
            texts.append(arguments.at(0).toString());
        return texts;
    }

    QWebEngineProfile* profile;
    WebViewControl* control;
    test::LocalHttpServer server;
};

TEST_F(SelectionListenerTest, ASelectionIsReportedOnceAndItsVanishingAsTheEmptyText)
{
    OpenWithListener();
    QSignalSpy changed(control, &WebViewControl::SelectionChanged);
    Select(QStringLiteral("document"), QStringLiteral("p"));
    // Selects the same words again right after the first time, so that several selection changes
    // fall into one burst.
    Evaluate(QStringLiteral("var r = document.createRange(); r.selectNodeContents(document.getElementById('p'));"
                            " getSelection().removeAllRanges(); getSelection().addRange(r); 1"));
    ASSERT_TRUE(SpinUntil([&] { return changed.count() > 0; }, 3000));
    // Waits on after the first report, as a second one for the same burst would come late and the
    // count alone would miss it.
    QTest::qWait(300);
    EXPECT_EQ(Reports(changed), QStringList({QStringLiteral("Selected words")})) << "one burst, one report";

    // The empty report also clears what was last reported, which is what lets the same words count
    // as new below.
    Evaluate(QStringLiteral("getSelection().removeAllRanges(); 1"));
    ASSERT_TRUE(SpinUntil([&] { return changed.count() > 1; }, 3000));
    EXPECT_EQ(changed.last().at(0).toString(), QString());

    // The same text selected again is reported again.
    Select(QStringLiteral("document"), QStringLiteral("p"));
    ASSERT_TRUE(SpinUntil([&] { return changed.count() > 2; }, 3000));
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("Selected words"));
}

TEST_F(SelectionListenerTest, TextFieldsAndFramesAreReadButPasswordsNever)
{
    OpenWithListener();
    QSignalSpy changed(control, &WebViewControl::SelectionChanged);
    // Characters 0 to 6 of "search words" are "search". Text selected in a field has to be read
    // from the field, since the range selection of the document does not contain it.
    Evaluate(QStringLiteral("var s = document.getElementById('s'); s.focus(); s.setSelectionRange(0, 6); 1"));
    ASSERT_TRUE(SpinUntil([&] { return Reports(changed).contains(QStringLiteral("search")); }, 3000))
        << Reports(changed).join(u'|').toStdString();
    EXPECT_EQ(QCoro::waitFor(control->EvaluateStringAsync(RuntimeWebViewScripts::SelectionText())),
              QStringLiteral("search"));

    Evaluate(QStringLiteral("var pw = document.getElementById('pw'); pw.focus(); pw.select(); 1"));
    // An absent report cannot be waited for, so the test gives the listener 400 ms and then looks
    // through all that came.
    QTest::qWait(400);
    for (const QString& report : Reports(changed))
        EXPECT_FALSE(report.contains(QStringLiteral("secret")));
    // The script that reads the selection on request must keep the password back as well, not only
    // the listener.
    EXPECT_EQ(QCoro::waitFor(control->EvaluateStringAsync(RuntimeWebViewScripts::SelectionText())), QString());

    // A selection inside the same-origin frame, with none in the top document.
    Evaluate(QStringLiteral("document.activeElement.blur(); getSelection().removeAllRanges(); 1"));
    Select(QStringLiteral("document.getElementById('frame').contentDocument"), QStringLiteral("f"));
    // Reading the last report is possible here because the search field has already produced one.
    ASSERT_TRUE(SpinUntil([&] { return changed.last().at(0).toString() == QStringLiteral("Frame words"); }, 3000))
        << Reports(changed).join(u'|').toStdString();
    EXPECT_EQ(QCoro::waitFor(control->EvaluateStringAsync(RuntimeWebViewScripts::SelectionText())),
              QStringLiteral("Frame words"));
}

// The paragraph gets 250000 characters and the report holds the first 200000, so one huge
// selection does not cross from the page to the host in full.
TEST_F(SelectionListenerTest, LongSelectionsArriveCutToTwoHundredThousandCharacters)
{
    OpenWithListener();
    QSignalSpy changed(control, &WebViewControl::SelectionChanged);
    Evaluate(QStringLiteral("document.getElementById('q').textContent = 'x'.repeat(250000); 1"));
    Select(QStringLiteral("document"), QStringLiteral("q"));
    ASSERT_TRUE(SpinUntil([&] { return changed.count() > 0; }, 5000));
    EXPECT_EQ(changed.last().at(0).toString(), QString(200000, u'x'));
}

TEST_F(SelectionListenerTest, HighlightColoursAreSetReplacedAndRemovedInDocumentAndFrames)
{
    OpenWithListener(true);
    // Joins the texts of all matching style elements with a bar. One style gives its plain text, a
    // duplicate would show as two texts with a bar between them, and none gives the empty text.
    const QString styles = QStringLiteral(
        "(function (d) { return Array.prototype.map.call(d.querySelectorAll('style#qzo-selection-style'),"
        " function (s) { return s.textContent; }).join('|'); })(%1)");
    const QString top = styles.arg(QStringLiteral("document"));
    const QString frame = styles.arg(QStringLiteral("document.getElementById('frame').contentDocument"));
    // The first colour passed is the text colour and the second the background, so white and black
    // give white text on black.
    const QString expected = QStringLiteral(
        "::selection { background: rgba(0, 0, 0, 1) !important; color: rgba(255, 255, 255, 1) !important; }");
    EXPECT_EQ(Evaluate(top), expected);
    EXPECT_EQ(Evaluate(frame), expected);

    QCoro::waitFor(control->UpdateTextSelectionAppearance(true, Color::FromRgb(255, 255, 0), Color::FromRgb(0, 0, 128)));
    const QString recoloured = QStringLiteral(
        "::selection { background: rgba(0, 0, 128, 1) !important; color: rgba(255, 255, 0, 1) !important; }");
    EXPECT_EQ(Evaluate(top), recoloured) << "replaced in place, never a second style";
    EXPECT_EQ(Evaluate(frame), recoloured);

    // With custom colours off, the two colours passed are not used: the style elements vanish from
    // both documents.
    QCoro::waitFor(control->UpdateTextSelectionAppearance(false, kBlack, kWhite));
    EXPECT_EQ(Evaluate(top), QString());
    EXPECT_EQ(Evaluate(frame), QString());

    // The listeners stay installed once: a selection still gives one report.
    QSignalSpy changed(control, &WebViewControl::SelectionChanged);
    Select(QStringLiteral("document"), QStringLiteral("q"));
    ASSERT_TRUE(SpinUntil([&] { return changed.count() > 0; }, 3000));
    // Listeners installed again by the two updates would add reports, so the test waits for late
    // ones before counting.
    QTest::qWait(300);
    EXPECT_EQ(Reports(changed), QStringList({QStringLiteral("Other words")}));
}

} // namespace
} // namespace qzo
