/*
 * Passes a JavaScript string literal, inner quotes included, because the base class splices it
 * unescaped into setWeight(...).
 */
#pragma once

#include "webview/manipulators/WeightManipulator.h"

namespace qzo {

// The italic text weight.
class ItalicWeightManipulator : public WeightManipulator
{
public:
    explicit ItalicWeightManipulator(IWebView2Handler& handler)
        : WeightManipulator(handler, QStringLiteral("'italic'"))
    {
    }
};

} // namespace qzo
