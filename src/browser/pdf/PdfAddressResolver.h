#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qzo {

// The window's rules for finding a PDF behind an address: whether an address looks like a PDF,
// which local file it names, which web address of a PDF it holds (also when escaped or wrapped
// in another address), and the name a downloaded copy gets. Text rules ignore letter case.
class PdfAddressResolver
{
public:
    static constexpr int MaximumBaseNameLength = 48;

    static bool IsPdfAddressLike(const QString& text);

    // An existing local PDF: a path or a "file:" address, cut right after its first ".pdf".
    static std::optional<QString> TryResolveDirectLocalPdfPath(const QString& text);
    // As above, after trimming white space and surrounding double quotes; a "file://" address
    // wrapped (escaped) in another address is dug out, but never one buried in a web address.
    static std::optional<QString> TryResolveLocalPdfPath(const QString& text);
    // An http or https address whose path ends with ".pdf"; its absolute form, query included.
    static std::optional<QString> TryResolveDirectRemotePdfAddress(const QString& text);
    static std::optional<QString> TryResolveRemotePdfAddress(const QString& text);

    // A name inside the download folder: a cleaned base name of at most 48 characters, "-", the
    // first 16 hex digits of the SHA-256 of the address and ".pdf". Never a path.
    static QString BuildSafeDownloadedPdfFileName(const QString& fileName, const QString& address);
    static bool HasPdfSignature(const QByteArray& bytes);
};

} // namespace qzo
