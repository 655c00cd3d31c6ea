#include "webview/manipulators/FontFamilyManipulator.h"

#include "core/json/AotJsonUtilities.h"

namespace qzo {

std::optional<QString> FontFamilyManipulator::GetScript() const
{
    return QStringLiteral("if (window.Qzo) window.Qzo.setFont(")
           + AotJsonUtilities::Serialize(m_family.value_or(QString())) + QStringLiteral(");");
}

} // namespace qzo
