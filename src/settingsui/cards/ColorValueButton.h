#pragma once

#include <QAbstractButton>

namespace qzo {

// The swatch button of the colour cards (style class "ColorValueButton"): 80 x 60, no frame,
// hover or pressed look of its own; it shows only its content, which fills it. Its keyboard focus
// shows as the settings' focus mark (FocusMarkOverlay) around the frame it sits in.
class ColorValueButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ColorValueButton(QWidget* parent = nullptr);

    // The content fills the button and lets its clicks through to it.
    void SetContent(QWidget* content);
    QWidget* Content() const { return m_content; }

    QSize sizeHint() const override { return QSize(80, 60); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content = nullptr;
};

} // namespace qzo
