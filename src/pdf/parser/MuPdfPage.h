#pragma once

#include "pdf/parser/IPdfParserPage.h"
#include "pdf/parser/MuPdfContext.h"
#include "pdf/parser/PdfDocumentWorkBudget.h"
#include "pdf/parser/PdfParserPageText.h"

#include <chrono>
#include <cstddef>
#include <optional>

struct fz_page;

namespace qzo {

struct MuPdfDrawnPath;

// A page of a MuPDF document. MuPDF's page space has y downwards from the top left of the page
// as shown (after /Rotate); this page flips it: x' = x - left, y' = bottom - y of the page box,
// so coordinates are PDF user space of the page as it is shown, y upwards. On a rotated page the
// shown page is the frame, so text that reads upright there runs along x.
class MuPdfPage : public IPdfParserPage
{
public:
    // Takes ownership of `page`. Raises PdfParserError when the page box cannot be read. The
    // page's drawing runs count against `workBudget`, the budget of its document (one of its own
    // when none is given); once that is spent the page is read for its text alone.
    MuPdfPage(MuPdfContextPtr context, fz_page* page, int number,
              std::shared_ptr<PdfDocumentWorkBudget> workBudget = nullptr);
    ~MuPdfPage() override;

    // A page of more letters than this is unreadable: its text would take gigabytes to hold.
    static constexpr std::size_t MaxLettersPerPage = 2'000'000;
    // The work one run of a page's content may do: drawing operations (every path, clip, group,
    // image and run of text) and processor time of the thread that reads it (at most what is left
    // of the document's budget). A page past either gives no drawings and is read again for its
    // text alone.
    static constexpr std::size_t MaxOperationsPerRun = 4'000'000;
    static constexpr std::chrono::milliseconds MaxRunTime{3000};
    // Past these the page's drawings are given up (its tables are not looked for) and its further
    // images are left out, one placeholder standing for them.
    static constexpr std::size_t MaxPathsPerPage = 500'000;
    static constexpr std::size_t MaxImagesPerPage = 500;

    MuPdfPage(const MuPdfPage&) = delete;
    MuPdfPage& operator=(const MuPdfPage&) = delete;

    int Number() const override { return m_number; }
    double Width() const override { return m_right - m_left; }
    double Height() const override { return m_bottom - m_top; }

    PdfParserPageText Letters() const override;
    std::vector<PdfParserWord> NearestNeighbourWords() const override;
    std::vector<PdfParserWord> DefaultWords() const override;
    QString ContentOrderText() const override;
    QString RawText() const override;
    std::vector<PdfParserPath> Paths() const override;
    std::vector<std::shared_ptr<const IPdfParserImage>> Images() const override;
    void ReleaseCachedContent() override;
    // Raises PdfParserError when the text cannot be read.
    std::shared_ptr<const IPdfParserPage> TextSnapshot() const override;

private:
    struct TextContent
    {
        // Shared with the copies of the page's text handed out; never changed once read.
        std::shared_ptr<const PdfParserPageText> Text;
        std::vector<std::shared_ptr<const IPdfParserImage>> Images;
        // The drawings, read in the same run as the text; null when that run could not give them
        // as a run of the page's own would. Shared with the copies of the text like it.
        std::shared_ptr<const std::vector<PdfParserPath>> Paths;
    };

    const TextContent& Text() const;
    TextContent ReadText() const;
    PdfParserRect ToUserSpace(double x0, double y0, double x1, double y1) const;
    // The paths a drawing run collected, in user space.
    std::vector<PdfParserPath> UserSpacePaths(const std::vector<MuPdfDrawnPath>& drawn) const;

    MuPdfContextPtr m_context;
    fz_page* m_page;
    int m_number;
    std::shared_ptr<PdfDocumentWorkBudget> m_workBudget;
    double m_left = 0.0;
    double m_top = 0.0;
    double m_right = 0.0;
    double m_bottom = 0.0;
    mutable std::optional<TextContent> m_text;
    mutable QString m_textError;
    mutable PdfParserErrorKind m_textErrorKind = PdfParserErrorKind::Unreadable;
};

} // namespace qzo
