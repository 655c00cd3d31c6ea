#include "webview/manipulators/FontFamilyManipulator.h"

#include "core/json/AotJsonUtilities.h"
#include "core/visuals/FontStandIns.h"

namespace qzo {

std::optional<QString> FontFamilyManipulator::GetScript() const
{
    // The family keeps its name; a free stand-in follows it in the page's font list, for
    // machines where the named family is not installed.
    const QString family = m_family.value_or(QString());
    const std::optional<QString> standIn = family.isEmpty() ? std::nullopt : FontStandIns::StandInFor(family);
    QString script = QStringLiteral("if (window.Qzo) window.Qzo.setFont(") + AotJsonUtilities::Serialize(family);
    if (standIn)
        script += QStringLiteral(", ") + AotJsonUtilities::Serialize(*standIn);
    return script + QStringLiteral(");");
}

} // namespace qzo
