#pragma once

#include <QSize>
#include <QWidget>

namespace qzo {

// Holds one content widget at a base size times a scale: the host's size (and so the scroll
// extent of the scroll area around it) grows with the scale. Qt widgets have no layout
// transform, so the content is laid out over the larger area rather than magnified.
class LayoutTransformHost : public QWidget
{
    Q_OBJECT

public:
    explicit LayoutTransformHost(QWidget* parent = nullptr);

    void SetContent(QWidget* content);
    QWidget* Content() const { return m_content; }

    double Scale() const { return m_scale; }
    void SetScale(double scale);
    // The size at scale 1, normally the client size of the window.
    void SetBaseSize(QSize size);
    QSize BaseSize() const { return m_base; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplySize();

    QWidget* m_content = nullptr;
    QSize m_base{760, 620};
    double m_scale = 1.0;
};

} // namespace qzo
