// Converts every PDF given (files or folders), the committed corpus under bench/corpus and the
// hostile files under fuzz/seeds to HTML with our converter, with `mutool convert -F html` and with
// `pdftohtml -s -i`, each file in a child process of its own, and prints pages per second and peak
// resident memory side by side. Generated hostile files (huge images, crowded pages, 40,000 pages)
// show that time and memory stay bounded.
// Files with a truth file beside them (name.truth.json) are scored too: words in reading order,
// headings and their levels, list items, links, images and the running heads and feet left.
// Generated table pages (and pages that hold no table) are converted in this process and scored by
// cell adjacency: precision, recall and F1 of the neighbouring cell pairs, and the time per page.
// `--tables-generated N --seed S` scores N tables generated from a seed (see GeneratedTablePages)
// per kind of table: cell adjacency, tables found and written falsely, header cells lost and
// interleaved cells; `--list` adds a line per case, `--keep FOLDER` only writes the PDFs.

#include "pdf/convert/PdfLexoraConverter.h"
#include "support/BenchSupport.h"
#include "support/HostilePdfFiles.h"
#include "support/CorpusScorer.h"
#include "support/GeneratedTablePages.h"
#include "support/GeneratedTableScorer.h"
#include "support/HostileCorpus.h"
#include "support/TableCorpus.h"
#include "support/TableScorer.h"

#include <QCoreApplication>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <utility>
#include <cstdio>
#include <vector>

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

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The truth file beside a corpus PDF, empty when there is none.
QJsonObject TruthFor(const QString& pdf)
{
    const QFileInfo info(pdf);
    QFile file(info.dir().filePath(info.completeBaseName() + QStringLiteral(".truth.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The HTML file our converter wrote somewhere under the folder.
QString OurHtml(const QString& folder)
{
    QDirIterator it(folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

struct ScoreRow
{
    QString File;
    QString Tool;
    bool Ok = false;
    CorpusScore Score;
};

void PrintScores(const std::vector<ScoreRow>& rows)
{
    if (rows.empty())
        return;
    std::printf("\n%-24s %-9s | %6s %6s %6s %6s %6s %6s %6s %7s\n", "file", "tool", "words", "heads", "levels",
                "items", "false", "links", "images", "running");
    for (const ScoreRow& row : rows) {
        if (!row.Ok) {
            std::printf("%-24s %-9s | failed\n", qPrintable(row.File), qPrintable(row.Tool));
            continue;
        }
        const CorpusScore& s = row.Score;
        std::printf("%-24s %-9s | %6.3f %6.3f %6.3f %6.3f %6d %6.3f %6.3f %7d\n", qPrintable(row.File),
                    qPrintable(row.Tool), s.Words, s.Headings, s.HeadingLevels, s.ListItems, s.FalseListItems, s.Links,
                    s.Images, s.RunningLeft);
    }
    std::printf("words: share of the truth's words found in order; heads: headings found; levels: heads with\n"
                "their relative levels kept; items: list items found; false: list items written that are none;\n"
                "running: running heads and feet left in the text.\n");
}

// Converts each generated table page in this process (best of three runs for the time) and prints
// its tables written, adjacency relations expected / written / correct, precision, recall and F1.
void ScoreTables(const QDir& folder)
{
    const QList<TableCase> cases = GenerateTableCases(folder);
    std::printf("\n%-24s | %6s %6s %6s %6s | %6s %6s %6s | %5s %5s | %4s %7s | %8s\n", "table page", "tables", "truth",
                "found", "right", "prec", "recall", "F1", "found", "false", "head", "absorb", "ms/page");
    int expected = 0;
    int correct = 0;
    int found = 0;
    int tables = 0;
    int tablesFound = 0;
    int falseTables = 0;
    int headings = 0;
    int keptHeadings = 0;
    int outside = 0;
    int absorbed = 0;
    for (const TableCase& tableCase : cases) {
        const QString target = folder.filePath(QStringLiteral("tables-") + tableCase.Name);
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        int failed = 0;
        const double seconds = BestSeconds(3, [&] { failed += ConvertOne(tableCase.Path, target); });
        const QString html = OurHtml(target);
        if (failed > 0 || html.isEmpty()) {
            std::printf("%-24s | failed\n", qPrintable(tableCase.Name));
            continue;
        }
        const QString text = ReadText(html);
        const TableScore score = TableScorer::Score(tableCase.Truth, text);
        const int kept = TableScorer::KeptHeadings(tableCase.Headings, text);
        const int inside = TableScorer::AbsorbedTexts(tableCase.Outside, text);
        expected += score.Expected;
        found += score.Found;
        correct += score.Correct;
        tables += int(tableCase.Truth.size());
        tablesFound += score.TablesFound;
        falseTables += score.FalseTables;
        headings += int(tableCase.Headings.size());
        keptHeadings += kept;
        outside += int(tableCase.Outside.size());
        absorbed += inside;
        const QString foundText = QStringLiteral("%1/%2").arg(score.TablesFound).arg(tableCase.Truth.size());
        const QString head = QStringLiteral("%1/%2").arg(kept).arg(tableCase.Headings.size());
        const QString absorb = QStringLiteral("%1/%2").arg(inside).arg(tableCase.Outside.size());
        if (tableCase.Truth.isEmpty()) {
            std::printf("%-24s | %6d %6d %6d %6s | %6s %6s %6s | %5s %5d | %4s %7s | %8.1f\n",
                        qPrintable(tableCase.Name), score.Tables, score.Expected, score.Found, "-", "-", "-", "-",
                        qPrintable(foundText), score.FalseTables, qPrintable(head), qPrintable(absorb), seconds * 1000);
            continue;
        }
        std::printf("%-24s | %6d %6d %6d %6d | %6.3f %6.3f %6.3f | %5s %5d | %4s %7s | %8.1f\n",
                    qPrintable(tableCase.Name), score.Tables, score.Expected, score.Found, score.Correct,
                    score.Precision(), score.Recall(), score.F1(), qPrintable(foundText), score.FalseTables,
                    qPrintable(head), qPrintable(absorb), seconds * 1000);
    }
    TableScore total;
    total.Expected = expected;
    total.Found = found;
    total.Correct = correct;
    std::printf("%-24s | %6s %6d %6d %6d | %6.3f %6.3f %6.3f | %2d/%-2d %5d | %2d/%-2d %3d/%-3d |\n", "all pages", "",
                expected, found, correct, total.Precision(), total.Recall(), total.F1(), tablesFound, tables,
                falseTables, keptHeadings, headings, absorbed, outside);
    std::printf("tables: tables written; truth / found / right: cell adjacency relations (each non-empty cell\n"
                "and its nearest non-empty neighbour right and below) in the truth, written, and written\n"
                "correctly; found: tables of the truth with half their relations written; false: tables\n"
                "written with less than half their relations in the truth (pages with no table show '-' and\n"
                "must write none); head: headings kept as headings; absorb: captions, notes and prose\n"
                "around a table written into one of its cells.\n");
}

void PrintGeneratedRow(const QString& name, const GeneratedTableScore& s)
{
    const TableScore& c = s.Cells;
    const double falseShare = c.Tables > 0 ? 100.0 * c.FalseTables / c.Tables : 0.0;
    const double lostShare = s.HeaderCells > 0 ? 100.0 * s.HeadersLost / s.HeaderCells : 0.0;
    std::printf("%-18s | %6.3f %6.3f %6.3f | %4d/%-4d %5d %5.1f%% | %4d/%-4d %5.1f%% | %5d/%-5d | %4d/%-4d\n",
                qPrintable(name), c.Precision(), c.Recall(), c.F1(), c.TablesFound, s.TruthTables, c.FalseTables,
                falseShare, s.HeadersLost, s.HeaderCells, lostShare, s.InterleavedCells, s.WrittenCells, s.Absorbed,
                s.Outside);
}

// Generates `count` table cases from the seed (and a page without a table for every ten), converts
// each in this process and prints, per kind of table, the cell adjacency scores, the tables found
// and written falsely, the header cells lost and the interleaved cells; with `list`, every case.
void ScoreGeneratedTables(const QDir& folder, int count, quint32 seed, bool list)
{
    GeneratedTablePages pages(seed);
    const QList<GeneratedTableCase> cases = pages.Generate(folder, count);
    QMap<QString, GeneratedTableScore> byKind;
    QMap<QString, GeneratedTableScore> byFeature;
    GeneratedTableScore ruled;
    GeneratedTableScore unruled;
    int failed = 0;
    if (list)
        std::printf("%-26s | %6s %6s %6s | %9s %5s | %9s | %11s | %9s | %s\n", "case", "prec", "recall", "F1",
                    "found", "false", "lost", "interleaved", "absorbed", "features");
    for (const GeneratedTableCase& tableCase : cases) {
        const QString target = folder.filePath(QStringLiteral("out-") + tableCase.Name);
        QDir().mkpath(target);
        const int error = ConvertOne(tableCase.Path, target);
        const QString html = OurHtml(target);
        if (error != 0 || html.isEmpty()) {
            ++failed;
            std::printf("%-26s | failed\n", qPrintable(tableCase.Name));
            continue;
        }
        const GeneratedTableScore score = GeneratedTableScorer::Score(tableCase, ReadText(html));
        QDir(target).removeRecursively();
        byKind[tableCase.Kind].Add(score);
        for (const QString& feature : tableCase.Features)
            byFeature[feature].Add(score);
        if (tableCase.Kind != GeneratedTablePages::NoTableKind())
            (tableCase.Ruled ? ruled : unruled).Add(score);
        if (list) {
            const TableScore& c = score.Cells;
            std::printf("%-26s | %6.3f %6.3f %6.3f | %4d/%-4d %5d | %4d/%-4d | %5d/%-5d | %4d/%-4d | %s\n",
                        qPrintable(tableCase.Name), c.Precision(), c.Recall(), c.F1(), c.TablesFound,
                        score.TruthTables, c.FalseTables, score.HeadersLost, score.HeaderCells,
                        score.InterleavedCells, score.WrittenCells, score.Absorbed, score.Outside,
                        qPrintable(tableCase.Features.join(u',')));
            for (const QString& text : score.InterleavedTexts)
                std::printf("    interleaved %s\n", qPrintable(text));
        }
    }
    std::printf("\ngenerated tables: %d cases, seed %u%s\n", int(cases.size()), seed,
                failed > 0 ? qPrintable(QStringLiteral(", %1 failed to convert").arg(failed)) : "");
    std::printf("%-18s | %6s %6s %6s | %9s %5s %6s | %9s %6s | %11s | %9s\n", "kind", "prec", "recall", "F1", "found",
                "false", "", "lost", "", "interleaved", "absorbed");
    for (const QString& kind : GeneratedTablePages::Kinds())
        PrintGeneratedRow(kind, byKind.value(kind));
    PrintGeneratedRow(GeneratedTablePages::NoTableKind(), byKind.value(GeneratedTablePages::NoTableKind()));
    PrintGeneratedRow(QStringLiteral("ruled kinds"), ruled);
    PrintGeneratedRow(QStringLiteral("unruled kinds"), unruled);
    std::printf("%-18s |\n", "by feature");
    for (auto it = byFeature.begin(); it != byFeature.end(); ++it)
        PrintGeneratedRow(it.key(), it.value());
    std::printf("prec / recall / F1: cell adjacency (as for the fixed pages); found: truth tables with half their\n"
                "relations written; false: tables written with less than half their relations in the truth (and\n"
                "their share of the tables written); lost: truth header cells whose words are not in header\n"
                "cells of their column; interleaved: written cells whose words mix truth cells or leave their\n"
                "order, of the cells written in matching tables; absorbed: captions, notes and prose taken into\n"
                "a table. Ruled kinds: full grid, frame and columns, rules across; unruled: no rules, zebra.\n");
}

// Converts the generated hostile files of each kind our converter alone, each in a child process,
// and prints wall time, peak memory and whether the conversion succeeded; the kinds whose work
// grows with their size are converted at two or three sizes, each double the one before.
void MeasureHostile(const QDir& folder)
{
    using qzo::test::HostilePdfFiles;
    using Leaf = HostilePdfFiles::Leaf;
    using NoPage = HostilePdfFiles::NoPage;
    const std::vector<std::pair<QString, QByteArray>> files = {
        {"one-line-100k", HostilePdfFiles::OneLongLine(100'000)},
        {"one-line-200k", HostilePdfFiles::OneLongLine(200'000)},
        {"one-line-400k", HostilePdfFiles::OneLongLine(400'000)},
        {"packed-250x180", HostilePdfFiles::PackedLetters(250, 180)},
        {"packed-500x180", HostilePdfFiles::PackedLetters(500, 180)},
        {"packed-5-squares", HostilePdfFiles::PackedLetters(450, 180, 5)},
        {"fan-out-empty-30", HostilePdfFiles::FormFanOut(30, Leaf::Nothing)},
        {"fan-out-paths-19", HostilePdfFiles::FormFanOut(19, Leaf::Path)},
        {"fan-out-paths-23", HostilePdfFiles::FormFanOut(23, Leaf::Path)},
        {"fan-out-words-30", HostilePdfFiles::FormFanOut(30, Leaf::Word)},
        {"fan-out-images-15", HostilePdfFiles::FormFanOut(15, Leaf::Image)},
        {"fan-out-shared-40-pages", HostilePdfFiles::SharedFormFanOut(40, 30)},
        {"image-drawn-20000", HostilePdfFiles::ImageDrawnManyTimes(20'000)},
        {"inline-too-wide", HostilePdfFiles::BadInlineImage("/W 100000 /H 1")},
        {"inline-negative", HostilePdfFiles::BadInlineImage("/W -10 /H 0")},
        {"inline-unknown-filter", HostilePdfFiles::BadInlineImage("/W 4 /H 4 /F /NoSuchDecode")},
        {"deep-arrays-300", HostilePdfFiles::DeepArrays(300)},
        {"deep-page-tree-500", HostilePdfFiles::DeepPageTree(500)},
        {"no-page-count-zero", HostilePdfFiles::WithoutPages(NoPage::CountZero)},
        {"no-page-count-negative", HostilePdfFiles::WithoutPages(NoPage::CountNegative)},
        {"no-page-object-stream", HostilePdfFiles::WithoutPages(NoPage::HugeObjectStream)},
        {"no-page-prev-itself", HostilePdfFiles::WithoutPages(NoPage::PrevToItself)},
        {"grid-150x10", HostilePdfFiles::DenseWordGrid(150, 10, 5)},
        {"grid-300x10", HostilePdfFiles::DenseWordGrid(300, 10, 5)},
        {"grid-600x10", HostilePdfFiles::DenseWordGrid(600, 10, 5)},
        {"grid-950x10", HostilePdfFiles::DenseWordGrid(950, 10, 5)},
        {"grid-1900x10", HostilePdfFiles::DenseWordGrid(1900, 10, 5)},
        {"grid-1900x10-long", HostilePdfFiles::DenseWordGrid(1900, 10, 100)},
        {"grid-1900x10-20-pages", HostilePdfFiles::DenseWordGrid(1900, 10, 5, 20)},
    };
    const QString self = QCoreApplication::applicationFilePath();
    const QString output = folder.filePath(QStringLiteral("hostile-output.txt"));
    // CPU time of the child and its own children, which on a busy machine says more than the wall time.
    const auto cpuSeconds = [] {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
             + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    std::printf("%-24s %8s %8s %8s %8s  %s\n", "file", "bytes", "seconds", "cpu s", "peak MB", "result");
    for (const auto& [name, bytes] : files) {
        const QString path = folder.filePath(name + QStringLiteral(".pdf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            continue;
        file.close();
        const QString target = folder.filePath(QStringLiteral("hostile-out"));
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        const double cpuBefore = cpuSeconds();
        const Run run = Measure({self, QStringLiteral("--convert-one"), path, target}, output);
        const double cpu = cpuSeconds() - cpuBefore;
        const qint64 pages = LoggedPages(QDir(target).filePath(QStringLiteral("PdfConversion.log")));
        std::printf("%-24s %8lld %8.2f %8.2f %8.1f  %s\n", qPrintable(name), static_cast<long long>(bytes.size()),
                    run.Seconds, cpu, run.PeakMegabytes,
                    run.Ok ? qPrintable(QStringLiteral("converted, %1 pages").arg(pages)) : "failed with an error");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 3 && arguments[0] == QLatin1String("--convert-one"))
        return ConvertOne(arguments[1], arguments[2]);
    // Writes the generated speed and hostile files into a folder, to convert them by hand (with
    // --convert-one), the hostile ones at full size (the run's own are smaller: the peers take many
    // minutes on the full ones).
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--generate")) {
        QDir().mkpath(arguments[1]);
        const QDir target(arguments[1]);
        for (const auto& [name, pages] : {std::pair{"short-10.pdf", 10}, {"book-200.pdf", 200}, {"long-500.pdf", 500}})
            std::printf("%s\n", qPrintable(Generate(target, QString::fromLatin1(name), pages)));
        for (const QString& path : GenerateHostile(target, HostileScale::Full))
            std::printf("%s\n", qPrintable(path));
        return 0;
    }

    // Writes the generated table pages into a folder, to convert them by hand as well.
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--generate-tables")) {
        QDir().mkpath(arguments[1]);
        for (const TableCase& tableCase : GenerateTableCases(QDir(arguments[1])))
            std::printf("%s\n", qPrintable(tableCase.Path));
        return 0;
    }

    // Generated table pages with their truth: scored (--tables-generated N --seed S [--list]) or only
    // written into a folder (--keep FOLDER), to look at them.
    if (!arguments.isEmpty() && arguments[0] == QLatin1String("--tables-generated")) {
        const int count = arguments.value(1).toInt();
        const qsizetype seedAt = arguments.indexOf(QStringLiteral("--seed"));
        const quint32 seed = seedAt > 0 ? arguments.value(seedAt + 1).toUInt() : 1;
        const qsizetype keepAt = arguments.indexOf(QStringLiteral("--keep"));
        if (count <= 0) {
            std::fprintf(stderr, "usage: --tables-generated N [--seed S] [--list] [--keep FOLDER]\n");
            return 2;
        }
        if (keepAt > 0) {
            QDir().mkpath(arguments.value(keepAt + 1));
            for (const GeneratedTableCase& tableCase :
                 GeneratedTablePages(seed).Generate(QDir(arguments.value(keepAt + 1)), count))
                std::printf("%s\n", qPrintable(tableCase.Path));
            return 0;
        }
        QTemporaryDir generated;
        ScoreGeneratedTables(QDir(generated.path()), count, seed, arguments.contains(QStringLiteral("--list")));
        return 0;
    }

    // Writes the hostile files at the sizes the fuzz target is seeded with.
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--write-seeds")) {
        QDir().mkpath(arguments[1]);
        for (const QString& path : qzo::test::HostilePdfFiles::WriteSeeds(QDir(arguments[1])))
            std::printf("%s\n", qPrintable(path));
        return 0;
    }

    QTemporaryDir work;
    const QDir folder(work.path());
    if (arguments == QStringList{QStringLiteral("--hostile")}) {
        MeasureHostile(folder);
        return 0;
    }
    if (arguments == QStringList{QStringLiteral("--tables")}) {
        ScoreTables(folder);
        return 0;
    }
    // The committed corpus, the fuzz target's hostile seeds, the generated hostile files and the
    // generated speed files are always part of the run; PDFs given are added to them.
    arguments << QStringLiteral(QZO_BENCH_CORPUS_DIR) << QStringLiteral(QZO_BENCH_HOSTILE_DIR)
              << Generate(folder, QStringLiteral("short-10.pdf"), 10)
              << Generate(folder, QStringLiteral("book-200.pdf"), 200)
              << Generate(folder, QStringLiteral("long-500.pdf"), 500) << GenerateHostile(folder, HostileScale::Run);
    const QStringList files = CollectPdfs(arguments);
    const QString mutool = QStandardPaths::findExecutable(QStringLiteral("mutool"));
    const QString pdftohtml = QStandardPaths::findExecutable(QStringLiteral("pdftohtml"));
    const QString self = QCoreApplication::applicationFilePath();
    const QString output = folder.filePath(QStringLiteral("run-output.txt"));

    std::printf("%-24s %5s | %8s %7s | %8s %7s | %8s %7s | %13s | %13s\n", "file", "pages", "ours p/s", "ours MB",
                "mutool", "MB", "pdftohtml", "MB", "vs mutool", "vs pdftohtml");
    Totals ours, mu, poppler;
    std::vector<ScoreRow> scores;
    qint64 totalPages = 0;
    for (const QString& file : files) {
        const QString target = folder.filePath(QStringLiteral("out"));
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        const QString ourFolder = QDir(target).filePath(QStringLiteral("ours"));
        QDir().mkpath(ourFolder);
        const Run our = Measure({self, QStringLiteral("--convert-one"), file, ourFolder}, output);
        const qint64 pages = LoggedPages(QDir(ourFolder).filePath(QStringLiteral("PdfConversion.log")));
        Run mutoolRun;
        if (!mutool.isEmpty())
            mutoolRun = Measure({mutool, QStringLiteral("convert"), QStringLiteral("-F"), QStringLiteral("html"),
                                 QStringLiteral("-o"), folder.filePath(QStringLiteral("out/mutool.html")), file},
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
        const QJsonObject truth = TruthFor(file);
        if (!truth.isEmpty()) {
            const QString ourHtml = OurHtml(ourFolder);
            scores.push_back({name, QStringLiteral("ours"), !ourHtml.isEmpty(),
                              CorpusScorer::Score(truth, ReadText(ourHtml))});
            if (!mutool.isEmpty())
                scores.push_back({name, QStringLiteral("mutool"), mutoolRun.Ok,
                                  CorpusScorer::Score(truth, ReadText(folder.filePath(QStringLiteral("out/mutool.html"))))});
            if (!pdftohtml.isEmpty())
                scores.push_back({name, QStringLiteral("pdftohtml"), popplerRun.Ok,
                                  CorpusScorer::Score(truth, ReadText(folder.filePath(QStringLiteral("out/poppler-html.html"))))});
        }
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
    PrintScores(scores);
    ScoreTables(folder);
    return 0;
}
