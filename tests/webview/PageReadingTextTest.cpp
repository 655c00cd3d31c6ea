/*
 * Loads small pages from a local server into a real web view and compares the text read from them
 * with the exact text expected. Most tests add a page, open it, and then read it twice: as plain
 * text, and as content whose links are ranges in the text. Both readings go through the page's
 * scripts and come back as messages, so a page must have finished loading first. Together the
 * expected texts set the reading rules: what is left out, where words and blocks are separated,
 * and where a long page is cut.
 */
#include "webview/WebViewControl.h"

#include "webview/PageReadingDrivers.h"
#include "webview/RuntimeWebViewScripts.h"
#include "webview/WebViewProfile.h"
#include "webview/manipulators/PageTextManipulator.h"

#include "support/LocalHttpServer.h"
#include "TaskProbe.h"

#include <QSignalSpy>
#include <QWebEngineProfile>
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace qzo {
namespace {

using test::SpinUntil;

// Text is what the link's range must cut out of the content, so a case needs no hand-counted
// offsets.
struct ExpectedLink
{
    QString Text;
    QString Url;
};

// The reading drivers of a real host on small pages served from 127.0.0.1.
class PageReadingTextTest : public ::testing::Test
{
protected:
    PageReadingTextTest()
        : profile(WebViewProfile::CreateOffTheRecord(nullptr))
    {
        control = new WebViewControl(WebViewHostServices{nullptr, profile, nullptr, {}});
        // Some tests depend on how the pieces of a line are laid out, so the view gets a fixed
        // size and is shown.
        control->resize(800, 600);
        control->show();
    }

    ~PageReadingTextTest() override
    {
        // The control goes first because a web engine profile must outlive the pages that use it.
        // The server is a member and is destroyed after this body.
        delete control;
        delete profile;
    }

    bool Open(const QString& path)
    {
        // The spy is set up before the navigation starts, so that a quick completion is not
        // missed.
        QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
        control->RenderHTMLCore(server.Url(path).toString(), true, true);
        // Gives false when nothing completes within 20 seconds or when the last navigation failed.
        // The short circuit keeps last() from being called on an empty spy.
        return SpinUntil([&] { return completed.count() > 0; }, 20000)
               && completed.last().at(0).value<WebViewControlNavigationCompletedEventArgs>().IsSuccess;
    }

    // These helpers run the event loop until the task ends, so a test can read the page in plain
    // sequence. A read that gets no answer in 5 seconds gives empty text and fails the comparison.
    QString Evaluate(const QString& expression) { return QCoro::waitFor(control->EvaluateScriptAsync(expression)); }
    QString PlainText() { return QCoro::waitFor(control->RequestPageTextAsync(5000ms)); }
    ReadingTextContent Content() { return QCoro::waitFor(control->RequestPageTextContentAsync(5000ms)); }

    // The title is there to be ignored: were it read, its words would show up in the compared
    // text. The charset is needed for the non-ASCII characters in some bodies.
    static QByteArray Page(const QByteArray& body)
    {
        return "<html><head><meta charset='utf-8'><title>Fixture title</title></head><body>" + body + "</body></html>";
    }

    QWebEngineProfile* profile;
    WebViewControl* control;
    test::LocalHttpServer server;
};

TEST_F(PageReadingTextTest, HiddenScriptedAndDrawnTextIsLeftOut)
{
    // An aria-hidden value of 'false' hides nothing, so "Shown words" has to stay. In the last
    // paragraph the no-break space, the tab and the runs of blanks each shrink to one space, while
    // the four newlines come out as one blank line.
    server.AddPage("/hidden", Page("<p>Visible words</p><p hidden>Hidden words</p>"
                                   "<div aria-hidden='true'><p>Aria words</p></div><div aria-hidden='false'>Shown words</div>"
                                   "<script>var s = 'Script words';</script><style>p { margin: 0 }</style>"
                                   "<noscript>Noscript words</noscript><template><p>Template words</p></template>"
                                   "<svg><text>Svg words</text></svg><canvas>Canvas words</canvas>"
                                   "<p>Lots\u00a0of \t spaces\n\n\n\nand   breaks</p>"));
    ASSERT_TRUE(Open("/hidden"));
    EXPECT_EQ(PlainText(), QStringLiteral("Visible words\n\nShown words\n\nLots of spaces\n\nand breaks"));
    const ReadingTextContent content = Content();
    EXPECT_EQ(content.Text, QStringLiteral("Visible words\n\nShown words\n\nLots of spaces\n\nand breaks"));
    EXPECT_TRUE(content.Links->isEmpty());
}

TEST_F(PageReadingTextTest, LinksAreReadByTheirTextAndKeepTheirAddressAsARangeInContent)
{
    // The links cover text inside a sentence, text that already contains the address, a blank
    // link, an anchor without an address, and a relative link spread over two text nodes.
    server.AddPage("/links", Page("<p>Read <a href='https://example.org/guide'>the guide</a> first.</p>"
                                  "<p><a href='https://example.org/x'>see https://example.org/x</a></p>"
                                  "<p><a href='https://example.org/empty'> </a></p>"
                                  "<p><a name='anchor'>No address</a></p>"
                                  "<p><a href='/local'><em>Two</em> nodes</a></p>"));
    ASSERT_TRUE(Open("/links"));
    // The page gives a relative address, but the content must carry the absolute one.
    const QString local = server.Url("/local").toString();
    EXPECT_EQ(PlainText(), QStringLiteral("Read the guide first.\n\nsee https://example.org/x\n\nNo address\n\nTwo nodes"));

    const ReadingTextContent content = Content();
    // The two readings differ for the blank link: plain text skips it, while content shows its
    // address so that the link has some text to cover.
    EXPECT_EQ(content.Text, QStringLiteral("Read the guide first.\n\nsee https://example.org/x"
                                           "\n\nhttps://example.org/empty\n\nNo address\n\nTwo nodes"));
    const QList<ExpectedLink> expected = {
        {QStringLiteral("the guide"), QStringLiteral("https://example.org/guide")},
        {QStringLiteral("see https://example.org/x"), QStringLiteral("https://example.org/x")},
        {QStringLiteral("https://example.org/empty"), QStringLiteral("https://example.org/empty")},
        {QStringLiteral("Two nodes"), local},
    };
    // The sizes must agree before the loop, which indexes both lists together.
    ASSERT_EQ(content.Links->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const ReadingTextLink& link = content.Links->at(i);
        // Ranges count the separators too. The first block has 21 characters and is followed by
        // two newlines, so the second link starts at 23.
        EXPECT_EQ(content.Text->mid(link.StartIndex, link.Length), expected[i].Text);
        EXPECT_EQ(link.Url, expected[i].Url);
    }
}

TEST_F(PageReadingTextTest, SentencesStayWholeAcrossLinksAndEmphasisAndBlocksAreSeparated)
{
    // Inline pieces of one block are joined with the page's own white space; a blank line
    // separates blocks, also a link or a span that the page lays out as a block of its own.
    server.AddPage("/sentences", Page("<h1>A <em>short</em> article</h1>"
                                      "<p>By <a href='/author'>A. Gardener</a>. It has a <b>bold</b>, word"
                                      " and <i>an italic</i> one.</p>"
                                      "<div>Before <span style='display:block'>inside</span> after</div>"
                                      "<ul><li>One <a href='/one'> first </a></li><li>Two</li></ul>"));
    ASSERT_TRUE(Open("/sentences"));
    const QString expected = QStringLiteral("A short article\n\nBy A. Gardener. It has a bold, word and an italic one."
                                            "\n\nBefore\n\ninside\n\nafter\n\nOne first\n\nTwo");
    EXPECT_EQ(PlainText(), expected);
    const ReadingTextContent content = Content();
    EXPECT_EQ(content.Text, expected);
    ASSERT_EQ(content.Links->size(), 2);
    EXPECT_EQ(content.Text->mid(content.Links->at(0).StartIndex, content.Links->at(0).Length), QStringLiteral("A. Gardener"));
    EXPECT_EQ(content.Links->at(0).Url, server.Url("/author").toString());
    // The blanks inside the anchor fall outside the link's range, although one of them separates
    // "One" from "first" in the text.
    EXPECT_EQ(content.Text->mid(content.Links->at(1).StartIndex, content.Links->at(1).Length), QStringLiteral("first"));
    EXPECT_EQ(content.Links->at(1).Url, server.Url("/one").toString());
}

TEST_F(PageReadingTextTest, InlinePiecesDrawnApartAreSeparatedAndPiecesThatTouchStayOneWord)
{
    // A menu of links written without white space, laid out with gaps, with a line break or as
    // a flex row reads word by word; a link and the comma after it, a word set in two styles and
    // a word broken at its hyphen read as the page shows them.
    server.AddPage("/apart", Page("<nav><a href='/h'>Home</a><a href='/l' style='margin-left:12px'>Long read</a>"
                                  "<a href='/t' style='padding-left:1em'>Live ticker</a></nav>"
                                  "<p>See <a href='/a'>the atlas</a>, then <b>bold</b>er and <i>it</i><b>alic</b>.</p>"
                                  "<p>First line<br>second line</p>"
                                  "<div style='width:7ch;font-family:monospace'>well-<b>known</b></div>"
                                  "<div style='display:flex;gap:20px'><span>Left</span><span>Right</span></div>"));
    ASSERT_TRUE(Open("/apart"));
    const QString expected = QStringLiteral("Home Long read Live ticker\n\nSee the atlas, then bolder and italic."
                                            "\n\nFirst line second line\n\nwell-known\n\nLeft\n\nRight");
    EXPECT_EQ(PlainText(), expected);
    const ReadingTextContent content = Content();
    EXPECT_EQ(content.Text, expected);
    ASSERT_EQ(content.Links->size(), 4);
    // Links 1 and 2 are the ones set apart by margin and padding. The space put before each of
    // them belongs to neither range.
    EXPECT_EQ(content.Text->mid(content.Links->at(1).StartIndex, content.Links->at(1).Length), QStringLiteral("Long read"));
    EXPECT_EQ(content.Text->mid(content.Links->at(2).StartIndex, content.Links->at(2).Length), QStringLiteral("Live ticker"));
}

TEST_F(PageReadingTextTest, RaisedMarksSpacedLettersAndBadgesReadAsThePageShowsThem)
{
    // A footnote mark stays on its word, letter spacing is no gap, a badge set apart by its margin
    // is a word of its own.
    server.AddPage("/variants", Page("<p>Harbour dues<sup>2</sup> rose H<sub>2</sub>O.</p>"
                                     "<p style='letter-spacing:0.3em'><a href='/q'>quay</a>, <a href='/p'>pier</a>.</p>"
                                     "<p><span style='display:inline-block;margin-right:8px'>New</span>"
                                     "<span style='display:inline-block'>Ferry times</span></p>"));
    ASSERT_TRUE(Open("/variants"));
    EXPECT_EQ(PlainText(), QStringLiteral("Harbour dues2 rose H2O.\n\nquay, pier.\n\nNew Ferry times"));
}

TEST_F(PageReadingTextTest, TextFieldValuesComeFirstAndPasswordsAreNeverRead)
{
    server.AddPage("/fields", Page("<p>Body words</p><input type='text' id='t' value='initial'>"
                                   "<input type='password' value='secret'><input type='search' value='searched'>"
                                   "<textarea id='a'>area default</textarea><input type='email' hidden value='hidden@example.org'>"
                                   "<input type='hidden' value='hidden value'>"));
    ASSERT_TRUE(Open("/fields"));
    // Sets the live values and leaves the markup as it was, so the expected text shows that the
    // reader takes what the user would see, not the initial value.
    Evaluate(QStringLiteral("document.getElementById('t').value = 'typed words';"
                            "document.getElementById('a').value = 'area typed'; 1"));
    const QString text = PlainText();
    // Fields come in document order and before the body text, although the paragraph stands first
    // in the markup. The password and both hidden inputs are left out, and the textarea's words
    // are not repeated in the body.
    EXPECT_EQ(text, QStringLiteral("typed words\n\nsearched\n\narea typed\n\nBody words"));
    EXPECT_FALSE(text.contains(QStringLiteral("secret")));
    EXPECT_EQ(Content().Text, text);
}

TEST_F(PageReadingTextTest, BionicWrappedTextIsReadAsItsPlainText)
{
    server.AddPage("/bionic", Page("<p id='p'>Reading helps everyone</p><p>Second paragraph</p>"));
    ASSERT_TRUE(Open("/bionic"));
    QCoro::waitFor(control->SetBioniqReading(true));
    // Waits until both paragraphs are wrapped; reading earlier could pass on text that was never
    // split up.
    ASSERT_TRUE(SpinUntil([&] {
        return Evaluate(QStringLiteral("document.querySelectorAll('[data-qzo-bionic-node=\"true\"]').length")) == "2";
    }));
    EXPECT_EQ(PlainText(), QStringLiteral("Reading helps everyone\n\nSecond paragraph"));
    EXPECT_EQ(Content().Text, QStringLiteral("Reading helps everyone\n\nSecond paragraph"));
}

TEST_F(PageReadingTextTest, LongPagesAreCutAtSixtyThousandCharactersOfText)
{
    // One paragraph has 700 characters and the page 70000. The limit of 60000 takes 85 whole
    // paragraphs, 59500 characters, and 500 characters of the next one, which makes 86 blocks with
    // 85 separators between them.
    const QByteArray paragraph = "<p>" + QByteArray("abcdefghij").repeated(70) + "</p>";
    server.AddPage("/long", Page(paragraph.repeated(100)));
    ASSERT_TRUE(Open("/long"));
    QString text = PlainText();
    EXPECT_EQ(text.count(QStringLiteral("\n\n")), 85);
    // remove() changes the string itself, so the separators are counted before this line.
    EXPECT_EQ(text.remove(QStringLiteral("\n\n")).size(), 60000);
    const ReadingTextContent content = Content();
    // With 85 separators of two characters the whole text is 60170 characters long.
    EXPECT_EQ(content.Text->size(), 60000 + 85 * 2) << "the separators come on top";
}

TEST_F(PageReadingTextTest, FramesAndShadowRootsAreReadOnlyWhenTheDocumentGivesNothing)
{
    server.AddPage("/inner", Page("<p>Frame words</p>"));
    server.AddPage("/frame-only", Page("<iframe src='/inner'></iframe>"));
    server.AddPage("/frame-and-text", Page("<p>Main words</p><iframe src='/inner'></iframe>"));
    // A closed shadow root is not reachable from page scripts, so its words cannot appear in any
    // result. The hidden paragraph in the open root checks that the hiding rules hold there as
    // well.
    const QByteArray shadow = "<div id='open'></div><div id='closed'></div><script>"
                              "document.getElementById('open').attachShadow({mode: 'open'}).innerHTML ="
                              " '<p>Shadow words</p><p hidden>Hidden shadow</p>';"
                              "document.getElementById('closed').attachShadow({mode: 'closed'}).innerHTML ="
                              " '<p>Closed words</p>';</script>";
    server.AddPage("/shadow-only", Page(shadow));
    server.AddPage("/shadow-and-text", Page("<p>Main words</p>" + shadow));
    server.AddPage("/empty", Page(""));

    // Frames and shadow roots are a fallback: the same frame or shadow markup gives nothing as
    // soon as the document has words of its own.
    const struct
    {
        const char* path;
        QString expected;
    } cases[] = {
        {"/frame-only", QStringLiteral("Frame words")},
        {"/frame-and-text", QStringLiteral("Main words")},
        {"/shadow-only", QStringLiteral("Shadow words")},
        {"/shadow-and-text", QStringLiteral("Main words")},
        {"/empty", QString()},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Open(QString::fromLatin1(c.path))) << c.path;
        EXPECT_EQ(PlainText(), c.expected) << c.path;
        const ReadingTextContent content = Content();
        EXPECT_EQ(content.Text, c.expected) << c.path;
        EXPECT_TRUE(content.Links->isEmpty()) << c.path;
    }
}

TEST_F(PageReadingTextTest, AnEmptyPageAnswersWithAnEmptyPayloadAndForgedAnswersChangeNothing)
{
    // The page keeps posting answers for an id of its own making.
    server.AddPage("/forged", Page("<p>Real words</p><script>setInterval(function () {"
                                   " window.chrome.webview.postMessage('QZO_PageText_0123456789abcdef0123456789abcdef_'"
                                   " + btoa('forged')); }, 2);</script>"));
    server.AddPage("/empty", Page("<div>   </div>"));
    QStringList answers;
    QObject listener;
    // The listener is declared after the list, so it is destroyed first and the connection ends
    // before the list it writes to is gone.
    QObject::connect(control, &WebViewControl::JavascriptMessage, &listener, [&](const QString& message) {
        if (message.startsWith(QStringLiteral("QZO_PageText_")))
            answers.append(message);
    });

    ASSERT_TRUE(Open("/empty"));
    EXPECT_EQ(PlainText(), QString());
    // A time-out would give empty text too; the one recorded answer shows that the page really
    // replied.
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers[0].endsWith(u'_'));
    // The message is the 13-character prefix, the 32-character id and the separator, 46 characters
    // in all, with no payload after them.
    EXPECT_EQ(answers[0].size(), QStringLiteral("QZO_PageText_").size() + 32 + 1);

    ASSERT_TRUE(Open("/forged"));
    // Waits until forged answers are streaming in, so the reads below compete with them.
    ASSERT_TRUE(SpinUntil([&] { return answers.size() > 10; }));
    // Ten reads in a row give the forged messages many chances to arrive between a request and its
    // real answer.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(PlainText(), QStringLiteral("Real words"));
        EXPECT_EQ(Content().Text, QStringLiteral("Real words"));
    }
}

TEST_F(PageReadingTextTest, NoPageMeansNoAnswerWithinTheTimeout)
{
    // No page has been opened, so the request has to end by its own limit instead of waiting for a
    // load.
    EXPECT_EQ(QCoro::waitFor(control->RequestPageTextAsync(300ms)), QString());
    const ReadingTextContent content = QCoro::waitFor(control->RequestPageTextContentAsync(300ms));
    EXPECT_EQ(content.Text, QString());
    EXPECT_TRUE(content.Links->isEmpty());
}

} // namespace
} // namespace qzo
