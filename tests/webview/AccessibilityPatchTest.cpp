/*
 * Checks the accessibility patches along their whole way, from stored resource to changed page.
 * The catalogue tests read manifests and scripts from Qt resources and try addresses against their
 * patterns. The manager tests turn definitions into one injected script, with a recording handler
 * in place of a web view. The page tests load a small copy of the bank's markup into a live
 * WebViewControl, wait for its AccessibilityPatchesApplied signal and read the DOM back. In those,
 * Show has to come first, because the attribute checks rely on the patch having run.
 */
#include "core/json/AotJsonUtilities.h"
#include "webview/WebViewControl.h"
#include "webview/WebViewProfile.h"
#include "webview/patches/AccessibilityPatchCatalog.h"
#include "webview/patches/AccessibilityPatchManager.h"

#include "TaskProbe.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <stdexcept>

namespace qzo {
namespace {

using test::SpinUntil;

// The leading ":/" makes this a Qt resource path, so the fixture patches must be built into the
// test program rather than lie on disk.
const QString kTestRoot = QStringLiteral(":/QzoLexoraTest");

// Records what the manager asks the page to run; can fail the call instead.
class RecordingHandler : public IWebView2Handler
{
public:
    // Gains one entry per ExecuteScriptAsync call, failed calls included, so its size is the
    // number of calls the manager made.
    QStringList Scripts;
    bool Fail = false;

    QCoro::Task<> ExecuteScriptAsync(QString script) override
    {
        // Recorded before the failure check, so a call that is about to fail still shows up here.
        Scripts.append(script);
        // Thrown inside a coroutine, the exception is stored in the task and rethrown to whoever
        // awaits it. That is how the manager meets a failing web view.
        if (Fail)
            throw std::runtime_error("web view gone");
        // Makes the function a coroutine. Without it there would be no task to return, and the
        // exception would leave the call itself instead of the await.
        co_return;
    }
    QCoro::Task<> EnsureQzoEngineAsync(QString) override { co_return; }
    // Ignores the script and the time limit and answers an empty string, as the manager tests look
    // only at what reaches ExecuteScriptAsync.
    QCoro::Task<QString> EvaluateScriptAsync(QString, std::optional<std::chrono::milliseconds>) override
    {
        co_return QString();
    }
};

// Builds a patch in memory whose script names its own id, so a test can find it in the combined
// text: the id "first" gives the name "first name" and the script run('first');. The pattern is a
// regular expression, so callers escape the dots they mean literally.
AccessibilityPatchDefinition Definition(const QString& id, const QString& pattern, bool enabled = true)
{
    AccessibilityPatchManifest manifest;
    manifest.Id = id;
    manifest.Name = id + QStringLiteral(" name");
    manifest.Version = QStringLiteral("1");
    manifest.Enabled = enabled;
    manifest.UrlPatterns = QStringList{pattern};
    // Nothing opens this file here. The script text goes straight to the constructor, and the name
    // only gives that one text its one file entry.
    manifest.ScriptFiles = QStringList{QStringLiteral("x.js")};
    return AccessibilityPatchDefinition(manifest, {QStringLiteral("run('%1');").arg(id)});
}

// Keeps the order of the list, so comparing the ids checks the order of the patches as well as
// which ones are there.
QStringList Ids(const QList<AccessibilityPatchInfo>& patches)
{
    QStringList ids;
    for (const AccessibilityPatchInfo& patch : patches)
        ids.append(patch.Id);
    return ids;
}

TEST(AccessibilityPatchCatalogTest, LoadsUsablePatchesWithTheirReadableScriptsInManifestOrder)
{
    const QList<AccessibilityPatchDefinition> patches = AccessibilityPatchCatalog::LoadEmbeddedPatches(kTestRoot);
    QStringList ids;
    for (const AccessibilityPatchDefinition& patch : patches)
        ids.append(patch.Manifest().Id.value_or(QString()));
    // Broken JSON, a blank name and a patch whose only script is blank are left out.
    ids.sort();
    // The ids are sorted first, so the order in which the catalogue finds the patches is left
    // open. The patch called "disabled" is loaded like the other one; only its IsMatch answer at
    // the end of this test sets it apart.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("disabled"), QStringLiteral("plain")}));

    const auto plain = std::find_if(patches.begin(), patches.end(),
        [](const AccessibilityPatchDefinition& p) { return p.Manifest().Id == QStringLiteral("plain"); });
    // A fatal check, because the lines below dereference the iterator, which is not allowed at the
    // end of the list.
    ASSERT_NE(plain, patches.end());
    // Member names in any letter case; "/" and "\" reach the sub-folder; missing and blank files are dropped.
    EXPECT_EQ(plain->Manifest().Name, QStringLiteral("Plain \"quoted\" patch"));
    EXPECT_TRUE(plain->Manifest().Enabled);
    // The size is settled before the indexing below, which must stay inside the list. The three
    // markers then pin the order of the scripts within the patch.
    ASSERT_EQ(plain->Scripts().size(), 3);
    EXPECT_TRUE(plain->Scripts()[0].contains(QStringLiteral("__plainA")));
    EXPECT_TRUE(plain->Scripts()[1].contains(QStringLiteral("__plainB")));
    EXPECT_TRUE(plain->Scripts()[2].contains(QStringLiteral("__plainC")));

    // Invalid and blank patterns are passed over; the address's letter case does not matter.
    EXPECT_TRUE(plain->IsMatch(QStringLiteral("HTTPS://PLAIN.EXAMPLE/page")));
    EXPECT_FALSE(plain->IsMatch(QStringLiteral("https://other.example/")));
    EXPECT_FALSE(plain->IsMatch(QStringLiteral("  ")));
    const auto disabled = std::find_if(patches.begin(), patches.end(),
        [](const AccessibilityPatchDefinition& p) { return p.Manifest().Id == QStringLiteral("disabled"); });
    ASSERT_NE(disabled, patches.end());
    // Uses the host that the plain patch accepts, so the two patches can be told apart by the same
    // site.
    EXPECT_FALSE(disabled->IsMatch(QStringLiteral("https://plain.example/")));
}

// A name counts as a manifest when it has the Scripts part and the manifest.json ending, in any
// letter case. Each of the two refused names breaks one of these: the first has another ending,
// the second another folder.
TEST(AccessibilityPatchCatalogTest, ManifestResourceNamesAreFoundInAnyLetterCase)
{
    EXPECT_TRUE(AccessibilityPatchCatalog::IsManifestResource(QStringLiteral("QzoLexora.Scripts.A.manifest.json")));
    EXPECT_TRUE(AccessibilityPatchCatalog::IsManifestResource(QStringLiteral("QzoLexora.SCRIPTS.A.Manifest.JSON")));
    EXPECT_FALSE(AccessibilityPatchCatalog::IsManifestResource(QStringLiteral("QzoLexora.Scripts.A.patch.js")));
    EXPECT_FALSE(AccessibilityPatchCatalog::IsManifestResource(QStringLiteral("QzoLexora.Pages.A.manifest.json")));
    // A resource that does not exist reads as empty text, not as an error.
    EXPECT_TRUE(AccessibilityPatchCatalog::ReadEmbeddedResource(QStringLiteral("QzoLexora.Scripts.None.manifest.json")).isEmpty());
    // The text is valid JSON but an array. A manifest has to be an object, so the answer is an
    // empty optional.
    EXPECT_FALSE(AccessibilityPatchCatalog::TryDeserializeManifest(QStringLiteral("[1, 2]")).has_value());
}

TEST(AccessibilityPatchCatalogTest, TheBuiltInBankPatchMatchesOnlyItsPersonalBankingPages)
{
    const QList<AccessibilityPatchDefinition> patches = AccessibilityPatchCatalog::LoadBuiltIn();
    // Fatal, since first() needs a non-empty list. The exact count also means that a second
    // built-in patch calls for a change here, where the first entry is taken to be the bank's.
    ASSERT_EQ(patches.size(), 1);
    const AccessibilityPatchDefinition& bank = patches.first();
    EXPECT_EQ(bank.Manifest().Id, QStringLiteral("banco-bpi-particulares"));
    EXPECT_EQ(bank.Manifest().Name, QStringLiteral("Banco BPI Particulares accessibility patch"));
    EXPECT_EQ(bank.Manifest().Version, QStringLiteral("1.0.0"));
    ASSERT_EQ(bank.Scripts().size(), 1);

    struct Case { const char* Address; bool Match; };
    for (const Case& c : {Case{"https://www.bancobpi.pt/particulares", true}, Case{"http://bancobpi.pt/particulares/", true},
             Case{"HTTPS://WWW.BANCOBPI.PT/PARTICULARES?x=1", true}, Case{"https://bancobpi.pt/particulares#top", true},
             Case{"https://www.bancobpi.pt/particularesx", false}, Case{"https://www.bancobpi.pt/empresas", false},
             Case{"https://bancobpiXpt/particulares", false}, Case{"https://evil.example/?https://www.bancobpi.pt/particulares", false},
             Case{"https://m.bancobpi.pt/particulares", false}})
        EXPECT_EQ(bank.IsMatch(QString::fromLatin1(c.Address)), c.Match) << c.Address;

    // The script's own address test names the same domain as the manifest's pattern.
    const QRegularExpression domain(QStringLiteral("var BANK_DOMAIN = '([^']+)';"));
    // The expression follows the exact spelling of the declaration in the script. Renaming or
    // requoting that variable makes the next check fail, so an empty domain is never compared.
    const QRegularExpressionMatch found = domain.match(bank.Scripts().first());
    ASSERT_TRUE(found.hasMatch());
    // The script holds the plain domain but the manifest holds a regular expression, so each dot
    // gets a backslash before the two are compared: "a.pt" becomes "a\.pt".
    QString escaped = found.captured(1);
    escaped.replace(QLatin1Char('.'), QStringLiteral("\\."));
    // The ")?" is the end of an optional group in the pattern. Searching for it together with the
    // domain and the path shows that nothing stands between the three.
    EXPECT_TRUE(bank.Manifest().UrlPatterns->first().contains(QStringLiteral(")?") + escaped + QStringLiteral("/particulares")));
}

// Compares the whole wrapper character by character, so a change to its layout has to be repeated
// here. The version is left unset on purpose: it must come out as an empty string, not as a
// missing field.
TEST(AccessibilityPatchManagerTest, WrapperRecordsThePatchAndEscapesItsTexts)
{
    AccessibilityPatchManifest manifest;
    manifest.Id = QStringLiteral("p");
    manifest.Name = QStringLiteral("N\"ame");
    manifest.UrlPatterns = QStringList{QStringLiteral(".*")};
    manifest.ScriptFiles = QStringList{QStringLiteral("a.js"), QStringLiteral("b.js")};
    // File names and script texts are given separately. Only the texts appear in the expected
    // wrapper, in list order and joined by "\r\n".
    const AccessibilityPatchDefinition definition(manifest, {QStringLiteral("a();"), QStringLiteral("b();")});
    const QString script = AccessibilityPatchManager::BuildPatchScript(definition, QStringLiteral("https://x/?q='\"\n"));
    // The patch is entered in window.QzoAccessibilityPatches before the try block, so it is listed
    // even if its scripts throw. Both scripts share one try block: an error in a() skips b(), is
    // logged with the patch id and does not stop patches that follow in the same call.
    EXPECT_EQ(script.toStdString(),
        QStringLiteral("(function() {\n"
                       "    var patchInfo = {\n"
                       "        id: \"p\",\n"
                       "        name: \"N\\u0022ame\",\n"
                       "        version: \"\",\n"
                       "        url: \"https://x/?q=\\u0027\\u0022\\n\"\n"
                       "    };\n"
                       "    window.QzoAccessibilityPatches = window.QzoAccessibilityPatches || {};\n"
                       "    window.QzoAccessibilityPatches[patchInfo.id] = patchInfo;\n"
                       "    try {\n"
                       "a();\r\nb();\n"
                       "    } catch (error) {\n"
                       "        try {\n"
                       "            console.warn('Qzo accessibility patch failed', patchInfo.id, error);\n"
                       "        } catch (ignoredError) {\n"
                       "        }\n"
                       "    }\n"
                       "})();").toStdString());
}

TEST(AccessibilityPatchManagerTest, MatchingPatchesRunAsOneCallInCatalogueOrder)
{
    // "off" would match every address but is disabled. "second" has no anchor, so it matches both
    // a.example and b.example, while "first" and "other" take one host each.
    AccessibilityPatchManager manager({Definition(QStringLiteral("first"), QStringLiteral("^https://a\\.example/")),
        Definition(QStringLiteral("off"), QStringLiteral(".*"), false),
        Definition(QStringLiteral("other"), QStringLiteral("^https://b\\.example/")),
        Definition(QStringLiteral("second"), QStringLiteral("example"))});
    RecordingHandler handler;

    const AccessibilityPatchApplyResult result =
        QCoro::waitFor(manager.ApplyMatchingPatchesAsync(handler, QStringLiteral("https://a.example/x")));
    EXPECT_EQ(result.Url, QStringLiteral("https://a.example/x"));
    EXPECT_TRUE(result.Succeeded);
    EXPECT_EQ(Ids(result.AppliedPatches), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    // Two patches apply but one script call is made, which holds both wrappers.
    ASSERT_EQ(handler.Scripts.size(), 1);
    const QString& combined = handler.Scripts.first();
    // The place in the combined text is the running order, so a lower index means the patch runs
    // earlier.
    EXPECT_LT(combined.indexOf(QStringLiteral("run('first')")), combined.indexOf(QStringLiteral("run('second')")));
    EXPECT_FALSE(combined.contains(QStringLiteral("run('off')")));
    // The combined text has a line break after the last wrapper, which BuildPatchScript alone does
    // not add.
    EXPECT_TRUE(combined.endsWith(QStringLiteral("})();\r\n")));

    // Nothing matching, or a blank address: succeeded, nothing runs.
    for (const QString& address : {QStringLiteral("https://c.test/"), QStringLiteral(" "), QString()}) {
        // The host c.test does not contain "example", so even the loosest enabled pattern passes
        // over it. The other two rounds cover a blank and a null address.
        const AccessibilityPatchApplyResult none = QCoro::waitFor(manager.ApplyMatchingPatchesAsync(handler, address));
        EXPECT_TRUE(none.Succeeded);
        EXPECT_TRUE(none.AppliedPatches.isEmpty());
    }
    // The handler is shared by all the calls so far, so the one script still counted is that of
    // the first call.
    EXPECT_EQ(handler.Scripts.size(), 1);

    // A failed script call reports the patches that were meant to run, not succeeded.
    handler.Fail = true;
    // The manager has to catch the handler's exception itself. Otherwise waitFor would rethrow it
    // here and no result would come back to check.
    const AccessibilityPatchApplyResult failed =
        QCoro::waitFor(manager.ApplyMatchingPatchesAsync(handler, QStringLiteral("https://b.example/")));
    EXPECT_FALSE(failed.Succeeded);
    EXPECT_EQ(Ids(failed.AppliedPatches), (QStringList{QStringLiteral("other"), QStringLiteral("second")}));
}

// The bank's markup in small: unnamed controls, lists without list semantics, headings without heading semantics.
const QString kBankPage = QStringLiteral(R"(<!DOCTYPE html><html lang="en"><head><title>BPI</title></head><body>
<a class="skip-to-main-content-link" href="#x">skip</a>
<div class="header__container"><div class="header__bottom__menu"><a href="/a">A</a><a href="/b">B</a></div>
<div class="header__menu-segmentos"><div class="ListRecords"><div class="link"><a href="/p">Particulares</a></div>
<div class="link"><a href="/e">Empresas</a></div></div></div>
<div class="menu-mobile-acesso" onclick="void 0" style="cursor:pointer">Menu</div>
<div class="menu-mobile" style="display:none"><a href="/m1">Um</a></div></div>
<div id="RichWidgets_wt1_block_wtMainContent">
<h1>Bem-vindo</h1>
<div class="fragment"><div class="section-title">Eu quero</div>
<div><a href="/q1">Abrir uma conta hoje</a></div><div><a href="/q2">Pedir um cartão agora</a></div></div>
<div class="card-block"><a href="/c1" target="_blank">Saiba mais</a></div>
<ul role="presentation"><li role="presentation"><a href="/l1">Um</a></li><li role="presentation"><a href="/l2">Dois</a></li></ul>
<img src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" width="5" height="5">
<form><input id="email" name="email" type="text"><input type="submit" value="Enviar"></form>
</div>
<div class="footer"><div class="footer__links-column"><div>Ajuda</div><ul><li><a href="/f1">Contactos</a></li>
<li><a href="/f2">Privacidade</a></li></ul></div><p>BANCO BPI, S.A.</p></div>
</body></html>)");

// Each test gets a new fixture object, and with it its own profile and control, so no page or
// patch state passes from one test to the next.
class BankPatchPageTest : public ::testing::Test
{
protected:
    BankPatchPageTest()
        : profile(WebViewProfile::CreateOffTheRecord(nullptr))
    {
        // The profile already exists at this point, as it is set in the initialiser list, and the
        // control's page is to run on it.
        control = new WebViewControl(WebViewHostServices{nullptr, profile, nullptr, {}});
        control->resize(900, 700);
        control->show();
    }
    ~BankPatchPageTest() override
    {
        // The control goes first, because Qt WebEngine needs a profile to outlive the pages that
        // use it.
        delete control;
        delete profile;
    }

    // Shows the page as if it came from the address and waits for the patch report.
    AccessibilityPatchApplyResult Show(const QString& address)
    {
        // Attached before the page is loaded, so a report cannot arrive unseen.
        QSignalSpy applied(control, &WebViewControl::AccessibilityPatchesApplied);
        // The address is passed as the base URL. The page therefore sees it as its own location,
        // while its markup comes from the string and not from the network.
        control->NativeWebView()->setHtml(kBankPage, QUrl(address));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return one. After a timeout the caller gets a default result.
        EXPECT_TRUE(SpinUntil([&] { return applied.count() > 0; }));
        if (applied.isEmpty())
            return {};
        // If several reports came in, the latest one counts. Its only unpacked argument is the
        // first, stored by the spy as a QVariant.
        return applied.last().at(0).value<AccessibilityPatchApplyResult>();
    }

    QString Evaluate(const QString& expression) { return QCoro::waitFor(control->EvaluateScriptAsync(expression)); }
    // Three kinds of answer are possible: the attribute's value, "null" when the element lacks the
    // attribute, and "missing" when no element matches the selector.
    QString Attribute(const QString& selector, const QString& name)
    {
        // Serialising to JSON gives quoted and escaped literals, so a selector such as
        // a[href='/c1'] survives. Both texts go into one arg call, so a "%2" inside the selector
        // would not be replaced in turn.
        return Evaluate(QStringLiteral("(function(){var e=document.querySelector(%1);return e?String(e.getAttribute(%2)):'missing';})()")
                            .arg(AotJsonUtilities::Serialize(selector), AotJsonUtilities::Serialize(name)));
    }

    QWebEngineProfile* profile;
    WebViewControl* control;
};

TEST_F(BankPatchPageTest, AMatchingPageGainsLandmarksHeadingsLabelsAndLists)
{
    const AccessibilityPatchApplyResult result = Show(QStringLiteral("https://www.bancobpi.pt/particulares"));
    EXPECT_TRUE(result.Succeeded);
    EXPECT_EQ(result.Url, QStringLiteral("https://www.bancobpi.pt/particulares"));
    ASSERT_EQ(result.AppliedPatches.size(), 1);
    EXPECT_EQ(result.AppliedPatches.first().Name, QStringLiteral("Banco BPI Particulares accessibility patch"));

    const QString main = QStringLiteral("#RichWidgets_wt1_block_wtMainContent");
    EXPECT_EQ(Attribute(main, QStringLiteral("role")), QStringLiteral("main"));
    // A tabindex of -1 lets the skip link or a script move the focus to the region without adding
    // a stop to the Tab order.
    EXPECT_EQ(Attribute(main, QStringLiteral("tabindex")), QStringLiteral("-1"));
    // The fixture's link points to "#x", which does not exist. The patch has to turn it towards
    // the main region's real id.
    EXPECT_EQ(Attribute(QStringLiteral(".skip-to-main-content-link"), QStringLiteral("href")),
        QStringLiteral("#RichWidgets_wt1_block_wtMainContent"));
    EXPECT_EQ(Attribute(QStringLiteral("html"), QStringLiteral("lang")), QStringLiteral("pt-PT"));
    EXPECT_EQ(Evaluate(QStringLiteral("document.querySelector('#qzo-bpi-home-heading').parentElement.id")),
        QStringLiteral("RichWidgets_wt1_block_wtMainContent"));
    // The page's own h1 steps down to level 2 beside the added heading, which the selector leaves
    // out.
    EXPECT_EQ(Attribute(QStringLiteral("h1:not(#qzo-bpi-home-heading)"), QStringLiteral("aria-level")), QStringLiteral("2"));
    EXPECT_EQ(Attribute(QStringLiteral(".section-title"), QStringLiteral("role")), QStringLiteral("heading"));
    EXPECT_EQ(Attribute(QStringLiteral(".header__container"), QStringLiteral("role")), QStringLiteral("banner"));
    EXPECT_EQ(Attribute(QStringLiteral(".header__bottom__menu"), QStringLiteral("aria-label")),
        QStringLiteral("Navegação principal Banco BPI"));
    EXPECT_EQ(Attribute(QStringLiteral(".footer"), QStringLiteral("role")), QStringLiteral("contentinfo"));
    EXPECT_EQ(Attribute(QStringLiteral(".footer__links-column > div"), QStringLiteral("role")), QStringLiteral("heading"));
    // Lists: known containers, the native list freed of "presentation", footer items.
    EXPECT_EQ(Attribute(QStringLiteral(".ListRecords"), QStringLiteral("role")), QStringLiteral("list"));
    EXPECT_EQ(Attribute(QStringLiteral(".ListRecords"), QStringLiteral("aria-label")), QStringLiteral("Segmentos Banco BPI"));
    EXPECT_EQ(Attribute(QStringLiteral(".ListRecords .link"), QStringLiteral("role")), QStringLiteral("listitem"));
    // The text "null" means that the list was found and its role removed. A list that was not
    // found would give "missing".
    EXPECT_EQ(Attribute(QStringLiteral("#RichWidgets_wt1_block_wtMainContent ul"), QStringLiteral("role")),
        QStringLiteral("null"));
    EXPECT_EQ(Attribute(QStringLiteral("#RichWidgets_wt1_block_wtMainContent li"), QStringLiteral("role")), QStringLiteral("null"));
    // Controls and labels.
    EXPECT_EQ(Attribute(QStringLiteral(".menu-mobile-acesso"), QStringLiteral("role")), QStringLiteral("button"));
    // The fixture's menu has display:none, so the button has to say collapsed and the menu itself
    // hidden.
    EXPECT_EQ(Attribute(QStringLiteral(".menu-mobile-acesso"), QStringLiteral("aria-expanded")), QStringLiteral("false"));
    EXPECT_EQ(Attribute(QStringLiteral(".menu-mobile"), QStringLiteral("aria-hidden")), QStringLiteral("true"));
    // A read-more link is named after its nearest heading; opening a new window is said once.
    EXPECT_EQ(Attribute(QStringLiteral("a[href='/c1']"), QStringLiteral("aria-label")),
        QStringLiteral("Saiba mais: Banco BPI Particulares (abre em nova janela)"));
    // The field has no label, title or placeholder, which leaves its id and name to take a label
    // from.
    EXPECT_EQ(Attribute(QStringLiteral("#email"), QStringLiteral("aria-label")), QStringLiteral("Email"));
    EXPECT_EQ(Attribute(QStringLiteral("input[type=submit]"), QStringLiteral("aria-label")), QStringLiteral("Enviar"));
    // The image has no alt text, so it is expected to be hidden from assistive technology and not
    // announced without a name.
    EXPECT_EQ(Attribute(QStringLiteral("img"), QStringLiteral("aria-hidden")), QStringLiteral("true"));
    EXPECT_EQ(Evaluate(QStringLiteral("String(document.querySelectorAll('body > #qzo-bpi-lexora-modified-bar[role=note]').length)")),
        QStringLiteral("1"));
    EXPECT_EQ(Evaluate(QStringLiteral("window.QzoAccessibilityPatches['banco-bpi-particulares'].version")), QStringLiteral("1.0.0"));

    // A second injection runs the pass again without a second observer or notice bar.
    QCoro::waitFor(control->ApplyAccessibilityPatchesAsync(control->CurrentAddressString()));
    // Counts with querySelectorAll because getElementById would return one element even if the bar
    // were there twice.
    EXPECT_EQ(Evaluate(QStringLiteral("String(document.querySelectorAll('#qzo-bpi-lexora-modified-bar').length)")),
        QStringLiteral("1"));
}

TEST_F(BankPatchPageTest, APageElsewhereGetsNothing)
{
    const AccessibilityPatchApplyResult result = Show(QStringLiteral("https://www.bancobpi.pt/empresas"));
    // Finding no patch for an address is a normal outcome, not a failure.
    EXPECT_TRUE(result.Succeeded);
    EXPECT_TRUE(result.AppliedPatches.isEmpty());
    // The three are the fixture's own role="presentation" attributes, one on the list and two on
    // its items. A higher count would mean that something was added, a lower one that something
    // was taken away.
    EXPECT_EQ(Evaluate(QStringLiteral("String(document.querySelectorAll('[role], [aria-label], #qzo-bpi-lexora-modified-bar').length)")),
        QStringLiteral("3"));
    // The wrapper creates this object before it runs any patch script, so "undefined" shows that
    // no wrapper ran in the page.
    EXPECT_EQ(Evaluate(QStringLiteral("String(typeof window.QzoAccessibilityPatches)")), QStringLiteral("undefined"));
}

} // namespace
} // namespace qzo
