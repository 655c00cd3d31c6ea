#include "pdf/parser/MuPdfContext.h"

#include "pdf/parser/PdfParserError.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <mupdf/fitz.h>
}

namespace qzo {
namespace {

Q_LOGGING_CATEGORY(lcMuPdf, "qzo.pdf.parser")

void RouteWarning(void* count, const char* message)
{
    ++*static_cast<std::size_t*>(count);
    qCWarning(lcMuPdf).noquote() << QString::fromUtf8(message);
}

void RouteError(void* count, const char* message)
{
    ++*static_cast<std::size_t*>(count);
    qCWarning(lcMuPdf).noquote() << "error:" << QString::fromUtf8(message);
}

} // namespace

namespace {

// MuPDF's cache of decoded fonts and images. Pages are read one after the other and every image
// is converted once, so a small cache keeps memory bound by the largest page, not the document:
// what it keeps is mostly images already converted, and a font or an image every page uses
// still fits many times over.
constexpr size_t kStoreBytes = 16u << 20;

// Every block MuPDF asks for carries its size and the room it was given in a header, so the
// budget knows what a free or a resize gives back. The header keeps the block aligned as malloc's
// own.
constexpr size_t kHeaderBytes = std::max(alignof(std::max_align_t), 2 * sizeof(size_t));

struct BlockHeader
{
    size_t Size;
    size_t Room;
};

BlockHeader ReadHeader(const unsigned char* block)
{
    BlockHeader header{};
    std::memcpy(&header, block, sizeof(header));
    return header;
}

void WriteHeader(unsigned char* block, size_t size, size_t room)
{
    const BlockHeader header{size, room};
    std::memcpy(block, &header, sizeof(header));
}

bool FitsBudget(const MuPdfContext::MemoryBudget& budget, size_t more)
{
    return more <= budget.Limit - std::min(budget.Limit, budget.Used);
}

void* BudgetMalloc(void* opaque, size_t size)
{
    auto* budget = static_cast<MuPdfContext::MemoryBudget*>(opaque);
    if (size > SIZE_MAX - kHeaderBytes || !FitsBudget(*budget, size))
        return nullptr; // MuPDF empties its cache and tries again, then reports out of memory
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeaderBytes));
    if (block == nullptr)
        return nullptr;
    WriteHeader(block, size, size);
    budget->Used += size;
    return block + kHeaderBytes;
}

void BudgetFree(void* opaque, void* pointer)
{
    if (pointer == nullptr)
        return;
    auto* budget = static_cast<MuPdfContext::MemoryBudget*>(opaque);
    unsigned char* block = static_cast<unsigned char*>(pointer) - kHeaderBytes;
    budget->Used -= ReadHeader(block).Room;
    std::free(block);
}

// MuPDF grows some arrays by a fixed step (the glyphs of one text run among them): a block that
// grows is given half as much room again, so a long run costs a few copies instead of one per
// step, whatever the C library's realloc does in place.
void* BudgetRealloc(void* opaque, void* pointer, size_t size)
{
    if (pointer == nullptr)
        return BudgetMalloc(opaque, size);
    auto* budget = static_cast<MuPdfContext::MemoryBudget*>(opaque);
    unsigned char* block = static_cast<unsigned char*>(pointer) - kHeaderBytes;
    const BlockHeader old = ReadHeader(block);
    if (size <= old.Room && size >= old.Room / 2) {
        WriteHeader(block, size, old.Room);
        return pointer;
    }
    if (size > SIZE_MAX - kHeaderBytes)
        return nullptr;
    size_t room = size;
    if (size > old.Room) {
        const size_t grown = old.Room + old.Room / 2;
        if (grown > size && grown <= SIZE_MAX - kHeaderBytes && FitsBudget(*budget, grown - old.Room))
            room = grown;
        else if (!FitsBudget(*budget, size - old.Room))
            return nullptr;
    }
    auto* resized = static_cast<unsigned char*>(std::realloc(block, room + kHeaderBytes));
    if (resized == nullptr)
        return nullptr;
    WriteHeader(resized, size, room);
    budget->Used = budget->Used - old.Room + room;
    return resized + kHeaderBytes;
}

} // namespace

MuPdfContext::MuPdfContext(size_t memoryLimit)
{
    m_budget.Limit = memoryLimit;
    // MuPDF keeps its own copy of the allocator; the budget it points to lives as long as this.
    fz_alloc_context allocator{&m_budget, BudgetMalloc, BudgetRealloc, BudgetFree};
    m_context = fz_new_context(&allocator, nullptr, kStoreBytes);
    if (m_context == nullptr) {
        throw PdfParserError(QStringLiteral("The PDF reader could not start (out of memory)."),
                             PdfParserErrorKind::TooLarge);
    }
    fz_set_warning_callback(m_context, RouteWarning, &m_messagesLogged);
    fz_set_error_callback(m_context, RouteError, &m_messagesLogged);
}

// Messages() reads MuPDF's count of held-back warnings from the context itself, a field MuPDF
// keeps private: check it is still there and still means that before moving to another version.
static_assert(FZ_VERSION_MAJOR == 1 && FZ_VERSION_MINOR == 21,
              "MuPdfContext::Messages() reads fz_context's warning count as MuPDF 1.21 keeps it");

MuPdfContext::MessageMark MuPdfContext::Messages() const
{
    // A warning repeating the one before is only counted (not reported) until another message comes.
    return {m_messagesLogged, m_context->warn.count};
}

MuPdfContext::~MuPdfContext()
{
    if (m_document != nullptr) {
        fz_try(m_context)
        {
            fz_drop_document(m_context, m_document);
        }
        fz_catch(m_context)
        {
        }
    }
    fz_drop_context(m_context);
}

QString MuPdfContext::CaughtMessage(fz_context* context)
{
    const char* message = fz_caught_message(context);
    return message != nullptr ? QString::fromUtf8(message) : QString();
}

PdfParserErrorKind MuPdfContext::CaughtKind(fz_context* context, PdfParserErrorKind otherwise)
{
    return fz_caught(context) == FZ_ERROR_MEMORY ? PdfParserErrorKind::TooLarge : otherwise;
}

} // namespace qzo
