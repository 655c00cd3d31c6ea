#include "support/BenchSupport.h"

#include "support/TestPdfWriter.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace qzo::bench {
namespace {

using qzo::test::TestPdfWriter;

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

} // namespace

Run Measure(const QStringList& command, const QString& outputFile)
{
    // The child runs under the small measuring process (see MeasuredRun.cpp), which reports its
    // peak memory and exit status in a file of its own.
    const QString resultFile = outputFile + QStringLiteral(".measured");
    QFile::remove(resultFile);
    std::vector<QByteArray> storage{QByteArray(QZO_BENCH_MEASURED_RUN), resultFile.toLocal8Bit()};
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
        execv(argv[0], argv.data());
        _exit(127);
    }
    Run run;
    if (child < 0) {
        return run;
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0) {
        return run;
    }
    run.Seconds = double(timer.nsecsElapsed()) / 1e9;
    QFile result(resultFile);
    long peakKilobytes = 0;
    int exitCode = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && result.open(QIODevice::ReadOnly)
        && std::sscanf(result.readAll().constData(), "%ld %d", &peakKilobytes, &exitCode) == 2) {
        run.PeakMegabytes = double(peakKilobytes) / 1024.0;
        run.Ok = exitCode == 0;
    }
    result.close();
    QFile::remove(resultFile);
    QFile output(outputFile);
    if (output.open(QIODevice::ReadOnly)) {
        run.Output = output.readAll();
    }
    return run;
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

double BestSeconds(int repeats, const std::function<void()>& work)
{
    double best = -1.0;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (best < 0 || seconds < best)
            best = seconds;
    }
    return std::max(0.0, best);
}

} // namespace qzo::bench
