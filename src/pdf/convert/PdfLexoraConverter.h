#pragma once

#include "pdf/convert/IPdfLexoraConverter.h"
#include "pdf/kvd/PdfAccessibleStrings.h"

#include <memory>

namespace qzo {

class IPdfLexoraConversionDebugSink;
class PdfLexoraConversionDebugReportBuilder;
class PdfLexoraConversionLog;
class PdfLexoraDocumentExtractor;
class PdfLexoraOutputWriter;
class PdfToKvdConverter;

// Runs one conversion: extraction of the analysed document, mapping into the document model,
// writing of the output files, the summary in the conversion log and, when the debug sink wants
// one, the debug report.
class PdfLexoraConverter final : public IPdfLexoraConverter
{
public:
    // Output goes to "Temp/HTML" of the data folder, the log to the local folder; translations
    // gives the UI texts of the conversion language. A missing sink means no report.
    PdfLexoraConverter(const QString& dataDirectory, const QString& localDirectory,
                       PdfAccessibleStrings::TranslationsProvider translations,
                       std::shared_ptr<IPdfLexoraConversionDebugSink> debugSink = nullptr);
    // Throws std::invalid_argument naming the missing collaborator; a missing sink becomes the
    // shared null sink.
    PdfLexoraConverter(std::shared_ptr<const PdfLexoraDocumentExtractor> documentExtractorInstance,
                       std::shared_ptr<const PdfToKvdConverter> kvdConverterInstance,
                       std::shared_ptr<const PdfLexoraOutputWriter> outputWriterInstance,
                       std::shared_ptr<IPdfLexoraConversionDebugSink> debugSink,
                       std::shared_ptr<const PdfLexoraConversionDebugReportBuilder> debugReportBuilderInstance,
                       std::shared_ptr<const PdfLexoraConversionLog> conversionLogInstance);
    ~PdfLexoraConverter() override;

    // Throws std::invalid_argument for a blank path, PdfLexoraFileNotFoundError for a missing file,
    // PdfLexoraConversionCancelledError once a stop was requested, and the error of any stage. A
    // failure leaves no output files behind.
    QString ConvertToLexoraFile(const PdfLexoraConversionRequest& request,
                                std::stop_token cancellation = {}) const override;
    // The file converted under its own name.
    QString ConvertToLexoraFile(const QString& pdfFilePathString, const QString& languageCode,
                                std::stop_token cancellation = {}) const;

private:
    std::shared_ptr<const PdfLexoraDocumentExtractor> m_documentExtractor;
    std::shared_ptr<const PdfToKvdConverter> m_kvdConverter;
    std::shared_ptr<const PdfLexoraOutputWriter> m_outputWriter;
    std::shared_ptr<IPdfLexoraConversionDebugSink> m_debugSink;
    std::shared_ptr<const PdfLexoraConversionDebugReportBuilder> m_debugReportBuilder;
    std::shared_ptr<const PdfLexoraConversionLog> m_conversionLog;
};

} // namespace qzo
