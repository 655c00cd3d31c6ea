#pragma once

#include "core/Color.h"
#include "core/SettingsEnums.h"

#include <QString>

#include <optional>

namespace qzo {

// One colour-range rule of an advanced colour scheme: colours near Source become Target.
struct ColorRangeMapping
{
    std::optional<QString> Name;
    bool IsEnabled = true;
    ColorRangeTarget TargetProperty = ColorRangeTarget::Background;
    double Tolerance = 8.0;  // percent; the settings offer 0 to 100
    Color Source = Color::FromArgb(0xFFFFFFFF);
    Color Target = Color::FromArgb(0xFFF0F0F0);

    // The colours in their settings-file text form; setting parses and throws FormatError.
    QString SerializedSource() const;
    void SetSerializedSource(const QString& text);
    QString SerializedTarget() const;
    void SetSerializedTarget(const QString& text);

    friend bool operator==(const ColorRangeMapping&, const ColorRangeMapping&) = default;
};

}  // namespace qzo
