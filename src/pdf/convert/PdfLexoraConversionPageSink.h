#pragma once

#include "pdf/blocks/PdfLexoraHeadingLevelBalancer.h"
#include "pdf/convert/PdfLexoraConversionSummary.h"
#include "pdf/extraction/IPdfLexoraPageSink.h"
#include "pdf/kvd/KvdTitleHeadingFilter.h"
#include "pdf/kvd/PdfAccessibleStrings.h"

#include <QString>

#include <memory>

namespace qzo {

class PdfLexoraOutputSession;
class PdfLexoraOutputWriter;
class PdfToKvdConverter;

// The conversion of a document page by page: each page the extractor finishes is mapped into the
// document model, written and counted for the log, then let go; what the document as a whole
// decides (the heading levels) is settled by Finish from a tally of the pages.
class PdfLexoraConversionPageSink final : public IPdfLexoraPageSink
{
public:
    // The output is named after `documentName` when it is given (see PdfLexoraSourceName).
    PdfLexoraConversionPageSink(const PdfToKvdConverter& kvdConverter, const PdfLexoraOutputWriter& outputWriter,
                                QString pdfPath, QString documentName = {});
    ~PdfLexoraConversionPageSink() override;

    // Starts the output files.
    void BeginDocument(const PdfLexoraDocument& document) override;
    void AddPage(PdfLexoraPageContent page) override;
    // Maps the page with the document's accessible texts; reads only what BeginDocument set.
    std::optional<KvdPage> MapPage(const PdfLexoraPageContent& page) const override;
    void AddMappedPage(PdfLexoraPageContent page, KvdPage mapped) override;

    // After the last page: balances the heading levels, commits the output and returns the HTML
    // path. Output not finished is removed when the sink goes.
    QString Finish();
    const PdfLexoraConversionSummary& Summary() const { return m_summary; }

private:
    const PdfToKvdConverter& m_kvdConverter;
    const PdfLexoraOutputWriter& m_outputWriter;
    QString m_pdfPath;
    QString m_documentName;
    PdfAccessibleStrings m_strings = PdfAccessibleStrings::ForTranslations({});
    std::unique_ptr<KvdTitleHeadingFilter> m_titleHeading;
    std::unique_ptr<PdfLexoraOutputSession> m_output;
    PdfLexoraHeadingLevelBalancer::Tally m_headings;
    PdfLexoraConversionSummary m_summary;
};

} // namespace qzo
