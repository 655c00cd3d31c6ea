/*
 * Passes a JavaScript string literal, inner quotes included, because the base class splices it
 * unescaped into setWeight(...).
 */
#pragma once

#include "webview/manipulators/WeightManipulator.h"

namespace qzo {

// The bionic text weight.
class BionicWeightManipulator : public WeightManipulator
{
public:
    explicit BionicWeightManipulator(IWebView2Handler& handler)
        : WeightManipulator(handler, QStringLiteral("'bioniq'"))
    {
    }
};

} // namespace qzo
