#pragma once

#include "pdf/parser/PdfParserError.h"

#include <QString>

#include <cstddef>
#include <memory>

struct fz_context;
struct fz_document;

namespace qzo {

// One MuPDF context and the document opened in it. Every MuPDF handle of a conversion hangs off
// one of these; pages and images share it, so it is released after the last of them. Used on one
// thread only.
class MuPdfContext
{
public:
    // What MuPDF may hold at once in one context. A hostile file (a page of millions of letters,
    // a huge image) then fails its page with "out of memory" instead of taking the machine's.
    struct MemoryBudget
    {
        static constexpr size_t DefaultLimit = size_t(1) << 29; // 512 MiB

        size_t Limit = DefaultLimit;
        size_t Used = 0;
    };

    // Raises PdfParserError when MuPDF cannot make a context.
    explicit MuPdfContext(size_t memoryLimit = MemoryBudget::DefaultLimit);
    ~MuPdfContext();

    MuPdfContext(const MuPdfContext&) = delete;
    MuPdfContext& operator=(const MuPdfContext&) = delete;

    fz_context* Context() const { return m_context; }
    // What MuPDF holds now, its cache included.
    size_t MemoryInUse() const { return m_budget.Used; }
    fz_document* Document() const { return m_document; }
    // Takes ownership of the document.
    void SetDocument(fz_document* document) { m_document = document; }

    // Where MuPDF's warnings and errors stand: two marks differ when MuPDF said anything between
    // them, a repeat it holds back to count included. Every error MuPDF raises is said, those it
    // recovers from by itself (a font put in place of another, a repaired file) too, so a run a
    // mark vouches for is one in which nothing at all went amiss. The marks are of this context
    // only and, like it, read on its one thread: the count is plain, not atomic.
    struct MessageMark
    {
        size_t Logged = 0;
        int Held = 0;
        bool operator==(const MessageMark&) const = default;
    };
    MessageMark Messages() const;

    // The message MuPDF caught last, for an error raised after fz_catch.
    static QString CaughtMessage(fz_context* context);
    // What the error MuPDF caught last says about the file: too large when MuPDF ran out of
    // memory (its budget), else `otherwise`.
    static PdfParserErrorKind CaughtKind(fz_context* context, PdfParserErrorKind otherwise);

private:
    // Declared first: the budget outlives the context that counts against it.
    MemoryBudget m_budget;
    fz_context* m_context = nullptr;
    fz_document* m_document = nullptr;
    // The warnings and errors MuPDF reported through this context's callbacks.
    size_t m_messagesLogged = 0;
};

using MuPdfContextPtr = std::shared_ptr<MuPdfContext>;

} // namespace qzo
