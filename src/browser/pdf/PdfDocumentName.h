#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace qzo {

// The name a web PDF goes by, shown to the reader in place of its download's file name: the file
// name the server gives in "Content-Disposition" (the "filename*" form first, then "filename"),
// else the last segment of the address's path, percent-decoded. Whatever the server sends, the
// result is a bare name: folders, control and direction-changing characters are taken out and
// its length is held.
class PdfDocumentName
{
public:
    static constexpr int MaximumLength = 120;

    // The name to show: from the header, else from the address; none when neither gives one.
    static std::optional<QString> Choose(const QByteArray& contentDisposition, const QUrl& address);
    static std::optional<QString> FromContentDisposition(const QByteArray& header);
    static std::optional<QString> FromAddress(const QUrl& address);
    // The text as a bare, printable name; none when nothing of it is left.
    static std::optional<QString> Clean(const QString& text);
};

} // namespace qzo
