#include "pdf/parser/MuPdfDocument.h"

#include "pdf/parser/MuPdfPage.h"
#include "pdf/parser/PdfParserError.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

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

void FlattenPageTree(fz_context* ctx, pdf_document* document, int pageCount)
{
    pdf_obj* root = pdf_dict_getp(ctx, pdf_trailer(ctx, document), "Root/Pages");
    if (!pdf_is_indirect(ctx, root) || !pdf_is_dict(ctx, root))
        return;
    // The usual tree is not walked at all.
    if (pageCount > 0 && FirstPageDepth(ctx, root, kDeepPageTree) <= kDeepPageTree)
        return;
    // What a page inherits, from the nearest node that has it.
    static const std::array<pdf_obj*, 4> inherited = {PDF_NAME(Resources), PDF_NAME(MediaBox), PDF_NAME(CropBox),
                                                      PDF_NAME(Rotate)};
    struct Visit
    {
        pdf_obj* Node;
        int Depth;
        std::array<pdf_obj*, 4> Inherited;
    };
    std::vector<Visit> stack;
    std::vector<std::pair<pdf_obj*, std::array<pdf_obj*, 4>>> pages;
    QSet<int> seen;
    int deepest = 0;
    try {
        stack.push_back({root, 0, {}});
        seen.insert(pdf_to_num(ctx, root));
        while (!stack.empty() && std::size_t(seen.size()) < kMaxPageTreeNodes) {
            Visit visit = stack.back();
            stack.pop_back();
            for (std::size_t k = 0; k < inherited.size(); ++k) {
                if (pdf_obj* value = pdf_dict_get(ctx, visit.Node, inherited[k]))
                    visit.Inherited[k] = value;
            }
            pdf_obj* kids = pdf_dict_get(ctx, visit.Node, PDF_NAME(Kids));
            if (!pdf_is_array(ctx, kids)) {
                if (visit.Node != root)
                    pages.emplace_back(visit.Node, visit.Inherited);
                deepest = std::max(deepest, visit.Depth);
                continue;
            }
            // Last to first, so that the first kid is walked first.
            for (int i = pdf_array_len(ctx, kids) - 1; i >= 0; --i) {
                pdf_obj* kid = pdf_array_get(ctx, kids, i);
                const int number = pdf_to_num(ctx, kid);
                if (!pdf_is_indirect(ctx, kid) || !pdf_is_dict(ctx, kid) || seen.contains(number))
                    continue;
                seen.insert(number);
                stack.push_back({kid, visit.Depth + 1, visit.Inherited});
            }
        }
    } catch (...) {
        fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory while walking the page tree");
    }
    if (pages.empty() || (deepest <= kDeepPageTree && pageCount > 0))
        return;
    if (pages.size() > std::size_t(std::numeric_limits<int>::max()))
        return;
    pdf_obj* kids = pdf_new_array(ctx, document, int(pages.size()));
    fz_try(ctx)
    {
        for (const auto& [page, values] : pages) {
            pdf_array_push(ctx, kids, page);
            for (std::size_t k = 0; k < inherited.size(); ++k) {
                if (values[k] != nullptr && pdf_dict_get(ctx, page, inherited[k]) == nullptr)
                    pdf_dict_put(ctx, page, inherited[k], values[k]);
            }
        }
        for (const auto& entry : pages)
            pdf_dict_put(ctx, entry.first, PDF_NAME(Parent), root);
        pdf_dict_put_int(ctx, root, PDF_NAME(Count), int(pages.size()));
        pdf_dict_put(ctx, root, PDF_NAME(Kids), kids);
    }
    fz_always(ctx)
    {
        pdf_drop_obj(ctx, kids);
    }
    fz_catch(ctx)
    {
        fz_rethrow(ctx);
    }
}

} // namespace

MuPdfDocument::MuPdfDocument(const QString& path, size_t memoryLimit)
    : m_context(std::make_shared<MuPdfContext>(memoryLimit))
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
    return std::make_shared<MuPdfPage>(m_context, page, index + 1);
}

} // namespace qzo
