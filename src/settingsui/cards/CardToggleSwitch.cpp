/*
 * Paints a checkable button as a track with a round knob. The constructor fills the widget's own
 * dictionary with default colours; each paint builds three keys from the checked and hover state
 * and looks them up there, so replacing a brush and repainting is enough to recolour it. Clicking
 * and toggling come from the base class, with Enter added as a second key.
 */
#include "settingsui/cards/CardToggleSwitch.h"

#include "core/visuals/ResourceDictionary.h"
#include "settingsui/cards/ButtonKeyActivation.h"

#include <QPainter>

namespace qzo {

namespace {

constexpr int NormalWidth = 40;
constexpr int NormalHeight = 20;

struct SwitchColor
{
    const char* key;
    QRgb argb;
};

// The names must match the keys that paintEvent assembles: three parts, each for on and off, with
// and without the pointer.
constexpr SwitchColor LayoutColors[] = {
    {"ToggleSwitchFillOff", 0xFFE0E0E0},
    {"ToggleSwitchStrokeOff", 0xFF999999},
    {"ToggleSwitchKnobFillOff", 0xFFFFFFFF},
    {"ToggleSwitchFillOffPointerOver", 0xFFCCCCCC},
    {"ToggleSwitchStrokeOffPointerOver", 0xFF666666},
    {"ToggleSwitchKnobFillOffPointerOver", 0xFFFFFFFF},
    {"ToggleSwitchFillOn", 0xFF55A012},
    {"ToggleSwitchStrokeOn", 0xFF55A012},
    {"ToggleSwitchKnobFillOn", 0xFFFFFFFF},
    {"ToggleSwitchFillOnPointerOver", 0xFF4A8B10},
    {"ToggleSwitchStrokeOnPointerOver", 0xFF4A8B10},
    {"ToggleSwitchKnobFillOnPointerOver", 0xFFFFFFFF},
};

} // namespace

CardToggleSwitch::CardToggleSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("EnableSwitch"));
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    // Half the enlarged height, 20 * 1.3 / 2 = 13, matches the track's round ends.
    setProperty("FocusMarkRadius", NormalHeight * Enlargement / 2.0);
    setAttribute(Qt::WA_Hover);
    ResourceDictionary& resources = ResourceDictionary::Ensure(this);
    for (const SwitchColor& color : LayoutColors)
        resources.SetBrush(QString::fromLatin1(color.key), QColor::fromRgba(color.argb));
}

QColor CardToggleSwitch::ResourceColor(const QString& key) const
{
    if (const ResourceDictionary* resources = ResourceDictionary::Of(this)) {
        if (const BrushResource* brush = resources->Brush(key))
            return brush->Color();
    }
    // A missing dictionary or key makes that part invisible instead of failing.
    return Qt::transparent;
}

QSize CardToggleSwitch::sizeHint() const
{
    // Gives 52 x 26.
    return QSize(qRound(NormalWidth * Enlargement), qRound(NormalHeight * Enlargement));
}

void CardToggleSwitch::paintEvent(QPaintEvent*)
{
    // Checked and hovered, for example, the fill key becomes "ToggleSwitchFillOnPointerOver";
    // without the pointer the last part is empty.
    const QString state = isChecked() ? QStringLiteral("On") : QStringLiteral("Off");
    const QString hover = underMouse() ? QStringLiteral("PointerOver") : QString();
    const QColor fill = ResourceColor(QStringLiteral("ToggleSwitchFill") + state + hover);
    const QColor stroke = ResourceColor(QStringLiteral("ToggleSwitchStroke") + state + hover);
    const QColor knob = ResourceColor(QStringLiteral("ToggleSwitchKnobFill") + state + hover);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaled about the middle of the right edge, so the enlarged switch keeps its right edge.
    const QSizeF drawn(NormalWidth * Enlargement, NormalHeight * Enlargement);
    // In a widget 60 wide the 52 wide track starts at x = 8; spare height is split evenly above
    // and below.
    const QRectF track(QPointF(width() - drawn.width(), (height() - drawn.height()) / 2.0), drawn);
    // Insetting by half of the 2 wide pen keeps the outline within the track.
    const QRectF inner = track.adjusted(1, 1, -1, -1);
    const double radius = inner.height() / 2.0;
    painter.setPen(QPen(stroke, 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(inner, radius, radius);
    // At full size the inner height is 24, so the knob is 16 across with a gap of 4 all round. In
    // a widget 52 wide its left edge moves from 5 when off to 31 when on.
    const double knobSide = inner.height() - 8;
    const double knobX = isChecked() ? inner.right() - 4 - knobSide : inner.left() + 4;
    painter.setPen(isChecked() ? QPen(Qt::NoPen) : QPen(stroke, 1));
    painter.setBrush(knob);
    painter.drawEllipse(QRectF(knobX, inner.top() + 4, knobSide, knobSide));
}

void CardToggleSwitch::keyPressEvent(QKeyEvent* event)
{
    // Space is not taken by TryActivate and reaches the base class, which handles it.
    if (!ButtonKeyActivation::TryActivate(this, event))
        QAbstractButton::keyPressEvent(event);
}

void CardToggleSwitch::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // The colours depend on underMouse(), so entering and leaving both need a repaint.
    update();
}

void CardToggleSwitch::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

} // namespace qzo
