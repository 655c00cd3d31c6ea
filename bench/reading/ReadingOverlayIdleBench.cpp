// CPU use of the reading overlays: the Marquee line gliding while shown, then the same line (still
// not paused) with every overlay hidden, which must leave the process near idle. Run headless:
//   QT_QPA_PLATFORM=offscreen build-bench/bench/qzo_bench_reading_idle [seconds]
// Prints the CPU share of each phase and exits with 1 when the hidden phase is not near idle.

#include "reading/LineOverlayControl.h"
#include "reading/SimplifyOverlayControl.h"
#include "reading/SingleWordOverlayControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <ctime>

namespace {

// In per cent of one processor; the hidden phase has to stay below it.
constexpr double NearIdlePercent = 1.0;

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Phase
{
    double CpuPercent = 0;
    double Moved = 0;
};

// Runs the event loop for the given time so that the line's own timers can act, then relates CPU
// time and movement to that span. The wall clock is read because the loop may end later than
// asked.
Phase Measure(const qzo::LineOverlayControl& line, int milliseconds)
{
    const double offset = line.Motion().Offset();
    const double cpu = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return {100.0 * (ProcessCpuSeconds() - cpu) / (double(wall.nsecsElapsed()) / 1e9), line.Motion().Offset() - offset};
}

QString LongText()
{
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines.append(QStringLiteral("Line %1 of a long reading text that glides from right to left.").arg(i));
    return lines.join(u'\n');
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    QWidget window;
    window.resize(1200, 800);
    auto* layout = new QVBoxLayout(&window);
    // The layout makes the window the parent of the three overlays, so they are deleted with it.
    auto* line = new qzo::LineOverlayControl;
    auto* word = new qzo::SingleWordOverlayControl;
    auto* clean = new qzo::SimplifyOverlayControl;
    layout->addWidget(line);
    layout->addWidget(word);
    layout->addWidget(clean);
    window.show();

    const QString text = LongText();
    line->SetText(text);
    word->SetCurrentWord(QStringLiteral("Reading"));
    word->UpdateDisplayedWord();
    clean->SetText(text);
    line->SetBaseSpeedFactor(4);
    line->Start();

    const Phase shown = Measure(*line, seconds * 1000);
    // The overlays are hidden without pausing the line, so the idle state has to come from hiding
    // alone.
    line->hide();
    word->hide();
    clean->hide();
    const Phase hidden = Measure(*line, seconds * 1000);
    // Only the line comes back, for one second, to show that it moves again without a new start.
    line->show();
    const Phase again = Measure(*line, 1000);

    std::printf("marquee shown:   %6.2f %% CPU, line moved %.0f units\n", shown.CpuPercent, shown.Moved);
    // The answer is turned round because the label asks whether the line is not paused.
    std::printf("all hidden:      %6.2f %% CPU, line moved %.0f units (line not paused: %s)\n", hidden.CpuPercent,
        hidden.Moved, line->IsPaused() ? "no" : "yes");
    std::printf("marquee again:   %6.2f %% CPU, line moved %.0f units\n", again.CpuPercent, again.Moved);
    // Low CPU use alone is not enough: the offset must stay exactly the same while hidden and grow
    // both before and after, so a line that never ran can't pass. With 0.4 per cent and no hidden
    // movement the result is PASS; with 0.4 per cent and 3 units it is FAIL.
    const bool idle = hidden.CpuPercent < NearIdlePercent && hidden.Moved == 0 && shown.Moved > 0 && again.Moved > 0;
    std::printf("%s: hidden overlays %s near idle (limit %.1f %%)\n", idle ? "PASS" : "FAIL", idle ? "are" : "are not",
        NearIdlePercent);
    return idle ? 0 : 1;
}
