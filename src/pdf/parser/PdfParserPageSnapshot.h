#pragma once

#include "pdf/parser/IPdfParserPage.h"
#include "pdf/parser/PdfParserPageText.h"

#include <memory>

namespace qzo {

// The text of a parser's page kept as plain records: it answers the text operations (number,
// size, letters, words, texts) as the page it was taken from does, needs no parser, and may be
// read on any thread once handed over, also after that page was closed. It holds the page's
// drawings when they were read with the text (else Paths raises PdfParserError), never its
// images: Images raises PdfParserError.
class PdfParserPageSnapshot final : public IPdfParserPage
{
public:
    // The text and the drawings are shared, not copied: they must not change any more. Null text
    // stands for no text, null paths for drawings not read.
    PdfParserPageSnapshot(int number, double width, double height, std::shared_ptr<const PdfParserPageText> text,
                          std::shared_ptr<const std::vector<PdfParserPath>> paths = nullptr);

    int Number() const override { return m_number; }
    double Width() const override { return m_width; }
    double Height() const override { return m_height; }

    PdfParserPageText Letters() const override { return *m_text; }
    std::vector<PdfParserWord> NearestNeighbourWords() const override;
    std::vector<PdfParserWord> DefaultWords() const override;
    QString ContentOrderText() const override { return m_text->ContentOrderText(); }
    QString RawText() const override { return m_text->RawText(); }
    std::vector<PdfParserPath> Paths() const override;
    std::vector<std::shared_ptr<const IPdfParserImage>> Images() const override;
    std::shared_ptr<const IPdfParserPage> TextSnapshot() const override;

private:
    int m_number;
    double m_width;
    double m_height;
    std::shared_ptr<const PdfParserPageText> m_text;
    std::shared_ptr<const std::vector<PdfParserPath>> m_paths;
};

} // namespace qzo
