#include "settingsui/popups/LayoutTransformHost.h"

#include "settingsui/popups/LayoutTransformView.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QPointer>

#include <cmath>

namespace qzo {

namespace {

// Scales at or within this of 1 show the content directly.
constexpr double UnitScaleTolerance = 1e-9;

int ScaledExtent(int extent, double scale)
{
    // Rounded up, so that the view always holds the whole magnified scene and never scrolls.
    return int(std::ceil(extent * scale - 1e-6));
}

} // namespace

LayoutTransformHost::LayoutTransformHost(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RootLayoutTransformControl"));
    m_scene = new QGraphicsScene(this);
    m_view = new LayoutTransformView(m_scene, this);
    m_view->hide();
    ApplySize();
}

LayoutTransformHost::~LayoutTransformHost()
{
    // The magnified content goes first, while the scene and the proxy that show it are still
    // there (the proxy lets go of it as it goes); moving it back into the host is no longer
    // possible in a window that is being destroyed.
    if (m_proxy)
        delete m_content;
}

void LayoutTransformHost::SetContent(QWidget* content)
{
    if (m_proxy)
        Release();
    m_content = content;
    content->setParent(this);
    content->setGeometry(QRect(QPoint(0, 0), m_base));
    content->show();
    if (std::abs(m_scale - 1.0) > UnitScaleTolerance)
        Embed();
}

bool LayoutTransformHost::ContainsWidget(const QWidget* widget) const
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == m_content)
            return true;
        if (w == this)
            return false;
    }
    return false;
}

void LayoutTransformHost::SetScale(double scale)
{
    m_scale = scale;
    if (m_content) {
        const bool magnify = std::abs(scale - 1.0) > UnitScaleTolerance;
        if (magnify && !m_proxy)
            Embed();
        else if (!magnify && m_proxy)
            Release();
    }
    ApplySize();
}

void LayoutTransformHost::SetBaseSize(QSize size)
{
    m_base = size;
    ApplySize();
}

void LayoutTransformHost::Embed()
{
    QWidget* focused = QApplication::focusWidget();
    const QPointer<QWidget> keep = ContainsWidget(focused) ? focused : nullptr;
    // A window of its own (a proxy only embeds windows) that still hangs below the host, so that
    // its palette, font, named brushes and child lookups keep following the popup.
    m_content->setParent(this, Qt::Window);
    m_content->setAttribute(Qt::WA_WindowPropagation);
    m_content->setAttribute(Qt::WA_DontShowOnScreen);
    m_proxy = m_scene->addWidget(m_content);
    m_view->show();
    ApplySize();
    if (keep) {
        m_view->setFocus(Qt::OtherFocusReason);
        keep->setFocus(Qt::OtherFocusReason);
    }
}

void LayoutTransformHost::Release()
{
    // While magnified the view holds the window's focus and the content its own focus child.
    const QPointer<QWidget> keep = m_view->hasFocus() ? m_content->focusWidget() : nullptr;
    m_proxy->setWidget(nullptr);
    delete m_proxy;
    m_proxy = nullptr;
    m_content->setAttribute(Qt::WA_DontShowOnScreen, false);
    m_content->setParent(this, Qt::Widget);
    m_content->setGeometry(QRect(QPoint(0, 0), m_base));
    m_content->show();
    m_view->hide();
    if (keep)
        keep->setFocus(Qt::OtherFocusReason);
}

void LayoutTransformHost::ApplySize()
{
    setFixedSize(ScaledExtent(m_base.width(), m_scale), ScaledExtent(m_base.height(), m_scale));
    m_scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(m_base)));
    m_view->setTransform(QTransform::fromScale(m_scale, m_scale));
    m_view->setGeometry(rect());
    if (m_proxy)
        m_proxy->setGeometry(QRectF(QPointF(0, 0), QSizeF(m_base)));
    else if (m_content)
        m_content->setGeometry(QRect(QPoint(0, 0), m_base));
}

void LayoutTransformHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
}

} // namespace qzo
