// Extracts every PDF given (files or folders; without arguments a generated corpus) with the
// document extractor and with `mutool draw -F stext`, each file in a child process of its own,
// and prints pages per second and peak resident memory of both side by side.

#include "pdf/extraction/PdfLexoraDocumentExtractor.h"
#include "support/TestPdfWriter.h"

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

using qzo::test::TestPdfWriter;

struct Run
{
    bool Ok = false;
    double Seconds = 0.0;
    double PeakMegabytes = 0.0;
    QByteArray Output;
};

// Runs the command in a child process, its error output silenced: its wall time, peak resident
// memory and standard output.
Run Measure(const QStringList& command, const QString& outputFile)
{
    std::vector<QByteArray> storage;
    for (const QString& part : command) {
        storage.push_back(part.toLocal8Bit());
    }
    std::vector<char*> argv;
    for (QByteArray& part : storage) {
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);

    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stderr);
        std::freopen(outputFile.toLocal8Bit().constData(), "w", stdout);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Run run;
    if (child < 0) {
        return run;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        return run;
    }
    run.Seconds = double(timer.nsecsElapsed()) / 1e9;
    run.PeakMegabytes = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    QFile output(outputFile);
    if (output.open(QIODevice::ReadOnly)) {
        run.Output = output.readAll();
    }
    return run;
}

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

QString Sentence(int page, int line)
{
    static const QStringList words = {
        QStringLiteral("reading"), QStringLiteral("letters"), QStringLiteral("document"), QStringLiteral("page"),
        QStringLiteral("accessible"), QStringLiteral("the"), QStringLiteral("of"), QStringLiteral("and"),
        QStringLiteral("converted"), QStringLiteral("paragraph"), QStringLiteral("column"), QStringLiteral("text"),
    };
    QStringList parts;
    for (int i = 0; i < 12; ++i) {
        parts << words[(page * 7 + line * 3 + i * 5) % words.size()];
    }
    return parts.join(QLatin1Char(' '));
}

QString Generate(const QDir& folder, const QString& name, int pages)
{
    TestPdfWriter pdf;
    const QByteArray pixels(64 * 64 * 3, char(0x7f));
    for (int p = 1; p <= pages; ++p) {
        TestPdfWriter::Page& page = pdf.AddPage();
        page.Text(72, 760, 9, QStringLiteral("Generated corpus running head"));
        page.Text(72, 730, 16, QStringLiteral("Section %1").arg(p), TestPdfWriter::Font::HelveticaBold);
        for (int line = 0; line < 45; ++line) {
            page.Text(72, 700 - line * 14.0, 11, Sentence(p, line));
        }
        page.Line(72, 60, 540, 60);
        if (p % 10 == 0) {
            page.Image(400, 500, 64, 64, 64, 64, pixels);
        }
        page.Text(300, 40, 9, QStringLiteral("Page %1 of %2").arg(p).arg(pages));
    }
    const QString path = folder.filePath(name);
    pdf.Save(path);
    return path;
}

QStringList CollectPdfs(const QStringList& arguments)
{
    QStringList files;
    for (const QString& argument : arguments) {
        const QFileInfo info(argument);
        if (info.isDir()) {
            QDirIterator it(argument, {QStringLiteral("*.pdf"), QStringLiteral("*.PDF")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                files << it.next();
            }
        } else if (info.isFile()) {
            files << argument;
        }
    }
    files.sort();
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--extract-one")) {
        return ExtractOne(arguments[1]);
    }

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
        const qint64 pages = QString::fromLatin1(ours.Output).section(QLatin1Char(' '), 0, 0).toLongLong();
        Run theirs;
        if (!mutool.isEmpty()) {
            theirs = Measure({mutool, QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                              QStringLiteral("stext"), QStringLiteral("-o"), QStringLiteral("/dev/null"), file},
                             outputFile);
        }
        const QString name = QFileInfo(file).fileName().left(32);
        if (!ours.Ok || pages <= 0) {
            std::printf("%-32s failed or has no pages\n", qPrintable(name));
            continue;
        }
        const double oursRate = pages / ours.Seconds;
        const double theirRate = theirs.Ok ? pages / theirs.Seconds : 0.0;
        std::printf("%-32s %6lld | %10.1f %9.1f | %10.1f %9.1f | %6.2fx %6.2fx\n", qPrintable(name), pages, oursRate,
                    ours.PeakMegabytes, theirRate, theirs.PeakMegabytes,
                    theirRate > 0 ? oursRate / theirRate : 0.0,
                    theirs.PeakMegabytes > 0 ? ours.PeakMegabytes / theirs.PeakMegabytes : 0.0);
        totalPages += pages;
        oursSeconds += ours.Seconds;
        mutoolSeconds += theirs.Seconds;
        oursPeak = std::max(oursPeak, ours.PeakMegabytes);
        mutoolPeak = std::max(mutoolPeak, theirs.PeakMegabytes);
    }
    if (totalPages > 0 && oursSeconds > 0) {
        std::printf("%-32s %6lld | %10.1f %9.1f | %10.1f %9.1f |\n", "all files (peak = largest)", totalPages,
                    totalPages / oursSeconds, oursPeak, mutoolSeconds > 0 ? totalPages / mutoolSeconds : 0.0,
                    mutoolPeak);
    }
    std::printf("speed = our pages per second / mutool's; memory = our peak / mutool's. "
                "mutool builds the same structured text without our analysis.\n");
    return 0;
}
