// Benchmark of the page engine on a large page: setFont and setWeight("bioniq") until the styles
// have settled, then restore; prints the times and the growth of the page's JavaScript heap.

#include "webview/WebViewScriptResources.h"

#include <QApplication>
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
    return left == 0 ? 0 : 1;
}
