#pragma once

#include "core/cursors/IApplicationCursorAware.h"
#include "reading/ISingleWordView.h"
#include "reading/ReadingAppearance.h"

#include <QFont>
#include <QSizeF>
#include <QWidget>

namespace qzo {

// The Focus view: a plain coloured area with one large word in the middle. A word wider than the
// view is shrunk to fit inside the margins; a short word keeps its font size. With the Bioniq
// weight the first half of the word is drawn bold.
class SingleWordOverlayControl final : public QWidget, public ISingleWordView, public IApplicationCursorAware
{
    Q_OBJECT

public:
    static constexpr double BaseFontSize = 120;
    static constexpr double Margin = 32;

    explicit SingleWordOverlayControl(QWidget* parent = nullptr);

    QString CurrentWord() const { return m_currentWord; }
    void SetCurrentWord(const QString& word) override { m_currentWord = word; }
    void UpdateDisplayedWord() override;
    void UpdateAppearance(const QColor& foreground, const QColor& background, double sizeFactor,
        const std::optional<QString>& fontFamily, ViewerWeights weight);
    void ApplyApplicationCursor(bool on) override;

    const ReadingAppearance& Appearance() const { return m_appearance; }
    double FontSize() const { return BaseFontSize * m_appearance.SizeFactor; }
    // What is shown: the bold start (empty unless Bioniq splits the word) and the rest.
    QString PrefixText() const { return m_prefix; }
    QString SuffixText() const { return m_suffix; }
    QFont PrefixFont() const { return m_prefixFont; }
    QFont SuffixFont() const { return m_suffixFont; }
    // The word's natural size at its font size, and the factor (at most 1) it is drawn at.
    QSizeF MeasuredWordSize() const;
    double ContentScale() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_currentWord;
    ReadingAppearance m_appearance;
    QString m_prefix;
    QString m_suffix = QStringLiteral("...");
    QFont m_prefixFont;
    QFont m_suffixFont;
};

} // namespace qzo
