#pragma once

#include "pdf/extraction/PdfLexoraTextPageBuilder.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/parser/IPdfParserPage.h"

#include <vector>

namespace qzo {

// Reads the text of one page: positioned lines from the parser's words, or plain-text lines
// when that yields nothing.
class PdfLexoraTextExtractor
{
public:
    virtual ~PdfLexoraTextExtractor() = default;

    // Positioned lines; empty when the page has no usable word or anything fails, which is
    // logged as a warning.
    PdfLexoraTextLineList TryExtractPositionedLines(const IPdfParserPage& page) const;
    // The same without logging: `failure` gets the warning (empty when there is none), for the
    // caller to log with LogPositionedFailure where the log keeps the order of the pages.
    virtual PdfLexoraTextLineList ExtractPositionedLines(const IPdfParserPage& page, QString& failure) const;
    static void LogPositionedFailure(const QString& failure);
    // Lines without position from the content-order text, else the raw text, else the words.
    // A failure reading the raw text propagates.
    virtual PdfLexoraTextLineList ExtractFallbackLines(const IPdfParserPage& page) const;

    static std::vector<PdfLexoraWord> RemoveDuplicateWords(const std::vector<PdfLexoraWord>& words);
    static double GetPointSize(const PdfParserWord& word);
    static bool IsBold(const QString& fontName);
    static double GetBaselineY(const PdfParserWord& word);
    static QString TryExtractContentOrderText(const IPdfParserPage& page);
    static QString TryExtractWordText(const IPdfParserPage& page);
    static QStringList SplitLines(const QString& text);
    static double Median(const std::vector<double>& values);
    static QString NormalizeExtractedText(const QString& text);

private:
    PdfLexoraTextPageBuilder m_pageBuilder;
};

} // namespace qzo
