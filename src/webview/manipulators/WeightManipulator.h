#pragma once

#include "webview/manipulators/ScriptManipulator.h"

namespace qzo {

// Sets the text weight of the page: a weight name the engine knows, or none for the normal weight.
class WeightManipulator : public ScriptManipulator
{
public:
    std::optional<QString> GetScript() const override
    {
        return QStringLiteral("if (window.Qzo) window.Qzo.setWeight(") + m_weightLiteral + QStringLiteral(");");
    }

protected:
    WeightManipulator(IWebView2Handler& handler, QString weightLiteral)
        : ScriptManipulator(handler), m_weightLiteral(std::move(weightLiteral))
    {
    }

private:
    QString m_weightLiteral;
};

} // namespace qzo
