#pragma once

#include "webview/manipulators/WeightManipulator.h"

namespace qzo {

// The normal text weight.
class NormalWeightManipulator : public WeightManipulator
{
public:
    explicit NormalWeightManipulator(IWebView2Handler& handler)
        : WeightManipulator(handler, QStringLiteral("null"))
    {
    }
};

} // namespace qzo
