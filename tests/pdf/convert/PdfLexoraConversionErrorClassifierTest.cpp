/*
 * Checks which conversion error kind the classifier gives to each thrown exception. A table pairs
 * a throwing callable with its expected kind; KindOf runs the callable, catches the error as a
 * std::exception reference and passes it on, so the kind has to come from the object's dynamic
 * type or the parser kind it carries.
 */
#include "pdf/convert/PdfLexoraConversionErrorClassifier.h"

#include "pdf/convert/PdfLexoraFileNotFoundError.h"
#include "pdf/output/PdfLexoraOutputError.h"
#include "pdf/parser/PdfParserError.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

namespace qzo {
namespace {

PdfLexoraConversionErrorKind KindOf(const std::function<void()>& fail)
{
    try {
        fail();
    } catch (const std::exception& error) {
        return PdfLexoraConversionErrorClassifier::Classify(error);
    }
    // Reached only when the callable returns normally; the returned Unknown alone would let a case
    // that expects Unknown pass.
    ADD_FAILURE() << "nothing was thrown";
    return PdfLexoraConversionErrorKind::Unknown;
}

TEST(PdfLexoraConversionErrorClassifierTest, ParserKindsCarryOverAndOtherErrorsAreSortedByType)
{
    using Kind = PdfLexoraConversionErrorKind;
    const QString text = QStringLiteral("detail");
    // Reserving more than max_size() throws std::length_error before allocating, so that case
    // covers a second standard type beside bad_alloc.
    const std::vector<std::pair<std::function<void()>, Kind>> cases{
        {[&] { throw PdfParserError(text); }, Kind::Unreadable},
        {[&] { throw PdfParserError(text, PdfParserErrorKind::Damaged); }, Kind::Damaged},
        {[&] { throw PdfParserError(text, PdfParserErrorKind::Protected); }, Kind::Protected},
        {[&] { throw PdfParserError(text, PdfParserErrorKind::TooLarge); }, Kind::TooLarge},
        {[&] { throw PdfLexoraFileNotFoundError(text, text); }, Kind::Unreadable},
        {[] { throw std::bad_alloc(); }, Kind::TooLarge},
        {[] { std::vector<int>().reserve(std::vector<int>().max_size() + 1); }, Kind::TooLarge},
        {[&] { throw PdfLexoraOutputError(text); }, Kind::Unknown},
        {[] { throw std::runtime_error("the view is gone"); }, Kind::Unknown},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(KindOf(cases[i].first), cases[i].second) << "case " << i;
}

} // namespace
} // namespace qzo
