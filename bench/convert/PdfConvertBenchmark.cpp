// Converts every PDF given (files or folders; without arguments a generated corpus) to HTML with
// our converter, with `mutool convert -F xhtml` and with `pdftohtml -s -i`, each file in a child
// process of its own, and prints pages per second and peak resident memory side by side.

#include "pdf/convert/PdfLexoraConverter.h"
#include "support/BenchSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using namespace qzo::bench;

int ConvertOne(const QString& path, const QString& folder)
{
    try {
        const qzo::PdfLexoraConverter converter(folder, folder, {});
        converter.ConvertToLexoraFile(path, QStringLiteral("en"));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

struct Totals
{
    double Seconds = 0.0;
    double Peak = 0.0;
    void Add(const Run& run)
    {
        Seconds += run.Seconds;
        Peak = std::max(Peak, run.PeakMegabytes);
    }
};

// The page count from the summary the conversion appended to its log.
qint64 LoggedPages(const QString& logPath)
{
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\nPages=(\\d+) ")).match(QString::fromUtf8(log.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

double Rate(qint64 pages, const Run& run)
{
    return run.Ok && run.Seconds > 0 ? double(pages) / run.Seconds : 0.0;
}

double Ratio(double ours, double theirs)
{
    return theirs > 0 ? ours / theirs : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 3 && arguments[0] == QLatin1String("--convert-one"))
        return ConvertOne(arguments[1], arguments[2]);

    QTemporaryDir work;
    const QDir folder(work.path());
    // The generated corpus is always part of the run; PDFs given are added to it.
    arguments << Generate(folder, QStringLiteral("short-10.pdf"), 10)
              << Generate(folder, QStringLiteral("book-200.pdf"), 200)
              << Generate(folder, QStringLiteral("long-500.pdf"), 500);
    const QStringList files = CollectPdfs(arguments);
    const QString mutool = QStandardPaths::findExecutable(QStringLiteral("mutool"));
    const QString pdftohtml = QStandardPaths::findExecutable(QStringLiteral("pdftohtml"));
    const QString self = QCoreApplication::applicationFilePath();
    const QString output = folder.filePath(QStringLiteral("run-output.txt"));

    std::printf("%-24s %5s | %8s %7s | %8s %7s | %8s %7s | %13s | %13s\n", "file", "pages", "ours p/s", "ours MB",
                "mutool", "MB", "pdftohtml", "MB", "vs mutool", "vs pdftohtml");
    Totals ours, mu, poppler;
    qint64 totalPages = 0;
    for (const QString& file : files) {
        const QString target = folder.filePath(QStringLiteral("out"));
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        const Run our = Measure({self, QStringLiteral("--convert-one"), file, target}, output);
        const qint64 pages = LoggedPages(QDir(target).filePath(QStringLiteral("PdfConversion.log")));
        Run mutoolRun;
        if (!mutool.isEmpty())
            mutoolRun = Measure({mutool, QStringLiteral("convert"), QStringLiteral("-F"), QStringLiteral("xhtml"),
                                 QStringLiteral("-o"), folder.filePath(QStringLiteral("out/mutool.xhtml")), file},
                                output);
        Run popplerRun;
        if (!pdftohtml.isEmpty())
            popplerRun = Measure({pdftohtml, QStringLiteral("-q"), QStringLiteral("-s"), QStringLiteral("-i"), file,
                                  folder.filePath(QStringLiteral("out/poppler"))},
                                 output);
        const QString name = QFileInfo(file).fileName().left(24);
        if (!our.Ok || pages <= 0) {
            std::printf("%-24s failed or has no pages\n", qPrintable(name));
            continue;
        }
        std::printf("%-24s %5lld | %8.1f %7.1f | %8.1f %7.1f | %8.1f %7.1f | %5.2fx %5.2fx | %5.2fx %5.2fx\n",
                    qPrintable(name), pages, Rate(pages, our), our.PeakMegabytes, Rate(pages, mutoolRun),
                    mutoolRun.PeakMegabytes, Rate(pages, popplerRun), popplerRun.PeakMegabytes,
                    Ratio(Rate(pages, our), Rate(pages, mutoolRun)), Ratio(our.PeakMegabytes, mutoolRun.PeakMegabytes),
                    Ratio(Rate(pages, our), Rate(pages, popplerRun)),
                    Ratio(our.PeakMegabytes, popplerRun.PeakMegabytes));
        totalPages += pages;
        ours.Add(our);
        mu.Add(mutoolRun);
        poppler.Add(popplerRun);
    }
    if (totalPages > 0 && ours.Seconds > 0) {
        std::printf("%-24s %5lld | %8.1f %7.1f | %8.1f %7.1f | %8.1f %7.1f |\n", "all (peak = largest)", totalPages,
                    totalPages / ours.Seconds, ours.Peak, mu.Seconds > 0 ? totalPages / mu.Seconds : 0.0, mu.Peak,
                    poppler.Seconds > 0 ? totalPages / poppler.Seconds : 0.0, poppler.Peak);
    }
    std::printf("ratios: our pages per second / theirs, our peak memory / theirs.\n");
    return 0;
}
