// CPU use of the browser while a reading mode runs over a real web view host: Marquee gliding over
// the text of a page of 50,000 words, and Focus showing words over a page whose content keeps
// changing (with the same page without a reading mode beside it). For each phase it prints the
// CPU share of the browser process (all its threads, Chromium's browser and GPU threads included)
// and of the web engine's child processes (the page renderers), in per cent of one processor, and
// how far the line moved. Run under Xvfb (the overlay's frames are those of a real window):
//   QTWEBENGINE_DISABLE_SANDBOX=1 DISPLAY=:NN build-rel/bench/qzo_bench_reading [seconds]

#include "reading/LineOverlayControl.h"
#include "reading/SingleWordManipulator.h"
#include "reading/WebViewReadingSession.h"
#include "webview/WebViewControl.h"
#include "webview/WebViewProfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEngineProfile>
#include <QCoro/QCoroTask>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// The process clock sums the time of all threads since the process began, so only the difference
// of two calls describes a phase.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The CPU seconds of every process below this one (the web engine's zygote and renderers).
double ChildrenCpuSeconds()
{
    // The kernel counts CPU time in clock ticks, so the sums below are divided by the ticks per
    // second: 250 ticks at 100 per second are 2.5 seconds.
    const long ticks = sysconf(_SC_CLK_TCK);
    QHash<qint64, qint64> parents;
    QHash<qint64, double> seconds;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        // A process may end between the listing and this open; it is then skipped.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The command name stands in parentheses and may itself hold spaces or a closing
        // parenthesis, so the fields are counted from the last one. Skipping it and the space
        // after it makes field 0 the state, 1 the parent's id, and 11 and 12 the user and system
        // ticks.
        const int close = text.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (fields.size() < 13)
            continue;
        parents.insert(pid, fields[1].toLongLong());
        seconds.insert(pid, double(fields[11].toLongLong() + fields[12].toLongLong()) / double(ticks));
    }
    double total = 0;
    // A renderer may be a grandchild by way of the zygote, so the walk climbs from each process
    // through its ancestors until it meets this one. An unknown parent reads as 0 and ends the
    // walk, as does process 1. This process isn't its own ancestor and so isn't counted. The
    // difference of two calls holds only while the same children stay alive.
    for (auto it = parents.constBegin(); it != parents.constEnd(); ++it) {
        for (qint64 parent = it.value(); parent > 1; parent = parents.value(parent, 0)) {
            if (parent == getpid()) {
                total += seconds.value(it.key());
                break;
            }
        }
    }
    return total;
}

// Waits in a nested event loop, not a sleep, so that timers, painting and the web view's messages
// keep running during a measured phase.
void Wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Phase
{
    double BrowserPercent = 0;
    double ChildrenPercent = 0;
    double Moved = 0;
};

// Takes the counters before and after the wait and divides the differences by the time that really
// passed, as the event loop may overrun the wait. Half a CPU second over two seconds gives 25 per
// cent; several busy threads can give more than 100. Pass null when no line is to be followed, and
// the movement stays 0.
Phase Measure(qzo::LineOverlayControl* line, int milliseconds)
{
    const double offset = line ? line->Motion().Offset() : 0;
    const double cpu = ProcessCpuSeconds();
    const double children = ChildrenCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    Wait(milliseconds);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    return {100.0 * (ProcessCpuSeconds() - cpu) / seconds, 100.0 * (ChildrenCpuSeconds() - children) / seconds,
        line ? line->Motion().Offset() - offset : 0};
}

// Builds 500 paragraphs of 100 words. The step of 7 has no common factor with 16, so all sixteen
// words appear before the order repeats: indexes 0, 7, 14, 5 give "reading still other letters".
QByteArray LongPage()
{
    static const char* const words[] = { "reading", "is", "a", "pleasure", "when", "letters", "keep", "still", "and",
        "lines", "stay", "apart", "from", "each", "other", "today" };
    QByteArray html = "<!doctype html><html><head><meta charset=utf-8><title>Long</title></head><body>";
    int word = 0;
    while (word < 50000) {
        html += "<p>";
        for (int i = 0; i < 100 && word < 50000; ++i, ++word)
            html += QByteArray(words[(word * 7) % 16]) + ' ';
        html += "</p>";
    }
    return html + "</body></html>";
}

// A page that changes ten times a second: a ticking clock, a list that grows and shrinks, and a
// moving box.
QByteArray ChangingPage()
{
    // The list drops its first item once it passes 20, so the page keeps changing without growing
    // for ever. The box wraps at 300 pixels: tick 42 puts it at 294, tick 43 at 1.
    return "<!doctype html><html><head><meta charset=utf-8><title>Changing</title>"
           "<style>#box { position: relative; width: 40px; height: 40px; background: #c33; }</style></head><body>"
           "<h1>News that keeps changing</h1><p id=clock>0</p><div id=box></div><ul id=list></ul>"
           "<p>Reading is a pleasure when letters keep still and lines stay apart from each other.</p>"
           "<script>var n = 0; setInterval(function () { n += 1;"
           " document.getElementById('clock').textContent = 'Tick ' + n + ' of the clock';"
           " document.getElementById('box').style.left = (n * 7 % 300) + 'px';"
           " var list = document.getElementById('list'); var item = document.createElement('li');"
           " item.textContent = 'Item ' + n + ' arrived with some words'; list.appendChild(item);"
           " if (list.children.length > 20) { list.removeChild(list.firstChild); } }, 100);</script>"
           "</body></html>";
}

void Print(const char* label, const Phase& phase, bool line)
{
    std::printf("%-44s browser %6.1f %% CPU, renderers %6.1f %%", label, phase.BrowserPercent, phase.ChildrenPercent);
    if (line)
        std::printf(", line moved %.0f units", phase.Moved);
    std::printf("\n");
    // Flushed so that each phase shows as soon as it ends, even when the output goes to a pipe.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so a phase never has zero length.
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    // The pages are loaded from this folder, which is removed when main returns, so it has to
    // outlive both loads.
    QTemporaryDir dir;
    // Returns the page's file address, or an empty string when the file can't be opened. The file
    // is closed, and so written out, when the lambda returns.
    const auto writePage = [&](const char* name, const QByteArray& html) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(html);
        return QUrl::fromLocalFile(file.fileName()).toString();
    };
    const QString longPage = writePage("long.html", LongPage());
    const QString changingPage = writePage("changing.html", ChangingPage());

    QWebEngineProfile* profile = qzo::WebViewProfile::CreateOffTheRecord(nullptr);
    qzo::WebViewHostServices services{nullptr, profile, nullptr, {}};
    // Set before the control is built from these services; the cast below throws if its session is
    // of another type.
    services.ReadingSessionFactory = &qzo::WebViewReadingSession::Create;
    auto* control = new qzo::WebViewControl(services);
    control->resize(1200, 800);
    control->show();
    auto& session = dynamic_cast<qzo::WebViewReadingSession&>(control->ReadingSession());
    auto* line = control->findChild<qzo::LineOverlayControl*>(QStringLiteral("LineOverlay"));

    const auto open = [&](const QString& address) {
        bool completed = false;
        // Connected before the load starts so that an early signal isn't missed, and disconnected
        // before the captured flag goes out of scope.
        const QMetaObject::Connection connection = QObject::connect(control, &qzo::WebViewControl::NavigationCompleted,
            control, [&completed] { completed = true; });
        control->RenderHTMLCore(address, true, true);
        QElapsedTimer clock;
        clock.start();
        // Events are handled here until the page completes or 30 seconds pass. The further wait
        // below keeps work that follows the load out of the next measurement.
        while (!completed && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QObject::disconnect(connection);
        Wait(1500);
        return completed;
    };

    if (!open(longPage)) {
        std::fprintf(stderr, "the long page did not load\n");
        return 1;
    }
    Print("50,000-word page, no reading mode:", Measure(nullptr, 2000), false);
    // Runs an event loop until the mode change has finished, so the line is started only after it.
    QCoro::waitFor(session.DisplayAsSingleLineWithControls());
    line->SetBaseSpeedFactor(4);
    line->Start();
    // Half a second keeps the cost of starting out of the measured phase.
    Wait(500);
    const Phase marquee = Measure(line, seconds * 1000);
    Print("50,000-word page, Marquee running:", marquee, true);
    // The mode is ended before the next page opens, so that page's first phase runs without one.
    QCoro::waitFor(session.StopReadingModes());

    if (!open(changingPage)) {
        std::fprintf(stderr, "the changing page did not load\n");
        return 1;
    }
    Print("changing page, no reading mode:", Measure(nullptr, seconds * 1000), false);
    QCoro::waitFor(session.DisplaySingleWordPerPageWithControls());
    // The session may have no word reader, in which case there is nothing to start.
    if (session.WordReader())
        session.WordReader()->WordStart();
    Wait(500);
    // The line isn't followed while Focus runs, so null is passed and no movement is printed.
    Print("changing page, Focus running:", Measure(nullptr, seconds * 1000), false);
    QCoro::waitFor(session.StopReadingModes());
    QCoro::waitFor(session.DisplayAsSingleLineWithControls());
    line->Start();
    Wait(500);
    Print("changing page, Marquee running:", Measure(line, seconds * 1000), true);
    QCoro::waitFor(session.StopReadingModes());

    // The control goes before the profile, because a web engine profile must outlive the pages
    // that use it.
    delete control;
    delete profile;
    return 0;
}
