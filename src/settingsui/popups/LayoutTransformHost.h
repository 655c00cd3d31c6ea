#pragma once

#include <QSize>
#include <QWidget>

class QGraphicsProxyWidget;
class QGraphicsScene;

namespace qzo {

class LayoutTransformView;

// Holds one content widget magnified by a scale: the content keeps its layout at the base size
// and is drawn, and takes its input, at the scale; the host's size (and so the scroll extent of
// the scroll area around it) is the base size times the scale. At scale 1 the content is an
// ordinary child of the host; above it, the content is shown through a graphics view with a
// scale transform, as a window of its own inside the host (Qt widgets have no layout transform).
// Focus, palette, font and named brushes still come through the host.
class LayoutTransformHost : public QWidget
{
    Q_OBJECT

public:
    explicit LayoutTransformHost(QWidget* parent = nullptr);
    ~LayoutTransformHost() override;

    void SetContent(QWidget* content);
    QWidget* Content() const { return m_content; }

    double Scale() const { return m_scale; }
    void SetScale(double scale);
    // The size at scale 1, normally the client size of the window.
    void SetBaseSize(QSize size);
    QSize BaseSize() const { return m_base; }

    // True while the content is drawn through the magnifying view.
    bool IsMagnifying() const { return m_proxy != nullptr; }
    // The content or one of its descendants (also while magnified, when the content is a window
    // of its own and QWidget::isAncestorOf no longer sees it).
    bool ContainsWidget(const QWidget* widget) const;
    LayoutTransformView* View() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplySize();
    void Embed();
    void Release();

    QWidget* m_content = nullptr;
    LayoutTransformView* m_view = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsProxyWidget* m_proxy = nullptr;
    QSize m_base{760, 620};
    double m_scale = 1.0;
};

} // namespace qzo
