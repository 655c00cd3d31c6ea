#pragma once

#include "core/ColorRangeMapping.h"
#include "webview/manipulators/ScriptManipulator.h"

#include <QList>

namespace qzo {

// Sends the enabled colour-range rules to the page engine; an empty list clears the page's rules.
class AdvancedColorManipulator : public ScriptManipulator
{
public:
    AdvancedColorManipulator(IWebView2Handler& handler, const std::optional<QList<ColorRangeMapping>>& rules,
                             bool immediate);

    std::optional<QString> GetScript() const override;
    // The kept rules as the engine reads them: a compact JSON array.
    QString RulesJson() const;
    static QString TargetPropertyText(ColorRangeTarget target);

private:
    QList<ColorRangeMapping> m_rules;
    bool m_immediate = false;
};

} // namespace qzo
