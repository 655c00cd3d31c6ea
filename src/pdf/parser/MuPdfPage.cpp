#include "pdf/parser/MuPdfPage.h"

#include "pdf/parser/MuPdfImage.h"
#include "pdf/parser/MuPdfImageFreeContentRun.h"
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
#include <cstring>
#include <exception>
#include <type_traits>

namespace qzo {
namespace {

Q_LOGGING_CATEGORY(lcMuPdfPage, "qzo.pdf.parser")

} // namespace

// What the drawing device collects; filled from C callbacks, so it holds plain data only.
struct MuPdfDrawnPath
{
    fz_rect bounds;
    bool valid;
    bool stroked;
    bool filled;
    const fz_path* source;
};

namespace {

using DrawnPath = MuPdfDrawnPath;

// The work one run of a page's content may do. A few kilobytes of content can ask for billions of
// drawing operations (forms that each draw the next one twice, thirty deep): past the operations
// or the time the run is stopped through the cookie and what was read so far is kept. Paths and
// images past their caps are not passed on, as letters past theirs are not.
struct RunBudget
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

    // A page's budget, its time cut to `time` (at most the page's own).
    static RunBudget ForPage(const IPdfCpuClock& clock, std::chrono::nanoseconds time)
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

    std::size_t ImagesLeftOut() const { return Images > MaxImages ? Images - MaxImages : 0; }
};
static_assert(std::is_trivially_destructible_v<RunBudget>, "MuPDF errors jump over a run's budget");

// Counts one drawing operation; past the budget the run is stopped (MuPDF errors are thrown).
void Spend(fz_context* ctx, RunBudget* budget, fz_cookie* cookie)
{
    if (budget == nullptr)
        return;
    if (!budget->Exceeded) {
        ++budget->Operations;
        // The clock is read once in a while: it costs more than the operation.
        budget->Exceeded = budget->Operations > budget->MaxOperations
                           || ((budget->Operations & 0x3FF) == 0 && budget->Clock->ThreadCpuTime() > budget->Deadline);
    }
    if (budget->Exceeded) {
        if (cookie != nullptr)
            cookie->abort = 1;
        fz_throw(ctx, FZ_ERROR_ABORT, "the page's content is over its work budget");
    }
}

struct DrawingDevice
{
    fz_device base;
    std::vector<DrawnPath>* paths;
    bool lastWasFill;
    // Beside the text: a path that cannot be recorded drops the drawings (`lost`), not the text.
    bool besideText;
    bool lost;
    // Run by itself: its own budget (null beside the text, where the text's device counts).
    RunBudget* budget;
    fz_cookie* cookie;
};

// Adds one path without letting a C++ exception cross MuPDF's C frames; false when it could not.
bool TryAppend(std::vector<DrawnPath>* paths, const DrawnPath& path)
{
    try {
        paths->push_back(path);
        return true;
    } catch (...) {
        return false;
    }
}

// A path that cannot be recorded fails the run, or beside the text loses only the drawings.
void Record(fz_context* ctx, DrawingDevice* device, const DrawnPath& path)
{
    if (device->budget != nullptr && ++device->budget->Paths > device->budget->MaxPaths)
        fz_throw(ctx, FZ_ERROR_GENERIC, "too many paths on the page");
    if (device->lost || TryAppend(device->paths, path))
        return;
    if (!device->besideText)
        fz_throw(ctx, FZ_ERROR_GENERIC, "out of memory while reading drawings");
    device->lost = true;
}

fz_rect PathBounds(fz_context* ctx, const fz_path* path, fz_matrix ctm)
{
    // Geometry only: a horizontal rule keeps its zero height.
    return fz_bound_path(ctx, path, nullptr, ctm);
}

bool SameRect(const fz_rect& a, const fz_rect& b)
{
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// Operations a drawing device run by itself counts against its budget besides its paths.
void SpendOnClipPath(fz_context* ctx, fz_device* dev, const fz_path*, int, fz_matrix, fz_rect)
{
    auto* device = reinterpret_cast<DrawingDevice*>(dev);
    Spend(ctx, device->budget, device->cookie);
}

void SpendOnPopClip(fz_context* ctx, fz_device* dev)
{
    auto* device = reinterpret_cast<DrawingDevice*>(dev);
    Spend(ctx, device->budget, device->cookie);
}

void FillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int, fz_matrix ctm, fz_colorspace*,
              const float*, float, fz_color_params)
{
    auto* device = reinterpret_cast<DrawingDevice*>(dev);
    Spend(ctx, device->budget, device->cookie);
    const fz_rect bounds = PathBounds(ctx, path, ctm);
    Record(ctx, device, DrawnPath{bounds, fz_is_valid_rect(bounds) != 0, false, true, path});
    device->lastWasFill = true;
}

void StrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state*, fz_matrix ctm,
                fz_colorspace*, const float*, float, fz_color_params)
{
    auto* device = reinterpret_cast<DrawingDevice*>(dev);
    Spend(ctx, device->budget, device->cookie);
    const fz_rect bounds = PathBounds(ctx, path, ctm);
    // Fill-then-stroke of one path (B, b, B*, b*) arrives as two calls with the same path.
    if (device->lastWasFill && !device->paths->empty()) {
        DrawnPath& last = device->paths->back();
        if (last.source == path && SameRect(last.bounds, bounds)) {
            last.stroked = true;
            device->lastWasFill = false;
            return;
        }
    }
    Record(ctx, device, DrawnPath{bounds, fz_is_valid_rect(bounds) != 0, true, false, path});
    device->lastWasFill = false;
}

void OtherImage(fz_context*, fz_device* dev, fz_image*, fz_matrix, float, fz_color_params)
{
    reinterpret_cast<DrawingDevice*>(dev)->lastWasFill = false;
}

void OtherDrawing(fz_context*, fz_device* dev, const fz_text*, fz_matrix, fz_colorspace*, const float*, float,
                  fz_color_params)
{
    reinterpret_cast<DrawingDevice*>(dev)->lastWasFill = false;
}

// Passes what the structured text needs on to its device and counts the glyphs on the way. Past
// the limit it stops the interpreter (through the cookie) and drops the rest, so a page of
// millions of letters is never built in full. With `drawings` set, the paths, images and filled
// text also go to that device, as they reach it when it runs the page by itself.
struct CountingTextDevice
{
    fz_device base;
    fz_device* target;
    DrawingDevice* drawings;
    fz_cookie* cookie;
    std::size_t glyphs;
    std::size_t limit;
    bool exceeded;
    RunBudget* budget;
};

CountingTextDevice* Counting(fz_device* dev)
{
    return reinterpret_cast<CountingTextDevice*>(dev);
}

void SpendOn(fz_context* ctx, fz_device* dev)
{
    Spend(ctx, Counting(dev)->budget, Counting(dev)->cookie);
}

// Operations the text does not need, counted so that a run of nothing but them ends too.
void CountClipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm, fz_rect scissor)
{
    SpendOn(ctx, dev);
    fz_device* target = Counting(dev)->target;
    if (target->clip_path)
        target->clip_path(ctx, target, path, evenOdd, ctm, scissor);
}

void CountClipStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                         fz_matrix ctm, fz_rect scissor)
{
    SpendOn(ctx, dev);
    fz_device* target = Counting(dev)->target;
    if (target->clip_stroke_path)
        target->clip_stroke_path(ctx, target, path, stroke, ctm, scissor);
}

void CountClipImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_rect scissor)
{
    SpendOn(ctx, dev);
    fz_device* target = Counting(dev)->target;
    if (target->clip_image_mask)
        target->clip_image_mask(ctx, target, image, ctm, scissor);
}

void CountPopClip(fz_context* ctx, fz_device* dev)
{
    SpendOn(ctx, dev);
    fz_device* target = Counting(dev)->target;
    if (target->pop_clip)
        target->pop_clip(ctx, target);
}

void CountBeginGroup(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* colorspace, int isolated,
                     int knockout, int blendmode, float alpha)
{
    SpendOn(ctx, dev);
    fz_device* target = Counting(dev)->target;
    if (target->begin_group)
        target->begin_group(ctx, target, area, colorspace, isolated, knockout, blendmode, alpha);
}

void CountEndGroup(fz_context* ctx, fz_device* dev)
{
    SpendOn(ctx, dev);
    fz_device* target = Counting(dev)->target;
    if (target->end_group)
        target->end_group(ctx, target);
}

void CountBeginMask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* colorspace,
                    const float* backdrop, fz_color_params params)
{
    SpendOn(ctx, dev);
    fz_device* target = Counting(dev)->target;
    if (target->begin_mask)
        target->begin_mask(ctx, target, area, luminosity, colorspace, backdrop, params);
}

void CountEndMask(fz_context* ctx, fz_device* dev)
{
    SpendOn(ctx, dev);
    fz_device* target = Counting(dev)->target;
    if (target->end_mask)
        target->end_mask(ctx, target);
}

// An image past the page's cap is not passed on; it is counted as left out.
bool TakeImage(fz_context* ctx, fz_device* dev)
{
    SpendOn(ctx, dev);
    RunBudget* budget = Counting(dev)->budget;
    if (budget == nullptr)
        return true;
    ++budget->Images;
    return budget->Images <= budget->MaxImages;
}

// Past the limit the text is not passed on: the run is stopped instead.
void CountGlyphs(fz_context* ctx, fz_device* dev, const fz_text* text)
{
    SpendOn(ctx, dev);
    CountingTextDevice* device = Counting(dev);
    if (!device->exceeded) {
        for (const fz_text_span* span = text->head; span != nullptr; span = span->next)
            device->glyphs += std::size_t(std::max(span->len, 0));
        device->exceeded = device->glyphs > device->limit;
    }
    if (device->exceeded) {
        device->cookie->abort = 1;
        fz_throw(ctx, FZ_ERROR_ABORT, "too much text on the page");
    }
}

void CountFillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* colorspace,
                   const float* color, float alpha, fz_color_params params)
{
    fz_device* target = Counting(dev)->target;
    CountGlyphs(ctx, dev, text);
    if (target->fill_text)
        target->fill_text(ctx, target, text, ctm, colorspace, color, alpha, params);
    if (DrawingDevice* drawings = Counting(dev)->drawings)
        OtherDrawing(ctx, &drawings->base, text, ctm, colorspace, color, alpha, params);
}

void CountStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                     fz_matrix ctm, fz_colorspace* colorspace, const float* color, float alpha,
                     fz_color_params params)
{
    fz_device* target = Counting(dev)->target;
    CountGlyphs(ctx, dev, text);
    if (target->stroke_text)
        target->stroke_text(ctx, target, text, stroke, ctm, colorspace, color, alpha, params);
}

void CountClipText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect scissor)
{
    fz_device* target = Counting(dev)->target;
    CountGlyphs(ctx, dev, text);
    if (target->clip_text)
        target->clip_text(ctx, target, text, ctm, scissor);
}

void CountClipStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                         fz_matrix ctm, fz_rect scissor)
{
    fz_device* target = Counting(dev)->target;
    CountGlyphs(ctx, dev, text);
    if (target->clip_stroke_text)
        target->clip_stroke_text(ctx, target, text, stroke, ctm, scissor);
}

void CountIgnoreText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm)
{
    fz_device* target = Counting(dev)->target;
    CountGlyphs(ctx, dev, text);
    if (target->ignore_text)
        target->ignore_text(ctx, target, text, ctm);
}

void ForwardFillShade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha,
                      fz_color_params params)
{
    SpendOn(ctx, dev);
    fz_device* target = Counting(dev)->target;
    if (target->fill_shade)
        target->fill_shade(ctx, target, shade, ctm, alpha, params);
}

void ForwardFillImage(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha,
                      fz_color_params params)
{
    fz_device* target = Counting(dev)->target;
    if (TakeImage(ctx, dev) && target->fill_image)
        target->fill_image(ctx, target, image, ctm, alpha, params);
    if (DrawingDevice* drawings = Counting(dev)->drawings)
        OtherImage(ctx, &drawings->base, image, ctm, alpha, params);
}

// Past the page's cap on paths the drawings are given up (the text is kept): a table read from a
// part of them would be wrong.
DrawingDevice* PathsTaken(fz_context* ctx, fz_device* dev)
{
    SpendOn(ctx, dev);
    DrawingDevice* drawings = Counting(dev)->drawings;
    RunBudget* budget = Counting(dev)->budget;
    if (drawings != nullptr && budget != nullptr && ++budget->Paths > budget->MaxPaths)
        drawings->lost = true;
    return drawings;
}

void ForwardFillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm,
                     fz_colorspace* colorspace, const float* color, float alpha, fz_color_params params)
{
    DrawingDevice* drawings = PathsTaken(ctx, dev);
    fz_device* target = Counting(dev)->target;
    if (target->fill_path)
        target->fill_path(ctx, target, path, evenOdd, ctm, colorspace, color, alpha, params);
    if (drawings != nullptr && !drawings->lost)
        FillPath(ctx, &drawings->base, path, evenOdd, ctm, colorspace, color, alpha, params);
}

void ForwardStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                       fz_matrix ctm, fz_colorspace* colorspace, const float* color, float alpha,
                       fz_color_params params)
{
    DrawingDevice* drawings = PathsTaken(ctx, dev);
    fz_device* target = Counting(dev)->target;
    if (target->stroke_path)
        target->stroke_path(ctx, target, path, stroke, ctm, colorspace, color, alpha, params);
    if (drawings != nullptr && !drawings->lost)
        StrokePath(ctx, &drawings->base, path, stroke, ctm, colorspace, color, alpha, params);
}

void ForwardFillImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_colorspace* colorspace,
                          const float* color, float alpha, fz_color_params params)
{
    fz_device* target = Counting(dev)->target;
    if (TakeImage(ctx, dev) && target->fill_image_mask)
        target->fill_image_mask(ctx, target, image, ctm, colorspace, color, alpha, params);
}

// Runs a page's own content stream, as MuPDF runs it for text extraction.
using ContentRunner = void (*)(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie);

void RunPageContents(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie)
{
    fz_run_page_contents(ctx, page, device, fz_identity, cookie);
}

// Makes the device that collects a page's paths into `drawn`.
DrawingDevice* NewDrawingDevice(fz_context* ctx, std::vector<DrawnPath>* drawn, bool besideText,
                                RunBudget* budget = nullptr, fz_cookie* cookie = nullptr)
{
    DrawingDevice* device = fz_new_derived_device(ctx, DrawingDevice);
    device->paths = drawn;
    device->besideText = besideText;
    device->budget = budget;
    device->cookie = cookie;
    if (budget != nullptr) {
        device->base.clip_path = SpendOnClipPath;
        device->base.pop_clip = SpendOnPopClip;
    }
    device->base.fill_path = FillPath;
    device->base.stroke_path = StrokePath;
    device->base.fill_image = OtherImage;
    device->base.fill_text = OtherDrawing;
    return device;
}

// The paths of a page read in the same run as its text: they are what the page run whole
// (contents, then annotations, then widgets) gives its own drawing device. Complete only when
// the contents ran to their end without a slip MuPDF passed over or said anything of (a run of
// the page's own would then fail, or log it a second time) and the annotations and widgets ran
// the same way.
struct DrawingsBesideText
{
    std::vector<DrawnPath>* Drawn = nullptr;
    const MuPdfContext* Context = nullptr;
    bool Complete = false;
};

// Runs the annotations and widgets, as a run of the whole page does after its contents.
bool RunAnnotationsAndWidgets(fz_context* ctx, fz_page* page, DrawingDevice* device)
{
    bool ran = false;
    fz_var(ran);
    fz_try(ctx)
    {
        fz_run_page_annots(ctx, page, &device->base, fz_identity, nullptr);
        fz_run_page_widgets(ctx, page, &device->base, fz_identity, nullptr);
        fz_close_device(ctx, &device->base);
        ran = true;
    }
    fz_catch(ctx)
    {
    }
    return ran && !device->lost;
}

// What one run of a page's content gave the structured text. Plain data: it is filled where MuPDF
// errors may jump.
struct StructuredText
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
static_assert(std::is_trivially_destructible_v<StructuredText>, "MuPDF errors jump over a run's result");

// Copies the message of the error MuPDF caught last into `to`, cut to its size.
template <std::size_t Size>
void CopyCaughtMessage(fz_context* ctx, char (&to)[Size])
{
    const char* message = fz_caught_message(ctx);
    std::strncpy(to, message != nullptr ? message : "", Size - 1);
    to[Size - 1] = '\0';
}

// The structured text of a page, read through a counting device: as MuPDF reads it for text
// extraction (page contents only), but stopped once the page has more than `limit` glyphs or its
// run is over `budget`. An error of the content ends the run with what was read before it kept;
// an error of memory, or one before the run, is thrown on. With `drawings`, the page's paths are
// collected in the same run.
StructuredText ReadStructuredText(fz_context* ctx, fz_page* page, const fz_stext_options& options, std::size_t limit,
                                  ContentRunner run, DrawingsBesideText* drawings, RunBudget& budget)
{
    StructuredText result;
    fz_stext_page* stext = fz_new_stext_page(ctx, fz_bound_page(ctx, page));
    fz_device* textDevice = nullptr;
    CountingTextDevice* counter = nullptr;
    DrawingDevice* drawingDevice = nullptr;
    fz_cookie cookie = {};
    bool exceeded = false;
    bool failed = false;
    fz_var(textDevice);
    fz_var(counter);
    fz_var(drawingDevice);
    fz_var(failed);
    if (drawings != nullptr) {
        drawings->Complete = false;
        drawings->Drawn->clear();
    }
    const MuPdfContext::MessageMark before =
        drawings != nullptr ? drawings->Context->Messages() : MuPdfContext::MessageMark{};
    fz_try(ctx)
    {
        textDevice = fz_new_stext_device(ctx, stext, &options);
        counter = fz_new_derived_device(ctx, CountingTextDevice);
        counter->target = textDevice;
        counter->cookie = &cookie;
        counter->limit = limit;
        counter->budget = &budget;
        counter->base.fill_text = CountFillText;
        counter->base.stroke_text = CountStrokeText;
        counter->base.clip_text = CountClipText;
        counter->base.clip_stroke_text = CountClipStrokeText;
        counter->base.ignore_text = CountIgnoreText;
        counter->base.fill_shade = ForwardFillShade;
        counter->base.fill_image = ForwardFillImage;
        counter->base.fill_image_mask = ForwardFillImageMask;
        counter->base.clip_path = CountClipPath;
        counter->base.clip_stroke_path = CountClipStrokePath;
        counter->base.clip_image_mask = CountClipImageMask;
        counter->base.pop_clip = CountPopClip;
        counter->base.begin_group = CountBeginGroup;
        counter->base.end_group = CountEndGroup;
        counter->base.begin_mask = CountBeginMask;
        counter->base.end_mask = CountEndMask;
        if (drawings != nullptr) {
            drawingDevice = NewDrawingDevice(ctx, drawings->Drawn, true);
            counter->drawings = drawingDevice;
        }
        counter->base.fill_path = ForwardFillPath;
        counter->base.stroke_path = ForwardStrokePath;
        fz_try(ctx)
        {
            run(ctx, page, &counter->base, &cookie);
        }
        fz_catch(ctx)
        {
            if (!counter->exceeded && !budget.Exceeded) {
                // Memory is not the content's fault: the page fails as it always did.
                if (fz_caught(ctx) == FZ_ERROR_MEMORY)
                    fz_rethrow(ctx);
                failed = true;
                CopyCaughtMessage(ctx, result.Failure);
            }
        }
        exceeded = counter->exceeded;
        // Closing ends the line the run was in, where it stopped early too.
        fz_try(ctx)
        {
            fz_close_device(ctx, textDevice);
        }
        fz_catch(ctx)
        {
            if (!failed && !budget.Exceeded && !exceeded)
                fz_rethrow(ctx);
        }
        if (drawingDevice != nullptr && !exceeded && !failed && !budget.Exceeded && cookie.errors == 0
            && cookie.incomplete == 0 && drawings->Context->Messages() == before) {
            drawings->Complete =
                RunAnnotationsAndWidgets(ctx, page, drawingDevice) && drawings->Context->Messages() == before;
        }
    }
    fz_always(ctx)
    {
        fz_drop_device(ctx, reinterpret_cast<fz_device*>(drawingDevice));
        fz_drop_device(ctx, reinterpret_cast<fz_device*>(counter));
        fz_drop_device(ctx, textDevice);
    }
    fz_catch(ctx)
    {
        fz_drop_stext_page(ctx, stext);
        fz_rethrow(ctx);
    }
    result.OverBudget = budget.Exceeded;
    result.Failed = failed;
    result.ImagesLeftOut = budget.ImagesLeftOut();
    result.PathsRead = budget.Paths;
    if (exceeded) {
        fz_drop_stext_page(ctx, stext);
        return result;
    }
    result.Page = stext;
    return result;
}

void RunWholePage(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie)
{
    fz_run_page(ctx, page, device, fz_identity, cookie);
}

// Collects the paths drawn on a page; MuPDF errors are thrown on.
void CollectDrawings(fz_context* ctx, fz_page* page, std::vector<DrawnPath>* drawn, ContentRunner run,
                     RunBudget budget)
{
    DrawingDevice* device = nullptr;
    fz_cookie cookie = {};
    fz_var(device);
    fz_try(ctx)
    {
        device = NewDrawingDevice(ctx, drawn, false, &budget, &cookie);
        run(ctx, page, &device->base, &cookie);
        fz_close_device(ctx, &device->base);
    }
    fz_always(ctx)
    {
        fz_drop_device(ctx, reinterpret_cast<fz_device*>(device));
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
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
        RunBudget budget = RunBudget::ForPage(clock, time);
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
            const ContentRunner run = mode == Mode::Whole           ? RunPageContents
                                      : mode == Mode::WithoutImages ? MuPdfImageFreeContentRun::Run
                                                                    : MuPdfImageFreeContentRun::RunForText;
            read = ReadStructuredText(ctx, m_page, options, MaxLettersPerPage, run,
                                      mode == Mode::Whole ? &drawings : nullptr, budget);
        }
        fz_catch(ctx)
        {
            threw = true;
            kind = MuPdfContext::CaughtKind(ctx, PdfParserErrorKind::Unreadable);
            CopyCaughtMessage(ctx, message);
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
        CollectDrawings(ctx, m_page, &drawn, withoutImages ? MuPdfImageFreeContentRun::Run : RunWholePage,
                        RunBudget::ForPage(clock, m_workBudget->Remaining()));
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
