/*
 * Turns colour mapping rules into one script call that hands them to the page as a JSON array. The
 * constructor keeps the enabled rules in their given order, RulesJson writes them out, and
 * GetScript wraps the result in the immediate or the ordinary call.
 */
#include "webview/manipulators/AdvancedColorManipulator.h"

#include "core/json/AotJsonUtilities.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace qzo {

AdvancedColorManipulator::AdvancedColorManipulator(IWebView2Handler& handler,
                                                   const std::optional<QList<ColorRangeMapping>>& rules,
                                                   bool immediate)
    : ScriptManipulator(handler), m_immediate(immediate)
{
    // No list and a list of disabled rules end alike: the script is still produced, with "[]" as
    // its argument.
    if (rules) {
        for (const ColorRangeMapping& rule : *rules) {
            if (rule.IsEnabled)
                m_rules.append(rule);
        }
    }
}

std::optional<QString> AdvancedColorManipulator::GetScript() const
{
    const QString call = m_immediate ? QStringLiteral("window.Qzo.setColorMappingsImmediate(")
                                     : QStringLiteral("window.Qzo.setColorMappings(");
    return call + RulesJson() + QStringLiteral(");");
}

QString AdvancedColorManipulator::RulesJson() const
{
    // Names are serialised like values, so key("source") yields the quoted name followed by a
    // colon.
    const auto key = [](const char* name) { return AotJsonUtilities::Serialize(QString::fromLatin1(name)) + u':'; };
    QString json = QStringLiteral("[");
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        const ColorRangeMapping& rule = m_rules[i];
        if (i > 0)
            json += u',';
        // NaN would pass through clamp and be written as "nan", which is not JSON, so it becomes
        // 0. Otherwise -5 becomes 0 and 120 becomes 100. The shortest form writes 0.1 as 0.1, with
        // a point in every locale.
        const double tolerance = std::isnan(rule.Tolerance) ? 0.0 : std::clamp(rule.Tolerance, 0.0, 100.0);
        json += u'{' + key("source") + AotJsonUtilities::Serialize(CssColor(rule.Source)) + u','
                + key("target") + AotJsonUtilities::Serialize(CssColor(rule.Target)) + u','
                + key("tolerance") + QString::number(tolerance, 'g', QLocale::FloatingPointShortest) + u','
                + key("property") + AotJsonUtilities::Serialize(TargetPropertyText(rule.TargetProperty)) + u'}';
    }
    return json + u']';
}

QString AdvancedColorManipulator::TargetPropertyText(ColorRangeTarget target)
{
    switch (target) {
    case ColorRangeTarget::Text:
        return QStringLiteral("text");
    case ColorRangeTarget::Border:
        return QStringLiteral("border");
    case ColorRangeTarget::All:
        return QStringLiteral("all");
    // Leaves the switch for the final return, so a value outside the enumeration is also written
    // as "background".
    case ColorRangeTarget::Background:
        break;
    }
    return QStringLiteral("background");
}

} // namespace qzo
