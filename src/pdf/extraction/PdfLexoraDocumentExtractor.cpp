#include "pdf/extraction/PdfLexoraDocumentExtractor.h"

#include "pdf/extraction/PdfLexoraConversionCancelledError.h"
#include "pdf/extraction/PdfLexoraPageAnalysisQueue.h"
#include "pdf/extraction/PdfLexoraPageSpool.h"
#include "pdf/model/PdfLexoraSourceName.h"
#include "pdf/parser/MuPdfParser.h"
#include "pdf/parser/PdfDocumentWorkCharge.h"
#include "pdf/parser/PdfThreadCpuClock.h"
#include "pdf/parser/PdfParserError.h"

#include <QStringList>
#include <QLoggingCategory>

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace qzo {
namespace {

Q_LOGGING_CATEGORY(lcDocumentExtractor, "qzo.pdf.extraction")

} // namespace

// What the first pass keeps of a page until tables are detected on its suppressed lines: its
// lines and images wait in the spool, only the texts that may repeat as running heads and feet
// stay here. Its rulings are read from the drawings read with its text where the parser gives
// them; else the parser's page is opened again to read them (it is closed in between: pages left
// open slow every later page load and hold their memory to the end).
struct PdfLexoraDocumentExtractor::ExtractedPageData
{
    QStringList RepeatCandidates;
    int ParserIndex = -1; // -1: the page could not be read
    QString ReadError;
    double Width = 0.0;
    double Height = 0.0;
    qint32 PageNumber = 0;
    // Too much text for table detection before running heads and feet are removed: decided
    // again after. A page not too dense before is not after.
    bool TooDenseBeforeSuppression = false;
    // Its rulings were read in the first pass and wait in the spool with its lines.
    bool RulingsSpooled = false;

    static ExtractedPageData Unreadable(int index, double width, double height, const QString& reason)
    {
        ExtractedPageData data;
        data.Width = width;
        data.Height = height;
        data.PageNumber = index + 1;
        data.ReadError = reason.isEmpty() ? QStringLiteral("unknown error") : reason;
        return data;
    }
};

// A page ready for the analysis away from the parser: its lines with running heads and feet
// removed (or its spooled lines and images still to be decoded and so treated), its images, and
// its rulings when its tables are to be looked for.
struct PdfLexoraDocumentExtractor::PreparedPage
{
    ExtractedPageData Facts;
    // Its lines and images as the spool holds them, when the analysis is to decode them.
    std::optional<QByteArray> Spooled;
    PdfLexoraTextLineList Lines;
    std::vector<PdfLexoraImage> Images;
    std::vector<PdfLexoraTableRuling> Rulings;
    bool DetectTables = false;
    QStringList Warnings;
};

namespace {

// Keeps the pages handed over, for the Extract that returns the whole document.
class CollectingPageSink final : public IPdfLexoraPageSink
{
public:
    explicit CollectingPageSink(PdfLexoraDocument& document) : m_document(document) {}

    void BeginDocument(const PdfLexoraDocument& document) override
    {
        m_document.Title = document.Title;
        m_document.Language = document.Language;
        m_document.Strings = document.Strings;
    }
    void AddPage(PdfLexoraPageContent page) override { m_document.Pages.push_back(std::move(page)); }

private:
    PdfLexoraDocument& m_document;
};

// A file may claim any page count: at most this many pages are reserved for ahead.
constexpr int MaxReservedPages = 1024;
// After this many pages in a row that cannot be opened, the rest of the count is taken to be
// pages the file does not hold.
constexpr std::size_t MaxUnopenedPagesInARow = 64;

// Three workers work out the lines of pages a little faster than the parser reads them: more in
// the first pass would only hold more pages in memory.
constexpr int MaxLineReadingWorkers = 3;

// Table detection tries windows of lines and reads every line's text again for each of them, so
// its work follows the page's characters as much as its lines and words: a page far denser than
// any real one (tens of thousands of words or characters, a hostile file) is converted without it.
// The densest real pages (small print, full tables) hold 10,000 to 25,000 characters.
constexpr std::size_t MaxLinesForTableDetection = 2000;
constexpr std::size_t MaxWordsForTableDetection = 20000;
constexpr qsizetype MaxCharactersForTableDetection = 40000;

bool TooDenseForTableDetection(const PdfLexoraTextLineList& lines)
{
    if (lines.size() > MaxLinesForTableDetection)
        return true;
    std::size_t words = 0;
    qsizetype characters = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!line)
            continue;
        words += line->Words().size();
        characters += line->Text().size();
        if (words > MaxWordsForTableDetection || characters > MaxCharactersForTableDetection)
            return true;
    }
    return false;
}

QString TablesNotDetected(qint32 pageNumber, const std::exception& error)
{
    return QStringLiteral("Page %1: tables not detected: %2").arg(pageNumber).arg(QString::fromUtf8(error.what()));
}

template <typename T>
std::shared_ptr<T> Required(std::shared_ptr<T> instance, const char* name)
{
    if (!instance) {
        throw std::invalid_argument(name);
    }
    return instance;
}

} // namespace

PdfLexoraDocumentExtractor::PdfLexoraDocumentExtractor(PdfAccessibleStrings::TranslationsProvider translations)
    : PdfLexoraDocumentExtractor(std::make_shared<PdfLexoraTextExtractor>(),
                                 std::make_shared<PdfLexoraImageExtractor>(),
                                 std::make_shared<PdfLexoraTableDetector>(), std::move(translations))
{
}

PdfLexoraDocumentExtractor::PdfLexoraDocumentExtractor(std::shared_ptr<PdfLexoraTextExtractor> textExtractorInstance,
                                                       std::shared_ptr<PdfLexoraImageExtractor> imageExtractorInstance,
                                                       std::shared_ptr<PdfLexoraTableDetector> tableDetectorInstance,
                                                       PdfAccessibleStrings::TranslationsProvider translations,
                                                       std::shared_ptr<IPdfParser> parser, int workerCount,
                                                       std::shared_ptr<const IPdfCpuClock> cpuClock,
                                                       std::chrono::nanoseconds documentWorkLimit)
    : m_textExtractor(Required(std::move(textExtractorInstance), "textExtractorInstance"))
    , m_imageExtractor(Required(std::move(imageExtractorInstance), "imageExtractorInstance"))
    , m_tableDetector(Required(std::move(tableDetectorInstance), "tableDetectorInstance"))
    , m_translations(std::move(translations))
    , m_parser(parser ? std::move(parser) : std::make_shared<MuPdfParser>())
    , m_tableRebuilder(std::make_shared<PdfLexoraTableCellAssigner>())
    , m_flowSegmenter(std::make_shared<PdfLexoraTextFlowAnalyzer>())
    , m_workerCount(workerCount > 0 ? workerCount : PdfLexoraPageAnalysisQueue::DefaultWorkerCount())
    , m_cpuClock(cpuClock ? std::move(cpuClock) : std::make_shared<PdfThreadCpuClock>())
    , m_documentWorkLimit(documentWorkLimit)
{
}

QString PdfLexoraDocumentExtractor::GetTitle(const QString& pdfPath, const QString& infoTitle,
                                             const QString& documentName)
{
    // A title the file sets for itself names it better than the file name, which for a
    // downloaded file is often a number or a hash.
    if (!infoTitle.trimmed().isEmpty())
        return infoTitle.simplified();
    const QString title = PdfLexoraSourceName::BaseName(pdfPath, documentName);
    return title.trimmed().isEmpty() ? QStringLiteral("PDF document") : title;
}

QString PdfLexoraDocumentExtractor::NormalizeLanguageCode(const QString& code)
{
    QString normalized = code.trimmed().toLower();
    if (!normalized.trimmed().isEmpty()) {
        QString kept;
        kept.reserve(normalized.size());
        for (qsizetype i = 0; i < normalized.size(); ++i) {
            const QChar c = normalized.at(i);
            if (c.isHighSurrogate() && i + 1 < normalized.size()) {
                const char32_t full = QChar::surrogateToUcs4(c, normalized.at(i + 1));
                if (QChar::isLetter(full)) {
                    kept += c;
                    kept += normalized.at(i + 1);
                }
                ++i;
            } else if (c.isLetter() || c == QLatin1Char('-')) {
                kept += c;
            }
        }
        normalized = kept;
    }
    return normalized.isEmpty() ? QStringLiteral("en") : normalized;
}

PdfLexoraDocument PdfLexoraDocumentExtractor::Extract(const QString& pdfPath, const QString& languageCode,
                                                      std::stop_token cancellation, const QString& documentName) const
{
    PdfLexoraDocument result;
    CollectingPageSink sink(result);
    Extract(pdfPath, languageCode, sink, std::move(cancellation), documentName);
    return result;
}

void PdfLexoraDocumentExtractor::Extract(const QString& pdfPath, const QString& languageCode,
                                         IPdfLexoraPageSink& sink, std::stop_token cancellation,
                                         const QString& documentName) const
{
    const QString language = NormalizeLanguageCode(languageCode);
    PdfAccessibleStrings strings = PdfAccessibleStrings::ForLanguage(language, m_translations);

    // The parser's document is released on every way out by its owner.
    // The document's drawing runs, on this thread and the workers', share one budget.
    const auto workBudget = std::make_shared<PdfDocumentWorkBudget>(m_cpuClock, m_documentWorkLimit);
    const std::unique_ptr<IPdfParserDocument> document = m_parser->Open(pdfPath, workBudget);

    std::vector<ExtractedPageData> extracted;
    // Every page, read or not, has its lines and images in the spool, in the order of extracted.
    PdfLexoraPageSpool spool;
    ReadPages(*document, cancellation, spool, extracted, *workBudget);
    // A file without a page to show (a count of 0 or below, a tree or cross-reference table that
    // leads to no page) is damaged: an empty document would pass for a converted one.
    if (extracted.empty()) {
        throw PdfParserError(QStringLiteral("The file has no page that can be read (the file gives %1 pages).")
                                 .arg(document->PageCount()),
                             PdfParserErrorKind::Damaged);
    }
    for (const ExtractedPageData& data : extracted) {
        if (!data.ReadError.isEmpty()) {
            qCWarning(lcDocumentExtractor).noquote()
                << QStringLiteral("Page %1 could not be read and is left empty: %2").arg(data.PageNumber).arg(data.ReadError);
        }
    }

    // Running heads and feet: with one page or none nothing is suppressed.
    const bool suppress = extracted.size() > 1;
    PdfLexoraPageArtifactSuppressor::TextSet repeated;
    if (suppress) {
        std::vector<QStringList> candidatesPerPage;
        candidatesPerPage.reserve(extracted.size());
        for (ExtractedPageData& data : extracted)
            candidatesPerPage.push_back(std::exchange(data.RepeatCandidates, {}));
        repeated = m_artifactSuppressor.BuildRepeatedArtifactTextSet(candidatesPerPage);
    }

    PdfLexoraDocument head;
    head.Title = GetTitle(pdfPath, document->Title(), documentName);
    head.Language = language;
    head.Strings = std::move(strings);
    sink.BeginDocument(head);

    // Each page's bytes are taken from the spool here; its rulings are read here, where the
    // parser lives, only when the first pass could not read them (and a page that may be too
    // dense to look for tables is decoded here to judge that). The rest of its analysis runs on
    // the queue's workers, and the pages reach the sink (and their warnings the log) in page
    // order from here.
    PdfLexoraPageAnalysisQueue queue(int(std::min(std::size_t(m_workerCount), extracted.size())));
    const auto handOver = [&] {
        PdfLexoraAnalysedPage analysed = queue.TakeOldest();
        for (const QString& warning : std::as_const(analysed.Warnings))
            qCWarning(lcDocumentExtractor).noquote() << warning;
        if (analysed.Error)
            std::rethrow_exception(analysed.Error);
        if (analysed.Mapped)
            sink.AddMappedPage(std::move(analysed.Page), std::move(*analysed.Mapped));
        else
            sink.AddPage(std::move(analysed.Page));
    };
    // An error here ends the extraction as it would one page at a time: after the pages before
    // it have reached the sink. (Spooled bytes found damaged on a worker end it when that page is
    // handed over, once a few later pages were prepared.)
    std::exception_ptr preparationError;
    const PdfLexoraPageArtifactSuppressor::TextSet* repeatedTexts = suppress ? &repeated : nullptr;
    for (const ExtractedPageData& data : extracted) {
        // Cancelled: the pages in flight are dropped (the queue waits for those running).
        PdfLexoraConversionCancelledError::ThrowIfRequested(cancellation);
        while (queue.IsFull())
            handOver();
        PreparedPage prepared;
        try {
            prepared = PreparePage(*document, data, spool, repeatedTexts);
        } catch (...) {
            preparationError = std::current_exception();
            break;
        }
        queue.Queue([this, page = std::make_shared<PreparedPage>(std::move(prepared)), repeatedTexts, &sink] {
            return AnalysePage(std::move(*page), repeatedTexts, sink);
        });
    }
    while (!queue.IsEmpty())
        handOver();
    if (preparationError)
        std::rethrow_exception(preparationError);
}

void PdfLexoraDocumentExtractor::ReadPages(IPdfParserDocument& document, const std::stop_token& cancellation,
                                           PdfLexoraPageSpool& spool,
                                           std::vector<ExtractedPageData>& extracted,
                                           PdfDocumentWorkBudget& workBudget) const
{
    // The page count comes from the file and is not trusted: it only bounds the loop.
    const int pageCount = document.PageCount();
    extracted.reserve(std::size_t(std::clamp(pageCount, 0, MaxReservedPages)));
    // The error of the first page in page order that could not be read.
    std::exception_ptr firstError;
    int firstErrorIndex = 0;
    const auto noteError = [&](int index) {
        if (!firstError || index < firstErrorIndex) {
            firstError = std::current_exception();
            firstErrorIndex = index;
        }
    };
    int readPages = 0;
    const auto keepUnreadable = [&](int index, double width, double height, const QString& reason) {
        extracted.push_back(ExtractedPageData::Unreadable(index, width, height, reason));
        spool.Put({}, {});
    };
    const auto logWarnings = [](PdfLexoraAnalysedPage& analysed) {
        for (const QString& warning : std::exchange(analysed.Warnings, {}))
            PdfLexoraTextExtractor::LogPositionedFailure(warning);
    };
    // Takes a page's lines in page order: its warnings are logged, its encoded lines and images
    // spooled (or the error that kept them from being encoded raised).
    const auto keep = [&](PdfLexoraAnalysedPage analysed) {
        logWarnings(analysed);
        if (analysed.SpoolError)
            std::rethrow_exception(analysed.SpoolError);
        const PdfLexoraPageContent& page = analysed.Page;
        const int index = page.PageNumber - 1;
        if (analysed.Error) {
            try {
                std::rethrow_exception(analysed.Error);
            } catch (const std::exception& error) {
                noteError(index);
                keepUnreadable(index, page.Width, page.Height, QString::fromUtf8(error.what()));
            }
            return;
        }
        ExtractedPageData data;
        data.RepeatCandidates = std::move(analysed.RepeatCandidates);
        data.Width = page.Width;
        data.Height = page.Height;
        data.PageNumber = page.PageNumber;
        data.ParserIndex = index;
        data.TooDenseBeforeSuppression = analysed.TooDenseForTables;
        data.RulingsSpooled = analysed.RulingsRead;
        extracted.push_back(std::move(data));
        spool.PutEncoded(analysed.Spooled);
        ++readPages;
    };

    // Each page is read here, where the parser lives; its lines are worked out on the queue's
    // workers from a copy of its text while the next pages are read.
    PdfLexoraPageAnalysisQueue queue(std::clamp(pageCount, 1, std::min(m_workerCount, MaxLineReadingWorkers)));
    const auto keepQueued = [&] {
        while (!queue.IsEmpty())
            keep(queue.TakeOldest());
    };
    // Pages that could not be opened become unreadable pages once a later page opens; those at
    // the end are pages the count promised but the file does not hold.
    std::vector<std::pair<int, QString>> unopened;
    for (int index = 0; index < pageCount; ++index) {
        PdfLexoraConversionCancelledError::ThrowIfRequested(cancellation);
        PdfParserPagePtr page;
        try {
            page = document.LoadPage(index);
        } catch (const std::exception& error) {
            noteError(index);
            unopened.emplace_back(index, QString::fromUtf8(error.what()));
            if (unopened.size() >= MaxUnopenedPagesInARow)
                break;
            continue;
        }
        const double width = page->Width();
        const double height = page->Height();
        if (!unopened.empty()) {
            keepQueued();
            for (const auto& [missing, reason] : unopened)
                keepUnreadable(missing, width, height, reason);
            unopened.clear();
        }
        std::shared_ptr<const IPdfParserPage> text;
        try {
            text = page->TextSnapshot();
        } catch (const std::exception&) {
            // Read from the page itself below, which meets the same error and logs it in turn.
        }
        if (!text) {
            keepQueued();
            PdfLexoraAnalysedPage analysed = ReadLines(*page, index, width, height);
            logWarnings(analysed); // before those of reading the images, as the page is read
            if (!analysed.Error)
                ReadImages(*page, analysed);
            page.reset();
            EncodeForSpool(analysed, nullptr, workBudget);
            keep(std::move(analysed));
            continue;
        }
        auto read = std::make_shared<PdfLexoraAnalysedPage>();
        ReadImages(*page, *read);
        page.reset();
        while (queue.IsFull())
            keep(queue.TakeOldest());
        queue.Queue([this, text = std::move(text), read, index, width, height, &workBudget]() mutable {
            PdfLexoraAnalysedPage analysed = ReadLines(*text, index, width, height);
            analysed.Page.Images = std::move(read->Page.Images);
            if (!analysed.Error)
                analysed.Error = read->Error;
            EncodeForSpool(analysed, text.get(), workBudget);
            // The queue keeps its tasks until their results are taken: the text goes now.
            text.reset();
            return analysed;
        });
    }
    keepQueued();
    if (readPages == 0 && firstError)
        std::rethrow_exception(firstError);
}

PdfLexoraAnalysedPage PdfLexoraDocumentExtractor::ReadLines(const IPdfParserPage& page, int index, double width,
                                                           double height) const
{
    PdfLexoraAnalysedPage analysed;
    analysed.Page.Width = width;
    analysed.Page.Height = height;
    analysed.Page.PageNumber = index + 1;
    try {
        QString failure;
        analysed.Page.Lines = m_textExtractor->ExtractPositionedLines(page, failure);
        if (!failure.isEmpty())
            analysed.Warnings << failure;
        if (analysed.Page.Lines.empty())
            analysed.Page.Lines = m_textExtractor->ExtractFallbackLines(page);
    } catch (...) {
        analysed.Error = std::current_exception();
    }
    return analysed;
}

void PdfLexoraDocumentExtractor::ReadImages(const IPdfParserPage& page, PdfLexoraAnalysedPage& read) const
{
    try {
        read.Page.Images = m_imageExtractor->ExtractImages(page);
    } catch (...) {
        read.Error = std::current_exception();
    }
}

void PdfLexoraDocumentExtractor::EncodeForSpool(PdfLexoraAnalysedPage& read, const IPdfParserPage* drawings,
                                                PdfDocumentWorkBudget& workBudget) const
{
    if (read.Error)
        return;
    PdfLexoraPageContent& page = read.Page;
    try {
        read.RepeatCandidates = m_artifactSuppressor.CollectRepeatCandidates(page.Lines, page.Height);
        read.TooDenseForTables = TooDenseForTableDetection(page.Lines);
        PdfLexoraPageSpool::Rulings rulings;
        if (drawings && !read.TooDenseForTables && workBudget.IsSpent()) {
            // Past the document's budget a page's tables are looked for in its text alone.
            rulings.emplace();
        } else if (drawings && !read.TooDenseForTables) {
            try {
                const PdfDocumentWorkCharge charge(&workBudget);
                rulings = m_tableDetector->ReadRulings(*drawings);
            } catch (...) {
                // Read again from the parser's page in the second pass, where a failure is reported.
            }
        }
        read.RulingsRead = rulings.has_value();
        read.Spooled = PdfLexoraPageSpool::Encode(page.Lines, page.Images, rulings);
    } catch (...) {
        read.SpoolError = std::current_exception();
    }
    page.Lines.clear();
    page.Images.clear();
}

PdfLexoraDocumentExtractor::PreparedPage PdfLexoraDocumentExtractor::PreparePage(
    IPdfParserDocument& document, const ExtractedPageData& data, PdfLexoraPageSpool& spool,
    const PdfLexoraPageArtifactSuppressor::TextSet* repeated) const
{
    PreparedPage prepared;
    prepared.Facts = data;
    if (data.ParserIndex < 0 || !data.TooDenseBeforeSuppression) {
        prepared.Spooled = spool.TakeEncoded();
        if (data.RulingsSpooled)
            prepared.DetectTables = true;
        else if (data.ParserIndex >= 0)
            ReadRulings(document, prepared);
        return prepared;
    }
    PdfLexoraTextLineList read;
    spool.Take(read, prepared.Images);
    prepared.Lines = SuppressArtifacts(std::move(read), data.Height, repeated);
    if (TooDenseForTableDetection(prepared.Lines)) {
        prepared.Warnings << QStringLiteral("Page %1: too much text to look for tables; converted as text.").arg(data.PageNumber);
        return prepared;
    }
    ReadRulings(document, prepared);
    return prepared;
}

void PdfLexoraDocumentExtractor::ReadRulings(IPdfParserDocument& document, PreparedPage& prepared) const
{
    try {
        const PdfParserPagePtr parserPage = document.LoadPage(prepared.Facts.ParserIndex);
        prepared.Rulings = m_tableDetector->ReadRulings(*parserPage);
        prepared.DetectTables = true;
    } catch (const std::exception& error) {
        prepared.Warnings << TablesNotDetected(prepared.Facts.PageNumber, error);
    }
}

PdfLexoraTextLineList PdfLexoraDocumentExtractor::SuppressArtifacts(
    PdfLexoraTextLineList lines, double pageHeight, const PdfLexoraPageArtifactSuppressor::TextSet* repeated) const
{
    if (!repeated)
        return lines;
    PdfLexoraTextLineList kept;
    kept.reserve(lines.size());
    for (PdfLexoraTextLinePtr& line : lines) {
        if (!m_artifactSuppressor.ShouldSuppress(*line, pageHeight, *repeated))
            kept.push_back(std::move(line));
    }
    return kept;
}

PdfLexoraAnalysedPage PdfLexoraDocumentExtractor::AnalysePage(
    PreparedPage prepared, const PdfLexoraPageArtifactSuppressor::TextSet* repeated, const IPdfLexoraPageSink& sink) const
{
    PdfLexoraAnalysedPage analysed;
    analysed.Warnings = std::move(prepared.Warnings);
    try {
        if (prepared.Spooled) {
            PdfLexoraTextLineList read;
            PdfLexoraPageSpool::Rulings rulings;
            PdfLexoraPageSpool::Decode(*std::exchange(prepared.Spooled, std::nullopt), read, prepared.Images, &rulings);
            if (rulings)
                prepared.Rulings = std::move(*rulings);
            prepared.Lines = SuppressArtifacts(std::move(read), prepared.Facts.Height, repeated);
        }
        // Lines joined across a column gutter (a table row and the prose of the column beside it)
        // are split and put in column order before tables are looked for: a table in one column
        // is seen without the other column's lines between its rows.
        const PdfLexoraTextLineList lines = prepared.DetectTables
                                                ? m_flowSegmenter.OrderByFlows(prepared.Lines)
                                                : prepared.Lines;
        PdfLexoraTableList tables;
        if (prepared.DetectTables) {
            try {
                tables = m_tableDetector->DetectTables(prepared.Rulings, lines);
            } catch (const std::exception& error) {
                // The page was read once; its tables are lost, not its text.
                analysed.Warnings << TablesNotDetected(prepared.Facts.PageNumber, error);
                tables.clear();
            }
        }
        tables = m_tableRebuilder.RebuildTables(lines, tables);
        PdfLexoraTextFlowSegmentationResult segmented =
            m_flowSegmenter.Segment(lines, tables, prepared.Facts.Width);

        PdfLexoraPageContent& page = analysed.Page;
        page.Lines = std::move(segmented.Lines);
        page.Images = std::move(prepared.Images);
        page.Tables = std::move(segmented.Tables);
        page.Width = prepared.Facts.Width;
        page.Height = prepared.Facts.Height;
        page.PageNumber = prepared.Facts.PageNumber;
        page.ReadError = prepared.Facts.ReadError;
        analysed.Mapped = sink.MapPage(page);
    } catch (...) {
        analysed.Error = std::current_exception();
    }
    return analysed;
}

} // namespace qzo
