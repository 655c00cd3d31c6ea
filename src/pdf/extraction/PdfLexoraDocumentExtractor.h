#pragma once

#include "pdf/extraction/IPdfLexoraPageSink.h"
#include "pdf/extraction/PdfLexoraPageAnalysisQueue.h"
#include "pdf/extraction/PdfLexoraImageExtractor.h"
#include "pdf/extraction/PdfLexoraPageArtifactSuppressor.h"
#include "pdf/extraction/PdfLexoraTextExtractor.h"
#include "pdf/kvd/PdfAccessibleStrings.h"
#include "pdf/layout/PdfLexoraTextFlowSegmenter.h"
#include "pdf/model/PdfLexoraDocument.h"
#include "pdf/parser/IPdfCpuClock.h"
#include "pdf/parser/IPdfParser.h"
#include "pdf/parser/PdfDocumentWorkBudget.h"
#include "pdf/tables/PdfLexoraFragmentedTableRebuilder.h"
#include "pdf/tables/PdfLexoraTableDetector.h"

#include <chrono>
#include <memory>
#include <stop_token>

namespace qzo {

class PdfLexoraPageSpool;

// Turns one PDF file into the analysed document: per page its lines, images and tables, with
// running heads and feet removed and lines split where text flows run side by side.
class PdfLexoraDocumentExtractor
{
public:
    // Wires a new text extractor, image extractor and table detector and the MuPDF parser.
    // `translations` gives the UI-text table of a language for the accessible texts; without it
    // they are English.
    explicit PdfLexoraDocumentExtractor(PdfAccessibleStrings::TranslationsProvider translations = {});
    // A missing extractor or detector raises std::invalid_argument naming the parameter. Without
    // a parser the MuPDF parser is used. The tables and text flows of the pages are analysed on
    // `workerCount` threads, the output being the same for any count; 0 takes one per processor,
    // up to a few. The drawing runs of one document, on every thread, share a budget of
    // `documentWorkLimit` processor time counted by `cpuClock` (the threads' own clock when none
    // is given); past it the further pages are read for their text alone.
    PdfLexoraDocumentExtractor(std::shared_ptr<PdfLexoraTextExtractor> textExtractorInstance,
                               std::shared_ptr<PdfLexoraImageExtractor> imageExtractorInstance,
                               std::shared_ptr<PdfLexoraTableDetector> tableDetectorInstance,
                               PdfAccessibleStrings::TranslationsProvider translations = {},
                               std::shared_ptr<IPdfParser> parser = nullptr, int workerCount = 0,
                               std::shared_ptr<const IPdfCpuClock> cpuClock = nullptr,
                               std::chrono::nanoseconds documentWorkLimit = PdfDocumentWorkBudget::DefaultLimit);

    // Raises PdfParserError for a file the parser cannot open, and one of kind Damaged for a file
    // without a page. A page that cannot be read is
    // left empty with its ReadError set, the other pages are converted; when no page at all can
    // be read, the first page's error is raised. No partial document is returned. A stop
    // requested on `cancellation` ends the extraction before the next page with
    // PdfLexoraConversionCancelledError.
    // `documentName` is the name the document goes by when its file's name is not its own (see
    // PdfLexoraSourceName); empty: the file's name.
    PdfLexoraDocument Extract(const QString& pdfPath, const QString& languageCode,
                              std::stop_token cancellation = {}, const QString& documentName = {}) const;
    // The same analysis, handing each finished page to the sink instead of keeping it: the pages
    // read wait for the second pass in a spool, not in memory. Errors raised before BeginDocument
    // are those of Extract; an error of the sink ends the extraction with that error.
    void Extract(const QString& pdfPath, const QString& languageCode, IPdfLexoraPageSink& sink,
                 std::stop_token cancellation = {}, const QString& documentName = {}) const;

    // The information dictionary's title when the file sets one, else the document's name, else
    // the file name (without its extension); "PDF document" when none of them gives one.
    static QString GetTitle(const QString& pdfPath, const QString& infoTitle = {}, const QString& documentName = {});
    static QString NormalizeLanguageCode(const QString& code);

    int WorkerCount() const { return m_workerCount; }

private:
    struct ExtractedPageData;
    struct PreparedPage;

    // The first pass: each page's lines and images go to the spool and its facts to `extracted`,
    // in page order. Raises the error of the first page when no page could be read.
    void ReadPages(IPdfParserDocument& document, const std::stop_token& cancellation, PdfLexoraPageSpool& spool,
                   std::vector<ExtractedPageData>& extracted, PdfDocumentWorkBudget& workBudget) const;
    // The lines of one page (index from 0), positioned or else plain, with the warnings to log
    // for them and the error that made the page unreadable; safe on any thread when the page
    // needs no parser.
    PdfLexoraAnalysedPage ReadLines(const IPdfParserPage& page, int index, double width, double height) const;
    // The page's images into `read`, or the error that made the page unreadable.
    void ReadImages(const IPdfParserPage& page, PdfLexoraAnalysedPage& read) const;
    // Encodes a page read without error for the spool, with its repeat candidates and, unless it
    // has too much text for table detection, its rulings when `drawings` answers them (none once
    // the document's budget is spent; the time taken counts against it); safe on any thread when
    // `drawings` needs no parser.
    void EncodeForSpool(PdfLexoraAnalysedPage& read, const IPdfParserPage* drawings,
                        PdfDocumentWorkBudget& workBudget) const;
    // Takes the page's next lines and images from the spool and, when the first pass could not
    // read its rulings, reads them from the parser; runs where the parser lives. The lines of a
    // page that cannot be too dense for table detection stay encoded, for the analysis to decode;
    // the others are decoded here to judge that.
    PreparedPage PreparePage(IPdfParserDocument& document, const ExtractedPageData& data, PdfLexoraPageSpool& spool,
                             const PdfLexoraPageArtifactSuppressor::TextSet* repeated) const;
    // The prepared page's rulings, or the warning that its tables are not detected.
    void ReadRulings(IPdfParserDocument& document, PreparedPage& prepared) const;
    // The lines that are not running heads, feet or page numbers; all of them without `repeated`.
    PdfLexoraTextLineList SuppressArtifacts(PdfLexoraTextLineList lines, double pageHeight,
                                            const PdfLexoraPageArtifactSuppressor::TextSet* repeated) const;
    // Lines not yet decoded, tables, rebuilt tables and text flows of one prepared page, then the
    // sink's mapping of it; safe on any thread.
    PdfLexoraAnalysedPage AnalysePage(PreparedPage prepared, const PdfLexoraPageArtifactSuppressor::TextSet* repeated,
                                      const IPdfLexoraPageSink& sink) const;

    std::shared_ptr<PdfLexoraTextExtractor> m_textExtractor;
    std::shared_ptr<PdfLexoraImageExtractor> m_imageExtractor;
    std::shared_ptr<PdfLexoraTableDetector> m_tableDetector;
    PdfAccessibleStrings::TranslationsProvider m_translations;
    std::shared_ptr<IPdfParser> m_parser;
    PdfLexoraFragmentedTableRebuilder m_tableRebuilder;
    PdfLexoraPageArtifactSuppressor m_artifactSuppressor;
    PdfLexoraTextFlowSegmenter m_flowSegmenter;
    int m_workerCount;
    std::shared_ptr<const IPdfCpuClock> m_cpuClock;
    std::chrono::nanoseconds m_documentWorkLimit;
};

} // namespace qzo
