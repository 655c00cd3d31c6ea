#pragma once

#include <QAbstractButton>
#include <QStringList>

#include <functional>

namespace qzo {

// The frame of every setting card ("CardBorder", style class "InteractiveCard"): background
// "CardBackgroundBrush", border "CardBorderBrush" of width 2, corner radius 12, padding 40 / 32,
// 32 below. A clickable frame is a focusable button (pointer, Enter or Space) that shows the hover
// and "Active" looks; a plain frame takes neither focus nor clicks. The colour rule card uses a
// plain frame with the clickable looks.
class SettingCardBorder : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Kind
    {
        Clickable,
        Plain,
        PlainWithClickableLooks,
    };

    explicit SettingCardBorder(Kind kind, QWidget* parent = nullptr);

    Kind FrameKind() const { return m_kind; }
    bool HasClickableLooks() const { return m_kind != Kind::Plain; }

    const QStringList& StyleClasses() const { return m_classes; }
    bool HasStyleClass(const QString& name) const { return m_classes.contains(name); }
    // Adds the class unless it is there; removes it when present.
    void AddStyleClass(const QString& name);
    void RemoveStyleClass(const QString& name);

    // The colours and border width the frame shows in its current state.
    QColor CurrentBackground() const;
    QColor CurrentBorder() const;
    double CurrentBorderWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The narrowest width the frame may take, when its card can rearrange itself below the
    // minimum width of its layout as it stands.
    void SetMinimumWidthRule(std::function<int()> rule) { m_minimumWidth = std::move(rule); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool IsActiveLook() const;
    bool IsPointerOver() const;

    Kind m_kind;
    std::function<int()> m_minimumWidth;
    QStringList m_classes{QStringLiteral("InteractiveCard")};
};

} // namespace qzo
