#pragma once

#include "pdf/convert/IPdfLexoraConversionDebugSink.h"

#include <memory>

namespace qzo {

// Wants no report: the sink of every converter built without one.
class PdfLexoraNullConversionDebugSink final : public IPdfLexoraConversionDebugSink
{
public:
    static std::shared_ptr<IPdfLexoraConversionDebugSink> Instance()
    {
        static const std::shared_ptr<IPdfLexoraConversionDebugSink> instance =
            std::make_shared<PdfLexoraNullConversionDebugSink>();
        return instance;
    }

    bool IsEnabled() const override { return false; }
    void Write(const QString&) override {}
};

} // namespace qzo
