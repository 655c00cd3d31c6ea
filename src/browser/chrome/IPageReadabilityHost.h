#pragma once

#include "core/Color.h"
#include "core/ColorRangeMapping.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace qzo {

// What the window needs of the web view host to restyle the page: colours, colour-range rules,
// font, weight, zoom and the load mask that hides the page while it is restyled.
class IPageReadabilityHost
{
public:
    virtual ~IPageReadabilityHost() = default;

    // The blocking variants flush the page engine's colour queue at once.
    virtual QCoro::Task<> ResetColors(bool blocking) = 0;
    virtual QCoro::Task<> ChangeColor(Color foreground, Color background, bool blocking) = 0;
    virtual QCoro::Task<> ChangeAdvancedColorMappings(QList<ColorRangeMapping> rules, bool blocking) = 0;
    virtual QCoro::Task<> UpdateTextSelectionAppearance(bool useCustomColors, Color foreground, Color background) = 0;
    virtual QCoro::Task<> ResetFontFamily() = 0;
    virtual QCoro::Task<> ChangeFontFamily(QString family) = 0;
    virtual QCoro::Task<> SetItalicReading(bool on) = 0;
    virtual QCoro::Task<> SetBoldReading(bool on) = 0;
    virtual QCoro::Task<> SetBioniqReading(bool on) = 0;
    virtual QCoro::Task<> SetNormalReading() = 0;
    virtual QCoro::Task<> Zoom(double factor) = 0;

    virtual int BeginReadabilityLoadMask() = 0;
    virtual void HideReadabilityLoadMask(int key) = 0;
    // The key of the mask most recently begun.
    virtual int CurrentReadabilityLoadMaskKey() const = 0;
};

}  // namespace qzo
