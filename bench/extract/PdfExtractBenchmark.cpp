// Extracts every PDF given (files or folders; without arguments a generated corpus) with the
// document extractor and with `mutool draw -F stext`, each file in a child process of its own,
// and prints pages per second and peak resident memory of both side by side.

#include "pdf/extraction/PdfLexoraDocumentExtractor.h"
#include "support/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

using namespace qzo::bench;

// Runs in the child process. Its standard output is a contract with main: the page count comes
// first, then a space and the line count, as in "200 8400". Extraction stays out of the parent, so
// one document's memory use can't raise the peak of the next.
int ExtractOne(const QString& path)
{
    try {
        qzo::PdfLexoraDocumentExtractor extractor;
        const qzo::PdfLexoraDocument document = extractor.Extract(path, QStringLiteral("en"));
        size_t lines = 0;
        for (const auto& page : document.Pages) {
            lines += page.Lines.size();
        }
        std::printf("%zu %zu\n", document.Pages.size(), lines);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    // The parent starts this same program again with these two arguments. The test has to come
    // before the corpus and the file list, or each child would begin a benchmark of its own.
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--extract-one")) {
        return ExtractOne(arguments[1]);
    }

    // Needed even when files are given, because the output file of the runs lives here too. The
    // folder is deleted when main returns.
    QTemporaryDir corpus;
    if (arguments.isEmpty()) {
        const QDir folder(corpus.path());
        arguments << Generate(folder, QStringLiteral("short-10.pdf"), 10)
                  << Generate(folder, QStringLiteral("book-200.pdf"), 200)
                  << Generate(folder, QStringLiteral("long-500.pdf"), 500);
    }
    const QStringList files = CollectPdfs(arguments);
    const QString mutool = QStandardPaths::findExecutable(QStringLiteral("mutool"));
    const QString self = QCoreApplication::applicationFilePath();

    std::printf("%-32s %6s | %10s %9s | %10s %9s | %7s %7s\n", "file", "pages", "ours p/s", "ours MB", "mutool p/s",
                "mutool MB", "speed", "memory");
    double oursSeconds = 0, mutoolSeconds = 0, oursPeak = 0, mutoolPeak = 0;
    qint64 totalPages = 0;
    for (const QString& file : files) {
        const QString outputFile = corpus.filePath(QStringLiteral("run-output.txt"));
        const Run ours = Measure({self, QStringLiteral("--extract-one"), file}, outputFile);
        // Takes the text before the first space, so "200 8400" gives 200. Empty or non-numeric
        // output gives 0, which the check below treats as a failure.
        const qint64 pages = QString::fromLatin1(ours.Output).section(QLatin1Char(' '), 0, 0).toLongLong();
        Run theirs;
        if (!mutool.isEmpty()) {
            theirs = Measure({mutool, QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                              QStringLiteral("stext"), QStringLiteral("-o"), QStringLiteral("/dev/null"), file},
                             outputFile);
        }
        const QString name = QFileInfo(file).fileName().left(32);
        // Skipping here keeps the file out of the totals of both sides.
        if (!ours.Ok || pages <= 0) {
            std::printf("%-32s failed or has no pages\n", qPrintable(name));
            continue;
        }
        // Both rates use the page count from our extractor. With 200 pages, 4 s against 5 s is 50
        // and 40 pages per second, a speed of 1.25x.
        const double oursRate = pages / ours.Seconds;
        const double theirRate = theirs.Ok ? pages / theirs.Seconds : 0.0;
        std::printf("%-32s %6lld | %10.1f %9.1f | %10.1f %9.1f | %6.2fx %6.2fx\n", qPrintable(name), pages, oursRate,
                    ours.PeakMegabytes, theirRate, theirs.PeakMegabytes,
                    theirRate > 0 ? oursRate / theirRate : 0.0,
                    theirs.PeakMegabytes > 0 ? ours.PeakMegabytes / theirs.PeakMegabytes : 0.0);
        totalPages += pages;
        oursSeconds += ours.Seconds;
        mutoolSeconds += theirs.Seconds;
        // Peaks are combined by maximum, since each file has its own process and their memory
        // never adds up.
        oursPeak = std::max(oursPeak, ours.PeakMegabytes);
        mutoolPeak = std::max(mutoolPeak, theirs.PeakMegabytes);
    }
    // The summary divides total pages by total seconds, so long files weigh more: 10 pages in 1 s
    // and 200 in 4 s give 42 pages per second, not the mean of 30. Without a successful file there
    // is no summary row.
    if (totalPages > 0 && oursSeconds > 0) {
        std::printf("%-32s %6lld | %10.1f %9.1f | %10.1f %9.1f |\n", "all files (peak = largest)", totalPages,
                    totalPages / oursSeconds, oursPeak, mutoolSeconds > 0 ? totalPages / mutoolSeconds : 0.0,
                    mutoolPeak);
    }
    std::printf("speed = our pages per second / mutool's; memory = our peak / mutool's. "
                "mutool builds the same structured text without our analysis.\n");
    return 0;
}
