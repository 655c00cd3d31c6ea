// The bioniq weight splits and puts back the page's text nodes a slice at a time, the viewport
// first; the reading modes' text collection reads the same text at every point of the work.
// Qzo.__qzoBionicSliceNodes caps the nodes a slice changes, so that the cases can see between slices.

#include "QzoEngineTestSupport.h"

#include "webview/RuntimeWebViewScripts.h"

#include "TaskProbe.h"

#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::LoadWithEngine;
using test::PageScriptHarness;

const QString WorkDone = QStringLiteral("Qzo.__qzoBionicWorkDone()");

// Paragraphs p0 .. p(count - 1), each one text node of a few words.
QString Paragraphs(int count)
{
    return QStringLiteral("<div id=box></div><script>var box = document.getElementById('box');"
                          " for (var i = 0; i < %1; i++) { var p = document.createElement('p'); p.id = 'p' + i;"
                          " p.textContent = 'Paragraph ' + i + ' holds plain words'; box.appendChild(p); }</script>")
        .arg(count);
}

// Whether each paragraph in the viewport is split (or, with `split` false, put back), as
// "visible:done" counts, and whether the first and last paragraphs are split.
const QString ViewportState = QStringLiteral(
    "(function (split) { var seen = 0, done = 0;"
    "  Array.prototype.forEach.call(document.querySelectorAll('#box p'), function (p) {"
    "    var r = p.getBoundingClientRect(); if (r.bottom <= 0 || r.top >= innerHeight) { return; }"
    "    seen += 1; if (!!p.querySelector('[data-qzo-bionic-node]') === split) { done += 1; } });"
    "  return seen + ':' + done; })");
const QString IsSplit = QStringLiteral("!!document.querySelector('#%1 [data-qzo-bionic-node]')");

TEST(QzoEngineWeightSlices, ViewportIsSplitFirstAndPutBackFirstThenTheRestInLaterSlices)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, Paragraphs(600)));
    const QString original = page.RunText(QStringLiteral("document.body.innerHTML"));
    page.Run(QStringLiteral("document.getElementById('p300').scrollIntoView(); Qzo.__qzoBionicSliceNodes = 40;"));

    // Within the call only the first slice runs: the visible paragraphs, not the page's beginning.
    const QString afterCall = page.RunText(QStringLiteral(
        "Qzo.setWeight('bioniq');"
        "[%1(true), %2, %3, document.querySelectorAll('[data-qzo-bionic-node]').length <= 40, %4].join(' ')")
                                               .arg(ViewportState, IsSplit.arg(QStringLiteral("p0")),
                                                   IsSplit.arg(QStringLiteral("p599")), WorkDone));
    const QStringList state = afterCall.split(u' ');
    ASSERT_EQ(state.size(), 5) << afterCall.toStdString();
    const QStringList visible = state[0].split(u':');
    EXPECT_GT(visible[0].toInt(), 5);
    EXPECT_EQ(visible[1], visible[0]) << "every visible paragraph is split in the first slice";
    EXPECT_EQ(state.mid(1).join(u' '), QStringLiteral("false false true false")) << afterCall.toStdString();

    ASSERT_TRUE(page.WaitFor(WorkDone, 20000));
    EXPECT_EQ(page.RunText(QStringLiteral("String(document.querySelectorAll('[data-qzo-bionic-node]').length)")),
        QStringLiteral("600"));

    // Putting back goes the same way, from where the reader now is.
    const QString back = page.RunText(QStringLiteral(
        "document.getElementById('p100').scrollIntoView(); Qzo.setWeight(null);"
        "[%1(false), %2, %3, %4].join(' ')")
                                          .arg(ViewportState, IsSplit.arg(QStringLiteral("p0")),
                                              IsSplit.arg(QStringLiteral("p599")), WorkDone));
    const QStringList backState = back.split(u' ');
    ASSERT_EQ(backState.size(), 4) << back.toStdString();
    const QStringList backVisible = backState[0].split(u':');
    EXPECT_EQ(backVisible[1], backVisible[0]) << "every visible paragraph is put back in the first slice";
    EXPECT_EQ(backState.mid(1).join(u' '), QStringLiteral("true true false")) << back.toStdString();
    ASSERT_TRUE(page.WaitFor(WorkDone, 20000));
    EXPECT_EQ(page.RunText(QStringLiteral("document.body.innerHTML")), original);
}

// A change of weight, text the page adds, and a route change, each between two slices.
TEST(QzoEngineWeightSlices, ChangesBetweenSlicesEndInTheFormOfTheLastSetting)
{
    PageScriptHarness page;
    ASSERT_TRUE(LoadWithEngine(page, Paragraphs(200)));
    const QString original = page.RunText(QStringLiteral("document.documentElement.outerHTML"));
    const QString spans = QStringLiteral("document.querySelectorAll('[data-qzo-bionic-node]').length");
    page.Run(QStringLiteral("Qzo.__qzoBionicSliceNodes = 10;"));

    // Bold while half split: every node goes back, also those split before the change.
    EXPECT_TRUE(page.RunBool(QStringLiteral("Qzo.setWeight('bioniq'); var some = %1; Qzo.setWeight('bold');"
                                            " some === 10 && !%2").arg(spans, WorkDone)));
    ASSERT_TRUE(page.WaitFor(WorkDone, 20000));
    EXPECT_TRUE(page.RunBool(QStringLiteral("%1 === 0").arg(spans)));

    // Text the page adds while the split goes on is split too; so is the text that it replaces.
    page.Run(QStringLiteral("Qzo.setWeight('bioniq'); var late = document.createElement('p'); late.id = 'late';"
                            " late.textContent = 'Added while splitting'; document.body.appendChild(late);"
                            " document.getElementById('p150').textContent = 'Changed while splitting';"));
    ASSERT_TRUE(page.WaitFor(WorkDone, 20000));
    EXPECT_TRUE(page.RunBool(QStringLiteral("%1 === 201 && %2 && %3")
                                 .arg(spans, IsSplit.arg(QStringLiteral("late")), IsSplit.arg(QStringLiteral("p150")))));
    page.Run(QStringLiteral("document.getElementById('late').remove();"
                            " document.getElementById('p150').textContent = 'Paragraph 150 holds plain words';"
                            " Qzo.setWeight(null)"));
    ASSERT_TRUE(page.WaitFor(WorkDone, 20000));

    // A route change takes everything back at once and stops the slices; its end splits again.
    EXPECT_TRUE(page.RunBool(QStringLiteral("Qzo.setWeight('bioniq'); Qzo.beginRouteChange(); %1 === 0 && %2")
                                 .arg(spans, WorkDone)));
    page.Pump(100);
    EXPECT_TRUE(page.RunBool(QStringLiteral("%1 === 0").arg(spans)));
    page.Run(QStringLiteral("Qzo.endRouteChange()"));
    ASSERT_TRUE(page.WaitFor(QStringLiteral("%1 && %2 === 200").arg(WorkDone, spans), 20000));

    page.Run(QStringLiteral("Qzo.restore()"));
    ASSERT_TRUE(page.WaitFor(WorkDone, 20000));
    EXPECT_EQ(page.RunText(QStringLiteral("document.documentElement.outerHTML")), original);
}

class QzoEngineWeightSlicesText : public ::testing::Test
{
protected:
    static constexpr const char* Prefix = "QZO_PageText_";

    bool Load(const QString& html)
    {
        if (!LoadWithEngine(page, html))
            return false;
        page.Run(RuntimeWebViewScripts::PageText(QString::fromLatin1(Prefix)));
        return page.RunBool(QStringLiteral("typeof Qzo.requestPageText === 'function'"));
    }

    // The text of every answer of the page-text collection so far, in order.
    QStringList Answers()
    {
        QStringList texts;
        for (const QString& message : page.MessagesStartingWith(QString::fromLatin1(Prefix))) {
            const QString rest = message.mid(int(qstrlen(Prefix)));
            texts << QString::fromUtf8(QByteArray::fromBase64(rest.mid(rest.indexOf(u'_') + 1).toLatin1()));
        }
        return texts;
    }

    QString ReadNow()
    {
        page.ClearMessages();
        page.Run(QStringLiteral("Qzo.requestPageText('now')"));
        EXPECT_TRUE(page.WaitForMessageStartingWith(QString::fromLatin1(Prefix)));
        const QStringList answers = Answers();
        return answers.isEmpty() ? QString() : answers.first();
    }

    PageScriptHarness page;
};

// The text is read after every slice of one node, while splitting and while putting back.
TEST_F(QzoEngineWeightSlicesText, EverySliceReadsLikeThePlainPage)
{
    ASSERT_TRUE(Load(QStringLiteral(
        "<h1>Heading words</h1><p>Reading <a href='https://example.test/more'>more <em>words</em></a> here</p>"
        "<ul><li>First item</li><li>Second <a href='https://example.test/two'>linked</a> item</li></ul>"
        "<p>Last paragraph, with 42 numbers.</p>")));
    const QString plain = ReadNow();
    ASSERT_TRUE(plain.contains(QStringLiteral("Reading more words here"))) << plain.toStdString();

    for (const QString weight : { QStringLiteral("'bioniq'"), QStringLiteral("null") }) {
        page.ClearMessages();
        page.Run(QStringLiteral("Qzo.__qzoBionicSliceNodes = 1; window.__slices = 0;"
                                " if (!window.__wrapped) { window.__wrapped = true; var run = Qzo.__qzoRunBionicSlice;"
                                "   Qzo.__qzoRunBionicSlice = function () { var result = run.apply(this, arguments);"
                                "     window.__slices += 1; Qzo.requestPageText('slice' + window.__slices); return result; }; }"
                                " Qzo.setWeight(%1);").arg(weight));
        ASSERT_TRUE(page.WaitFor(WorkDone, 10000)) << weight.toStdString();
        ASSERT_TRUE(page.WaitFor(QStringLiteral("window.__slices > 0")));
        const int slices = page.Run(QStringLiteral("window.__slices")).toInt();
        EXPECT_GE(slices, 8) << weight.toStdString();
        ASSERT_TRUE(test::SpinUntil([&] { return Answers().size() >= slices; }));
        for (const QString& text : Answers()) {
            EXPECT_EQ(text, plain) << weight.toStdString();
        }
        EXPECT_EQ(ReadNow(), plain) << weight.toStdString();
    }
}

// Each bioniq span counts as the one text node it replaced: the collection's cap on text nodes cuts
// a split page where it cuts the plain one.
TEST_F(QzoEngineWeightSlicesText, SplitPageKeepsThePlainPagesTextNodeCount)
{
    ASSERT_TRUE(Load(Paragraphs(1200)));
    const QString plain = ReadNow();
    ASSERT_TRUE(plain.contains(QStringLiteral("Paragraph 1199 holds")));
    page.Run(QStringLiteral("Qzo.setWeight('bioniq')"));
    ASSERT_TRUE(page.WaitFor(WorkDone, 20000));
    EXPECT_EQ(ReadNow(), plain);
}

} // namespace
} // namespace qzo
