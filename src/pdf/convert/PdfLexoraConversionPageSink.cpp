/*
 * Pages pass through here one at a time on their way from the extractor to the output files.
 * BeginDocument must come first and only once, since it opens the output session and sets the
 * texts and title that the pages need. Each page is then mapped, filtered, written and tallied,
 * either in one go by AddPage or by MapPage followed by AddMappedPage. Finish comes last and hands
 * the session the heading levels worked out from all pages.
 */
#include "pdf/convert/PdfLexoraConversionPageSink.h"

#include "pdf/convert/PdfToKvdConverter.h"
#include "pdf/output/PdfLexoraOutputSession.h"
#include "pdf/output/PdfLexoraOutputWriter.h"

#include <stdexcept>

namespace qzo {

// Converter and writer are kept as references, so both must outlive the sink.
PdfLexoraConversionPageSink::PdfLexoraConversionPageSink(const PdfToKvdConverter& kvdConverter,
                                                         const PdfLexoraOutputWriter& outputWriter, QString pdfPath,
                                                         QString documentName)
    : m_kvdConverter(kvdConverter)
    , m_outputWriter(outputWriter)
    , m_pdfPath(std::move(pdfPath))
    , m_documentName(std::move(documentName))
{
}

// Defined here because the header only declares the output session, and deleting it needs the full
// type.
PdfLexoraConversionPageSink::~PdfLexoraConversionPageSink() = default;

void PdfLexoraConversionPageSink::BeginDocument(const PdfLexoraDocument& document)
{
    if (m_output)
        throw std::logic_error("PdfLexoraConversionPageSink::BeginDocument called twice");
    m_strings = document.Strings;
    m_titleHeading = std::make_unique<KvdTitleHeadingFilter>(document.Title);
    m_output = m_outputWriter.Begin(m_pdfPath, KvdDocument(document.Title, document.Language, {}), m_documentName);
}

void PdfLexoraConversionPageSink::AddPage(PdfLexoraPageContent page)
{
    // Mapped before the page is moved into the call.
    KvdPage kvdPage = *MapPage(page);
    AddMappedPage(std::move(page), std::move(kvdPage));
}

std::optional<KvdPage> PdfLexoraConversionPageSink::MapPage(const PdfLexoraPageContent& page) const
{
    return m_kvdConverter.MapPage(page, m_strings);
}

void PdfLexoraConversionPageSink::AddMappedPage(PdfLexoraPageContent page, KvdPage kvdPage)
{
    if (!m_output)
        throw std::logic_error("PdfLexoraConversionPageSink: a page added before BeginDocument");
    // The title filter may change the page, so it runs before the page is written and its headings
    // are tallied.
    m_titleHeading->Apply(kvdPage);
    m_output->AddPage(page, kvdPage);
    m_headings.AddPage(kvdPage);
    m_summary.AddPage(page);
}

QString PdfLexoraConversionPageSink::Finish()
{
    if (!m_output)
        throw std::logic_error("PdfLexoraConversionPageSink::Finish before BeginDocument");
    return m_output->Finish(m_headings.BalancedLevels());
}

} // namespace qzo
