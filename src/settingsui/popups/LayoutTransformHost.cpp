#include "settingsui/popups/LayoutTransformHost.h"

#include <cmath>

namespace qzo {

LayoutTransformHost::LayoutTransformHost(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RootLayoutTransformControl"));
    ApplySize();
}

void LayoutTransformHost::SetContent(QWidget* content)
{
    m_content = content;
    content->setParent(this);
    content->setGeometry(rect());
}

void LayoutTransformHost::SetScale(double scale)
{
    m_scale = scale;
    ApplySize();
}

void LayoutTransformHost::SetBaseSize(QSize size)
{
    m_base = size;
    ApplySize();
}

void LayoutTransformHost::ApplySize()
{
    setFixedSize(int(std::lround(m_base.width() * m_scale)), int(std::lround(m_base.height() * m_scale)));
}

void LayoutTransformHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}

} // namespace qzo
