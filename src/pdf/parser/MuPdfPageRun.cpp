/*
 * Runs a MuPDF page through custom devices that gather its structured text, the bounds of its
 * paths, or both in one pass, while counting the work against a budget. For text, a counting
 * device sits between the interpreter and MuPDF's own text device: it spends budget, hands the
 * call on, and copies paths to a drawing device when drawings are wanted too. For drawings alone,
 * the drawing device is run directly and does its own counting. Limits stop a run by setting the
 * cookie's abort flag and throwing a MuPDF error, which the run functions catch to decide what can
 * be kept. MuPDF errors are long jumps, so cleanup sits in fz_always and fz_catch, and C++
 * exceptions must not pass through the callbacks.
 */
#include "pdf/parser/MuPdfPageRun.h"

#include <exception>

namespace qzo {
namespace {

using DrawnPath = MuPdfDrawnPath;
using RunBudget = MuPdfRunBudget;
using DrawingsBesideText = MuPdfDrawingsBesideText;
using ContentRunner = MuPdfPageRun::ContentRunner;

// Counts one drawing operation; past the budget the run is stopped (MuPDF errors are thrown).
void Spend(fz_context* ctx, RunBudget* budget, fz_cookie* cookie)
{
    // A drawing device beside the text has no budget, because the counting device has already
    // spent for the same operation.
    if (budget == nullptr)
        return;
    // Exceeded is never cleared here, so once it is set a later call skips the counting and throws
    // again at once.
    if (!budget->Exceeded) {
        // With a maximum of 4,000,000 the 4,000,001st operation is the first one refused. The mask
        // 0x3FF lets the clock be read at operations 1024, 2048, 3072 and so on, so a run can pass
        // its deadline by up to 1023 operations before it is noticed.
        ++budget->Operations;
        // The clock is read once in a while: it costs more than the operation.
        budget->Exceeded = budget->Operations > budget->MaxOperations
                           || ((budget->Operations & 0x3FF) == 0 && budget->Clock->ThreadCpuTime() > budget->Deadline);
    }
    if (budget->Exceeded) {
        // The flag tells the interpreter to stop, even where it catches the error thrown below and
        // would go on with the next operator.
        if (cookie != nullptr)
            cookie->abort = 1;
        fz_throw(ctx, FZ_ERROR_ABORT, "the page's content is over its work budget");
    }
}

// Collects the bounds of filled and stroked paths. It works in two modes: by itself with a budget
// and cookie, or beside the text with neither.
struct DrawingDevice
{
    // Must stay the first member: the callbacks get an fz_device pointer and cast it to the whole
    // struct.
    fz_device base;
    // Borrowed from the caller, who must keep it alive for as long as the device runs.
    std::vector<DrawnPath>* paths;
    bool lastWasFill;
    // Beside the text: a path that cannot be recorded drops the drawings (`lost`), not the text.
    bool besideText;
    // Once set it stays set: no further path is added, and the drawings are not reported as
    // complete.
    bool lost;
    // Run by itself: its own budget (null beside the text, where the text's device counts).
    RunBudget* budget;
    fz_cookie* cookie;
};

// Adds one path without letting a C++ exception cross MuPDF's C frames; false when it could not.
bool TryAppend(std::vector<DrawnPath>* paths, const DrawnPath& path)
{
    try {
        // If the vector cannot grow, the paths already in it stay as they were.
        paths->push_back(path);
        return true;
    } catch (...) {
        return false;
    }
}

// A path that cannot be recorded fails the run, or beside the text loses only the drawings.
void Record(fz_context* ctx, DrawingDevice* device, const DrawnPath& path)
{
    // Applies only to a device run by itself; beside the text PathsTaken does this count. A stroke
    // merged into its fill by StrokePath does not get here, so the pair counts as one path, while
    // PathsTaken counts both calls.
    if (device->budget != nullptr && ++device->budget->Paths > device->budget->MaxPaths)
        fz_throw(ctx, FZ_ERROR_GENERIC, "too many paths on the page");
    if (device->lost || TryAppend(device->paths, path))
        return;
    // Reached only when the append failed, not when the drawings were lost earlier.
    if (!device->besideText)
        fz_throw(ctx, FZ_ERROR_GENERIC, "out of memory while reading drawings");
    device->lost = true;
}

// The bounds are in the space ctm maps to. No stroke state is passed, so line width does not widen
// the box and a fill and a stroke of one path give equal bounds, which StrokePath relies on.
fz_rect PathBounds(fz_context* ctx, const fz_path* path, fz_matrix ctm)
{
    // Geometry only: a horizontal rule keeps its zero height.
    return fz_bound_path(ctx, path, nullptr, ctm);
}

// Exact comparison is enough here, since the same path under the same matrix gives the same
// floats.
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
    // Spending comes first, so a path over the budget is neither measured nor recorded.
    Spend(ctx, device->budget, device->cookie);
    const fz_rect bounds = PathBounds(ctx, path, ctm);
    // A box with zero height still counts as valid: a rule from x 50 to 550 at y 700 has bounds
    // (50, 700, 550, 700). A path with invalid bounds is recorded as well, with that flag false.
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
        // The source pointer is only compared, never followed. The address alone would not do,
        // because a later path can be allocated where an earlier one was freed, so the bounds must
        // match as well.
        if (last.source == path && SameRect(last.bounds, bounds)) {
            last.stroked = true;
            // Only one stroke joins a fill: fill, stroke, stroke of the same path gives one entry
            // that is both filled and stroked, then one that is only stroked.
            device->lastWasFill = false;
            return;
        }
    }
    Record(ctx, device, DrawnPath{bounds, fz_is_valid_rect(bounds) != 0, true, false, path});
    device->lastWasFill = false;
}

void OtherImage(fz_context*, fz_device* dev, fz_image*, fz_matrix, float, fz_color_params)
{
    // An image drawn between a fill and a stroke means the two are not one fill-then-stroke
    // operation, so the stroke must get its own entry.
    reinterpret_cast<DrawingDevice*>(dev)->lastWasFill = false;
}

void OtherDrawing(fz_context*, fz_device* dev, const fz_text*, fz_matrix, fz_colorspace*, const float*, float,
                  fz_color_params)
{
    // Filled text breaks up a fill and stroke pair in the same way as an image.
    reinterpret_cast<DrawingDevice*>(dev)->lastWasFill = false;
}

// Passes what the structured text needs on to its device and counts the glyphs on the way. Past
// the limit it stops the interpreter (through the cookie) and drops the rest, so a page of
// millions of letters is never built in full. With `drawings` set, the paths, images and filled
// text also go to that device, as they reach it when it runs the page by itself.
struct CountingTextDevice
{
    // First member, so that Counting can cast the device pointer back to this struct.
    fz_device base;
    // The structured text device. Its callbacks are called directly through their pointers, which
    // may be null, hence the check before each call.
    fz_device* target;
    // Null when the caller wants no drawings.
    DrawingDevice* drawings;
    // Must not be null: CountGlyphs writes to it without a check.
    fz_cookie* cookie;
    std::size_t glyphs;
    std::size_t limit;
    // Set by the glyph limit alone and kept apart from the budget's own flag, because the outcome
    // differs: too many glyphs discard the text, a spent budget keeps what was read.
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
    // Spend may throw, so the target sees the clip only if it was within the budget. The other
    // forwarding callbacks keep this order.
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

// Passed on like the clips themselves, so that the target sees clips and pops in matching pairs.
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
    // The count goes on past the cap, so the budget still knows how many images there were. With a
    // cap of 500 the 500th image is passed on and the 501st is not. Images and image masks share
    // this count.
    ++budget->Images;
    return budget->Images <= budget->MaxImages;
}

// Past the limit the text is not passed on: the run is stopped instead.
void CountGlyphs(fz_context* ctx, fz_device* dev, const fz_text* text)
{
    SpendOn(ctx, dev);
    CountingTextDevice* device = Counting(dev);
    if (!device->exceeded) {
        // A text object is a linked list of spans. A negative length is taken as 0, as the cast to
        // size_t would turn it into a huge number.
        for (const fz_text_span* span = text->head; span != nullptr; span = span->next)
            device->glyphs += std::size_t(std::max(span->len, 0));
        // The whole text object is counted before it is passed on. With a limit of 2,000,000, a
        // page of exactly that many glyphs is still read, and the object that brings one more is
        // dropped whole.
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
    // Tells the drawing device about the text, so that fills and strokes pair up as they would in
    // a run of its own.
    if (DrawingDevice* drawings = Counting(dev)->drawings)
        OtherDrawing(ctx, &drawings->base, text, ctm, colorspace, color, alpha, params);
}

void CountStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                     fz_matrix ctm, fz_colorspace* colorspace, const float* color, float alpha,
                     fz_color_params params)
{
    fz_device* target = Counting(dev)->target;
    // The drawing device is not told of stroked text, because it has no callback for it when run
    // by itself either; both modes must break up pairs at the same operations.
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
    // TakeImage stands first in the condition so that an image is counted even if the target has
    // no callback for it.
    if (TakeImage(ctx, dev) && target->fill_image)
        target->fill_image(ctx, target, image, ctm, alpha, params);
    // Done for images past the cap as well, since a drawing device run by itself would see them.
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
    // Paths are counted only when drawings are wanted, so otherwise the count stays as it was.
    // With a cap of 500,000 the 500,001st path sets the flag, without an error, and the text run
    // goes on.
    if (drawings != nullptr && budget != nullptr && ++budget->Paths > budget->MaxPaths)
        drawings->lost = true;
    // The device is returned even when its drawings are lost; the callers check the flag before
    // they record anything.
    return drawings;
}

void ForwardFillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm,
                     fz_colorspace* colorspace, const float* color, float alpha, fz_color_params params)
{
    // Called before anything is forwarded, so that a run over its budget stops before either
    // device sees the path.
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

} // namespace

// Runs the page's own content without annotations or widgets. The identity matrix keeps the
// coordinates in MuPDF's page space.
void MuPdfPageRun::RunPageContents(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie)
{
    fz_run_page_contents(ctx, page, device, fz_identity, cookie);
}

namespace {

// Makes the device that collects a page's paths into `drawn`.
DrawingDevice* NewDrawingDevice(fz_context* ctx, std::vector<DrawnPath>* drawn, bool besideText,
                                RunBudget* budget = nullptr, fz_cookie* cookie = nullptr)
{
    // MuPDF hands out zeroed memory for the device, so lastWasFill and lost start as false without
    // being set here.
    DrawingDevice* device = fz_new_derived_device(ctx, DrawingDevice);
    device->paths = drawn;
    device->besideText = besideText;
    device->budget = budget;
    device->cookie = cookie;
    // Clips matter only as work to be counted, so they are hooked up only when there is a budget.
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

// Runs the annotations and widgets, as a run of the whole page does after its contents.
bool RunAnnotationsAndWidgets(fz_context* ctx, fz_page* page, DrawingDevice* device)
{
    bool ran = false;
    // The variable changes inside fz_try and is read after a possible long jump, so the compiler
    // must not keep it in a register.
    fz_var(ran);
    fz_try(ctx)
    {
        fz_run_page_annots(ctx, page, &device->base, fz_identity, nullptr);
        fz_run_page_widgets(ctx, page, &device->base, fz_identity, nullptr);
        fz_close_device(ctx, &device->base);
        ran = true;
    }
    // The error is swallowed on purpose of the return value: the text is already read, and false
    // only marks the drawings as incomplete.
    fz_catch(ctx)
    {
    }
    // A path that could not be stored raises no error beside the text, so the flag has to be
    // checked as well.
    return ran && !device->lost;
}

} // namespace

// Reads the text through `run`, with the paths beside it when `drawings` is given. A content error
// or a spent budget still returns the text read so far, flagged in the result; too many glyphs
// return no page. Running out of memory during the run is raised as a MuPDF error. The budget is
// taken by reference, so the caller sees its counts afterwards.
MuPdfStructuredText MuPdfPageRun::ReadStructuredText(fz_context* ctx, fz_page* page, const fz_stext_options& options,
                                                     std::size_t limit, ContentRunner run,
                                                     MuPdfDrawingsBesideText* drawings, MuPdfRunBudget& budget)
{
    MuPdfStructuredText result;
    // Created before fz_try: if this throws, there is nothing to release yet.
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
        // Reset first, so that each early way out leaves the drawings marked incomplete. The
        // vector may then hold some of the paths, so Complete must be checked before it is used.
        drawings->Complete = false;
        drawings->Drawn->clear();
    }
    // Marks the state of the context's messages, so that one logged during the run can be noticed
    // even when no error is raised. The empty mark is not compared when no drawings are wanted.
    const MuPdfContext::MessageMark before =
        drawings != nullptr ? drawings->Context->Messages() : MuPdfContext::MessageMark{};
    fz_try(ctx)
    {
        textDevice = fz_new_stext_device(ctx, stext, &options);
        counter = fz_new_derived_device(ctx, CountingTextDevice);
        counter->target = textDevice;
        // The same cookie goes to `run` below; that is how an abort set in a callback reaches the
        // interpreter.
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
            // Given no budget and no cookie, as the counting device already spends for both.
            drawingDevice = NewDrawingDevice(ctx, drawings->Drawn, true);
            counter->drawings = drawingDevice;
        }
        counter->base.fill_path = ForwardFillPath;
        counter->base.stroke_path = ForwardStrokePath;
        // The inner try keeps an error in the content from reaching the outer catch, which would
        // drop the text read so far.
        fz_try(ctx)
        {
            run(ctx, page, &counter->base, &cookie);
        }
        fz_catch(ctx)
        {
            // An error that follows from one of the limits is an expected stop, not a failure of
            // the content.
            if (!counter->exceeded && !budget.Exceeded) {
                // Memory is not the content's fault: the page fails as it always did.
                if (fz_caught(ctx) == FZ_ERROR_MEMORY)
                    fz_rethrow(ctx);
                failed = true;
                CopyCaughtMessage(ctx, result.Failure);
            }
        }
        // Copied now because the counting device is dropped before the value is needed at the end.
        exceeded = counter->exceeded;
        // Closing ends the line the run was in, where it stopped early too.
        fz_try(ctx)
        {
            fz_close_device(ctx, textDevice);
        }
        fz_catch(ctx)
        {
            // A failed close is raised only after a run that ended normally; after an early stop
            // the error is ignored and the text read is kept.
            if (!failed && !budget.Exceeded && !exceeded)
                fz_rethrow(ctx);
        }
        // The drawings count as complete only if nothing at all went wrong: no limit hit, no error
        // thrown or merely counted by the interpreter, nothing incomplete and no new message. Text
        // is kept under looser terms.
        if (drawingDevice != nullptr && !exceeded && !failed && !budget.Exceeded && cookie.errors == 0
            && cookie.incomplete == 0 && drawings->Context->Messages() == before) {
            // Annotations and widgets go to the drawing device alone, so this step adds nothing to
            // the text. The messages are compared again because this run can log some too.
            drawings->Complete =
                RunAnnotationsAndWidgets(ctx, page, drawingDevice) && drawings->Context->Messages() == before;
        }
    }
    fz_always(ctx)
    {
        // Any of these may still be null if an earlier step threw; fz_drop_device accepts that.
        // The counting device does not own its target, so the text device is dropped separately.
        fz_drop_device(ctx, reinterpret_cast<fz_device*>(drawingDevice));
        fz_drop_device(ctx, reinterpret_cast<fz_device*>(counter));
        fz_drop_device(ctx, textDevice);
    }
    fz_catch(ctx)
    {
        // On an error nobody receives the page, so it is released here before the error goes on.
        fz_drop_stext_page(ctx, stext);
        fz_rethrow(ctx);
    }
    result.OverBudget = budget.Exceeded;
    result.Failed = failed;
    result.ImagesLeftOut = budget.ImagesLeftOut();
    result.PathsRead = budget.Paths;
    // The text over the glyph limit is thrown away, while the flags and counts above are still
    // returned.
    if (exceeded) {
        fz_drop_stext_page(ctx, stext);
        return result;
    }
    // Ownership passes to the caller, who has to drop the page.
    result.Page = stext;
    return result;
}

// Has the same shape as RunPageContents, but includes the annotations and widgets after the
// contents.
void MuPdfPageRun::RunWholePage(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie)
{
    fz_run_page(ctx, page, device, fz_identity, cookie);
}

// Collects the paths alone and adds them to `drawn` without clearing it. Here a limit or a failure
// raises a MuPDF error, and `drawn` may then hold part of the paths. The budget is a copy, so its
// counts do not reach the caller.
void MuPdfPageRun::CollectDrawings(fz_context* ctx, fz_page* page, std::vector<MuPdfDrawnPath>* drawn, ContentRunner run,
                                   MuPdfRunBudget budget)
{
    DrawingDevice* device = nullptr;
    fz_cookie cookie = {};
    fz_var(device);
    fz_try(ctx)
    {
        // Here the device gets the budget and cookie itself, since no counting device stands in
        // front of it.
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

} // namespace qzo
