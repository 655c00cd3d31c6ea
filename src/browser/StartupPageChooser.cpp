#include "browser/StartupPageChooser.h"

#include "browser/LexoraAddressUtilities.h"
#include "core/AppConfig.h"

#include <QFileInfo>

namespace qzo {

StartupPageChooser::ConfiguredChoice StartupPageChooser::ChooseConfiguredStartupPage(const AppConfig& config)
{
    using Kind = ConfiguredChoice::Kind;
    std::optional<QString> address;
    switch (config.StartupPage) {
    case StartupPageKind::Help:
        return {Kind::HelpPage, {}};
    case StartupPageKind::LastVisited:
        address = LexoraAddressUtilities::ResolveStoredStartAddress(config.LastVisitedUrl);
        break;
    case StartupPageKind::CustomUrl:
        address = LexoraAddressUtilities::ResolveStoredStartAddress(config.StartupCustomUrl);
        break;
    default:
        break;
    }
    if (address)
        return {Kind::Address, *address};
    return {Kind::StartPage, {}};
}

StartupPageChooser::InitialSource StartupPageChooser::ClassifyInitialSource(const QString& source)
{
    using Kind = InitialSource::Kind;
    const QString text = LexoraAddressUtilities::TrimSourceText(source);
    if (LexoraAddressUtilities::IsWellFormedAbsoluteAddress(text)) {
        QString address = text;
        address.remove(QStringLiteral("kx://"));
        if (!LexoraAddressUtilities::IsOpenableSourceAddress(address))
            return {Kind::Refused, address, false};
        return {Kind::Address, address, false};
    }
    const QFileInfo file(text);
    if (!text.isEmpty() && file.exists() && file.isFile())
        return {Kind::File, text, file.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0};
    return {Kind::Invalid, text, false};
}

} // namespace qzo
