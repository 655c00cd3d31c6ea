// Coverage-guided fuzzing of the PDF converter: each input is written to a file and converted to
// HTML as the browser would; errors thrown for bad files are expected, crashes, memory errors,
// undefined behaviour, time-outs and runaway memory are findings.

#include "pdf/convert/PdfLexoraConverter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

namespace {

struct FuzzWorkspace
{
    QTemporaryDir Dir;
    QString Input = Dir.filePath(QStringLiteral("input.pdf"));
    QString Output = Dir.filePath(QStringLiteral("out"));
};

FuzzWorkspace& Workspace()
{
    static FuzzWorkspace workspace;
    return workspace;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qzo.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzWorkspace& workspace = Workspace();
    {
        QFile input(workspace.Input);
        if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        input.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QDir(workspace.Output).removeRecursively();
    try {
        const qzo::PdfLexoraConverter converter(workspace.Output, workspace.Output, {});
        converter.ConvertToLexoraFile(workspace.Input, QStringLiteral("en"));
    } catch (const std::exception&) {
        // A file the converter refuses is no finding.
    }
    return 0;
}
