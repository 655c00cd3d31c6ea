#pragma once

#include "pdf/parser/IPdfCpuClock.h"
#include "pdf/parser/MuPdfContext.h"

extern "C" {
#include <mupdf/fitz.h>
}

#include <chrono>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace qzo {

// What the drawing device collects; filled from C callbacks, so it holds plain data only.
struct MuPdfDrawnPath
{
    fz_rect bounds;
    bool valid;
    bool stroked;
    bool filled;
    const fz_path* source;
};

// The work one run of a page's content may do. A few kilobytes of content can ask for billions of
// drawing operations (forms that each draw the next one twice, thirty deep): past the operations
// or the time the run is stopped through the cookie and what was read so far is kept. Paths and
// images past their caps are not passed on, as letters past theirs are not.
struct MuPdfRunBudget
{
    std::size_t Operations = 0;
    std::size_t MaxOperations = 0;
    // Processor time of the running thread, so that a busy machine never cuts a page.
    const IPdfCpuClock* Clock = nullptr;
    std::chrono::nanoseconds Deadline{};
    std::size_t Paths = 0;
    std::size_t MaxPaths = 0;
    std::size_t Images = 0;
    std::size_t MaxImages = 0;
    bool Exceeded = false;

    std::size_t ImagesLeftOut() const { return Images > MaxImages ? Images - MaxImages : 0; }
};
static_assert(std::is_trivially_destructible_v<MuPdfRunBudget>, "MuPDF errors jump over a run's budget");

// What one run of a page's content gave the structured text. Plain data: it is filled where MuPDF
// errors may jump.
struct MuPdfStructuredText
{
    // Null when the letter limit was passed; else what was read, all of it unless the run failed
    // or went over its budget.
    fz_stext_page* Page = nullptr;
    bool OverBudget = false;
    // The run stopped at an error of the content: Page holds what was read before it.
    bool Failed = false;
    char Failure[256] = {};
    std::size_t ImagesLeftOut = 0;
    std::size_t PathsRead = 0;
};
static_assert(std::is_trivially_destructible_v<MuPdfStructuredText>, "MuPDF errors jump over a run's result");

// The paths of a page read in the same run as its text: they are what the page run whole
// (contents, then annotations, then widgets) gives its own drawing device. Complete only when
// the contents ran to their end without a slip MuPDF passed over or said anything of (a run of
// the page's own would then fail, or log it a second time) and the annotations and widgets ran
// the same way.
struct MuPdfDrawingsBesideText
{
    std::vector<MuPdfDrawnPath>* Drawn = nullptr;
    const MuPdfContext* Context = nullptr;
    bool Complete = false;
};

// Runs of a page's content through devices of the program's own: its text through a device that
// counts the glyphs and the work on the way, and its paths through a device that collects them,
// each within a run budget. Everything here is filled from MuPDF's C callbacks, where its errors
// jump: it holds plain data only.
class MuPdfPageRun
{
public:
    // Runs a page's content into a device.
    using ContentRunner = void (*)(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie);

    // The page's own content stream, as MuPDF runs it for text extraction.
    static void RunPageContents(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie);
    // The whole page: contents, annotations and widgets.
    static void RunWholePage(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie);

    // The structured text of a page, read through a counting device: as MuPDF reads it for text
    // extraction (page contents only), but stopped once the page has more than `limit` glyphs or
    // its run is over `budget`. An error of the content ends the run with what was read before it
    // kept; an error of memory, or one before the run, is thrown on. With `drawings`, the page's
    // paths are collected in the same run.
    static MuPdfStructuredText ReadStructuredText(fz_context* ctx, fz_page* page, const fz_stext_options& options,
                                                  std::size_t limit, ContentRunner run,
                                                  MuPdfDrawingsBesideText* drawings, MuPdfRunBudget& budget);

    // Collects the paths drawn on a page; MuPDF errors are thrown on.
    static void CollectDrawings(fz_context* ctx, fz_page* page, std::vector<MuPdfDrawnPath>* drawn,
                                ContentRunner run, MuPdfRunBudget budget);

    // Copies the message of the error MuPDF caught last into `to`, cut to its size.
    template <std::size_t Size>
    static void CopyCaughtMessage(fz_context* ctx, char (&to)[Size])
    {
        const char* message = fz_caught_message(ctx);
        std::strncpy(to, message != nullptr ? message : "", Size - 1);
        to[Size - 1] = '\0';
    }

};

} // namespace qzo
