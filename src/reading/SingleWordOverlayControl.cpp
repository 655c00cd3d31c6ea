/*
 * Draws a single word centred on a plain background and shrinks it when it would not fit. The word
 * is held as a prefix and a suffix with a font each, so its beginning can be bold.
 * UpdateDisplayedWord refreshes these four values from the current word and appearance; measuring,
 * scaling and painting then read them, so it has to run after either changes.
 */
#include "reading/SingleWordOverlayControl.h"

#include "core/cursors/CursorStateUtilities.h"
#include "core/visuals/BionicText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace qzo {

SingleWordOverlayControl::SingleWordOverlayControl(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SingleWordOverlay"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Both fonts are set here so that measuring and painting work before the first word arrives.
    m_prefixFont = m_appearance.MakeFont(FontSize(), ReadingAppearance::BoldWeight);
    m_suffixFont = m_appearance.MakeFont(FontSize(), ReadingAppearance::RegularWeight);
}

void SingleWordOverlayControl::UpdateAppearance(const QColor& foreground, const QColor& background,
    double sizeFactor, const std::optional<QString>& fontFamily, ViewerWeights weight)
{
    m_appearance.Weight = weight;
    m_appearance.Background = background;
    m_appearance.Foreground = foreground;
    m_appearance.SizeFactor = ReadingAppearance::EffectiveSizeFactor(sizeFactor);
    m_appearance.FontFamily = fontFamily;
    UpdateDisplayedWord();
}

void SingleWordOverlayControl::UpdateDisplayedWord()
{
    const qsizetype boldLength = m_appearance.IsBionic() ? BionicText::BoldPrefixLength(m_currentWord) : 0;
    // With a bold length of 3, "reading" becomes "rea" and "ding". A length of 0 leaves the whole
    // word in the suffix.
    if (boldLength > 0) {
        m_prefix = m_currentWord.left(boldLength);
        m_suffix = m_currentWord.mid(boldLength);
        m_prefixFont = m_appearance.MakeFont(FontSize(), ReadingAppearance::BoldWeight);
        m_suffixFont = m_appearance.MakeFont(FontSize(), ReadingAppearance::RegularWeight);
    } else {
        m_prefix.clear();
        m_suffix = m_currentWord;
        m_prefixFont = m_appearance.MakeFont(FontSize(), m_appearance.TextWeight());
        // The unused prefix font is matched as well, because its metrics still count towards
        // height and baseline.
        m_suffixFont = m_prefixFont;
    }
    update();
}

void SingleWordOverlayControl::ApplyApplicationCursor(bool on)
{
    CursorStateUtilities::ApplyCursor(this, on);
}

// Gives the size before scaling. An empty word has no width but still the height of the font.
QSizeF SingleWordOverlayControl::MeasuredWordSize() const
{
    const QFontMetricsF prefixMetrics(m_prefixFont);
    const QFontMetricsF suffixMetrics(m_suffixFont);
    const double width = (m_prefix.isEmpty() ? 0 : prefixMetrics.horizontalAdvance(m_prefix))
        + (m_suffix.isEmpty() ? 0 : suffixMetrics.horizontalAdvance(m_suffix));
    return {width, std::max(prefixMetrics.height(), suffixMetrics.height())};
}

double SingleWordOverlayControl::ContentScale() const
{
    const QSizeF word = MeasuredWordSize();
    const double availableWidth = std::max(0.0, width() - 2 * Margin);
    const double availableHeight = std::max(0.0, height() - 2 * Margin);
    // Starting from 1 means a word is shrunk but never enlarged. For a word 500 wide with 400
    // available the scale is 0.8; the tighter of width and height decides. Margins that use up the
    // whole widget give 0.
    double scale = 1.0;
    if (word.width() > 0)
        scale = std::min(scale, availableWidth / word.width());
    if (word.height() > 0)
        scale = std::min(scale, availableHeight / word.height());
    return std::max(0.0, scale);
}

void SingleWordOverlayControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_appearance.Background);
    const QSizeF word = MeasuredWordSize();
    const double scale = ContentScale();
    // The background is already filled at this point, so an empty word still clears the previous
    // one.
    if (word.width() <= 0 || scale <= 0)
        return;

    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(m_appearance.Foreground);
    // The origin moves to the centre before scaling, so that offset stays in widget units while
    // the word is placed with its unscaled measurements.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);

    const QFontMetricsF prefixMetrics(m_prefixFont);
    const QFontMetricsF suffixMetrics(m_suffixFont);
    const double ascent = std::max(prefixMetrics.ascent(), suffixMetrics.ascent());
    const double descent = std::max(prefixMetrics.descent(), suffixMetrics.descent());
    // Centres the line box on the origin: with ascent 30 and descent 10 the baseline is at 10, and
    // the box reaches from -20 to 20. Both parts share this baseline.
    const double baseline = (ascent - descent) / 2;
    double x = -word.width() / 2;
    if (!m_prefix.isEmpty()) {
        painter.setFont(m_prefixFont);
        painter.drawText(QPointF(x, baseline), m_prefix);
        x += prefixMetrics.horizontalAdvance(m_prefix);
    }
    painter.setFont(m_suffixFont);
    painter.drawText(QPointF(x, baseline), m_suffix);
}

} // namespace qzo
