/*
 * Derives two texts from the current page, its title and the address to remember, and keeps the
 * browser's own generated pages out of both as addresses.
 */
#include "browser/WindowTitleRule.h"

#include "browser/LexoraAddressUtilities.h"

namespace qzo {

QString WindowTitleRule::ComposeWindowTitle(
    bool usePageTitle, const QString& pageTitle, const QString& address, const QString& dataFolder)
{
    if (!usePageTitle)
        return FixedTitle;
    const QString title = pageTitle.trimmed();
    // A generated page that has a title still shows it; only its address is held back below.
    if (!title.isEmpty())
        return title;
    const QString trimmedAddress = address.trimmed();
    if (trimmedAddress.isEmpty()
        || LexoraAddressUtilities::IsGeneratedApplicationPageAddress(trimmedAddress, dataFolder))
        return FixedTitle;
    return trimmedAddress;
}

std::optional<QString> WindowTitleRule::LastVisitedAddressFor(const QString& address, const QString& dataFolder)
{
    if (address.trimmed().isEmpty())
        return std::nullopt;
    QString resolved;
    if (!LexoraAddressUtilities::TryResolveSupportedAbsoluteUrl(address, resolved))
        return std::nullopt;
    // The test uses the resolved form, which is also the one returned, rather than the text as
    // given.
    if (LexoraAddressUtilities::IsGeneratedApplicationPageAddress(resolved, dataFolder))
        return std::nullopt;
    return resolved;
}

} // namespace qzo
