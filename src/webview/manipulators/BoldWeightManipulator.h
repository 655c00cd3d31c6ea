#pragma once

#include "webview/manipulators/WeightManipulator.h"

namespace qzo {

// The bold text weight.
class BoldWeightManipulator : public WeightManipulator
{
public:
    explicit BoldWeightManipulator(IWebView2Handler& handler)
        : WeightManipulator(handler, QStringLiteral("'bold'"))
    {
    }
};

} // namespace qzo
