/*
 * Stores a colour as four bytes and converts it to and from a packed 32-bit number and QColor.
 */
#pragma once

#include <QColor>
#include <QtGlobal>

namespace qzo {

// A 32-bit colour of four 8-bit channels: alpha, red, green, blue.
struct Color
{
    quint8 A = 0;
    quint8 R = 0;
    quint8 G = 0;
    quint8 B = 0;

    constexpr Color() = default;
    constexpr Color(quint8 a, quint8 r, quint8 g, quint8 b)
        : A(a), R(r), G(g), B(b)
    {
    }

    // Alpha sits in the top byte: 0x80102030 gives A 0x80, R 0x10, G 0x20, B 0x30.
    static constexpr Color FromArgb(quint32 argb)
    {
        return Color(quint8(argb >> 24), quint8(argb >> 16), quint8(argb >> 8), quint8(argb));
    }

    static constexpr Color FromRgb(quint8 r, quint8 g, quint8 b) { return Color(0xFF, r, g, b); }

    constexpr quint32 ToArgb() const
    {
        // Each channel is widened first, because shifting a promoted signed int by 24 could reach
        // its sign bit.
        return (quint32(A) << 24) | (quint32(R) << 16) | (quint32(G) << 8) | quint32(B);
    }

    // QColor takes alpha last, unlike this type's constructor.
    QColor ToQColor() const { return QColor(R, G, B, A); }

    static Color FromQColor(const QColor& color)
    {
        const QRgb rgba = color.rgba();
        return Color(quint8(qAlpha(rgba)), quint8(qRed(rgba)), quint8(qGreen(rgba)), quint8(qBlue(rgba)));
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace qzo
