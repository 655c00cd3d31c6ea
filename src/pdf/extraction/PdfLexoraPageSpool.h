#pragma once

#include "pdf/model/PdfLexoraImage.h"
#include "pdf/model/PdfLexoraTableRuling.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <QByteArray>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;

namespace qzo {

// Holds what the first pass read of each page (its lines and images, and its rulings when they
// were read with them) until the second pass takes it back, in the same order, so that a long
// document is not held in memory page by page. The pages go to a temporary file that is removed
// with the spool; when no such file can be made they stay in memory. A page can be encoded and
// decoded away from the spool (on any thread), so that only its bytes pass through it.
class PdfLexoraPageSpool
{
public:
    PdfLexoraPageSpool();
    ~PdfLexoraPageSpool();
    PdfLexoraPageSpool(const PdfLexoraPageSpool&) = delete;
    PdfLexoraPageSpool& operator=(const PdfLexoraPageSpool&) = delete;

    using Rulings = std::optional<std::vector<PdfLexoraTableRuling>>;

    // A page's lines, images and rulings (none: not read) as the spool stores them.
    static QByteArray Encode(const PdfLexoraTextLineList& lines, const std::vector<PdfLexoraImage>& images,
                             const Rulings& rulings = std::nullopt);
    // The page Encode made the bytes of; its rulings into `rulings` when given. Throws
    // std::runtime_error when the bytes do not hold one page.
    static void Decode(const QByteArray& page, PdfLexoraTextLineList& lines, std::vector<PdfLexoraImage>& images,
                       Rulings* rulings = nullptr);

    // Adds the next page. Throws std::runtime_error when it cannot be stored, std::logic_error
    // after the first Take.
    void Put(const PdfLexoraTextLineList& lines, const std::vector<PdfLexoraImage>& images);
    // Adds the next page as Encode gave it.
    void PutEncoded(const QByteArray& page);
    // Takes back the next page in the order of Put; the first call ends the adding. Throws
    // std::runtime_error when the page cannot be read back, std::logic_error when none is left.
    void Take(PdfLexoraTextLineList& lines, std::vector<PdfLexoraImage>& images);
    // Takes back the next page's bytes, for Decode.
    QByteArray TakeEncoded();

private:
    std::unique_ptr<QIODevice> m_device;
    bool m_reading = false;
    // The byte count of each page not yet taken back, oldest first.
    std::deque<qsizetype> m_pageSizes;
};

} // namespace qzo
