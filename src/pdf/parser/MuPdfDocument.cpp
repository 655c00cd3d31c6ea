#include "pdf/parser/MuPdfDocument.h"

#include "pdf/parser/MuPdfPage.h"
#include "pdf/parser/PdfParserError.h"
#include "pdf/parser/PdfThreadCpuClock.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <vector>

namespace qzo {
namespace {

// Below this many pages side by side in the root of the page tree, loading a page by its number
// costs nothing worth saving.
constexpr int kWidePageTreeNode = 1024;

// MuPDF keeps every object it parsed in the document's cross-reference table until the document
// closes, so a long file's pages pile up there. Objects no page holds any more are let go between
// pages; this many table entries are swept for each page loaded.
constexpr int kXrefEntriesPerPageLoad = 256;

// MuPDF finds page N by counting through the kids of the page tree, so in a file whose pages all
// sit side by side in the root (tens of thousands of them) every page load walks them all. Such a
// root gets, in memory only, a level of nodes between it and its pages, about the square root of
// their number each, so a page is found in a few hundred steps. Only a root whose kids are all
// pages pointing back to it is changed: the new nodes carry nothing a page inherits, so every
// page still inherits what it did. MuPDF errors are thrown on.
void SplitWidePageTreeRoot(fz_context* ctx, pdf_document* document)
{
    pdf_obj* root = pdf_dict_getp(ctx, pdf_trailer(ctx, document), "Root/Pages");
    if (!pdf_is_indirect(ctx, root))
        return;
    pdf_obj* kids = pdf_dict_get(ctx, root, PDF_NAME(Kids));
    const int count = pdf_array_len(ctx, kids);
    if (count <= kWidePageTreeNode)
        return;
    const int rootNumber = pdf_to_num(ctx, root);
    for (int i = 0; i < count; ++i) {
        pdf_obj* kid = pdf_array_get(ctx, kids, i);
        if (!pdf_is_indirect(ctx, kid) || !pdf_name_eq(ctx, pdf_dict_get(ctx, kid, PDF_NAME(Type)), PDF_NAME(Page)))
            return;
        pdf_obj* parent = pdf_dict_get(ctx, kid, PDF_NAME(Parent));
        if (!pdf_is_indirect(ctx, parent) || pdf_to_num(ctx, parent) != rootNumber)
            return;
    }
    const int perNode = int(std::ceil(std::sqrt(double(count))));
    pdf_obj* levels = nullptr;
    pdf_obj* node = nullptr;
    pdf_obj* nodeKids = nullptr;
    fz_var(levels);
    fz_var(node);
    fz_var(nodeKids);
    fz_try(ctx)
    {
        // The new nodes are built first; the pages and the root are pointed at them last, by
        // replacing keys they hold (which allocates nothing), so an error while building leaves
        // the tree as it was.
        levels = pdf_new_array(ctx, document, (count + perNode - 1) / perNode);
        for (int first = 0; first < count; first += perNode) {
            const int last = std::min(count, first + perNode);
            nodeKids = pdf_new_array(ctx, document, last - first);
            for (int i = first; i < last; ++i)
                pdf_array_push(ctx, nodeKids, pdf_array_get(ctx, kids, i));
            node = pdf_add_object_drop(ctx, document, pdf_new_dict(ctx, document, 4));
            pdf_dict_put(ctx, node, PDF_NAME(Type), PDF_NAME(Pages));
            pdf_dict_put(ctx, node, PDF_NAME(Parent), root);
            pdf_dict_put_int(ctx, node, PDF_NAME(Count), last - first);
            pdf_dict_put(ctx, node, PDF_NAME(Kids), nodeKids);
            pdf_drop_obj(ctx, nodeKids);
            nodeKids = nullptr;
            pdf_array_push(ctx, levels, node);
            pdf_drop_obj(ctx, node);
            node = nullptr;
        }
        for (int first = 0, group = 0; first < count; first += perNode, ++group) {
            pdf_obj* parent = pdf_array_get(ctx, levels, group);
            for (int i = first; i < std::min(count, first + perNode); ++i)
                pdf_dict_put(ctx, pdf_array_get(ctx, kids, i), PDF_NAME(Parent), parent);
        }
        pdf_dict_put(ctx, root, PDF_NAME(Kids), levels);
    }
    fz_always(ctx)
    {
        pdf_drop_obj(ctx, nodeKids);
        pdf_drop_obj(ctx, node);
        pdf_drop_obj(ctx, levels);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
}

// The information dictionary's title, white space collapsed; empty when there is none or it
// cannot be read. Longer titles are cut: a title is a line, not a text.
QString ReadTitle(fz_context* ctx, fz_document* document)
{
    constexpr int Longest = 1024;
    char buffer[Longest] = {};
    int length = -1;
    fz_var(length);
    fz_try(ctx)
    {
        length = fz_lookup_metadata(ctx, document, FZ_META_INFO_TITLE, buffer, Longest);
    }
    fz_catch(ctx)
    {
        length = -1;
    }
    if (length <= 0)
        return {};
    buffer[Longest - 1] = '\0';
    QString title = QString::fromUtf8(buffer);
    for (QChar& c : title)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    return title.simplified();
}

// MuPDF climbs a page's parents only so far for what it inherits, and finds a page through its
// tree only so deep (a tree 500 levels deep without any cycle fails as "cycle in page tree"),
// and trusts the root's /Count (a negative one hides pages that are there). A tree whose first
// page lies deeper than this, or whose root gives no pages, is rebuilt in memory as one root over
// its pages, walking it once (each node once, so a cycle ends the walk) with what each page
// inherits copied onto the page. MuPDF errors are thrown on.
constexpr int kDeepPageTree = 32;
constexpr std::size_t kMaxPageTreeNodes = 4'000'000;

// How deep the tree's first page lies, following first kids only (at most `limit` + 1 levels):
// a cheap look that reads one path, not the whole tree.
int FirstPageDepth(fz_context* ctx, pdf_obj* root, int limit)
{
    int depth = 0;
    for (pdf_obj* node = root; depth <= limit; ++depth) {
        pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
        if (!pdf_is_array(ctx, kids) || pdf_array_len(ctx, kids) == 0)
            break;
        node = pdf_array_get(ctx, kids, 0);
    }
    return depth;
}

// The walk's state is plain data in MuPDF blocks: MuPDF errors are long jumps, and no C++ object
// may be alive in the frames they leave.
constexpr int kInherited = 4;

struct PageTreeVisit
{
    pdf_obj* Node;
    int Depth;
    pdf_obj* Inherited[kInherited];
};

struct PageTreeLeaf
{
    pdf_obj* Page;
    pdf_obj* Inherited[kInherited];
};

// Makes room for one more entry in a MuPDF block of `room` entries (MuPDF errors are thrown on).
template <typename Entry>
Entry* Grown(fz_context* ctx, Entry* entries, std::size_t used, std::size_t* room)
{
    if (used < *room)
        return entries;
    const std::size_t more = std::max<std::size_t>(64, *room);
    if (*room > std::numeric_limits<int>::max() - more)
        fz_throw(ctx, FZ_ERROR_MEMORY, "page tree too large to walk");
    entries = static_cast<Entry*>(fz_realloc(ctx, entries, (*room + more) * sizeof(Entry)));
    *room += more;
    return entries;
}

void FlattenPageTree(fz_context* ctx, pdf_document* document, int pageCount)
{
    pdf_obj* root = pdf_dict_getp(ctx, pdf_trailer(ctx, document), "Root/Pages");
    if (!pdf_is_indirect(ctx, root) || !pdf_is_dict(ctx, root))
        return;
    // The usual tree is not walked at all.
    if (pageCount > 0 && FirstPageDepth(ctx, root, kDeepPageTree) <= kDeepPageTree)
        return;
    // What a page inherits, from the nearest node that has it.
    pdf_obj* const inherited[kInherited] = {PDF_NAME(Resources), PDF_NAME(MediaBox), PDF_NAME(CropBox),
                                            PDF_NAME(Rotate)};
    const int objects = pdf_xref_len(ctx, document);
    PageTreeVisit* stack = nullptr;
    std::size_t stackUsed = 0;
    std::size_t stackRoom = 0;
    PageTreeLeaf* pages = nullptr;
    std::size_t pagesUsed = 0;
    std::size_t pagesRoom = 0;
    unsigned char* seen = nullptr; // one bit per object number
    std::size_t seenCount = 0;
    pdf_obj* kids = nullptr;
    fz_var(stack);
    fz_var(stackUsed);
    fz_var(stackRoom);
    fz_var(pages);
    fz_var(pagesUsed);
    fz_var(pagesRoom);
    fz_var(seen);
    fz_var(kids);
    fz_try(ctx)
    {
        const auto mark = [&](int number) {
            if (number <= 0 || number >= objects || (seen[number / 8] & (1u << (number % 8))) != 0)
                return false;
            seen[number / 8] |= static_cast<unsigned char>(1u << (number % 8));
            ++seenCount;
            return true;
        };
        seen = static_cast<unsigned char*>(fz_calloc(ctx, std::size_t(std::max(objects, 0)) / 8 + 1, 1));
        stack = Grown(ctx, stack, stackUsed, &stackRoom);
        stack[stackUsed++] = PageTreeVisit{root, 0, {}};
        mark(pdf_to_num(ctx, root));
        int deepest = 0;
        while (stackUsed > 0 && seenCount < kMaxPageTreeNodes) {
            PageTreeVisit visit = stack[--stackUsed];
            for (int k = 0; k < kInherited; ++k) {
                if (pdf_obj* value = pdf_dict_get(ctx, visit.Node, inherited[k]))
                    visit.Inherited[k] = value;
            }
            pdf_obj* nodeKids = pdf_dict_get(ctx, visit.Node, PDF_NAME(Kids));
            if (!pdf_is_array(ctx, nodeKids)) {
                if (visit.Node != root) {
                    pages = Grown(ctx, pages, pagesUsed, &pagesRoom);
                    PageTreeLeaf& leaf = pages[pagesUsed++];
                    leaf.Page = visit.Node;
                    std::copy(std::begin(visit.Inherited), std::end(visit.Inherited), std::begin(leaf.Inherited));
                }
                deepest = std::max(deepest, visit.Depth);
                continue;
            }
            // Last to first, so that the first kid is walked first.
            for (int i = pdf_array_len(ctx, nodeKids) - 1; i >= 0; --i) {
                pdf_obj* kid = pdf_array_get(ctx, nodeKids, i);
                if (!pdf_is_indirect(ctx, kid) || !pdf_is_dict(ctx, kid) || !mark(pdf_to_num(ctx, kid)))
                    continue;
                stack = Grown(ctx, stack, stackUsed, &stackRoom);
                PageTreeVisit& next = stack[stackUsed++];
                next.Node = kid;
                next.Depth = visit.Depth + 1;
                std::copy(std::begin(visit.Inherited), std::end(visit.Inherited), std::begin(next.Inherited));
            }
        }
        if (pagesUsed > 0 && !(deepest <= kDeepPageTree && pageCount > 0)
            && pagesUsed <= std::size_t(std::numeric_limits<int>::max())) {
            kids = pdf_new_array(ctx, document, int(pagesUsed));
            for (std::size_t p = 0; p < pagesUsed; ++p) {
                pdf_array_push(ctx, kids, pages[p].Page);
                for (int k = 0; k < kInherited; ++k) {
                    if (pages[p].Inherited[k] != nullptr && pdf_dict_get(ctx, pages[p].Page, inherited[k]) == nullptr)
                        pdf_dict_put(ctx, pages[p].Page, inherited[k], pages[p].Inherited[k]);
                }
            }
            for (std::size_t p = 0; p < pagesUsed; ++p)
                pdf_dict_put(ctx, pages[p].Page, PDF_NAME(Parent), root);
            pdf_dict_put_int(ctx, root, PDF_NAME(Count), int(pagesUsed));
            pdf_dict_put(ctx, root, PDF_NAME(Kids), kids);
        }
    }
    fz_always(ctx)
    {
        pdf_drop_obj(ctx, kids);
        fz_free(ctx, seen);
        fz_free(ctx, pages);
        fz_free(ctx, stack);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
}

} // namespace

MuPdfDocument::MuPdfDocument(const QString& path, size_t memoryLimit,
                             std::shared_ptr<PdfDocumentWorkBudget> workBudget)
    : m_context(std::make_shared<MuPdfContext>(memoryLimit))
    , m_workBudget(workBudget ? std::move(workBudget)
                              : std::make_shared<PdfDocumentWorkBudget>(std::make_shared<PdfThreadCpuClock>()))
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        throw PdfParserError(QStringLiteral("The PDF file %1 does not exist.").arg(path));
    }
    if (info.size() == 0) {
        throw PdfParserError(QStringLiteral("The PDF file %1 is empty.").arg(path), PdfParserErrorKind::Damaged);
    }

    const QByteArray encodedPath = QFile::encodeName(path);
    fz_context* ctx = m_context->Context();
    fz_stream* stream = nullptr;
    fz_document* document = nullptr;
    int needsPassword = 0;
    int pageCount = 0;
    fz_var(stream);
    fz_var(document);
    fz_var(needsPassword);
    fz_var(pageCount);
    // A file that cannot be opened is unreadable; one that opens but is no PDF MuPDF can make
    // sense of is damaged.
    PdfParserErrorKind failure = PdfParserErrorKind::Unreadable;
    fz_var(failure);
    bool failed = false;
    fz_try(ctx)
    {
        stream = fz_open_file(ctx, encodedPath.constData());
        failure = PdfParserErrorKind::Damaged;
        // Always read as PDF, whatever the file is called or holds: MuPDF's readers of other
        // formats are not even linked in.
        document = &pdf_open_document_with_stream(ctx, stream)->super;
        // An encrypted file with an empty user password opens without asking.
        needsPassword = fz_needs_password(ctx, document) && !fz_authenticate_password(ctx, document, "");
        if (!needsPassword) {
            pageCount = fz_count_pages(ctx, document);
        }
    }
    fz_always(ctx)
    {
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx)
    {
        failed = true;
        failure = MuPdfContext::CaughtKind(ctx, failure);
    }
    m_context->SetDocument(document);
    if (failed) {
        throw PdfParserError(QStringLiteral("The file %1 cannot be read as a PDF document: %2")
                                 .arg(path, MuPdfContext::CaughtMessage(ctx)),
                             failure);
    }
    if (needsPassword) {
        throw PdfParserError(QStringLiteral("The PDF file %1 is protected by a password.").arg(path),
                             PdfParserErrorKind::Protected);
    }
    // A tree too deep for MuPDF, or whose root gives no pages, is flattened; one that cannot be
    // is read as it is.
    if (pdf_document* pdf = pdf_document_from_fz_document(ctx, document)) {
        fz_try(ctx)
        {
            FlattenPageTree(ctx, pdf, pageCount);
            pageCount = fz_count_pages(ctx, document);
        }
        fz_catch(ctx)
        {
            fz_warn(ctx, "page tree left as it is: %s", fz_caught_message(ctx));
        }
    }
    m_pageCount = pageCount;
    m_title = ReadTitle(ctx, document);
    // Only a matter of speed: a tree that cannot be split is read as it is.
    fz_try(ctx)
    {
        if (pdf_document* pdf = pdf_document_from_fz_document(ctx, document))
            SplitWidePageTreeRoot(ctx, pdf);
    }
    fz_catch(ctx)
    {
        fz_warn(ctx, "page tree left as it is: %s", fz_caught_message(ctx));
    }
    // What is cached now stays for the document's life: the trailer, the catalogue, what the
    // split changed or added, and the page tree as far as finding the last page reads it (in the
    // usual flat tree, every page's dictionary: finding page N reads those of all pages before
    // it, which would otherwise be read again after each sweep). What pages load after this may
    // go again. A tree that cannot be walked is left to fail on the page that needs it.
    if (pdf_document* pdf = pdf_document_from_fz_document(ctx, document)) {
        fz_try(ctx)
        {
            if (pageCount > 0)
                pdf_lookup_page_obj(ctx, pdf, pageCount - 1);
        }
        fz_catch(ctx)
        {
        }
        pdf_mark_xref(ctx, pdf);
        m_repairedWhenMarked = pdf_was_repaired(ctx, pdf) != 0;
    }
}

void MuPdfDocument::ForgetUnusedObjects()
{
    fz_context* ctx = m_context->Context();
    pdf_document* pdf = pdf_document_from_fz_document(ctx, m_context->Document());
    if (pdf == nullptr)
        return;
    // A repair while reading rebuilds the cross-reference table without the marks: a sweep would
    // then drop the catalogue and the page tree each time, and finding a page would read them again.
    if (pdf_was_repaired(ctx, pdf) != 0 && !m_repairedWhenMarked)
        return;
    // A pass over the whole cross-reference table costs about as much as loading a page of
    // kXrefEntriesPerPageLoad objects, so a large table is swept only every so many pages.
    const int interval = std::max(1, pdf_xref_len(ctx, pdf) / kXrefEntriesPerPageLoad);
    if (++m_pagesSinceSweep < interval)
        return;
    m_pagesSinceSweep = 0;
    pdf_clear_xref_to_mark(ctx, pdf);
}

PdfParserPagePtr MuPdfDocument::LoadPage(int index)
{
    fz_context* ctx = m_context->Context();
    fz_page* page = nullptr;
    fz_var(page);
    bool failed = false;
    PdfParserErrorKind failure = PdfParserErrorKind::Unreadable;
    fz_try(ctx)
    {
        ForgetUnusedObjects();
        page = fz_load_page(ctx, m_context->Document(), index);
        // The page box is read through the page's inherited attributes: a failure there is
        // a failure to load the page.
        fz_bound_page(ctx, page);
    }
    fz_catch(ctx)
    {
        fz_drop_page(ctx, page);
        page = nullptr;
        failed = true;
        // A page that cannot be loaded is a fault of the file's structure.
        failure = MuPdfContext::CaughtKind(ctx, PdfParserErrorKind::Damaged);
    }
    if (failed) {
        throw PdfParserError(QStringLiteral("Could not read page %1: %2")
                                 .arg(index + 1)
                                 .arg(MuPdfContext::CaughtMessage(ctx)),
                             failure);
    }
    return std::make_shared<MuPdfPage>(m_context, page, index + 1, m_workBudget);
}

} // namespace qzo
