// Benchmark of the page engine on a large page and on an article page: setFont and
// setWeight("bioniq") until the styles have settled, then restore; prints for each the time to
// settled, the longest main-thread task (from the page's long-task entries, and the largest gap
// between animation frames), the share of text nodes split (or put back) after 100 ms and after 1 s,
// overall and of those in the viewport, and the growth of the page's JavaScript heap; with --record
// and --golden the split page's markup and colours are recorded and compared like the colours.
// Then recolouring: setColors and setColorMappings to settled colours (and to the frame after, by
// which they are painted) on the same page, on an article page of about 3,000 elements and on a
// page with 2,000 style rules, beside the darkreader package's dynamic theme in the same engine
// when QZO_DARKREADER_JS names its darkreader.js (npm install darkreader); the main thread's busy
// share while a scheme has settled; and whether restore gives the page back exactly. Each
// recolouring timing starts once the page has settled from the step before (its styles, the layout
// that an added or removed stylesheet asks for, and a painted frame).
//
// Options:
//   --engine FILE   time this engine script instead of the built-in one (to compare two versions)
//   --record DIR    write every element's final computed colours per page and setting, and the
//                   page's markup and colours with the bioniq weight, to DIR
//   --golden DIR    compare the final colours (and the bioniq markup) with the records in DIR
//   --settled-ms N  length of the settled measure (10000 ms unless given; 0 leaves it out)
//   --colours-only  leave out the font and weight timings
//   --weights-only  leave out the recolouring timings

#include "webview/WebViewScriptResources.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdio>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr int ElementCount = 10000;

QString GeneratePage()
{
    static const char* const words[] = { "reading", "is", "a", "pleasure", "when", "letters", "keep", "still",
        "and", "lines", "stay", "apart", "from", "each", "other" };
    QString html = QStringLiteral("<!doctype html><html><head><title>Bench</title></head><body>");
    for (int i = 0; i < ElementCount; ++i) {
        const char* tag = (i % 4 == 0) ? "p" : (i % 4 == 1) ? "span" : (i % 4 == 2) ? "div" : "li";
        html += QStringLiteral("<%1>").arg(QLatin1String(tag));
        for (int w = 0; w < 6; ++w) {
            html += QLatin1String(words[(i * 7 + w) % 15]) + QLatin1Char(' ');
        }
        html += QStringLiteral("%1</%2>").arg(i).arg(QLatin1String(tag));
    }
    return html + QStringLiteral("</body></html>");
}

class Page
{
public:
    Page()
        : m_profile(std::make_unique<QWebEngineProfile>())
        , m_view(std::make_unique<QWebEngineView>())
    {
        m_page = new QWebEnginePage(m_profile.get(), m_view.get());
        m_view->setPage(m_page);
        m_view->resize(1280, 900);
        m_view->show();
    }

    ~Page()
    {
        m_view.reset();
        m_profile.reset();
    }

    bool Load(const QString& html)
    {
        std::optional<bool> ok;
        QObject::connect(m_page, &QWebEnginePage::loadFinished, m_page, [&](bool result) { ok = result; });
        m_page->setHtml(html, QUrl(QStringLiteral("https://bench.qzo.test/")));
        Spin([&] { return ok.has_value(); }, 60000);
        return ok.value_or(false);
    }

    QVariant Run(const QString& script)
    {
        std::optional<QVariant> result;
        m_page->runJavaScript(script, [&](const QVariant& value) { result = value; });
        Spin([&] { return result.has_value(); }, 120000);
        return result.value_or(QVariant());
    }

    // Runs `operation`, then checks `settled` at every animation frame; answers the time in ms from
    // the start of the call until `settled` first held, and until the browser has worked out the
    // styles, the layout and the paint of the next frame, which shows it (a task queued from that
    // frame's callbacks runs after them).
    struct Times
    {
        double settled = -1;
        double painted = -1;
    };
    Times TimeUntil(const QString& operation, const QString& settled)
    {
        Run(QStringLiteral("window.__benchStart = performance.now(); window.__benchEnd = 0; window.__benchPainted = 0; %1;"
                           "(function check() { if (%2) { window.__benchEnd = performance.now();"
                           "    requestAnimationFrame(function () { setTimeout(function () {"
                           "      window.__benchPainted = performance.now(); }, 0); }); return; }"
                           "  requestAnimationFrame(check); })();")
                .arg(operation, settled));
        Spin([&] { return Run(QStringLiteral("window.__benchPainted > 0")).toBool(); }, 120000);
        Times times;
        times.settled = Run(QStringLiteral("window.__benchEnd > 0 ? window.__benchEnd - window.__benchStart : -1")).toDouble();
        times.painted = Run(QStringLiteral("window.__benchPainted > 0 ? window.__benchPainted - window.__benchStart : -1")).toDouble();
        return times;
    }

    // Runs a font or weight `operation` and follows it until the engine's bioniq work is done and the
    // styles and layout are worked out. `applying`: the operation splits text nodes (otherwise it
    // puts them back).
    struct WeightTimes
    {
        double settled = -1;
        double script = -1;
        double longestTask = -1;  // the longest long-task entry; 0 when there was none over 50 ms
        double longestGap = -1;   // between two animation frames (or the call and the first frame)
        // The longest task that began after the first frame, which works out the styles again for
        // the changed style rules (a restyle of the whole page, as for setFont).
        double longestLaterTask = -1;
        struct Share
        {
            double at = -1;  // when the sample was taken, in ms from the start of the call
            double all = -1;
            double viewport = -1;
        } share[2];
        int changed = 0;
    };
    WeightTimes TimeWeightStep(const QString& operation, bool applying)
    {
        Run(QStringLiteral(R"JS((function () {
  var applying = %2;
  var letter = /[\p{L}\p{N}]/u;
  var countNow = function () { return document.querySelectorAll('[data-qzo-bionic-node]').length; };
  var inView = function (element) {
    var r = element.getBoundingClientRect();
    return r.bottom > 0 && r.top < innerHeight && r.right > 0 && r.left < innerWidth;
  };
  var view = [];
  if (applying) {
    var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (var n = walker.nextNode(); n; n = walker.nextNode()) {
      var p = n.parentElement;
      if (p && letter.test(n.nodeValue) && p.namespaceURI === 'http://www.w3.org/1999/xhtml'
        && !p.closest('script, style, noscript, textarea, input, select, option, [data-qzo-bionic-node]') && inView(p)) {
        view.push(n);
      }
    }
  } else {
    Array.prototype.forEach.call(document.querySelectorAll('[data-qzo-bionic-node]'), function (s) {
      if (inView(s)) { view.push(s); }
    });
  }
  var w = window.__benchWeight = { start: 0, script: 0, end: 0, longest: 0, later: 0, firstFrame: 0, gap: 0, samples: [],
    initial: countNow(), view: view.length, final: -1 };
  var viewShare = function () {
    var done = 0;
    view.forEach(function (node) { if (!node.isConnected) { done += 1; } });
    return view.length ? done / view.length : 1;
  };
  var sample = function () {
    w.samples.push({ at: performance.now() - w.start, count: countNow(), view: viewShare() });
  };
  var observer = null;
  var note = function (entry) {
    if (entry.startTime + entry.duration > w.start) { w.longest = Math.max(w.longest, entry.duration); }
    if (w.firstFrame > 0 && entry.startTime > w.firstFrame) { w.later = Math.max(w.later, entry.duration); }
  };
  try {
    observer = new PerformanceObserver(function (list) {
      list.getEntries().forEach(function (entry) {
        note(entry);
      });
    });
    observer.observe({ entryTypes: ['longtask'] });
  } catch (error) {
    w.longest = -1;
  }
  var workDone = function () { return !window.Qzo.__qzoBionicWorkDone || window.Qzo.__qzoBionicWorkDone(); };
  var last = 0;
  var frame = function () {
    var t = performance.now();
    if (!w.firstFrame) { w.firstFrame = t; }
    w.gap = Math.max(w.gap, t - last);
    last = t;
    if (!workDone()) { requestAnimationFrame(frame); return; }
    document.body.offsetHeight;
    setTimeout(function () {
      document.body.offsetHeight;
      w.end = performance.now() - w.start;
      w.final = countNow();
      setTimeout(function () {
        if (observer) { observer.takeRecords().forEach(function (entry) {
          note(entry); });
          observer.disconnect(); }
        w.closed = true;
      }, 300);
    }, 0);
  };
  w.start = performance.now();
  last = w.start;
  setTimeout(sample, 100);
  setTimeout(sample, 1000);
  %1;
  w.script = performance.now() - w.start;
  requestAnimationFrame(frame);
})())JS")
                .arg(operation, QLatin1String(applying ? "true" : "false")));
        Spin([&] { return Run(QStringLiteral("!!window.__benchWeight.closed && window.__benchWeight.samples.length === 2")).toBool(); },
            180000);
        const QVariantMap w = Run(QStringLiteral("window.__benchWeight")).toMap();
        WeightTimes times;
        times.settled = w.value(QStringLiteral("end")).toDouble();
        times.script = w.value(QStringLiteral("script")).toDouble();
        times.longestTask = w.value(QStringLiteral("longest")).toDouble();
        times.longestGap = w.value(QStringLiteral("gap")).toDouble();
        times.longestLaterTask = w.value(QStringLiteral("later")).toDouble();
        const int initial = w.value(QStringLiteral("initial")).toInt();
        const int final = w.value(QStringLiteral("final")).toInt();
        times.changed = std::abs(final - initial);
        const QVariantList samples = w.value(QStringLiteral("samples")).toList();
        for (int i = 0; i < 2 && i < samples.size(); ++i) {
            const QVariantMap sample = samples[i].toMap();
            const int count = sample.value(QStringLiteral("count")).toInt();
            times.share[i].at = sample.value(QStringLiteral("at")).toDouble();
            times.share[i].all = times.changed > 0 ? double(std::abs(count - initial)) / times.changed : 1.0;
            times.share[i].viewport = sample.value(QStringLiteral("view")).toDouble();
        }
        return times;
    }

    // Lets the page finish what earlier steps left to do (styles, the layout that a removed or added
    // stylesheet asks for, a painted frame), so that a timing that follows holds only its own work.
    void Settle()
    {
        Run(QStringLiteral("window.__benchSettled = false; document.body.offsetHeight;"
                           "requestAnimationFrame(function () { setTimeout(function () {"
                           "  window.__benchSettled = true; }, 0); });"));
        Spin([&] { return Run(QStringLiteral("window.__benchSettled")).toBool(); }, 60000);
    }

    double HeapMegabytes()
    {
        return Run(QStringLiteral("performance.memory ? performance.memory.usedJSHeapSize / 1048576 : -1")).toDouble();
    }

private:
    template <typename Done>
    static void Spin(Done done, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebEngineView> m_view;
    QWebEnginePage* m_page = nullptr;
};

// A page of 2,000 class rules, each with its own text and background colour, used by 2,000 elements.
QString GenerateStyledPage()
{
    QString css;
    QString body;
    for (int i = 0; i < 2000; ++i) {
        css += QStringLiteral(".c%1 { color: rgb(%2, %3, 200); background-color: rgb(%4, 240, %5); border: 1px solid rgb(0, 0, %6); }\n")
                   .arg(i).arg(i % 200).arg((i * 7) % 200).arg(200 + i % 56).arg(200 + (i * 3) % 56).arg(i % 256);
        body += QStringLiteral("<div class=c%1>styled block %1</div>").arg(i);
    }
    return QStringLiteral("<!doctype html><html><head><style>") + css + QStringLiteral("</style></head><body>") + body
        + QStringLiteral("</body></html>");
}

// An article page of about 3,000 elements: navigation, two sidebars, a long article with headings,
// paragraphs, links, lists, inline styles, notes with generated content, tables and a few SVG icons
// with gradients.
QString GenerateArticlePage()
{
    QString html = QStringLiteral(
        "<!doctype html><html><head><title>Article</title><style>\n"
        "body { margin: 0; font: 16px/1.5 sans-serif; color: #222; background: #fff; }\n"
        "nav { background: #1d2b3a; color: #f4f4f4; padding: 8px; }\n"
        "nav a { color: #cde; text-decoration: none; margin-right: 12px; }\n"
        ".layout { display: flex; }\n"
        "aside { width: 220px; background: #f3f3f3; border-right: 1px solid #ccc; padding: 8px; }\n"
        "aside.right { border-left: 1px solid #ccc; border-right: none; background: #fafaf0; }\n"
        "main { flex: 1; padding: 16px; }\n"
        "h2 { color: #102030; border-bottom: 2px solid #ddd; }\n"
        "a { color: #0645ad; }\n"
        ".note { background: #fff8dc; border: 1px solid #e0d090; padding: 4px; }\n"
        ".note::before { content: 'Note: '; color: #a00000; font-weight: bold; }\n"
        ".tag { background: linear-gradient(#ffffff, #eeeeee); border-radius: 3px; box-shadow: 0 1px 2px rgba(0, 0, 0, 0.3); }\n"
        "table { border-collapse: collapse; }\n"
        "td, th { border: 1px solid #bbb; padding: 2px 6px; }\n"
        "th { background: #e8e8e8; }\n"
        "tr.odd td { background: #f7f7f7; }\n"
        "li::marker { color: #555; }\n"
        "footer { background: #222; color: #eee; padding: 8px; }\n"
        "</style></head><body><nav>");
    for (int i = 0; i < 40; ++i) {
        html += QStringLiteral("<a href='#s%1' class=navlink>Section %1</a>").arg(i);
    }
    html += QStringLiteral("</nav><div class=layout><aside><ul>");
    for (int i = 0; i < 120; ++i) {
        html += QStringLiteral("<li class=item><a href='#r%1'>Related story %1</a></li>").arg(i);
    }
    html += QStringLiteral("</ul></aside><main>");
    for (int s = 0; s < 40; ++s) {
        html += QStringLiteral("<section id=s%1><h2>Section %1</h2>").arg(s);
        for (int p = 0; p < 6; ++p) {
            html += QStringLiteral("<p class=para>Reading is a pleasure when <a href='#x'>letters</a> keep still and "
                                   "<em>lines</em> stay <strong>apart</strong>; paragraph %1.%2 "
                                   "<span class=tag>tag</span> <span style='color: #333333; background-color: #ffffff'>inline</span></p>")
                        .arg(s).arg(p);
        }
        html += QStringLiteral("<div class=note>Keep the page calm %1.</div><ul>").arg(s);
        for (int l = 0; l < 4; ++l) {
            html += QStringLiteral("<li>point %1 with <a href='#y'>a link</a></li>").arg(l);
        }
        html += QStringLiteral("</ul>");
        if (s % 4 == 0) {
            html += QStringLiteral("<table><tr><th>Name</th><th>Value</th><th>Note</th></tr>");
            for (int r = 0; r < 8; ++r) {
                html += QStringLiteral("<tr class=%1><td>row %2</td><td>%3</td><td><a href='#t'>more</a></td></tr>")
                            .arg(QLatin1String(r % 2 ? "odd" : "even")).arg(r).arg(r * 7);
            }
            html += QStringLiteral("</table>");
        }
        if (s % 8 == 0) {
            html += QStringLiteral("<svg width=40 height=20><defs><linearGradient id=g%1><stop offset=0 stop-color='#ffffff'/>"
                                   "<stop offset=1 stop-color='#000000'/></linearGradient></defs>"
                                   "<rect width=40 height=20 fill='url(#g%1)' stroke='#000000'/></svg>")
                        .arg(s);
        }
        html += QStringLiteral("</section>");
    }
    html += QStringLiteral("</main><aside class=right><ol>");
    for (int i = 0; i < 80; ++i) {
        html += QStringLiteral("<li><a href='#n%1'>Latest %1</a> <small>2 min</small></li>").arg(i);
    }
    return html + QStringLiteral("</ol></aside></div><footer>Footer text <a href='#top'>top</a></footer></body></html>");
}

// The last element of the page shows a colour other than `original` text colour.
QString LastElementChanged(const QString& original)
{
    return QStringLiteral("getComputedStyle(document.body.lastElementChild).color !== '%1'").arg(original);
}

const QString EngineSettled = QStringLiteral(
    "Qzo.__qzoColorQueueIndex >= Qzo.__qzoColorQueue.length && !Qzo.__qzoColorFlushHandle && !Qzo.__qzoRuleApplyHandle");

// Every element's computed colours (and those of its ::before, ::after and ::marker), one line per
// element in document order; the engine's own nodes are left out. Stop, flood and lighting colours
// paint only in SVG and are recorded there.
const QString ColourRecord = QStringLiteral(R"JS((function () {
  var names = ['color', 'background-color', 'background-image', 'border-top-color', 'border-right-color',
    'border-bottom-color', 'border-left-color', 'outline-color', 'text-decoration-color', 'caret-color',
    '-webkit-text-fill-color', '-webkit-text-stroke-color', 'text-emphasis-color', 'accent-color', 'fill', 'stroke',
    'box-shadow', 'text-shadow', 'column-rule-color'];
  var svgNames = ['stop-color', 'flood-color', 'lighting-color'];
  var pseudoNames = ['color', 'background-color', 'border-top-color', 'outline-color', '-webkit-text-fill-color'];
  var lines = [];
  Array.prototype.forEach.call(document.querySelectorAll('*'), function (element, index) {
    if (element.closest('[data-qzo-internal], style[data-qzo-engine]')) {
      return;
    }
    var computed = getComputedStyle(element);
    var values = names.map(function (name) { return computed.getPropertyValue(name); });
    if (element.namespaceURI === 'http://www.w3.org/2000/svg') {
      svgNames.forEach(function (name) { values.push(computed.getPropertyValue(name)); });
    }
    ['::before', '::after', '::marker'].forEach(function (pseudo) {
      var own = getComputedStyle(element, pseudo);
      if (pseudo !== '::marker' ? own.content !== 'none' && own.content !== '' : element.localName === 'li') {
        values.push(pseudo + ' ' + pseudoNames.map(function (name) { return own.getPropertyValue(name); }).join(' | '));
      }
    });
    lines.push(element.localName + ' ' + values.join(' | '));
  });
  return lines.join('\n');
})())JS");

const QString ColourRules = QStringLiteral(
    "[{ source: 'rgb(255, 255, 255)', target: 'rgb(20, 20, 20)', tolerance: 30, property: 'background' },"
    " { source: 'rgb(0, 0, 0)', target: 'rgb(235, 235, 235)', tolerance: 40, property: 'text' }]");

struct BenchOptions
{
    QString engineFile;
    QString recordDir;
    QString goldenDir;
    int settledMs = 10000;
    bool coloursOnly = false;
    bool weightsOnly = false;
};

QString EngineScript(const BenchOptions& options)
{
    if (options.engineFile.isEmpty()) {
        return qzo::WebViewScriptResources::Load(QStringLiteral("QzoEngine.js"));
    }
    QFile file(options.engineFile);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct RecolourTimes
{
    Page::Times scheme;
    Page::Times rules;
    Page::Times darkReader;
    double settledBusyShare = -1;
    bool restoreExact = false;
    QStringList colourMismatches;
};

// Writes the record under `name` to the record folder and compares it with the golden one.
void CheckRecord(const BenchOptions& options, const QString& name, const QString& record, QStringList& mismatches)
{
    if (!options.recordDir.isEmpty()) {
        QDir().mkpath(options.recordDir);
        QFile out(options.recordDir + QLatin1Char('/') + name + QStringLiteral(".txt"));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            out.write(record.toUtf8());
        }
    }
    if (options.goldenDir.isEmpty()) {
        return;
    }
    QFile golden(options.goldenDir + QLatin1Char('/') + name + QStringLiteral(".txt"));
    if (!golden.open(QIODevice::ReadOnly)) {
        mismatches << name + QStringLiteral(": no golden record");
        return;
    }
    const QStringList expected = QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'));
    const QStringList actual = record.split(QLatin1Char('\n'));
    if (expected == actual) {
        return;
    }
    int differing = 0;
    QString first;
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const QString want = i < expected.size() ? expected[i] : QString();
        const QString got = i < actual.size() ? actual[i] : QString();
        if (want != got) {
            if (differing++ == 0) {
                first = QStringLiteral("line %1: expected \"%2\", got \"%3\"").arg(i).arg(want, got);
            }
        }
    }
    mismatches << QStringLiteral("%1: %2 lines differ; first %3").arg(name).arg(differing).arg(first);
}

void CheckColours(const BenchOptions& options, const QString& name, const QString& record, RecolourTimes& times)
{
    CheckRecord(options, name, record, times.colourMismatches);
}

// The share of `windowMs` in which the main thread was busy, from the idle time that the page's
// idle callbacks were offered.
double SettledBusyShare(Page& page, int windowMs)
{
    page.Run(QStringLiteral("window.__benchIdle = 0; window.__benchIdleEnd = performance.now() + %1;"
                            "window.__benchIdleDone = false;"
                            "(function idle(deadline) {"
                            "  if (deadline) { window.__benchIdle += deadline.timeRemaining(); }"
                            "  if (performance.now() >= window.__benchIdleEnd) { window.__benchIdleDone = true; return; }"
                            "  requestIdleCallback(idle);"
                            "})(null);")
                 .arg(windowMs));
    QElapsedTimer clock;
    clock.start();
    while (!page.Run(QStringLiteral("window.__benchIdleDone")).toBool() && clock.elapsed() < windowMs + 30000) {
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 200) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    const double idle = page.Run(QStringLiteral("window.__benchIdle")).toDouble();
    return std::clamp(1.0 - idle / windowMs, 0.0, 1.0);
}

RecolourTimes TimeRecolouring(const QString& label, const QString& html, const QString& darkReaderScript,
    const BenchOptions& options, bool measureSettled)
{
    RecolourTimes times;
    const QString engine = EngineScript(options);
    {
        Page page;
        if (!page.Load(html)) {
            return times;
        }
        page.Run(engine);
        page.Run(QStringLiteral("Qzo.__qzoParseCssColor('rebeccapurple')")); // the engine's colour reader exists
        const QString original = page.Run(ColourRecord).toString();
        const QString originalMarkup = page.Run(QStringLiteral("document.documentElement.outerHTML")).toString();
        page.Settle();
        times.scheme = page.TimeUntil(
            QStringLiteral("Qzo.setColors('rgba(255, 255, 0, 1)', 'rgba(0, 0, 139, 1)')"), EngineSettled);
        CheckColours(options, label + QStringLiteral("-scheme"), page.Run(ColourRecord).toString(), times);
        if (measureSettled && options.settledMs > 0) {
            times.settledBusyShare = SettledBusyShare(page, options.settledMs);
        }
        page.Run(QStringLiteral("Qzo.restore()"));
        bool exact = page.Run(ColourRecord).toString() == original
            && page.Run(QStringLiteral("document.documentElement.outerHTML")).toString() == originalMarkup;
        page.Settle();
        times.rules = page.TimeUntil(QStringLiteral("Qzo.setColorMappings(%1)").arg(ColourRules),
            EngineSettled + QStringLiteral(" && !!Qzo.settings.colorMappings"));
        CheckColours(options, label + QStringLiteral("-rules"), page.Run(ColourRecord).toString(), times);
        page.Run(QStringLiteral("Qzo.restore()"));
        exact = exact && page.Run(ColourRecord).toString() == original
            && page.Run(QStringLiteral("document.documentElement.outerHTML")).toString() == originalMarkup;
        times.restoreExact = exact;
    }
    if (!darkReaderScript.isEmpty()) {
        Page page;
        if (!page.Load(html)) {
            return times;
        }
        page.Run(darkReaderScript);
        const QString original = page.Run(QStringLiteral("getComputedStyle(document.body.lastElementChild).color")).toString();
        page.Settle();
        times.darkReader = page.TimeUntil(
            QStringLiteral("DarkReader.enable({ brightness: 100, contrast: 100, sepia: 0 })"), LastElementChanged(original));
    }
    return times;
}

void PrintRecolouring(const QString& label, const RecolourTimes& times)
{
    std::printf("recolouring, %s\n", qPrintable(label));
    std::printf("  setColors to settled colours:        %8.1f ms, painted %8.1f ms\n", times.scheme.settled,
        times.scheme.painted);
    std::printf("  setColorMappings to settled colours: %8.1f ms, painted %8.1f ms\n", times.rules.settled,
        times.rules.painted);
    if (times.darkReader.settled > 0) {
        const Page::Times& peer = times.darkReader;
        std::printf("  darkreader dynamic theme:            %8.1f ms, painted %8.1f ms\n", peer.settled, peer.painted);
        std::printf("    setColors        %5.2fx of it, painted %5.2fx\n", times.scheme.settled / peer.settled,
            times.scheme.painted / peer.painted);
        std::printf("    setColorMappings %5.2fx of it, painted %5.2fx\n", times.rules.settled / peer.settled,
            times.rules.painted / peer.painted);
    } else {
        std::printf("  darkreader dynamic theme:            not measured (set QZO_DARKREADER_JS)\n");
    }
    if (times.settledBusyShare >= 0) {
        std::printf("  main thread busy once settled:       %8.1f %%\n", times.settledBusyShare * 100.0);
    }
    std::printf("  restore gives the page back exactly: %s\n", times.restoreExact ? "yes" : "NO");
    for (const QString& mismatch : times.colourMismatches) {
        std::printf("  colours differ from the golden record: %s\n", qPrintable(mismatch));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Exact heap figures instead of the coarse buckets the page normally sees.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --enable-precise-memory-info");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    BenchOptions options;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const QString value = i + 1 < arguments.size() ? arguments[i + 1] : QString();
        if (argument == QLatin1String("--engine")) {
            options.engineFile = value;
            ++i;
        } else if (argument == QLatin1String("--record")) {
            options.recordDir = value;
            ++i;
        } else if (argument == QLatin1String("--golden")) {
            options.goldenDir = value;
            ++i;
        } else if (argument == QLatin1String("--settled-ms")) {
            options.settledMs = value.toInt();
            ++i;
        } else if (argument == QLatin1String("--colours-only")) {
            options.coloursOnly = true;
        } else if (argument == QLatin1String("--weights-only")) {
            options.weightsOnly = true;
        } else {
            std::fprintf(stderr, "unknown argument %s\n", qPrintable(argument));
            return 2;
        }
    }
    if (EngineScript(options).isEmpty()) {
        std::fprintf(stderr, "the engine script %s cannot be read\n", qPrintable(options.engineFile));
        return 2;
    }

    int left = 0;
    bool faithful = true;
    if (!options.coloursOnly) {
        const struct {
            const char* name;
            const char* label;
            QString html;
        } weightPages[] = {
            { "large", "page engine on 10,000 text elements", GeneratePage() },
            { "article", "page engine on the article page of about 3,000 elements", GenerateArticlePage() },
        };
        for (const auto& benchPage : weightPages) {
            Page page;
            if (!page.Load(benchPage.html)) {
                std::fprintf(stderr, "the %s page did not load\n", benchPage.name);
                return 1;
            }
            page.Run(EngineScript(options));
            const QString originalMarkup = page.Run(QStringLiteral("document.documentElement.outerHTML")).toString();
            const double heapBefore = page.HeapMegabytes();
            page.Settle();
            const Page::WeightTimes font = page.TimeWeightStep(QStringLiteral("Qzo.setFont('OpenDyslexic')"), true);
            // The font goes before the weight comes, so that restore times the weight alone and not
            // the page laid out again without the font.
            page.Run(QStringLiteral("Qzo.setFont(null)"));
            page.Settle();
            const Page::WeightTimes bioniq = page.TimeWeightStep(QStringLiteral("Qzo.setWeight('bioniq')"), true);
            const double heapStyled = page.HeapMegabytes();
            QStringList mismatches;
            const QString name = QLatin1String(benchPage.name);
            // One line per tag, so that a difference is shown where it is.
            CheckRecord(options, name + QStringLiteral("-bioniq-markup"),
                page.Run(QStringLiteral("document.documentElement.outerHTML.replace(/></g, '>\\n<')")).toString(), mismatches);
            CheckRecord(options, name + QStringLiteral("-bioniq-colours"), page.Run(ColourRecord).toString(), mismatches);
            page.Settle();
            const Page::WeightTimes restore = page.TimeWeightStep(QStringLiteral("Qzo.restore()"), false);
            const int spansLeft = page.Run(QStringLiteral("document.querySelectorAll('[data-qzo-bionic-node]').length")).toInt();
            const bool exact = page.Run(QStringLiteral("document.documentElement.outerHTML")).toString() == originalMarkup;
            const double heapAfter = page.HeapMegabytes();
            left += spansLeft;
            faithful = faithful && exact && mismatches.isEmpty();

            const auto print = [](const char* what, const Page::WeightTimes& times) {
                std::printf("  %-22s %8.1f ms to settled (engine call %.1f ms); longest task %.1f ms (after the first frame"
                            " %.1f ms), longest frame gap %.1f ms\n",
                    what, times.settled, times.script, times.longestTask, times.longestLaterTask, times.longestGap);
            };
            const auto printShares = [](const char* verb, const Page::WeightTimes& times) {
                std::printf("  %22s %d text nodes; ", verb, times.changed);
                for (const auto& share : times.share) {
                    std::printf("at %.0f ms %.0f %% (viewport %.0f %%)%s", share.at, share.all * 100.0, share.viewport * 100.0,
                        &share == &times.share[0] ? ", " : "\n");
                }
            };
            std::printf("%s\n", benchPage.label);
            print("setFont:", font);
            print("setWeight(\"bioniq\"):", bioniq);
            printShares("split", bioniq);
            print("restore:", restore);
            printShares("put back", restore);
            std::printf("  bioniq to settled %.2fx setFont's; restore %.2fx\n", bioniq.settled / font.settled,
                restore.settled / font.settled);
            std::printf("  restore gives the page back exactly: %s (%d spans left)\n", exact ? "yes" : "NO", spansLeft);
            for (const QString& mismatch : mismatches) {
                std::printf("  differs from the golden record: %s\n", qPrintable(mismatch.left(400)));
            }
            std::printf("  JS heap: %.1f MB before, %.1f MB styled (+%.1f), %.1f MB after restore (+%.1f)\n", heapBefore,
                heapStyled, heapStyled - heapBefore, heapAfter, heapAfter - heapBefore);
            std::fflush(stdout);
        }
        if (options.weightsOnly) {
            return left == 0 && faithful ? 0 : 1;
        }
    }

    QString darkReader;
    QFile darkReaderFile(QString::fromLocal8Bit(qgetenv("QZO_DARKREADER_JS")));
    if (!darkReaderFile.fileName().isEmpty() && darkReaderFile.open(QIODevice::ReadOnly)) {
        darkReader = QString::fromUtf8(darkReaderFile.readAll());
    }
    const struct {
        const char* name;
        const char* label;
        QString html;
        bool settled;
    } pages[] = {
        { "large", "generated page of 10,000 text elements", GeneratePage(), true },
        { "article", "article page of about 3,000 elements", GenerateArticlePage(), true },
        { "styled", "page of 2,000 style rules", GenerateStyledPage(), false },
    };
    for (const auto& benchPage : pages) {
        const RecolourTimes times = TimeRecolouring(
            QLatin1String(benchPage.name), benchPage.html, darkReader, options, benchPage.settled);
        PrintRecolouring(QLatin1String(benchPage.label), times);
        faithful = faithful && times.restoreExact && times.colourMismatches.isEmpty();
    }
    return left == 0 && faithful ? 0 : 1;
}
