/*
 * Drives a PDF through extraction, mapping, writing and logging, and returns the path of the HTML
 * output. The debug sink picks one of two routes. If it wants no report, extraction feeds a page
 * sink that maps and writes as pages arrive. Otherwise the whole document is extracted, mapped and
 * written in separate steps, because the report is built from the complete results. An exception
 * from any stage passes to the caller, and the log entry is made only after the output is
 * finished.
 */
#include "pdf/convert/PdfLexoraConverter.h"

#include "pdf/convert/PdfLexoraConversionDebugReportBuilder.h"
#include "pdf/convert/PdfLexoraConversionLog.h"
#include "pdf/convert/PdfLexoraConversionPageSink.h"
#include "pdf/convert/PdfLexoraFileNotFoundError.h"
#include "pdf/convert/PdfLexoraNullConversionDebugSink.h"
#include "pdf/convert/PdfLexoraPageKvdMapper.h"
#include "pdf/convert/PdfToKvdConverter.h"
#include "pdf/extraction/PdfLexoraDocumentExtractor.h"
#include "pdf/kvd/KvdXmlSerializer.h"
#include "pdf/output/PdfLexoraOutputWriter.h"

#include <QFileInfo>

#include <stdexcept>

namespace qzo {

// Delegates to the constructor below, so the collaborators built here go through the same checks
// as ones passed in.
PdfLexoraConverter::PdfLexoraConverter(const QString& dataDirectory, const QString& localDirectory,
                                       PdfAccessibleStrings::TranslationsProvider translations,
                                       std::shared_ptr<IPdfLexoraConversionDebugSink> debugSink)
    : PdfLexoraConverter(std::make_shared<PdfLexoraDocumentExtractor>(std::move(translations)),
                         std::make_shared<PdfToKvdConverter>(std::make_shared<PdfLexoraPageKvdMapper>()),
                         std::make_shared<PdfLexoraOutputWriter>(dataDirectory), std::move(debugSink),
                         std::make_shared<PdfLexoraConversionDebugReportBuilder>(std::make_shared<KvdXmlSerializer>()),
                         std::make_shared<PdfLexoraConversionLog>(localDirectory))
{
}

PdfLexoraConverter::PdfLexoraConverter(
    std::shared_ptr<const PdfLexoraDocumentExtractor> documentExtractorInstance,
    std::shared_ptr<const PdfToKvdConverter> kvdConverterInstance,
    std::shared_ptr<const PdfLexoraOutputWriter> outputWriterInstance,
    std::shared_ptr<IPdfLexoraConversionDebugSink> debugSink,
    std::shared_ptr<const PdfLexoraConversionDebugReportBuilder> debugReportBuilderInstance,
    std::shared_ptr<const PdfLexoraConversionLog> conversionLogInstance)
    : m_documentExtractor(std::move(documentExtractorInstance))
    , m_kvdConverter(std::move(kvdConverterInstance))
    , m_outputWriter(std::move(outputWriterInstance))
    , m_debugSink(debugSink ? std::move(debugSink) : PdfLexoraNullConversionDebugSink::Instance())
    , m_debugReportBuilder(std::move(debugReportBuilderInstance))
    , m_conversionLog(std::move(conversionLogInstance))
{
    // The members are tested, not the parameters: the parameters were moved from in the
    // initialiser list and are empty by now. The debug sink needs no test, since a null one was
    // already replaced there, so m_debugSink can be used without a null check.
    if (!m_documentExtractor)
        throw std::invalid_argument("documentExtractorInstance");
    if (!m_kvdConverter)
        throw std::invalid_argument("kvdConverterInstance");
    if (!m_outputWriter)
        throw std::invalid_argument("outputWriterInstance");
    if (!m_debugReportBuilder)
        throw std::invalid_argument("debugReportBuilderInstance");
    if (!m_conversionLog)
        throw std::invalid_argument("conversionLogInstance");
}

PdfLexoraConverter::~PdfLexoraConverter() = default;

QString PdfLexoraConverter::ConvertToLexoraFile(const QString& pdfFilePathString, const QString& languageCode,
                                               std::stop_token cancellation) const
{
    return ConvertToLexoraFile(PdfLexoraConversionRequest{pdfFilePathString, languageCode, QString()},
                               std::move(cancellation));
}

QString PdfLexoraConverter::ConvertToLexoraFile(const PdfLexoraConversionRequest& request,
                                               std::stop_token cancellation) const
{
    const QString& pdfFilePathString = request.PdfFilePath;
    const QString& languageCode = request.LanguageCode;
    // The name the document goes by titles it and names its output; the file is what is read.
    const QString& documentName = request.DocumentName;
    // Only the test uses the trimmed copy; the path goes on unchanged, with any surrounding
    // spaces. It runs before the file check so that a blank path is reported as a bad argument and
    // not as a missing file.
    if (pdfFilePathString.trimmed().isEmpty())
        throw std::invalid_argument("PDF path is empty. (Parameter 'pdfFilePathString')");
    // isFile() is also false for a directory, so a folder path ends in the same error as a path
    // that does not exist.
    if (!QFileInfo(pdfFilePathString).isFile())
        throw PdfLexoraFileNotFoundError(QStringLiteral("PDF file not found."), pdfFilePathString);

    // Without a report to build, the document goes page by page from extraction to the output
    // files and no page is kept once written. The report shows the whole document, so it needs
    // every page at once; whether one is wanted is asked again once the output is on disk.
    if (!m_debugSink->IsEnabled()) {
        PdfLexoraConversionPageSink pages(*m_kvdConverter, *m_outputWriter, pdfFilePathString, documentName);
        // The token goes to extraction, which hands the pages over while it runs. If it throws,
        // Finish() and the log entry below are skipped.
        m_documentExtractor->Extract(pdfFilePathString, languageCode, pages, cancellation, documentName);
        // Finish() has to follow the complete extraction and precede the log entry, which needs
        // the path it returns. The summary is likewise read only when all pages have been handed
        // over.
        const QString htmlPath = pages.Finish();
        m_conversionLog->AppendSummary(pdfFilePathString, htmlPath, pages.Summary());
        return htmlPath;
    }

    // Here the token is passed to extraction only; the mapping and writing that follow take none.
    const PdfLexoraDocument document =
        m_documentExtractor->Extract(pdfFilePathString, languageCode, cancellation, documentName);
    const KvdDocument kvdDocument = m_kvdConverter->Convert(document);
    const QString htmlPath = m_outputWriter->Write(pdfFilePathString, document, kvdDocument, documentName);
    m_conversionLog->AppendSummary(pdfFilePathString, htmlPath, document);
    // The sink may have been switched off since the first question; the output is then kept and
    // only the report is left out. A sink switched on while the page-by-page route runs gets no
    // report for that conversion, as that route never asks again.
    if (m_debugSink->IsEnabled()) {
        // Covers both building the report and handing it to the sink, so a failure in either
        // removes the output.
        try {
            m_debugSink->Write(m_debugReportBuilder->Build(pdfFilePathString, htmlPath, document, kvdDocument));
        } catch (...) {
            // The conversion failed: its output must not stay behind as if it had succeeded.
            PdfLexoraOutputWriter::RemoveOutput(htmlPath);
            // Rethrows the original exception with its type intact, so callers can still tell the
            // errors apart.
            throw;
        }
    }
    return htmlPath;
}

} // namespace qzo
