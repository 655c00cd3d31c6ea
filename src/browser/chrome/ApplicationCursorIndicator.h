#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QFrame;

namespace qzo {

class FontAwesomeIcon;

// The three kinds of the drawn pointer.
enum class AppCursorKind
{
    Standard = 0,
    Text = 1,
    Link = 2,
};

// How one kind of the drawn pointer looks.
struct AppCursorLook
{
    QString Icon;
    QColor Accent;
    double Scale = 1.0;
    bool Frame = false;
};

// The large pointer the window draws in place of the system pointer ("AppCursorIndicator"): an
// icon in the accent colour, optionally in a rounded frame, in a square of 28 pixels times the
// scale. It lives on the window's cursor canvas and never takes pointer input.
class ApplicationCursorIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr double MinimumScale = 0.5;
    static constexpr double MaximumScale = 3.0;

    explicit ApplicationCursorIndicator(QWidget* canvas);

    // Rebuilds the look unless it is the one shown already; true when it was rebuilt.
    bool ApplyLook(AppCursorKind kind, const AppCursorLook& look);
    AppCursorKind Kind() const { return m_kind; }
    QString IconValue() const;
    QColor IconColor() const;
    bool IsFrameVisible() const;

    static double ClampScale(double scale);
    static QString AppearanceKey(AppCursorKind kind, const AppCursorLook& look);
    // Top-left corner for a pointer at `point`: the text kind is centred on the pointer, the
    // others put it near their top-left corner; kept within the window (at most one size out).
    static QPointF PlaceFor(QPointF point, QSizeF indicator, bool text, QSizeF window);

private:
    QFrame* m_plate = nullptr;
    QWidget* m_viewbox = nullptr;
    FontAwesomeIcon* m_icon = nullptr;
    AppCursorKind m_kind = AppCursorKind::Standard;
    QString m_appearanceKey;
};

} // namespace qzo
