#include "pdf/extraction/PdfLexoraDocumentExtractor.h"

#include "pdf/parser/MuPdfParser.h"

#include <QFileInfo>

#include <stdexcept>

namespace qzo {
namespace {

// What the first pass keeps of a page until tables are detected on its suppressed lines. The
// parser's page is closed in between and opened again for the table detection: pages left open
// slow every later page load and hold their memory to the end.
struct ExtractedPageData
{
    PdfLexoraTextLineList Lines;
    std::vector<PdfLexoraImage> Images;
    double Width = 0.0;
    double Height = 0.0;
    qint32 PageNumber = 0;
};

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
    const QString language = NormalizeLanguageCode(languageCode);
    PdfAccessibleStrings strings = PdfAccessibleStrings::ForLanguage(language, m_translations);

    // The parser's document is released on every way out by its owner.
    const std::unique_ptr<IPdfParserDocument> document = m_parser->Open(pdfPath);

    std::vector<ExtractedPageData> extracted;
    const int pageCount = document->PageCount();
    extracted.reserve(size_t(pageCount));
    for (int index = 0; index < pageCount; ++index) {
        ExtractedPageData data;
        const PdfParserPagePtr page = document->LoadPage(index);
        data.Lines = m_textExtractor->TryExtractPositionedLines(*page);
        if (data.Lines.empty()) {
            data.Lines = m_textExtractor->ExtractFallbackLines(*page);
        }
        data.Images = m_imageExtractor->ExtractImages(*page);
        data.Width = page->Width();
        data.Height = page->Height();
        data.PageNumber = index + 1;
        extracted.push_back(std::move(data));
    }

    std::vector<PdfLexoraTextLineList> linesPerPage;
    std::vector<double> heights;
    linesPerPage.reserve(extracted.size());
    heights.reserve(extracted.size());
    for (const ExtractedPageData& data : extracted) {
        linesPerPage.push_back(data.Lines);
        heights.push_back(data.Height);
    }
    const std::vector<PdfLexoraTextLineList> suppressed = m_artifactSuppressor.Suppress(linesPerPage, heights);

    PdfLexoraDocument result;
    result.Title = GetTitle(pdfPath);
    result.Language = language;
    result.Strings = std::move(strings);
    result.Pages.reserve(extracted.size());
    for (size_t i = 0; i < extracted.size(); ++i) {
        ExtractedPageData& data = extracted[i];
        const PdfLexoraTextLineList& lines = suppressed[i];
        const PdfParserPagePtr parserPage = document->LoadPage(int(i));
        PdfLexoraTableList tables = m_tableDetector->DetectTables(*parserPage, lines);
        tables = m_tableRebuilder.RebuildTables(lines, tables);
        PdfLexoraTextFlowSegmentationResult segmented = m_flowSegmenter.Segment(lines, tables, data.Width);

        PdfLexoraPageContent page;
        page.Lines = std::move(segmented.Lines);
        page.Images = std::move(data.Images);
        page.Tables = std::move(segmented.Tables);
        page.Width = data.Width;
        page.Height = data.Height;
        page.PageNumber = data.PageNumber;
        result.Pages.push_back(std::move(page));
    }
    return result;
}

} // namespace qzo
