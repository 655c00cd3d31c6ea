// Benchmark of the page engine on a large page: setFont and setWeight("bioniq") until the styles
// have settled, then restore; prints the times and the growth of the page's JavaScript heap.
// Then recolouring: setColors and setColorMappings to settled colours on the same page and on a page
// with 2,000 style rules, beside the darkreader package's dynamic theme in the same engine when
// QZO_DARKREADER_JS names its darkreader.js (npm install darkreader).

#include "webview/WebViewScriptResources.h"

#include <QApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdio>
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

    // Runs `operation` in the page, then waits until the engine's observers have run and the styles
    // are computed again; answers the time in ms from the start of the call, measured in the page.
    double TimeUntilSettled(const QString& operation)
    {
        Run(QStringLiteral("window.__benchStart = performance.now(); window.__benchEnd = 0; %1;"
                           "window.__benchScript = performance.now() - window.__benchStart; document.body.offsetHeight;"
                           "setTimeout(function () { document.body.offsetHeight;"
                           "  window.__benchEnd = performance.now(); }, 0);")
                .arg(operation));
        Spin([&] { return Run(QStringLiteral("window.__benchEnd > 0")).toBool(); }, 120000);
        lastScriptMs = Run(QStringLiteral("window.__benchScript")).toDouble();
        return Run(QStringLiteral("window.__benchEnd - window.__benchStart")).toDouble();
    }

    // Runs `operation`, then checks `settled` at every animation frame; answers the time in ms from
    // the start of the call until `settled` first held, measured in the page.
    double TimeUntil(const QString& operation, const QString& settled)
    {
        Run(QStringLiteral("window.__benchStart = performance.now(); window.__benchEnd = 0; %1;"
                           "(function check() { if (%2) { window.__benchEnd = performance.now(); return; }"
                           "  requestAnimationFrame(check); })();")
                .arg(operation, settled));
        Spin([&] { return Run(QStringLiteral("window.__benchEnd > 0")).toBool(); }, 120000);
        return Run(QStringLiteral("window.__benchEnd > 0 ? window.__benchEnd - window.__benchStart : -1")).toDouble();
    }

    double lastScriptMs = 0;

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

// The last element of the page shows a colour other than `original` text colour.
QString LastElementChanged(const QString& original)
{
    return QStringLiteral("getComputedStyle(document.body.lastElementChild).color !== '%1'").arg(original);
}

const QString EngineSettled = QStringLiteral(
    "Qzo.__qzoColorQueueIndex >= Qzo.__qzoColorQueue.length && !Qzo.__qzoColorFlushHandle && !Qzo.__qzoRuleApplyHandle");

struct RecolourTimes
{
    double scheme = -1;
    double rules = -1;
    double darkReader = -1;
};

RecolourTimes TimeRecolouring(const QString& html, const QString& darkReaderScript)
{
    RecolourTimes times;
    const QString engine = qzo::WebViewScriptResources::Load(QStringLiteral("QzoEngine.js"));
    {
        Page page;
        if (!page.Load(html)) {
            return times;
        }
        page.Run(engine);
        times.scheme = page.TimeUntil(
            QStringLiteral("Qzo.setColors('rgba(255, 255, 0, 1)', 'rgba(0, 0, 139, 1)')"), EngineSettled);
        page.Run(QStringLiteral("Qzo.restore()"));
        times.rules = page.TimeUntil(
            QStringLiteral("Qzo.setColorMappings([{ source: 'rgb(255, 255, 255)', target: 'rgb(20, 20, 20)',"
                           " tolerance: 30, property: 'background' }, { source: 'rgb(0, 0, 0)',"
                           " target: 'rgb(235, 235, 235)', tolerance: 40, property: 'text' }])"),
            EngineSettled + QStringLiteral(" && !!Qzo.settings.colorMappings"));
    }
    if (!darkReaderScript.isEmpty()) {
        Page page;
        if (!page.Load(html)) {
            return times;
        }
        page.Run(darkReaderScript);
        const QString original = page.Run(QStringLiteral("getComputedStyle(document.body.lastElementChild).color")).toString();
        times.darkReader = page.TimeUntil(
            QStringLiteral("DarkReader.enable({ brightness: 100, contrast: 100, sepia: 0 })"), LastElementChanged(original));
    }
    return times;
}

void PrintRecolouring(const char* label, const RecolourTimes& times)
{
    std::printf("recolouring, %s\n", label);
    std::printf("  setColors to settled colours:        %8.1f ms\n", times.scheme);
    std::printf("  setColorMappings to settled colours: %8.1f ms\n", times.rules);
    if (times.darkReader > 0) {
        std::printf("  darkreader dynamic theme:            %8.1f ms (setColors %.2fx, setColorMappings %.2fx of it)\n",
            times.darkReader, times.scheme / times.darkReader, times.rules / times.darkReader);
    } else {
        std::printf("  darkreader dynamic theme:            not measured (set QZO_DARKREADER_JS)\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Exact heap figures instead of the coarse buckets the page normally sees.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --enable-precise-memory-info");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Page page;
    if (!page.Load(GeneratePage())) {
        std::fprintf(stderr, "the generated page did not load\n");
        return 1;
    }
    page.Run(qzo::WebViewScriptResources::Load(QStringLiteral("QzoEngine.js")));
    const double heapBefore = page.HeapMegabytes();

    const double font = page.TimeUntilSettled(QStringLiteral("Qzo.setFont('OpenDyslexic')"));
    const double fontScript = page.lastScriptMs;
    const double bioniq = page.TimeUntilSettled(QStringLiteral("Qzo.setWeight('bioniq')"));
    const double bioniqScript = page.lastScriptMs;
    const int spans = page.Run(QStringLiteral("document.querySelectorAll('[data-qzo-bionic-node]').length")).toInt();
    const double heapStyled = page.HeapMegabytes();
    const double restore = page.TimeUntilSettled(QStringLiteral("Qzo.restore()"));
    const double restoreScript = page.lastScriptMs;
    const int left = page.Run(QStringLiteral("document.querySelectorAll('[data-qzo-bionic-node]').length")).toInt();
    const double heapAfter = page.HeapMegabytes();

    std::printf("page engine on %d text elements\n", ElementCount);
    std::printf("  setFont to settled styles:           %8.1f ms (engine call %.1f ms)\n", font, fontScript);
    std::printf("  setWeight(\"bioniq\") to settled:      %8.1f ms (engine call %.1f ms, %d text nodes split)\n",
        bioniq, bioniqScript, spans);
    std::printf("  restore to settled styles:           %8.1f ms (engine call %.1f ms, %d spans left)\n", restore,
        restoreScript, left);
    std::printf("  JS heap: %.1f MB before, %.1f MB styled (+%.1f), %.1f MB after restore (+%.1f)\n", heapBefore,
        heapStyled, heapStyled - heapBefore, heapAfter, heapAfter - heapBefore);

    QString darkReader;
    QFile darkReaderFile(QString::fromLocal8Bit(qgetenv("QZO_DARKREADER_JS")));
    if (!darkReaderFile.fileName().isEmpty() && darkReaderFile.open(QIODevice::ReadOnly)) {
        darkReader = QString::fromUtf8(darkReaderFile.readAll());
    }
    PrintRecolouring("generated page of 10,000 text elements", TimeRecolouring(GeneratePage(), darkReader));
    PrintRecolouring("page of 2,000 style rules", TimeRecolouring(GenerateStyledPage(), darkReader));
    return left == 0 ? 0 : 1;
}
