#pragma once

// Helpers shared by the PDF benchmarks: a child process measured for wall time and peak memory,
// a generated corpus, the PDFs named on the command line and in-process timings.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>

namespace qzo::bench {

struct Run
{
    bool Ok = false;
    double Seconds = 0.0;
    double PeakMegabytes = 0.0;
    QByteArray Output;
};

// Runs the command in a child process, its error output silenced: its wall time, its own peak resident
// memory and standard output (kept in outputFile).
Run Measure(const QStringList& command, const QString& outputFile);

// A generated PDF of the given number of pages: running head, heading, 45 body lines, a rule, an
// image on every tenth page and a page-number foot.
QString Generate(const QDir& folder, const QString& name, int pages);

// The PDF files among the arguments, folders searched recursively, sorted.
QStringList CollectPdfs(const QStringList& arguments);

// The shortest wall time, in seconds, of `repeats` runs of the work in this process.
double BestSeconds(int repeats, const std::function<void()>& work);

} // namespace qzo::bench
