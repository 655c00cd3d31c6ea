/*
 * Builds a pointer from a frame and an icon, both sized from one scale. ApplyLook turns the
 * requested look into a text key and rebuilds the parts when that key differs from the last one.
 * It neither shows nor moves the widget, which starts hidden; PlaceFor only computes a position
 * for the caller to use.
 */
#include "browser/chrome/ApplicationCursorIndicator.h"

#include "core/icons/FontAwesomeIcon.h"

#include <QFrame>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace qzo {

ApplicationCursorIndicator::ApplicationCursorIndicator(QWidget* canvas)
    : QWidget(canvas)
{
    setObjectName(QStringLiteral("AppCursorIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_plate = new QFrame(this);
    // The style sheet in ApplyLook selects the plate by this name, so the two must match.
    m_plate->setObjectName(QStringLiteral("AppCursorIndicatorPlate"));
    m_plate->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_plate->hide();
    m_viewbox = new QWidget(this);
    m_viewbox->setObjectName(QStringLiteral("AppCursorIndicatorViewbox"));
    m_viewbox->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon = new FontAwesomeIcon(m_viewbox);
    m_icon->setObjectName(QStringLiteral("AppCursorIndicatorIcon"));
    resize(28, 28);
    hide();
}

double ApplicationCursorIndicator::ClampScale(double scale)
{
    // NaN and infinity give the normal size, while finite values go to the nearest limit: 5
    // becomes 3 and 0 becomes 0.5.
    return std::isfinite(scale) ? std::clamp(scale, MinimumScale, MaximumScale) : 1.0;
}

// Each field that affects the look must be part of the key, or ApplyLook would miss its change.
// The scale is clamped first, so 4 and 5 give the same key.
QString ApplicationCursorIndicator::AppearanceKey(AppCursorKind kind, const AppCursorLook& look)
{
    return QStringList{QString::number(int(kind)), look.Icon, look.Accent.name(QColor::HexArgb).toUpper(),
                       QLocale().toString(ClampScale(look.Scale)), look.Frame ? QStringLiteral("1") : QStringLiteral("0")}
        .join(QLatin1Char('|'));
}

bool ApplicationCursorIndicator::ApplyLook(AppCursorKind kind, const AppCursorLook& look)
{
    AppCursorLook clamped = look;
    clamped.Scale = ClampScale(look.Scale);
    const QString key = AppearanceKey(kind, clamped);
    if (key == m_appearanceKey)
        return false;
    m_appearanceKey = key;
    m_kind = kind;

    // At a scale of 1.5 the side is 42 and the icon box 30, which leaves an inset of 6 on each
    // side; the border is 2 pixels wide and the corner radius 9.
    const double s = clamped.Scale;
    const int side = int(std::lround(28 * s));
    const int box = int(std::lround(20 * s));
    resize(side, side);
    m_plate->setGeometry(0, 0, side, side);
    m_plate->setStyleSheet(QStringLiteral("#AppCursorIndicatorPlate { background: transparent; border: %1px solid %2; border-radius: %3px; }")
                               .arg(std::max(1L, std::lround(1.5 * s)))
                               .arg(clamped.Accent.name(QColor::HexRgb))
                               .arg(std::lround(6 * s)));
    m_plate->setVisible(clamped.Frame);
    m_viewbox->setGeometry((side - box) / 2, (side - box) / 2, box, box);
    m_icon->setGeometry(0, 0, box, box);
    m_icon->SetFontSize(20 * s);
    QColor solid = clamped.Accent;
    // The icon is drawn opaque whatever the accent's alpha, like the frame, whose colour is
    // written without alpha.
    solid.setAlphaF(1.0);
    m_icon->SetForeground(QBrush(solid));
    m_icon->SetIcon(clamped.Icon);
    update();
    return true;
}

QString ApplicationCursorIndicator::IconValue() const
{
    return m_icon->Icon();
}

QColor ApplicationCursorIndicator::IconColor() const
{
    return m_icon->Foreground().color();
}

bool ApplicationCursorIndicator::IsFrameVisible() const
{
    // Tells whether the look has a frame, even while the whole indicator is hidden.
    return !m_plate->isHidden();
}

QPointF ApplicationCursorIndicator::PlaceFor(QPointF point, QSizeF indicator, bool text, QSizeF window)
{
    const double w = indicator.width();
    const double h = indicator.height();
    // For a 28 pixel indicator and a pointer at x 100, the left edge is 86 for text and 94.96 for
    // the other kinds.
    const double u = text ? 0.5 : 0.18;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires.
    return QPointF(std::clamp(point.x() - w * u, -w, std::max(-w, window.width())),
                   std::clamp(point.y() - h * u, -h, std::max(-h, window.height())));
}

} // namespace qzo
