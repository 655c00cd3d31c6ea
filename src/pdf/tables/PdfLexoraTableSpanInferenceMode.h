#pragma once

namespace qzo {

// How much structure the span inferer adds. Full also repairs over-wide rows, first-column
// group labels, packed sub-headers and sparse columns; it serves the text-grid detectors.
enum class PdfLexoraTableSpanInferenceMode
{
    Full = 0,
    HeaderOnly = 1,
};

} // namespace qzo
