#include "pdf/parser/MuPdfPage.h"

#include "pdf/parser/MuPdfImage.h"
#include "pdf/parser/MuPdfImageFreeContentRun.h"
#include "pdf/parser/MuPdfPageRun.h"
#include "pdf/parser/PdfParserError.h"
#include "pdf/parser/PdfParserPageSnapshot.h"
#include "pdf/parser/PdfThreadCpuClock.h"
#include "pdf/parser/PdfWordGrouper.h"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <exception>

namespace qzo {
namespace {

Q_LOGGING_CATEGORY(lcMuPdfPage, "qzo.pdf.parser")

using DrawnPath = MuPdfDrawnPath;
using RunBudget = MuPdfRunBudget;
using StructuredText = MuPdfStructuredText;
using DrawingsBesideText = MuPdfDrawingsBesideText;
using ContentRunner = MuPdfPageRun::ContentRunner;

// A page's run budget, its time cut to `time` (at most the page's own).
RunBudget PageRunBudget(const IPdfCpuClock& clock, std::chrono::nanoseconds time)
{
    RunBudget budget;
    budget.MaxOperations = MuPdfPage::MaxOperationsPerRun;
    budget.Clock = &clock;
    budget.Deadline = clock.ThreadCpuTime()
        + std::clamp(time, std::chrono::nanoseconds::zero(), std::chrono::nanoseconds(MuPdfPage::MaxRunTime));
    budget.MaxPaths = MuPdfPage::MaxPathsPerPage;
    budget.MaxImages = MuPdfPage::MaxImagesPerPage;
    return budget;
}

// The index of the font's name in the page's font names, added when the page has no font of that
// name yet (`indices` holds the index of each name added).
int FontIndex(fz_context* ctx, fz_font* font, PdfParserPageText& text, QHash<QString, int>& indices)
{
    const QString name = QString::fromUtf8(fz_font_name(ctx, font));
    auto index = indices.find(name);
    if (index == indices.end()) {
        index = indices.insert(name, int(text.FontNames.size()));
        text.FontNames.push_back(name);
    }
    return *index;
}

// How a page was read: as MuPDF reads it or, when that failed, without its images.
struct PageReading
{
    bool Failed = false;
    bool WithoutImages = false;
    PdfParserErrorKind Kind = PdfParserErrorKind::Unreadable;
    QString Message; // of the first failure
};

// Calls read(false), which may throw MuPDF errors. When MuPDF fails for any reason but memory,
// calls read(true), which must read the page without loading its images: an image MuPDF refuses
// outright ("image is too wide") stops the whole page, and then costs the images, not the page.
template <typename Read>
PageReading ReadAllowingForImages(fz_context* ctx, const Read& read)
{
    PageReading reading;
    fz_try(ctx)
    {
        read(false);
    }
    fz_catch(ctx)
    {
        reading.Failed = true;
        reading.Kind = MuPdfContext::CaughtKind(ctx, PdfParserErrorKind::Unreadable);
        reading.Message = MuPdfContext::CaughtMessage(ctx);
    }
    if (!reading.Failed || reading.Kind == PdfParserErrorKind::TooLarge)
        return reading;
    bool readAgain = false;
    fz_var(readAgain);
    fz_try(ctx)
    {
        read(true);
        readAgain = true;
    }
    fz_catch(ctx)
    {
    }
    reading.Failed = !readAgain;
    reading.WithoutImages = readAgain;
    return reading;
}

// The images of a structured text.
std::size_t CountImages(const fz_stext_page* stext)
{
    std::size_t count = 0;
    for (const fz_stext_block* block = stext != nullptr ? stext->first_block : nullptr; block != nullptr;
         block = block->next) {
        if (block->type == FZ_STEXT_BLOCK_IMAGE)
            ++count;
    }
    return count;
}

// The letters of a structured text.
std::size_t CountLetters(const fz_stext_page* stext)
{
    std::size_t count = 0;
    if (stext == nullptr)
        return 0;
    for (const fz_stext_block* block = stext->first_block; block != nullptr; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT)
            continue;
        for (const fz_stext_line* line = block->u.t.first_line; line != nullptr; line = line->next) {
            for (const fz_stext_char* ch = line->first_char; ch != nullptr; ch = ch->next)
                ++count;
        }
    }
    return count;
}

} // namespace

MuPdfPage::MuPdfPage(MuPdfContextPtr context, fz_page* page, int number,
                     std::shared_ptr<PdfDocumentWorkBudget> workBudget)
    : m_context(std::move(context))
    , m_page(page)
    , m_number(number)
    , m_workBudget(workBudget ? std::move(workBudget)
                              : std::make_shared<PdfDocumentWorkBudget>(std::make_shared<PdfThreadCpuClock>()))
{
    fz_context* ctx = m_context->Context();
    fz_rect bounds = fz_empty_rect;
    fz_var(bounds);
    bool failed = false;
    fz_try(ctx)
    {
        bounds = fz_bound_page(ctx, m_page);
    }
    fz_catch(ctx)
    {
        failed = true;
    }
    if (failed || !fz_is_valid_rect(bounds)) {
        const QString message = failed ? MuPdfContext::CaughtMessage(ctx) : QStringLiteral("invalid page box");
        fz_drop_page(ctx, m_page);
        throw PdfParserError(QStringLiteral("Could not read page %1: %2").arg(number).arg(message));
    }
    m_left = bounds.x0;
    m_top = bounds.y0;
    m_right = bounds.x1;
    m_bottom = bounds.y1;
}

MuPdfPage::~MuPdfPage()
{
    fz_drop_page(m_context->Context(), m_page);
}

PdfParserRect MuPdfPage::ToUserSpace(double x0, double y0, double x1, double y1) const
{
    return {x0 - m_left, m_bottom - y1, x1 - m_left, m_bottom - y0};
}

std::vector<PdfParserPath> MuPdfPage::UserSpacePaths(const std::vector<MuPdfDrawnPath>& drawn) const
{
    std::vector<PdfParserPath> paths;
    paths.reserve(drawn.size());
    for (const DrawnPath& path : drawn) {
        PdfParserPath record;
        if (path.valid)
            record.Bounds = ToUserSpace(path.bounds.x0, path.bounds.y0, path.bounds.x1, path.bounds.y1);
        record.IsStroked = path.stroked;
        record.IsFilled = path.filled;
        paths.push_back(record);
    }
    return paths;
}

const MuPdfPage::TextContent& MuPdfPage::Text() const
{
    if (m_text) {
        return *m_text;
    }
    // A page whose text failed once fails the same way again: it is not read a second time.
    if (!m_textError.isEmpty())
        throw PdfParserError(m_textError, m_textErrorKind);
    try {
        m_text = ReadText();
    } catch (const PdfParserError& error) {
        m_textError = error.Message();
        m_textErrorKind = error.Kind();
        throw;
    }
    return *m_text;
}

MuPdfPage::TextContent MuPdfPage::ReadText() const
{
    fz_context* ctx = m_context->Context();
    PdfDocumentWorkBudget& work = *m_workBudget;
    const IPdfCpuClock& clock = work.Clock();
    // The drawings come from the same run when the page reads as a whole: a page read without
    // its images leaves them to Paths(), which reads them as it always does.
    std::vector<DrawnPath> drawn;
    DrawingsBesideText drawings{&drawn, m_context.get()};

    // How a run reads the page: whole (text, images and drawings), without its images, or for its
    // text alone (no images, no drawings, no forms that draw no text).
    enum class Mode { Whole, WithoutImages, TextOnly };
    // One run; an error thrown before it got going (or of memory) in `Threw`.
    struct Attempt
    {
        StructuredText Read;
        bool Threw = false;
        PdfParserErrorKind Kind = PdfParserErrorKind::Unreadable;
        QString Message;
    };
    const auto attempt = [&](Mode mode) {
        // The runs with drawings count against the document's budget and end where it does; a run
        // for the text alone has the page's own limit only.
        const std::chrono::nanoseconds time = mode == Mode::TextOnly ? std::chrono::nanoseconds(MaxRunTime)
                                                                     : work.Remaining();
        RunBudget budget = PageRunBudget(clock, time);
        const std::chrono::nanoseconds start = clock.ThreadCpuTime();
        // Only plain data lives where a MuPDF error may jump; the message becomes text after.
        StructuredText read;
        bool threw = false;
        PdfParserErrorKind kind = PdfParserErrorKind::Unreadable;
        char message[256] = {};
        fz_var(threw);
        fz_try(ctx)
        {
            fz_stext_options options = {};
            // Images come with the text, in content order, so the page is interpreted once.
            options.flags = mode == Mode::Whole ? FZ_STEXT_PRESERVE_IMAGES : 0;
            const ContentRunner run = mode == Mode::Whole           ? MuPdfPageRun::RunPageContents
                                      : mode == Mode::WithoutImages ? MuPdfImageFreeContentRun::Run
                                                                    : MuPdfImageFreeContentRun::RunForText;
            read = MuPdfPageRun::ReadStructuredText(ctx, m_page, options, MaxLettersPerPage, run,
                                      mode == Mode::Whole ? &drawings : nullptr, budget);
        }
        fz_catch(ctx)
        {
            threw = true;
            kind = MuPdfContext::CaughtKind(ctx, PdfParserErrorKind::Unreadable);
            MuPdfPageRun::CopyCaughtMessage(ctx, message);
        }
        if (mode != Mode::TextOnly)
            work.Charge(clock.ThreadCpuTime() - start);
        Attempt result;
        result.Read = read;
        result.Threw = threw;
        result.Kind = kind;
        result.Message = QString::fromUtf8(threw ? message : read.Failed ? read.Failure : "");
        return result;
    };
    const auto tooMuchText = [&] {
        return PdfParserError(QStringLiteral("Could not read the text of page %1: too much text (over %2 letters)")
                                  .arg(m_number)
                                  .arg(MaxLettersPerPage),
                              PdfParserErrorKind::TooLarge);
    };
    const auto failure = [&](const Attempt& failed) {
        return PdfParserError(QStringLiteral("Could not read the text of page %1: %2").arg(m_number).arg(failed.Message),
                              failed.Kind);
    };
    const auto drop = [ctx](Attempt& read) {
        fz_drop_stext_page(ctx, read.Read.Page);
        read.Read.Page = nullptr;
    };

    // Once the document's budget is spent the page is read for its text alone.
    const bool budgetSpent = work.IsSpent();
    Attempt whole = attempt(budgetSpent ? Mode::TextOnly : Mode::Whole);
    if (whole.Threw && whole.Kind == PdfParserErrorKind::TooLarge)
        throw failure(whole);
    if (!whole.Threw && whole.Read.Page == nullptr)
        throw tooMuchText();
    bool withoutImages = false;
    bool damaged = false;
    QString damage;
    StructuredText chosen = whole.Read;
    if (budgetSpent && (whole.Threw || whole.Read.Failed)) {
        // Read for its text alone already: what was read before the damage is kept.
        if (whole.Threw || CountLetters(whole.Read.Page) == 0) {
            drop(whole);
            Attempt damagedContent = whole;
            damagedContent.Kind = PdfParserErrorKind::Damaged;
            throw failure(damagedContent);
        }
        damaged = true;
        damage = whole.Message;
    } else if (whole.Threw || whole.Read.Failed) {
        // An image MuPDF refuses outright ("image is too wide") stops the whole page: read again
        // without images, it costs the images, not the page.
        Attempt bare = attempt(Mode::WithoutImages);
        if (bare.Threw && bare.Kind == PdfParserErrorKind::TooLarge) {
            drop(whole);
            throw failure(bare);
        }
        if (!bare.Threw && bare.Read.Page == nullptr) {
            drop(whole);
            throw tooMuchText();
        }
        if (!bare.Threw && !bare.Read.Failed) {
            drop(whole);
            chosen = bare.Read;
            withoutImages = true;
            damage = whole.Message;
        } else {
            // Damaged either way (nesting past MuPDF's limits, a broken operator): what was read
            // before the damage is kept, from the run that read more.
            const std::size_t wholeLetters = whole.Threw ? 0 : CountLetters(whole.Read.Page);
            const std::size_t bareLetters = bare.Threw ? 0 : CountLetters(bare.Read.Page);
            if (wholeLetters == 0 && bareLetters == 0) {
                drop(whole);
                drop(bare);
                // Content that breaks off before any text is damaged: the user is told so.
                Attempt damagedContent = whole;
                damagedContent.Kind = PdfParserErrorKind::Damaged;
                throw failure(damagedContent);
            }
            damaged = true;
            damage = whole.Message;
            if (bareLetters > wholeLetters) {
                drop(whole);
                chosen = bare.Read;
                withoutImages = true;
            } else {
                drop(bare);
            }
        }
    }
    // A run cut by its budget (the page's or what was left of the document's) is read again for
    // the text alone, which reaches the end of the page's text at a small part of the cost; the
    // run that read more letters is kept. The drawings of such a page are not given either way.
    const bool overBudget = chosen.OverBudget;
    bool readAgainForText = false;
    if (overBudget && !budgetSpent) {
        Attempt text = attempt(Mode::TextOnly);
        if (!text.Threw && text.Read.Page != nullptr && CountLetters(text.Read.Page) >= CountLetters(chosen.Page)) {
            const bool hadImages = CountImages(chosen.Page) > 0 || chosen.ImagesLeftOut > 0;
            fz_drop_stext_page(ctx, chosen.Page);
            chosen = text.Read;
            // The images read before the cut went with that run: one placeholder stands for them.
            withoutImages = hadImages;
            readAgainForText = true;
        } else if (!text.Threw) {
            fz_drop_stext_page(ctx, text.Read.Page);
        }
    }
    const bool textOnly = budgetSpent || (overBudget && work.IsSpent());
    fz_stext_page* stext = chosen.Page;
    if (damaged) {
        qCWarning(lcMuPdfPage).noquote()
            << QStringLiteral("Page %1 is damaged; the text read before the damage is kept: %2").arg(m_number).arg(damage);
    } else if (withoutImages && !readAgainForText) {
        qCWarning(lcMuPdfPage).noquote()
            << QStringLiteral("Page %1: read without its images: %2").arg(m_number).arg(damage);
    }
    if (textOnly && work.NoteTextOnlyFrom(m_number)) {
        qCWarning(lcMuPdfPage).noquote()
            << QStringLiteral("The document's work budget (%1 seconds of processor time for reading drawings) is "
                              "spent: from page %2 on, pages are read for their text alone, without drawings or "
                              "images")
                   .arg(std::chrono::duration<double>(work.Limit()).count())
                   .arg(m_number);
    } else if (overBudget && !textOnly) {
        qCWarning(lcMuPdfPage).noquote()
            << QStringLiteral("Page %1: its content asks for more work than a page may take (over %2 operations or "
                              "%3 seconds of processor time); %4")
                   .arg(m_number)
                   .arg(MaxOperationsPerRun)
                   .arg(std::chrono::duration_cast<std::chrono::seconds>(MaxRunTime).count())
                   .arg(readAgainForText ? QStringLiteral("its text is read again without drawings or images")
                                         : QStringLiteral("the text read so far is kept"));
    }
    if (chosen.ImagesLeftOut > 0) {
        qCWarning(lcMuPdfPage).noquote() << QStringLiteral("Page %1: %2 images past the first %3 are left out")
                                                .arg(m_number)
                                                .arg(chosen.ImagesLeftOut)
                                                .arg(MaxImagesPerPage);
    }
    if (textOnly || readAgainForText)
        drawings.Complete = false;

    TextContent content;
    // Drawings that cannot be held cost only themselves: Paths() then reads them by itself. They
    // are converted before the letters are built, and the collected ones let go at once.
    if (drawings.Complete) {
        try {
            content.Paths = std::make_shared<const std::vector<PdfParserPath>>(UserSpacePaths(drawn));
        } catch (const std::exception&) {
            // left to Paths()
        }
    }
    std::vector<DrawnPath>().swap(drawn);

    // Walking the structured text calls no MuPDF function that can throw.
    auto pageText = std::make_shared<PdfParserPageText>();
    // Each font's index in the page's font names; letters of one font mostly come in runs.
    QHash<const fz_font*, int> fontIndices;
    QHash<QString, int> nameIndices;
    const fz_font* lastFont = nullptr;
    int lastFontIndex = -1;
    try {
        std::size_t count = 0;
        for (fz_stext_block* block = stext->first_block; block != nullptr; block = block->next) {
            if (block->type != FZ_STEXT_BLOCK_TEXT)
                continue;
            for (fz_stext_line* line = block->u.t.first_line; line != nullptr; line = line->next) {
                for (fz_stext_char* ch = line->first_char; ch != nullptr; ch = ch->next)
                    ++count;
            }
        }
        if (count > MaxLettersPerPage) {
            throw PdfParserError(QStringLiteral("Could not read the text of page %1: too much text (%2 letters)")
                                     .arg(m_number)
                                     .arg(count),
                                 PdfParserErrorKind::TooLarge);
        }
        // The page's images could not be read: one placeholder stands for them.
        if (withoutImages)
            content.Images.push_back(nullptr);
        // An image drawn many times is converted once: its draws share the conversion.
        QHash<const fz_image*, std::shared_ptr<MuPdfImage::Conversion>> conversions;
        pageText->Letters.reserve(count);
        pageText->LineStarts.reserve(count);
        for (fz_stext_block* block = stext->first_block; block != nullptr; block = block->next) {
            if (block->type == FZ_STEXT_BLOCK_IMAGE) {
                const fz_rect b = fz_transform_rect(fz_unit_rect, block->u.i.transform);
                std::shared_ptr<MuPdfImage::Conversion>& conversion = conversions[block->u.i.image];
                if (!conversion)
                    conversion = std::make_shared<MuPdfImage::Conversion>();
                content.Images.push_back(std::make_shared<MuPdfImage>(
                    m_context, block->u.i.image, ToUserSpace(b.x0, b.y0, b.x1, b.y1), conversion));
                continue;
            }
            if (block->type != FZ_STEXT_BLOCK_TEXT) {
                continue;
            }
            for (fz_stext_line* line = block->u.t.first_line; line != nullptr; line = line->next) {
                bool first = true;
                for (fz_stext_char* ch = line->first_char; ch != nullptr; ch = ch->next) {
                    PdfParserLetter& letter = pageText->Letters.emplace_back();
                    letter.Code = static_cast<char32_t>(ch->c);
                    if (ch->font != nullptr) {
                        if (ch->font != lastFont) {
                            auto index = fontIndices.find(ch->font);
                            if (index == fontIndices.end())
                                index = fontIndices.insert(ch->font, FontIndex(ctx, ch->font, *pageText, nameIndices));
                            lastFont = ch->font;
                            lastFontIndex = *index;
                        }
                        letter.FontIndex = lastFontIndex;
                    }
                    const fz_rect box = fz_rect_from_quad(ch->quad);
                    letter.Box = ToUserSpace(box.x0, box.y0, box.x1, box.y1);
                    letter.OriginX = ch->origin.x - m_left;
                    letter.OriginY = m_bottom - ch->origin.y;
                    letter.PointSize = ch->size;
                    pageText->LineStarts.push_back(first);
                    first = false;
                }
            }
        }
        // The images past the page's cap: one placeholder stands for them.
        if (chosen.ImagesLeftOut > 0)
            content.Images.push_back(nullptr);
    } catch (...) {
        fz_drop_stext_page(ctx, stext);
        throw;
    }
    fz_drop_stext_page(ctx, stext);
    content.Text = std::move(pageText);
    // Drawings of a page over its budget or its cap on paths would be part of them: none are
    // given, so that no table is made of a part of its rules, and none are read again.
    QString refused;
    if (textOnly || readAgainForText)
        refused.clear(); // said above
    else if (overBudget)
        refused = QStringLiteral("its content is over the work budget");
    else if (chosen.PathsRead > MaxPathsPerPage)
        refused = QStringLiteral("more than %1 paths").arg(MaxPathsPerPage);
    if (textOnly || readAgainForText || !refused.isEmpty())
        content.Paths = std::make_shared<const std::vector<PdfParserPath>>();
    if (!refused.isEmpty()) {
        qCWarning(lcMuPdfPage).noquote()
            << QStringLiteral("Page %1: its drawings are not read (%2); its tables are looked for in its text alone")
                   .arg(m_number)
                   .arg(refused);
    }
    return content;
}

PdfParserPageText MuPdfPage::Letters() const
{
    return *Text().Text;
}

std::vector<PdfParserWord> MuPdfPage::NearestNeighbourWords() const
{
    return PdfWordGrouper::GroupNearestNeighbour(*Text().Text);
}

std::vector<PdfParserWord> MuPdfPage::DefaultWords() const
{
    return PdfWordGrouper::GroupInContentOrder(*Text().Text);
}

QString MuPdfPage::ContentOrderText() const
{
    return Text().Text->ContentOrderText();
}

QString MuPdfPage::RawText() const
{
    return Text().Text->RawText();
}

std::vector<PdfParserPath> MuPdfPage::Paths() const
{
    if (m_text && m_text->Paths)
        return *m_text->Paths;
    // Past the document's budget the pages are read for their text alone.
    if (m_workBudget->IsSpent())
        return {};
    fz_context* ctx = m_context->Context();
    const IPdfCpuClock& clock = m_workBudget->Clock();
    const std::chrono::nanoseconds start = clock.ThreadCpuTime();
    std::vector<DrawnPath> drawn;
    const PageReading reading = ReadAllowingForImages(ctx, [&](bool withoutImages) {
        drawn.clear();
        MuPdfPageRun::CollectDrawings(ctx, m_page, &drawn, withoutImages ? MuPdfImageFreeContentRun::Run : MuPdfPageRun::RunWholePage,
                        PageRunBudget(clock, m_workBudget->Remaining()));
    });
    m_workBudget->Charge(clock.ThreadCpuTime() - start);
    if (reading.Failed) {
        throw PdfParserError(
            QStringLiteral("Could not read the drawings of page %1: %2").arg(m_number).arg(reading.Message),
            reading.Kind);
    }
    return UserSpacePaths(drawn);
}

std::vector<std::shared_ptr<const IPdfParserImage>> MuPdfPage::Images() const
{
    return Text().Images;
}

std::shared_ptr<const IPdfParserPage> MuPdfPage::TextSnapshot() const
{
    const TextContent& text = Text();
    return std::make_shared<PdfParserPageSnapshot>(m_number, Width(), Height(), text.Text, text.Paths);
}

void MuPdfPage::ReleaseCachedContent()
{
    m_text.reset();
    m_textError.clear();
}

} // namespace qzo
