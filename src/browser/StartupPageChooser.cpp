/*
 * Decides what the window opens first, from the settings or from a source text handed to it. Both
 * ways use the same address policy, so a host without a scheme can come back with an http
 * fallback. The results only describe the choice; nothing is opened here.
 */
#include "browser/StartupPageChooser.h"

#include "browser/LexoraAddressUtilities.h"
#include "core/AppConfig.h"

#include <QFileInfo>

namespace qzo {

namespace {

// "localhost:8080/a", "127.0.0.1/a" or "example.org": a host name or address, without a scheme,
// that is not a file. A colon after the host must begin a port, so "mailto:a@b.org" and other
// addresses with a scheme of their own stay what they are.
bool IsHostWithoutScheme(const QString& text)
{
    // An existing file or folder of that name wins over reading the text as a host.
    if (text.isEmpty() || text.contains(QStringLiteral("://")) || QFileInfo::exists(text))
        return false;
    if (!LexoraAddressUtilities::LooksLikeHostnameOrAddress(text))
        return false;
    if (!LexoraAddressUtilities::IsWellFormedAbsoluteAddress(text))
        return true;
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return colon > 0 && colon + 1 < text.size() && text.at(colon + 1).isDigit();
}

} // namespace

StartupPageChooser::ConfiguredChoice StartupPageChooser::ChooseConfiguredStartupPage(const AppConfig& config,
                                                                                     const SchemelessAddressPolicy& policy)
{
    using Kind = ConfiguredChoice::Kind;
    std::optional<SchemelessAddressPolicy::Resolution> address;
    switch (config.StartupPage) {
    case StartupPageKind::Help:
        return {Kind::HelpPage, {}};
    case StartupPageKind::LastVisited:
        address = LexoraAddressUtilities::ResolveStoredStartAddress(config.LastVisitedUrl, policy);
        break;
    case StartupPageKind::CustomUrl:
        address = LexoraAddressUtilities::ResolveStoredStartAddress(config.StartupCustomUrl, policy);
        break;
    default:
        break;
    }
    // A stored address that did not resolve ends at the start page, like an unknown setting.
    if (address)
        return {Kind::Address, address->Address, address->InsecureFallbackAddress};
    return {Kind::StartPage, {}};
}

StartupPageChooser::InitialSource StartupPageChooser::ClassifyInitialSource(const QString& source,
                                                                           const SchemelessAddressPolicy& policy)
{
    using Kind = InitialSource::Kind;
    const QString text = LexoraAddressUtilities::TrimSourceText(source);
    // This test comes before the one for absolute addresses, which "localhost:8080" might also
    // satisfy. If the policy finds no address, the text goes on to the tests below.
    if (IsHostWithoutScheme(text)) {
        if (const std::optional<SchemelessAddressPolicy::Resolution> address = policy.Resolve(text))
            return {Kind::Address, address->Address, false, address->InsecureFallbackAddress};
    }
    if (LexoraAddressUtilities::IsWellFormedAbsoluteAddress(text)) {
        // The marker is removed before the check, so the address that is judged is the very one
        // returned.
        QString address = text;
        address.remove(QStringLiteral("kx://"));
        if (!LexoraAddressUtilities::IsOpenableSourceAddress(address))
            return {Kind::Refused, address, false};
        return {Kind::Address, address, false};
    }
    // A folder fails isFile() and ends as Invalid. The suffix is what follows the last dot, so
    // "Report.PDF" is a PDF and "a.pdf.txt" is not.
    const QFileInfo file(text);
    if (!text.isEmpty() && file.exists() && file.isFile())
        return {Kind::File, text, file.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0};
    return {Kind::Invalid, text, false};
}

} // namespace qzo
