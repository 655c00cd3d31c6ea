#pragma once

#include "core/Color.h"
#include "core/ColorRangeMapping.h"
#include "core/SettingsEnums.h"

#include <QList>
#include <QString>

#include <optional>

namespace qzo {

// A named colour scheme: fixed (one foreground and one background colour) or advanced
// (an ordered list of colour-range rules). The name is the scheme's identity.
struct CustomColorScheme
{
    std::optional<QString> Name;
    bool IsEnabled = true;
    CustomColorSchemeKind Kind = CustomColorSchemeKind::Fixed;
    QList<ColorRangeMapping> ColorRangeMappings;
    Color Foreground;  // transparent black until set
    Color Background;

    // Enabled, fixed, no name, both colours transparent black (what a scheme read from a file starts as).
    CustomColorScheme() = default;

    // A fixed, enabled scheme.
    CustomColorScheme(const QString& name, Color foreground, Color background);

    // A scheme of the given kind with black on white and the given rules.
    CustomColorScheme(const QString& name, CustomColorSchemeKind kind, bool enabled,
                      const QList<ColorRangeMapping>& rules = {});

    QString SerializedForeground() const;
    void SetSerializedForeground(const QString& text);
    QString SerializedBackground() const;
    void SetSerializedBackground(const QString& text);

    friend bool operator==(const CustomColorScheme&, const CustomColorScheme&) = default;
};

}  // namespace qzo
