#include "pdf/parser/MuPdfContext.h"

#include "pdf/parser/PdfParserError.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace qzo {
namespace {

Q_LOGGING_CATEGORY(lcMuPdf, "qzo.pdf.parser")

void RouteWarning(void*, const char* message)
{
    qCWarning(lcMuPdf).noquote() << QString::fromUtf8(message);
}

void RouteError(void*, const char* message)
{
    qCWarning(lcMuPdf).noquote() << "error:" << QString::fromUtf8(message);
}

} // namespace

namespace {

// MuPDF's cache of decoded fonts and images. Pages are read one after the other and every image
// is converted once, so a modest cache keeps memory bound by the largest page, not the document.
constexpr size_t kStoreBytes = 64u << 20;

// Every block MuPDF asks for carries its size in a header, so the budget knows what a free or a
// resize gives back. The header keeps the block aligned as malloc's own.
constexpr size_t kHeaderBytes = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t) : sizeof(size_t);

void* BudgetMalloc(void* opaque, size_t size)
{
    auto* budget = static_cast<MuPdfMemoryBudget*>(opaque);
    if (size > budget->Limit - std::min(budget->Limit, budget->Used))
        return nullptr; // MuPDF empties its cache and tries again, then reports out of memory
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeaderBytes));
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, &size, sizeof(size));
    budget->Used += size;
    return block + kHeaderBytes;
}

void BudgetFree(void* opaque, void* pointer)
{
    if (pointer == nullptr)
        return;
    auto* budget = static_cast<MuPdfMemoryBudget*>(opaque);
    unsigned char* block = static_cast<unsigned char*>(pointer) - kHeaderBytes;
    size_t size = 0;
    std::memcpy(&size, block, sizeof(size));
    budget->Used -= size;
    std::free(block);
}

void* BudgetRealloc(void* opaque, void* pointer, size_t size)
{
    if (pointer == nullptr)
        return BudgetMalloc(opaque, size);
    auto* budget = static_cast<MuPdfMemoryBudget*>(opaque);
    unsigned char* block = static_cast<unsigned char*>(pointer) - kHeaderBytes;
    size_t old = 0;
    std::memcpy(&old, block, sizeof(old));
    if (size > old && size - old > budget->Limit - std::min(budget->Limit, budget->Used))
        return nullptr;
    auto* resized = static_cast<unsigned char*>(std::realloc(block, size + kHeaderBytes));
    if (resized == nullptr)
        return nullptr;
    std::memcpy(resized, &size, sizeof(size));
    budget->Used = budget->Used - old + size;
    return resized + kHeaderBytes;
}

// Deeper page trees than this are not mapped (real ones are a few levels deep).
constexpr int kMaxPageTreeDepth = 64;

// The pages of a page tree counted as MuPDF maps them (a Pages node holds Kids, a Page node is a
// page), or -1 for a tree it would not map in full: a loop, a node of another type, nesting past
// kMaxPageTreeDepth, more nodes than `visits` allows (shared subtrees can multiply a small file
// into billions of nodes). MuPDF's map leaves the places of pages that the page count promises
// but the tree lacks unfilled, so the map is only used when this count and the page count agree.
// `onPath` marks the object numbers of the nodes above; it is sized before, as nothing here may
// allocate between MuPDF's try and catch.
int CountMappedPages(fz_context* ctx, pdf_obj* node, std::vector<char>& onPath, int depth, long long& visits)
{
    if (depth > kMaxPageTreeDepth || --visits < 0)
        return -1;
    pdf_obj* type = pdf_dict_get(ctx, node, PDF_NAME(Type));
    if (pdf_name_eq(ctx, type, PDF_NAME(Page)))
        return 1;
    if (!pdf_name_eq(ctx, type, PDF_NAME(Pages)))
        return -1;
    const int number = pdf_to_num(ctx, node);
    if (number < 0 || std::size_t(number) >= onPath.size() || (number > 0 && onPath[std::size_t(number)]))
        return -1;
    if (number > 0)
        onPath[std::size_t(number)] = 1;
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    const int kidCount = pdf_array_len(ctx, kids);
    int total = 0;
    for (int i = 0; i < kidCount && total >= 0; ++i) {
        const int below = CountMappedPages(ctx, pdf_array_get(ctx, kids, i), onPath, depth + 1, visits);
        total = below < 0 ? -1 : total + below;
    }
    if (number > 0)
        onPath[std::size_t(number)] = 0;
    return total;
}

} // namespace

MuPdfContext::MuPdfContext()
{
    // MuPDF keeps its own copy of the allocator; the budget it points to lives as long as this.
    fz_alloc_context allocator{&m_budget, BudgetMalloc, BudgetRealloc, BudgetFree};
    m_context = fz_new_context(&allocator, nullptr, kStoreBytes);
    if (m_context == nullptr) {
        throw PdfParserError(QStringLiteral("The PDF reader could not start (out of memory)."));
    }
    fz_set_warning_callback(m_context, RouteWarning, nullptr);
    fz_set_error_callback(m_context, RouteError, nullptr);
    bool failed = false;
    fz_try(m_context)
    {
        fz_register_document_handlers(m_context);
    }
    fz_catch(m_context)
    {
        failed = true;
    }
    if (failed) {
        const QString message = CaughtMessage(m_context);
        fz_drop_context(m_context);
        m_context = nullptr;
        throw PdfParserError(QStringLiteral("The PDF reader could not start: %1").arg(message));
    }
}

void MuPdfContext::CachePageTree(fz_document* document)
{
    pdf_document* pdf = pdf_document_from_fz_document(m_context, document);
    if (pdf == nullptr || m_pageTreeCached)
        return;
    std::vector<char> onPath;
    try {
        onPath.assign(std::size_t(std::max(0, pdf_xref_len(m_context, pdf))) + 1, 0);
    } catch (...) {
        return;
    }
    fz_try(m_context)
    {
        const int count = fz_count_pages(m_context, document);
        pdf_obj* root = pdf_dict_get(m_context, pdf_dict_get(m_context, pdf_trailer(m_context, pdf), PDF_NAME(Root)),
                                     PDF_NAME(Pages));
        // A sound tree visits each of its objects once.
        long long visits = std::min(4LL * count, 2LL * (long long)(onPath.size())) + 1024;
        if (count > 0 && CountMappedPages(m_context, root, onPath, 0, visits) == count) {
            pdf_load_page_tree(m_context, pdf);
            m_pageTreeCached = true;
        }
    }
    fz_catch(m_context)
    {
        m_pageTreeCached = false;
    }
}

MuPdfContext::~MuPdfContext()
{
    if (m_document != nullptr) {
        fz_try(m_context)
        {
            if (m_pageTreeCached)
                pdf_drop_page_tree(m_context, pdf_document_from_fz_document(m_context, m_document));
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

} // namespace qzo
