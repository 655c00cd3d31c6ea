#include "pdf/extraction/PdfLexoraDocumentExtractor.h"

#include "pdf/extraction/PdfLexoraPageSpool.h"
#include "pdf/parser/MuPdfParser.h"

#include <QFileInfo>
#include <QStringList>
#include <QLoggingCategory>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace qzo {
namespace {

Q_LOGGING_CATEGORY(lcDocumentExtractor, "qzo.pdf.extraction")

// What the first pass keeps of a page until tables are detected on its suppressed lines: its
// lines and images wait in the spool, only the texts that may repeat as running heads and feet
// stay here. The parser's page is closed in between and opened again for the table detection:
// pages left open slow every later page load and hold their memory to the end.
struct ExtractedPageData
{
    QStringList RepeatCandidates;
    int ParserIndex = -1; // -1: the page could not be read
    QString ReadError;
    double Width = 0.0;
    double Height = 0.0;
    qint32 PageNumber = 0;
};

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

// Table detection tries windows of lines and grows faster than the page: a page far denser than
// any real one (tens of thousands of words, a hostile file) is converted without it.
constexpr std::size_t MaxLinesForTableDetection = 2000;
constexpr std::size_t MaxWordsForTableDetection = 20000;

bool TooDenseForTableDetection(const PdfLexoraTextLineList& lines)
{
    if (lines.size() > MaxLinesForTableDetection)
        return true;
    std::size_t words = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        words += line ? line->Words().size() : 0;
        if (words > MaxWordsForTableDetection)
            return true;
    }
    return false;
}

ExtractedPageData UnreadablePage(int index, double width, double height, const QString& reason)
{
    ExtractedPageData data;
    data.Width = width;
    data.Height = height;
    data.PageNumber = index + 1;
    data.ReadError = reason.isEmpty() ? QStringLiteral("unknown error") : reason;
    return data;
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
                                                       std::shared_ptr<IPdfParser> parser)
    : m_textExtractor(Required(std::move(textExtractorInstance), "textExtractorInstance"))
    , m_imageExtractor(Required(std::move(imageExtractorInstance), "imageExtractorInstance"))
    , m_tableDetector(Required(std::move(tableDetectorInstance), "tableDetectorInstance"))
    , m_translations(std::move(translations))
    , m_parser(parser ? std::move(parser) : std::make_shared<MuPdfParser>())
    , m_tableRebuilder(std::make_shared<PdfLexoraTableCellAssigner>())
    , m_flowSegmenter(std::make_shared<PdfLexoraTextFlowAnalyzer>())
{
}

QString PdfLexoraDocumentExtractor::GetTitle(const QString& pdfPath)
{
    const QString title = QFileInfo(pdfPath).completeBaseName();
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

PdfLexoraDocument PdfLexoraDocumentExtractor::Extract(const QString& pdfPath, const QString& languageCode) const
{
    PdfLexoraDocument result;
    CollectingPageSink sink(result);
    Extract(pdfPath, languageCode, sink);
    return result;
}

void PdfLexoraDocumentExtractor::Extract(const QString& pdfPath, const QString& languageCode,
                                         IPdfLexoraPageSink& sink) const
{
    const QString language = NormalizeLanguageCode(languageCode);
    PdfAccessibleStrings strings = PdfAccessibleStrings::ForLanguage(language, m_translations);

    // The parser's document is released on every way out by its owner.
    const std::unique_ptr<IPdfParserDocument> document = m_parser->Open(pdfPath);

    // The page count comes from the file and is not trusted: it only bounds the loop.
    const int pageCount = document->PageCount();
    std::vector<ExtractedPageData> extracted;
    extracted.reserve(std::size_t(std::clamp(pageCount, 0, MaxReservedPages)));
    // Every page, read or not, has its lines and images in the spool, in the order of extracted.
    PdfLexoraPageSpool spool;
    const auto keepUnreadable = [&](int index, double width, double height, const QString& reason) {
        extracted.push_back(UnreadablePage(index, width, height, reason));
        spool.Put({}, {});
    };
    // Pages that could not be opened become unreadable pages once a later page opens; those at
    // the end are pages the count promised but the file does not hold.
    std::vector<std::pair<int, QString>> unopened;
    std::exception_ptr firstError;
    int readPages = 0;
    for (int index = 0; index < pageCount; ++index) {
        PdfParserPagePtr page;
        try {
            page = document->LoadPage(index);
        } catch (const std::exception& error) {
            if (!firstError)
                firstError = std::current_exception();
            unopened.emplace_back(index, QString::fromUtf8(error.what()));
            if (unopened.size() >= MaxUnopenedPagesInARow)
                break;
            continue;
        }
        const double width = page->Width();
        const double height = page->Height();
        for (const auto& [missing, reason] : unopened)
            keepUnreadable(missing, width, height, reason);
        unopened.clear();
        PdfLexoraTextLineList lines;
        std::vector<PdfLexoraImage> images;
        try {
            lines = m_textExtractor->TryExtractPositionedLines(*page);
            if (lines.empty()) {
                lines = m_textExtractor->ExtractFallbackLines(*page);
            }
            images = m_imageExtractor->ExtractImages(*page);
        } catch (const std::exception& error) {
            if (!firstError)
                firstError = std::current_exception();
            keepUnreadable(index, width, height, QString::fromUtf8(error.what()));
            continue;
        }
        page.reset();
        ExtractedPageData data;
        data.RepeatCandidates = m_artifactSuppressor.CollectRepeatCandidates(lines, height);
        data.Width = width;
        data.Height = height;
        data.PageNumber = index + 1;
        data.ParserIndex = index;
        extracted.push_back(std::move(data));
        spool.Put(lines, images);
        ++readPages;
    }
    if (readPages == 0 && firstError)
        std::rethrow_exception(firstError);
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
    head.Title = GetTitle(pdfPath);
    head.Language = language;
    head.Strings = std::move(strings);
    sink.BeginDocument(head);
    for (const ExtractedPageData& data : extracted) {
        PdfLexoraTextLineList read;
        std::vector<PdfLexoraImage> images;
        spool.Take(read, images);
        PdfLexoraTextLineList lines;
        if (suppress) {
            lines.reserve(read.size());
            for (PdfLexoraTextLinePtr& line : read) {
                if (!m_artifactSuppressor.ShouldSuppress(*line, data.Height, repeated))
                    lines.push_back(std::move(line));
            }
        } else {
            lines = std::move(read);
        }
        PdfLexoraTableList tables;
        const bool tooDense = data.ParserIndex >= 0 && TooDenseForTableDetection(lines);
        if (tooDense) {
            qCWarning(lcDocumentExtractor).noquote()
                << QStringLiteral("Page %1: too much text to look for tables; converted as text.").arg(data.PageNumber);
        } else if (data.ParserIndex >= 0) {
            try {
                const PdfParserPagePtr parserPage = document->LoadPage(data.ParserIndex);
                tables = m_tableDetector->DetectTables(*parserPage, lines);
            } catch (const std::exception& error) {
                // The page was read once; its tables are lost, not its text.
                qCWarning(lcDocumentExtractor).noquote()
                    << QStringLiteral("Page %1: tables not detected: %2").arg(data.PageNumber).arg(QString::fromUtf8(error.what()));
                tables.clear();
            }
        }
        tables = m_tableRebuilder.RebuildTables(lines, tables);
        PdfLexoraTextFlowSegmentationResult segmented = m_flowSegmenter.Segment(lines, tables, data.Width);

        PdfLexoraPageContent page;
        page.Lines = std::move(segmented.Lines);
        page.Images = std::move(images);
        page.Tables = std::move(segmented.Tables);
        page.Width = data.Width;
        page.Height = data.Height;
        page.PageNumber = data.PageNumber;
        page.ReadError = data.ReadError;
        sink.AddPage(std::move(page));
    }
}

} // namespace qzo
