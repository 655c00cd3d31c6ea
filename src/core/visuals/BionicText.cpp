/*
 * ApplyBionicTextToControl walks a widget tree and passes each label to ConvertLabel, which swaps
 * its text for the HTML from BuildBionicHtml or puts the old text back. The HTML is built by
 * cutting the text into alternating word and non-word runs of code points, with BoldCut deciding
 * where the bold part of a word ends. The original text, its format and the HTML last shown are
 * kept as dynamic properties of the label, and a valid saved text is what marks a label as
 * converted.
 */
#include "core/visuals/BionicText.h"

#include <QLabel>
#include <QStringView>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace qzo {

namespace {

// The saved state lives on the label itself, so it goes when the label goes.
const char* const SavedTextProperty = "qzoBionicSavedText";
const char* const SavedFormatProperty = "qzoBionicSavedFormat";
// Compared with the label's current text to tell whether the application has replaced it since the
// conversion.
const char* const ShownHtmlProperty = "qzoBionicShownHtml";

bool IsCombiningMark(char32_t codePoint)
{
    const QChar::Category category = QChar::category(codePoint);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

std::vector<char32_t> CodePoints(QStringView text)
{
    std::vector<char32_t> points;
    points.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid surrogate pair becomes one code point. A lone surrogate is kept as it is, and
        // FromCodePoints writes it back unchanged.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            points.push_back(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            points.push_back(c.unicode());
        }
    }
    return points;
}

QString FromCodePoints(const std::vector<char32_t>& points, size_t from, size_t to)
{
    QString text;
    for (size_t i = from; i < to; ++i) {
        const char32_t point = points[i];
        if (QChar::requiresSurrogates(point)) {
            text.append(QChar(QChar::highSurrogate(point)));
            text.append(QChar(QChar::lowSurrogate(point)));
        } else {
            text.append(QChar(static_cast<char16_t>(point)));
        }
    }
    return text;
}

// Escaping happens run by run after the cutting. Done earlier, the letters of an escaped ampersand
// would themselves be taken for a word and partly set in bold.
void AppendPlainRun(QString& html, const QString& run)
{
    html += run.toHtmlEscaped();
}

// End of a word's bold part: its first ceil(n / 2) code points and the marks on the last of them.
size_t BoldCut(const std::vector<char32_t>& points, size_t from, size_t to)
{
    // Five code points give 3 and four give 2. For n, e, U+0301 the first cut is 2, and the loop
    // moves it to 3 so that the accent stays with its e.
    size_t cut = from + (to - from + 1) / 2;
    while (cut < to && IsCombiningMark(points[cut]))
        ++cut;  // a mark belongs to the character it sits on
    return cut;
}

void AppendBionicToken(QString& html, const std::vector<char32_t>& points, size_t from, size_t to, bool word)
{
    const size_t length = to - from;
    if (!word || length < 2) {
        AppendPlainRun(html, FromCodePoints(points, from, to));
        return;
    }
    const size_t cut = BoldCut(points, from, to);
    html += QStringLiteral("<span style=\"font-weight:%1\">").arg(BionicText::BoldWeight);
    AppendPlainRun(html, FromCodePoints(points, from, cut));
    html += QStringLiteral("</span>");
    AppendPlainRun(html, FromCodePoints(points, cut, to));
}

void ConvertLabel(QLabel* label, bool on)
{
    const QVariant saved = label->property(SavedTextProperty);
    if (!on) {
        if (saved.isValid()) {
            // The format goes back before the text, so the saved text is not interpreted as rich
            // text on the way.
            label->setTextFormat(static_cast<Qt::TextFormat>(label->property(SavedFormatProperty).toInt()));
            label->setText(saved.toString());
            // Setting an invalid QVariant removes a dynamic property, so the label counts as
            // unconverted again.
            label->setProperty(SavedTextProperty, QVariant());
            label->setProperty(SavedFormatProperty, QVariant());
            label->setProperty(ShownHtmlProperty, QVariant());
        }
        return;
    }

    const QString current = label->text();
    QString text;
    if (!saved.isValid()) {
        if (current.isEmpty())
            return;
        // Labels that already show rich text keep their own markup.
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(current)))
            return;
        text = current;
        // Stored on the first conversion only; later the label's format is the RichText set below,
        // not its own.
        label->setProperty(SavedFormatProperty, static_cast<int>(label->textFormat()));
    } else if (!current.isEmpty() && current != label->property(ShownHtmlProperty).toString()) {
        text = current;  // the application changed the text meanwhile
    } else {
        // Starts again from the saved text, because converting the shown HTML would treat its
        // markup as words.
        text = saved.toString();
    }
    label->setProperty(SavedTextProperty, text);
    const QString html = BionicText::BuildBionicHtml(text);
    label->setProperty(ShownHtmlProperty, html);
    label->setTextFormat(Qt::RichText);
    label->setText(html);
}

} // namespace

bool BionicText::IsBionicWordCharacter(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        // These keep "don't" and "well-known" in one piece; the latter has ten code points, so
        // "well-" becomes bold.
        return codePoint == U'\'' || codePoint == U'_' || codePoint == U'\u2019' || codePoint == U'-';
    }
}

qsizetype BionicText::BoldPrefixLength(QStringView word)
{
    const std::vector<char32_t> points = CodePoints(word);
    if (points.size() < 2)
        return 0;
    const size_t cut = BoldCut(points, 0, points.size());
    // The cut counts code points but the result counts UTF-16 units: for two letters outside the
    // basic plane the cut is 1 and the result 2.
    qsizetype units = 0;
    for (size_t i = 0; i < cut; ++i)
        units += QChar::requiresSurrogates(points[i]) ? 2 : 1;
    return units;
}

QString BionicText::BuildBionicHtml(const QString& text)
{
    const std::vector<char32_t> points = CodePoints(text);
    // Rich text would otherwise collapse runs of blanks and line breaks.
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    size_t start = 0;
    while (start < points.size()) {
        const bool word = IsBionicWordCharacter(points[start]);
        // A token has at least one code point, so the outer loop always advances. "Hi, you" splits
        // into "Hi", ", " and "you", with "H" and "yo" in bold.
        size_t end = start + 1;
        while (end < points.size() && IsBionicWordCharacter(points[end]) == word)
            ++end;
        AppendBionicToken(html, points, start, end, word);
        start = end;
    }
    html += QStringLiteral("</span>");
    return html;
}

void BionicText::ApplyBionicTextToControl(QWidget* element, bool on, QSet<QWidget*>& visited)
{
    // A widget already in the set is skipped together with everything below it, so a later pass
    // over the same tree needs an empty set.
    if (!element || visited.contains(element))
        return;
    visited.insert(element);
    if (auto* label = qobject_cast<QLabel*>(element))
        ConvertLabel(label, on);
    // Direct children only, since the recursion reaches the deeper levels.
    const QList<QWidget*> children = element->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        ApplyBionicTextToControl(child, on, visited);
}

QString BionicText::SavedText(const QWidget* label)
{
    const QVariant saved = label ? label->property(SavedTextProperty) : QVariant();
    return saved.isValid() ? saved.toString() : QString();
}

} // namespace qzo
