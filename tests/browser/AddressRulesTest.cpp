/*
 * Tables of input text and expected results pin down how typed text, command-line sources and
 * settings turn into addresses, titles and window rectangles. Address text goes through
 * LexoraAddressUtilities, which yields an address, a search or nothing; StartupPageChooser is held
 * to the same scheme and fallback results for hosts typed without a scheme. The route tests decide
 * which addresses a page may report as its own, and the title tests which pages count as visited.
 * The placement tests work on plain rectangles and an AppConfig, so they need no window or real
 * screen. The tests share no state: each builds its own table, configuration or temporary folder,
 * and they can run in any order.
 */
#include "browser/ClientRouteRules.h"
#include "browser/LexoraAddressUtilities.h"
#include "browser/StartupPageChooser.h"
#include "browser/WindowPlacement.h"
#include "browser/WindowTitleRule.h"
#include "core/AppConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qzo;

TEST(LexoraAddressUtilities, ResolvesOnlyWebAndFileAddresses)
{
    struct Case { const char* text; const char* resolved; };
    const Case cases[] = {
        {"https://example.org/a?b=1", "https://example.org/a?b=1"},
        {"HTTP://Example.org", "http://example.org/"},
        {"  https://example.org/x  ", "https://example.org/x"},
        {"file:///tmp/page.html", "file:///tmp/page.html"},
        {"mailto:someone@example.org", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.org/", nullptr},
        {"example.org", nullptr},
        {"https://", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // The address is declared inside the loop, so a result from one row cannot carry over into
        // the next.
        QString address;
        const bool ok = LexoraAddressUtilities::TryResolveSupportedAbsoluteUrl(QString::fromUtf8(c.text), address);
        EXPECT_EQ(ok, c.resolved != nullptr) << c.text;
        // The output is compared only for accepted text. What a refused call leaves in it is not
        // pinned down, so callers must look at the returned flag first.
        if (c.resolved)
            EXPECT_EQ(address, QString::fromUtf8(c.resolved)) << c.text;
    }
}

TEST(LexoraAddressUtilities, AddressBarTextBecomesAFileAnAddressAHostOrASearch)
{
    // The file has to exist before the resolver is asked, and its name holds a space on purpose:
    // "two words" below becomes a search, while this path must still be taken as a file. An empty
    // file is enough, and the folder goes away with the test.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("my page.html"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.close();

    // The engine matters only in rows that end as a search; the Google row with a full address
    // keeps that address. In a search the whole text is percent-encoded, so "a&b=c" becomes
    // "a%26b%3Dc" and cannot add a second query parameter. A script address is searched for as
    // text instead of being opened.
    struct Case { QString text; SearchEngines engine; const char* address; bool search; };
    const Case cases[] = {
        {QStringLiteral("  example.org  "), SearchEngines::DuckDuckGo, "https://example.org/", false},
        {QStringLiteral("HTTP://Example.org/a?b=1"), SearchEngines::Google, "http://example.org/a?b=1", false},
        {QStringLiteral("localhost:8080/x"), SearchEngines::DuckDuckGo, "http://localhost:8080/x", false},
        {QStringLiteral("192.168.1.20"), SearchEngines::DuckDuckGo, "http://192.168.1.20/", false},
        {QStringLiteral("two words"), SearchEngines::DuckDuckGo, "https://duckduckgo.com/?q=two%20words", true},
        {QStringLiteral("two words"), SearchEngines::Google, "https://www.google.com/search?q=two%20words", true},
        {QStringLiteral("dyslexia"), SearchEngines::Bing, "https://www.bing.com/search?q=dyslexia", true},
        {QStringLiteral("javascript:alert(1)"), SearchEngines::DuckDuckGo, "https://duckduckgo.com/?q=javascript%3Aalert%281%29", true},
        {QStringLiteral("a&b=c"), SearchEngines::DuckDuckGo, "https://duckduckgo.com/?q=a%26b%3Dc", true},
    };
    for (const Case& c : cases) {
        const std::optional<AddressBarNavigationTarget> target =
            LexoraAddressUtilities::ResolveAddressBarInputToNavigationTarget(c.text, c.engine);
        // ASSERT ends the test here, because reading through an empty optional in the next lines
        // would be undefined.
        ASSERT_TRUE(target.has_value()) << c.text.toStdString();
        EXPECT_EQ(target->Address.toStdString(), c.address) << c.text.toStdString();
        EXPECT_EQ(target->IsSearch, c.search) << c.text.toStdString();
    }
    // Blanks around a path are ignored just as they are around a host name.
    const std::optional<AddressBarNavigationTarget> local =
        LexoraAddressUtilities::ResolveAddressBarInputToNavigationTarget(QStringLiteral(" ") + file + QStringLiteral(" "), SearchEngines::Google);
    ASSERT_TRUE(local.has_value());
    // Turning the address back into a local path undoes the encoding of the space, so the
    // comparison does not depend on how the URL spells it.
    EXPECT_EQ(QUrl(local->Address).toLocalFile(), file);
    EXPECT_FALSE(local->IsSearch);
    // White space alone is neither an address nor a search: the result is empty, and the caller
    // has nothing to open.
    EXPECT_FALSE(LexoraAddressUtilities::ResolveAddressBarInputToNavigationTarget(QStringLiteral(" \t "), SearchEngines::Google));
}

// Without a typed scheme, hosts on this machine, in a private network and of one label open over
// http; any other host over https, with its http form to fall back on.
TEST(LexoraAddressUtilities, TypedHostsGetTheSchemeTheirNetworkSpeaks)
{
    struct Case { const char* text; const char* address; const char* fallback; };
    const Case cases[] = {
        {"127.0.0.1:8841/page.html", "http://127.0.0.1:8841/page.html", ""},
        {"localhost:8841/doc.pdf", "http://localhost:8841/doc.pdf", ""},
        {"LocalHost", "http://localhost/", ""},
        {"app.localhost:3000", "http://app.localhost:3000/", ""},
        {"127.45.6.7", "http://127.45.6.7/", ""},
        {"[::1]:8080/x", "http://[::1]:8080/x", ""},
        {"10.0.0.5/admin", "http://10.0.0.5/admin", ""},
        {"172.16.0.1", "http://172.16.0.1/", ""},
        {"172.31.255.254:81", "http://172.31.255.254:81/", ""},
        {"192.168.178.1/?a=b", "http://192.168.178.1/?a=b", ""},
        {"[fd12:3456::1]/x", "http://[fd12:3456::1]/x", ""},
        {"[fe80::1]:8000", "http://[fe80::1]:8000/", ""},
        {"intranet:3000/wiki", "http://intranet:3000/wiki", ""},
        {"nas.:5000", "http://nas.:5000/", ""},
        {"example.org/a?b=1", "https://example.org/a?b=1", "http://example.org/a?b=1"},
        {"Example.org:8443", "https://example.org:8443/", "http://example.org:8443/"},
        {"172.32.0.1", "https://172.32.0.1/", "http://172.32.0.1/"},
        {"172.15.0.1", "https://172.15.0.1/", "http://172.15.0.1/"},
        {"11.0.0.1", "https://11.0.0.1/", "http://11.0.0.1/"},
        {"192.169.0.1", "https://192.169.0.1/", "http://192.169.0.1/"},
        {"[2001:db8::1]:8080", "https://[2001:db8::1]:8080/", "http://[2001:db8::1]:8080/"},
        {"localhost.example.org", "https://localhost.example.org/", "http://localhost.example.org/"},
    };
    for (const Case& c : cases) {
        const std::optional<AddressBarNavigationTarget> target = LexoraAddressUtilities::ResolveAddressBarInputToNavigationTarget(
            QString::fromUtf8(c.text), SearchEngines::DuckDuckGo);
        ASSERT_TRUE(target.has_value()) << c.text;
        // A host of one label with a port, such as "intranet:3000/wiki", must not slip into the
        // search branch.
        EXPECT_FALSE(target->IsSearch) << c.text;
        EXPECT_EQ(target->Address.toStdString(), c.address) << c.text;
        // The fallback is the same address with only the scheme changed: port, path and query
        // stay, as in "example.org/a?b=1".
        EXPECT_EQ(target->InsecureFallbackAddress.toStdString(), c.fallback) << c.text;
        // A start-up address resolves the same way.
        const auto stored = LexoraAddressUtilities::ResolveStoredStartAddress(QString::fromUtf8(c.text));
        // Both entry points are checked on the same row, so a change to the scheme rule in only
        // one of them fails here.
        ASSERT_TRUE(stored.has_value()) << c.text;
        EXPECT_EQ(stored->Address.toStdString(), c.address) << c.text;
        EXPECT_EQ(stored->InsecureFallbackAddress.toStdString(), c.fallback) << c.text;
    }
    // A typed scheme is kept as it is, and nothing falls back from it.
    const auto typed = LexoraAddressUtilities::ResolveAddressBarInputToNavigationTarget(
        QStringLiteral("https://localhost:8841/doc.pdf"), SearchEngines::DuckDuckGo);
    // The host is local, yet https stays: the network rule is asked only when the scheme is
    // missing.
    EXPECT_EQ(typed->Address, QStringLiteral("https://localhost:8841/doc.pdf"));
    EXPECT_TRUE(typed->InsecureFallbackAddress.isEmpty());
    // The rule deciding which hosts speak plain http can be given.
    const SchemelessAddressPolicy allSecure([](const QString&) { return false; });
    const auto secured = LexoraAddressUtilities::ResolveAddressBarInputToNavigationTarget(
        QStringLiteral("127.0.0.1:8841/page.html"), SearchEngines::DuckDuckGo, allSecure);
    EXPECT_EQ(secured->Address, QStringLiteral("https://127.0.0.1:8841/page.html"));
    EXPECT_EQ(secured->InsecureFallbackAddress, QStringLiteral("http://127.0.0.1:8841/page.html"));
}

TEST(LexoraAddressUtilities, RecognisesHostNamesTypedWithoutScheme)
{
    // A single word counts as a host only when it is "localhost" or carries a colon, so
    // "intranet:3000" passes while "dyslexia" does not. Without that limit, one-word searches
    // would be opened as hosts.
    struct Case { const char* text; bool host; };
    const Case cases[] = {
        {"example.org", true},
        {"example.org/path?q=a b", false},  // white space anywhere: a search
        {"localhost:8080", true},
        {"LOCALHOST/app", true},
        {"localhost", true},
        {"localhos", false},                // no dot, no colon
        {"127.0.0.1", true},
        {"[::1]:8080/x", true},
        {"intranet:3000", true},
        {"reading help", false},
        {"dyslexia", false},
        {"/just/a/path", false},
        {"#fragment", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LexoraAddressUtilities::LooksLikeHostnameOrAddress(QString::fromUtf8(c.text)), c.host) << c.text;
}

TEST(LexoraAddressUtilities, TrimsWhiteSpaceAndQuotesFromSources)
{
    // Outer blanks go first and then the quotes, so that quotes hidden behind blanks are found as
    // well.
    EXPECT_EQ(LexoraAddressUtilities::TrimSourceText(QStringLiteral("  \"https://a.org/\"  ")), QStringLiteral("https://a.org/"));
    // The quotes need not come in pairs: a lone opening quote is removed, and the space inside the
    // path stays.
    EXPECT_EQ(LexoraAddressUtilities::TrimSourceText(QStringLiteral("\"/tmp/my file.html")), QStringLiteral("/tmp/my file.html"));
    // A quote in the middle belongs to the text and is kept.
    EXPECT_EQ(LexoraAddressUtilities::TrimSourceText(QStringLiteral("a\"b")), QStringLiteral("a\"b"));
}

TEST(LexoraAddressUtilities, KnowsThePagesItWroteItself)
{
    // Nothing is created at this path, so the answer has to come from the text of the address and
    // the folder, not from files on disk.
    const QString data = QStringLiteral("/home/user/.local/share/QzoLexora");
    const auto url = [](const QString& path) { return QUrl::fromLocalFile(path).toString(); };
    EXPECT_TRUE(LexoraAddressUtilities::IsGeneratedApplicationPageAddress(url(data + "/start_en.html"), data));
    // Upper-case letters in the file name and a slash at the end of the folder must not change the
    // answer.
    EXPECT_TRUE(LexoraAddressUtilities::IsGeneratedApplicationPageAddress(url(data + "/Manual_DE.html"), data + "/"));
    EXPECT_TRUE(LexoraAddressUtilities::IsGeneratedApplicationPageAddress(url(data + "/invalid_nl.html"), data));
    // Lying in the data folder is not enough; the file name has to be one of the generated pages
    // too.
    EXPECT_FALSE(LexoraAddressUtilities::IsGeneratedApplicationPageAddress(url(data + "/notes.html"), data));
    EXPECT_FALSE(LexoraAddressUtilities::IsGeneratedApplicationPageAddress(url("/tmp/start_en.html"), data));
    // This gives ".../QzoLexoraOther/start_en.html", which begins with the same characters as the
    // data folder. A bare prefix comparison would accept it, so the match must end at a folder
    // boundary.
    EXPECT_FALSE(LexoraAddressUtilities::IsGeneratedApplicationPageAddress(url(data + "Other/start_en.html"), data));
    // A familiar file name on a web server proves nothing; only a file address can be a generated
    // page.
    EXPECT_FALSE(LexoraAddressUtilities::IsGeneratedApplicationPageAddress(QStringLiteral("https://x.org/start_en.html"), data));
    EXPECT_FALSE(LexoraAddressUtilities::IsGeneratedApplicationPageAddress(QStringLiteral("not an address"), data));
}

TEST(StartupPageChooser, ChoosesTheConfiguredStartPage)
{
    using Kind = StartupPageChooser::ConfiguredChoice::Kind;
    // The address is filled only for Kind::Address and stays empty for the built-in pages. Each
    // setting reads its own field: LastVisited with an empty last address opens the start page
    // even though a custom address is present. Text that would be a search in the address bar,
    // such as "my start page", also leads to the start page, as does a page value outside the
    // listed ones, here 9.
    struct Case { StartupPageKind page; const char* last; const char* custom; Kind kind; const char* address; };
    const Case cases[] = {
        {StartupPageKind::Start, "https://a.org/", "https://b.org/", Kind::StartPage, ""},
        {StartupPageKind::Help, "https://a.org/", "", Kind::HelpPage, ""},
        {StartupPageKind::LastVisited, "https://a.org/page", "", Kind::Address, "https://a.org/page"},
        {StartupPageKind::LastVisited, "", "https://b.org/", Kind::StartPage, ""},
        {StartupPageKind::LastVisited, "reading notes", "", Kind::StartPage, ""},
        {StartupPageKind::CustomUrl, "", "news.example.org", Kind::Address, "https://news.example.org/"},
        {StartupPageKind::CustomUrl, "", "localhost:8841/doc.pdf", Kind::Address, "http://localhost:8841/doc.pdf"},
        {StartupPageKind::LastVisited, "127.0.0.1:8841/page.html", "", Kind::Address, "http://127.0.0.1:8841/page.html"},
        {StartupPageKind::CustomUrl, "", "my start page", Kind::StartPage, ""},
        {StartupPageKind::CustomUrl, "", "   ", Kind::StartPage, ""},
        {static_cast<StartupPageKind>(9), "https://a.org/", "", Kind::StartPage, ""},
    };
    for (const Case& c : cases) {
        // Each row starts from a fresh configuration, so only the three values set here differ
        // from the defaults.
        AppConfig config;
        config.StartupPage = c.page;
        config.LastVisitedUrl = QString::fromUtf8(c.last);
        config.StartupCustomUrl = QString::fromUtf8(c.custom);
        // The choice is made from the configuration alone; opening the page is left to the caller.
        const auto choice = StartupPageChooser::ChooseConfiguredStartupPage(config);
        EXPECT_EQ(choice.Page, c.kind) << c.last << " " << c.custom;
        EXPECT_EQ(choice.Address, QString::fromUtf8(c.address)) << c.last << " " << c.custom;
    }
}

TEST(StartupPageChooser, ClassifiesCommandLineSources)
{
    using Kind = StartupPageChooser::InitialSource::Kind;
    // One name holds a space and the other an upper-case extension, to check that quoting and the
    // PDF test cope with both.
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("my page.html"));
    const QString pdf = dir.filePath(QStringLiteral("REPORT.PDF"));
    // Each file is closed when its QFile goes out of scope at the end of the pass, leaving an
    // empty file on disk.
    for (const QString& path : {page, pdf}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    auto source = StartupPageChooser::ClassifyInitialSource(QStringLiteral("  \"https://example.org/a\"  "));
    EXPECT_EQ(source.Source, Kind::Address);
    EXPECT_EQ(source.Text, QStringLiteral("https://example.org/a"));

    source = StartupPageChooser::ClassifyInitialSource(QStringLiteral("kx://https://example.org/a"));
    EXPECT_EQ(source.Source, Kind::Address);
    EXPECT_EQ(source.Text, QStringLiteral("https://example.org/a"));

    // Blanks and quotes are stripped, but the space inside the file name must survive. For a file,
    // Text is the plain local path and not a file URL.
    source = StartupPageChooser::ClassifyInitialSource(QStringLiteral(" \"") + page + QStringLiteral("\" "));
    EXPECT_EQ(source.Source, Kind::File);
    EXPECT_EQ(source.Text, page);
    EXPECT_FALSE(source.IsPdfFile);

    // The file is empty, so it can only be known as a PDF by its name, and the extension is
    // compared without regard to case.
    source = StartupPageChooser::ClassifyInitialSource(pdf);
    EXPECT_EQ(source.Source, Kind::File);
    EXPECT_TRUE(source.IsPdfFile);

    // A host given without a scheme: a local one over http, any other over https with a fallback.
    source = StartupPageChooser::ClassifyInitialSource(QStringLiteral("127.0.0.1:8841/page.html"));
    EXPECT_EQ(source.Source, Kind::Address);
    EXPECT_EQ(source.Text, QStringLiteral("http://127.0.0.1:8841/page.html"));
    EXPECT_TRUE(source.InsecureFallbackAddress.isEmpty());
    source = StartupPageChooser::ClassifyInitialSource(QStringLiteral("localhost:8841/doc.pdf"));
    EXPECT_EQ(source.Source, Kind::Address);
    EXPECT_EQ(source.Text, QStringLiteral("http://localhost:8841/doc.pdf"));
    // The fallback travels with the source, so that whoever opens it can retry over http if https
    // fails.
    source = StartupPageChooser::ClassifyInitialSource(QStringLiteral("example.org/a"));
    EXPECT_EQ(source.Source, Kind::Address);
    EXPECT_EQ(source.Text, QStringLiteral("https://example.org/a"));
    EXPECT_EQ(source.InsecureFallbackAddress, QStringLiteral("http://example.org/a"));

    // Invalid covers text that names nothing to open: loose words, a path with no file, a folder,
    // a host with a space in it, and a null string. Refused, below, is kept for text with a scheme
    // that may not be opened. The same missing file is therefore Invalid as a path but Refused as
    // a file URL.
    for (const QString& invalid : {QStringLiteral("not a page"), dir.filePath(QStringLiteral("missing.html")),
             dir.path(), QStringLiteral("https://exa mple.org"), QString()})
        EXPECT_EQ(StartupPageChooser::ClassifyInitialSource(invalid).Source, Kind::Invalid) << invalid.toStdString();

    // Only web addresses and files open: script, data and other schemes are refused.
    for (const QString& refused : {QStringLiteral("javascript:alert(document.domain)"), QStringLiteral("mailto:a@b.org"),
             QStringLiteral("data:text/html;base64,PGI+eDwvYj4="), QStringLiteral("DATA:text/plain,x"),
             QStringLiteral("ftp://example.org/a"),
             QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.html"))).toString()})
        EXPECT_EQ(StartupPageChooser::ClassifyInitialSource(refused).Source, Kind::Refused) << refused.toStdString();
    // An existing file given as a URL is reported as an Address, whereas its plain path above is
    // reported as a File. Code that handles only Kind::File would miss PDFs given this way.
    source = StartupPageChooser::ClassifyInitialSource(QUrl::fromLocalFile(pdf).toString());
    EXPECT_EQ(source.Source, Kind::Address);
}

TEST(ClientRouteRules, ReasonsThatReplaceTheHistoryEntry)
{
    // Reasons are trimmed and compared without regard to case, so " popstate " and "REPLACESTATE"
    // both match.
    for (const char* reason : {"replaceState", "REPLACESTATE", " popstate ", "bridge-installed"})
        EXPECT_TRUE(ClientRouteRules::ShouldReplaceClientRouteHistoryEntry(QString::fromUtf8(reason))) << reason;
    // Anything else, an empty reason included, adds a new history entry instead of replacing the
    // current one.
    for (const char* reason : {"pushState", "hashchange", "settled", ""})
        EXPECT_FALSE(ClientRouteRules::ShouldReplaceClientRouteHistoryEntry(QString::fromUtf8(reason))) << reason;
    // "bridge-installed" answers yes to both questions: it replaces the entry and also marks the
    // first report. "replaceState" only replaces.
    EXPECT_TRUE(ClientRouteRules::IsInitialBridgeRouteReport(QStringLiteral(" Bridge-Installed ")));
    EXPECT_FALSE(ClientRouteRules::IsInitialBridgeRouteReport(QStringLiteral("replaceState")));
}

TEST(ClientRouteRules, AcceptsRoutesOnlyWithinThePagesOrigin)
{
    struct Case { const char* route; const char* page; bool accepted; };
    const Case cases[] = {
        {"https://app.example.org/inbox/2", "https://app.example.org/inbox", true},
        {"https://APP.example.org:443/x#y", "https://app.example.org/", true},
        {"http://127.0.0.1:8123/b", "http://127.0.0.1:8123/a", true},
        {"http://127.0.0.1:8124/b", "http://127.0.0.1:8123/a", false},
        {"https://evil.example.com/", "https://app.example.org/", false},
        {"http://app.example.org/", "https://app.example.org/", false},
        {"javascript:alert(1)", "https://app.example.org/", false},
        {"data:text/html,<b>x</b>", "https://app.example.org/", false},
        {"file:///etc/passwd", "https://app.example.org/", false},
        {"file:///home/u/doc.html#part2", "file:///home/u/doc.html", true},
        {"file:///home/u/other.html", "file:///home/u/doc.html", false},
        {"/relative/path", "https://app.example.org/", false},
        {"https://app.example.org/", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClientRouteRules::IsAcceptableRouteAddress(QString::fromUtf8(c.route), QString::fromUtf8(c.page)), c.accepted)
            << c.route << " on " << c.page;
}

// A route counts only for the document that sent it, and only while that document is the page shown.
TEST(ClientRouteRules, AcceptsARouteOnlyWithinItsOwnDocumentsOriginWhileItIsShown)
{
    // Three addresses are compared: the route, the document that reported it, and the page now
    // shown. In "a document no longer shown" the route and its document agree on port 8853, so an
    // origin check alone would accept it; it fails because the page shown is on port 8851. In "the
    // page before" the document is the one shown, but the route points to another port.
    struct Case { const char* name; const char* route; const char* document; const char* shown; bool accepted; };
    const Case cases[] = {
        {"own route", "http://127.0.0.1:8851/inbox", "http://127.0.0.1:8851/login", "http://127.0.0.1:8851/login", true},
        {"the page before", "http://127.0.0.1:8853/account/login", "http://127.0.0.1:8851/login",
            "http://127.0.0.1:8851/login", false},
        {"the start page before", "file:///data/start_en.html", "http://127.0.0.1:8851/login",
            "http://127.0.0.1:8851/login", false},
        {"a document no longer shown", "http://127.0.0.1:8853/next", "http://127.0.0.1:8853/account/login",
            "http://127.0.0.1:8851/login", false},
        {"no document", "http://127.0.0.1:8851/inbox", "", "http://127.0.0.1:8851/login", false},
        {"another file from a file", "file:///data/manual_en.html", "file:///data/start_en.html",
            "file:///data/start_en.html", false},
        {"the same file", "file:///data/start_en.html#top", "file:///data/start_en.html", "file:///data/start_en.html", true},
    };
    // A late report from a page already left must not change the address of the page that took its
    // place.
    for (const Case& c : cases) {
        EXPECT_EQ(ClientRouteRules::IsAcceptableRouteFromDocument(
                      QString::fromUtf8(c.route), QString::fromUtf8(c.document), QString::fromUtf8(c.shown)),
            c.accepted)
            << c.name;
    }
}

TEST(WindowTitleRule, FollowsThePageOnlyWhenAsked)
{
    const QString data = QDir::cleanPath(QStringLiteral("/srv/data"));
    const QString startPage = QUrl::fromLocalFile(data + QStringLiteral("/start_en.html")).toString();
    // With the option off, the title and address of the page are ignored and the fixed name is
    // used.
    EXPECT_EQ(WindowTitleRule::ComposeWindowTitle(false, QStringLiteral("News"), QStringLiteral("https://a.org/"), data), "Qzo Lexora");
    EXPECT_EQ(WindowTitleRule::ComposeWindowTitle(true, QStringLiteral("  News  "), QStringLiteral("https://a.org/"), data), "News");
    // A title of blanks counts as missing, so the trimmed address takes its place.
    EXPECT_EQ(WindowTitleRule::ComposeWindowTitle(true, QStringLiteral(" "), QStringLiteral(" https://a.org/ "), data), "https://a.org/");
    // A generated page without a title shows the application name, since its file address would
    // mean nothing to the reader. That is why the function needs the data folder.
    EXPECT_EQ(WindowTitleRule::ComposeWindowTitle(true, QString(), startPage, data), "Qzo Lexora");
    EXPECT_EQ(WindowTitleRule::ComposeWindowTitle(true, QString(), QString(), data), "Qzo Lexora");
}

TEST(WindowTitleRule, RemembersOnlyRealPagesAsLastVisited)
{
    const QString data = QStringLiteral("/srv/data");
    // The address is stored in its normalised form, so different spellings of one page are
    // remembered alike.
    EXPECT_EQ(WindowTitleRule::LastVisitedAddressFor(QStringLiteral("HTTPS://A.org"), data), QStringLiteral("https://a.org/"));
    EXPECT_EQ(WindowTitleRule::LastVisitedAddressFor(QStringLiteral("file:///tmp/x.html"), data), QStringLiteral("file:///tmp/x.html"));
    // Built-in pages are skipped, which keeps the real page visited before them as the last one.
    // The empty result tells the caller to store nothing.
    EXPECT_FALSE(WindowTitleRule::LastVisitedAddressFor(QStringLiteral("file:///srv/data/manual_en.html"), data));
    EXPECT_FALSE(WindowTitleRule::LastVisitedAddressFor(QStringLiteral("mailto:a@b.c"), data));
    EXPECT_FALSE(WindowTitleRule::LastVisitedAddressFor(QStringLiteral("  "), data));
}

// A saved rectangle lands whole on the screen it overlaps most, or else on the nearest one.
TEST(WindowPlacement, FitsTheRectangleOntoAnAvailableScreen)
{
    // The first screen spans x 0 to 1599 and y 0 to 869. The second starts at x 1600 and y 100 and
    // ends at x 2623 and y 837, so the two differ in height and do not line up at the top.
    const QRect wide(0, 0, 1600, 870);
    const QRect side(1600, 100, 1024, 738);
    const QList<QRect> screens{wide, side};
    struct Case
    {
        const char* what;
        QRect wanted;
        QRect fitted;
    };
    // The size is cut to the screen first, and then the position is moved until the rectangle
    // fits. "Mostly on the side screen" covers 100 columns of the first screen and 700 of the
    // second, so it moves right to x 1600. "Beyond the last screen" has to end at 2624 and is 900
    // wide, which gives x 1724; its top moves from 50 down to 100. In "saturated" the bottom edge
    // is 838 and the height 10, so y becomes 828. A size of zero grows to one pixel.
    const Case cases[] = {
        {"already on screen", QRect(40, 30, 1200, 700), QRect(40, 30, 1200, 700)},
        {"mostly on the side screen", QRect(1500, 200, 800, 500), QRect(1600, 200, 800, 500)},
        {"beyond the last screen", QRect(2000 + 1024, 50, 900, 600), QRect(1600 + 1024 - 900, 100, 900, 600)},
        {"far to the left and too wide", QRect(-99999999, 10, 100000, 600), QRect(0, 10, 1600, 600)},
        {"too tall", QRect(100, -50, 800, 5000), QRect(100, 0, 800, 870)},
        {"above the screens", QRect(100, -5000, 800, 600), QRect(100, 0, 800, 600)},
        {"no size", QRect(100, 100, 0, 0), QRect(100, 100, 1, 1)},
        {"saturated", QRect(WindowPlacement::PixelLimit, WindowPlacement::PixelLimit, WindowPlacement::PixelLimit, 10),
         QRect(1600, 838 - 10, 1024, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::FitOntoScreens(c.wanted, screens), c.fitted) << c.what;
    // With no screens there is nothing to fit to, and the rectangle comes back unchanged.
    EXPECT_EQ(WindowPlacement::FitOntoScreens(QRect(5, 5, 10, 10), {}), QRect(5, 5, 10, 10));
}

// A window whose frame adds a title bar and borders: the frame lands on the screen too.
TEST(WindowPlacement, TheFrameOfAFittedWindowLiesOnTheScreen)
{
    // The margins are 1 pixel left, right and below, and 24 above for the title bar.
    const QRect screen(0, 0, 1024, 768);
    const QMargins frame(1, 24, 1, 1);
    const QRect fitted = WindowPlacement::FitOntoScreens(QRect(0, 0, 1400, 900), {screen}, frame);
    EXPECT_TRUE(screen.contains(fitted.marginsAdded(frame))) << fitted.x() << "," << fitted.y() << " "
                                                             << fitted.width() << "x" << fitted.height();
    // The rectangle is the inner area without the frame: 1024 - 1 - 1 = 1022 wide, 768 - 24 - 1 =
    // 743 high, starting at (1, 24). Fitting without the margins would put the title bar above the
    // top of the screen.
    EXPECT_EQ(fitted, QRect(1, 24, 1022, 743));
    // A window whose frame already fits is not moved.
    EXPECT_EQ(WindowPlacement::FitOntoScreens(QRect(100, 100, 600, 400), {screen}, frame), QRect(100, 100, 600, 400));
}

TEST(WindowPlacement, TheFirstSizeFitsTheScreenWithRoomForTheFrame)
{
    const QSize preferred(1400, 720);
    const QSize minimum(480, 320);
    struct Case
    {
        const char* what;
        QRect available;
        QSize size;
    };
    // The size is the preferred one, limited to the screen less 16 pixels in width and 48 in
    // height, but never below the minimum. On 1024x740 that gives 1008x692. On 400x300 it would
    // give 384x252, so the minimum of 480x320 wins even though it is larger than the screen. An
    // empty area imposes no limit, and the preferred size stands.
    const Case cases[] = {
        {"large screen", QRect(0, 0, 1920, 1040), QSize(1400, 720)},
        {"1024x768 less a panel", QRect(0, 0, 1024, 740), QSize(1024 - 16, 740 - 48)},
        {"small screen", QRect(0, 0, 800, 600), QSize(800 - 16, 600 - 48)},
        {"tiny screen keeps the minimum", QRect(0, 0, 400, 300), minimum},
        {"no screen area", QRect(), preferred},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::FirstSize(preferred, minimum, c.available), c.size) << c.what;
}

TEST(WindowPlacement, RestoresACompleteSavedPlacementWithoutAChosenScreen)
{
    AppConfig config;
    // A fresh configuration holds no placement, which must read as "nothing saved" and not as a
    // rectangle at zero.
    EXPECT_FALSE(WindowPlacement::SavedGeometry(config));
    // What Store writes, SavedGeometry must read back unchanged.
    WindowPlacement::Store(config, QRect(40, 30, 1200, 700));
    EXPECT_EQ(WindowPlacement::SavedGeometry(config), QRect(40, 30, 1200, 700));

    // The saved values are doubles and may hold anything a settings file can contain. Fractions
    // are cut off, so 12.9 becomes 12, and a value that is not a number becomes 0, without losing
    // the rest of the placement.
    config.PrefWindowLeft = 12.9;
    config.PrefWindowTop = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(WindowPlacement::SavedGeometry(config), QRect(12, 0, 1200, 700));
    // A double too large for an int must be limited before it is converted, since the conversion
    // itself would be undefined.
    config.PrefWindowLeft = 1e12;
    EXPECT_EQ(WindowPlacement::SavedGeometry(config)->x(), WindowPlacement::PixelLimit);
    // The limit works in both directions for positions, and the width is held to the same upper
    // bound.
    config.PrefWindowLeft = -1e12;
    config.PrefWindowWidth = 1e12;
    EXPECT_EQ(WindowPlacement::SavedGeometry(config),
              QRect(-WindowPlacement::PixelLimit, 0, WindowPlacement::PixelLimit, 700));
    // The width returns to a normal value, so that the next check fails because of the screen
    // setting and nothing else.
    config.PrefWindowWidth = 1200;

    // With a chosen screen the saved rectangle is not used, although all four of its values are
    // still present.
    config.Screen = 1;
    EXPECT_FALSE(WindowPlacement::SavedGeometry(config));
    config.Screen = -1;
    // One missing value makes the placement incomplete, and the other three are not used on their
    // own.
    config.PrefWindowHeight.reset();
    EXPECT_FALSE(WindowPlacement::SavedGeometry(config));
}
