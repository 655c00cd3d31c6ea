/*
 * Parses SVG path data into a QPainterPath. PathReader walks the text and yields commands, numbers
 * and arc flags, while the loop in Parse keeps the current point, the subpath start and the last
 * control point that relative and smooth commands depend on. Arcs go through AppendArc, which
 * approximates them by cubic curves. Malformed input throws std::invalid_argument with an offset,
 * so a caller gets the whole path or none.
 */
#include "core/icons/SvgPathParser.h"

#include <QtMath>

#include <cmath>
#include <stdexcept>
#include <string>

namespace qzo {

namespace {

// A forward-only cursor over the text. It holds a view, so the characters must outlive the reader.
class PathReader
{
public:
    explicit PathReader(QStringView data) : m_data(data) {}

    void SkipSeparators()
    {
        while (m_pos < m_data.size() && (m_data[m_pos].isSpace() || m_data[m_pos] == u','))
            ++m_pos;
    }

    bool AtEnd()
    {
        SkipSeparators();
        return m_pos >= m_data.size();
    }

    bool NextIsCommand()
    {
        // "e" and "E" are excluded because they belong to number exponents and name no path
        // command.
        SkipSeparators();
        return m_pos < m_data.size() && m_data[m_pos].isLetter() && m_data[m_pos] != u'e'
            && m_data[m_pos] != u'E';
    }

    // Call it after NextIsCommand has returned true; it does not check for the end itself.
    QChar TakeCommand()
    {
        SkipSeparators();
        return m_data[m_pos++];
    }

    bool NextIsNumber()
    {
        SkipSeparators();
        if (m_pos >= m_data.size())
            return false;
        const QChar c = m_data[m_pos];
        return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    }

    // Takes the longest number at the cursor, so packed numbers need no separator: "10.5.3" yields
    // 10.5 and then 0.3, and "1-2" yields 1 and then -2.
    double TakeNumber()
    {
        SkipSeparators();
        const qsizetype start = m_pos;
        if (m_pos < m_data.size() && (m_data[m_pos] == u'-' || m_data[m_pos] == u'+'))
            ++m_pos;
        bool digits = false;
        while (m_pos < m_data.size() && m_data[m_pos].isDigit()) {
            ++m_pos;
            digits = true;
        }
        if (m_pos < m_data.size() && m_data[m_pos] == u'.') {
            ++m_pos;
            while (m_pos < m_data.size() && m_data[m_pos].isDigit()) {
                ++m_pos;
                digits = true;
            }
        }
        if (!digits)
            Fail("number expected");
        // The exponent is consumed only if a digit follows it; otherwise the number ends before
        // the "e".
        if (m_pos < m_data.size() && (m_data[m_pos] == u'e' || m_data[m_pos] == u'E')) {
            qsizetype exponent = m_pos + 1;
            if (exponent < m_data.size() && (m_data[exponent] == u'-' || m_data[exponent] == u'+'))
                ++exponent;
            if (exponent < m_data.size() && m_data[exponent].isDigit()) {
                m_pos = exponent;
                while (m_pos < m_data.size() && m_data[m_pos].isDigit())
                    ++m_pos;
            }
        }
        bool ok = false;
        const double value = m_data.mid(start, m_pos - start).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            Fail("number out of range");
        return value;
    }

    // Arc flags are single digits and may be packed without separators ("a1 1 0 011 1").
    bool TakeFlag()
    {
        SkipSeparators();
        if (m_pos < m_data.size() && (m_data[m_pos] == u'0' || m_data[m_pos] == u'1'))
            return m_data[m_pos++] == u'1';
        Fail("arc flag expected");
    }

    [[noreturn]] void Fail(const char* what) const
    {
        throw std::invalid_argument(std::string("SVG path data: ") + what + " at offset "
                                    + std::to_string(m_pos));
    }

private:
    QStringView m_data;
    qsizetype m_pos = 0;
};

// Endpoint-to-centre conversion of an elliptical arc, drawn as cubic pieces of at most 90 degrees.
void AppendArc(QPainterPath& path, QPointF from, double rx, double ry, double angleDegrees, bool largeArc,
               bool sweep, QPointF to)
{
    // Coinciding end points draw nothing, even with the large-arc flag set.
    if (from == to)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    // A zero radius degenerates to a straight line; it would also divide by zero below.
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = qDegreesToRadians(angleDegrees);
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2;
    const double dy = (from.y() - to.y()) / 2;
    // Half the chord, rotated into the ellipse's own axes, where the centre is easier to solve
    // for.
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;

    // Above 1, the radii are too small to span the end points, and both grow by the same factor.
    // From (0, 0) to (10, 0) with radii 1, x1 is -5 and lambda 25, so both radii become 5.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After such a scaling the numerator should be zero, but rounding can make it slightly
    // negative; the clamp keeps NaN out of the square root.
    double factor = denominator == 0 ? 0 : std::sqrt(std::max(0.0, numerator / denominator));
    // Two ellipses of this size pass through both points, and the sign picks the centre that fits
    // the two flags.
    if (largeArc == sweep)
        factor = -factor;
    const double cx1 = factor * rx * y1 / ry;
    const double cy1 = -factor * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (from.y() + to.y()) / 2;

    const auto angleBetween = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angleBetween(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angleBetween((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // atan2 answers within half a turn, so the direction is corrected here: with sweep set, -90
    // degrees becomes 270.
    if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    else if (sweep && delta < 0)
        delta += 2 * M_PI;

    // The small subtraction absorbs rounding, so that a half circle gives two pieces and not
    // three.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
    const double step = delta / segments;
    // Control-arm length for a piece of this angle, relative to the radius; about 0.5523 for 90
    // degrees.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const auto pointAt = [&](double cosT, double sinT) {
        return QPointF(cx + rx * cosT * cosPhi - ry * sinT * sinPhi, cy + rx * cosT * sinPhi + ry * sinT * cosPhi);
    };
    double theta = theta1;
    for (int i = 0; i < segments; ++i) {
        const double next = theta + step;
        const double cos1 = std::cos(theta), sin1 = std::sin(theta);
        const double cos2 = std::cos(next), sin2 = std::sin(next);
        const QPointF c1 = pointAt(cos1 - k * sin1, sin1 + k * cos1);
        const QPointF c2 = pointAt(cos2 + k * sin2, sin2 - k * cos2);
        // The last piece ends exactly at the requested point, which Parse takes as its new current
        // point, so rounding leaves no gap.
        const QPointF end = i == segments - 1 ? to : pointAt(cos2, sin2);
        path.cubicTo(c1, c2, end);
        theta = next;
    }
}

} // namespace

QPainterPath SvgPathParser::Parse(QStringView data)
{
    PathReader reader(data);
    QPainterPath path;
    // SVG fills by the nonzero rule by default, whereas QPainterPath starts with odd-even.
    path.setFillRule(Qt::WindingFill);

    QPointF current;
    QPointF subpathStart;
    QPointF lastControl;  // reflected by S/s and T/t
    QChar previous;
    QChar command;

    while (!reader.AtEnd()) {
        if (reader.NextIsCommand()) {
            // Kept across iterations, so further groups of numbers repeat the command: "L1 2 3 4"
            // draws two lines.
            command = reader.TakeCommand();
        } else if (command.isNull() || command == u'Z' || command == u'z') {
            reader.Fail("command expected");
        }
        // After a moveto, further coordinate pairs are implicit linetos.
        const bool relative = command.isLower();
        // Relative coordinates count from the point before the command, for every pair in it: at
        // (10, 10), "l5 0" leads to (15, 10).
        const QPointF base = relative ? current : QPointF();
        switch (command.toUpper().unicode()) {
        case 'M': {
            // Numbers are read into variables first, since the evaluation order of function
            // arguments is not fixed and could swap x and y.
            const double x = reader.TakeNumber();
            const double y = reader.TakeNumber();
            current = base + QPointF(x, y);
            path.moveTo(current);
            subpathStart = current;
            // "M0 0 10 10" thus moves to (0, 0) and draws a line to (10, 10).
            command = relative ? QChar(u'l') : QChar(u'L');
            break;
        }
        case 'L': {
            const double x = reader.TakeNumber();
            const double y = reader.TakeNumber();
            current = base + QPointF(x, y);
            path.lineTo(current);
            break;
        }
        case 'H': {
            const double x = reader.TakeNumber();
            current.setX(relative ? current.x() + x : x);
            path.lineTo(current);
            break;
        }
        case 'V': {
            const double y = reader.TakeNumber();
            current.setY(relative ? current.y() + y : y);
            path.lineTo(current);
            break;
        }
        case 'C': {
            const double x1 = reader.TakeNumber(), y1 = reader.TakeNumber();
            const double x2 = reader.TakeNumber(), y2 = reader.TakeNumber();
            const double x = reader.TakeNumber(), y = reader.TakeNumber();
            lastControl = base + QPointF(x2, y2);
            current = base + QPointF(x, y);
            path.cubicTo(base + QPointF(x1, y1), lastControl, current);
            break;
        }
        case 'S': {
            const QChar p = previous.toUpper();
            // Mirrors the previous control point through the current point, so it must run before
            // current changes. With current (10, 10) and control (8, 6) this gives (12, 14). After
            // any other command there is nothing to mirror.
            const QPointF c1 = (p == u'C' || p == u'S') ? 2 * current - lastControl : current;
            const double x2 = reader.TakeNumber(), y2 = reader.TakeNumber();
            const double x = reader.TakeNumber(), y = reader.TakeNumber();
            lastControl = base + QPointF(x2, y2);
            current = base + QPointF(x, y);
            path.cubicTo(c1, lastControl, current);
            break;
        }
        case 'Q': {
            const double x1 = reader.TakeNumber(), y1 = reader.TakeNumber();
            const double x = reader.TakeNumber(), y = reader.TakeNumber();
            lastControl = base + QPointF(x1, y1);
            current = base + QPointF(x, y);
            path.quadTo(lastControl, current);
            break;
        }
        case 'T': {
            const QChar p = previous.toUpper();
            // The mirrored point is stored, so a chain of T commands keeps reflecting; with no
            // quadratic before it, the first one is a straight line.
            lastControl = (p == u'Q' || p == u'T') ? 2 * current - lastControl : current;
            const double x = reader.TakeNumber(), y = reader.TakeNumber();
            current = base + QPointF(x, y);
            path.quadTo(lastControl, current);
            break;
        }
        case 'A': {
            const double rx = reader.TakeNumber(), ry = reader.TakeNumber();
            const double angle = reader.TakeNumber();
            // Read as flags, not numbers: in "011 1" the flags are 0 and 1 and the end point is
            // (1, 1), where TakeNumber would have taken "011" whole.
            const bool largeArc = reader.TakeFlag();
            const bool sweep = reader.TakeFlag();
            const double x = reader.TakeNumber(), y = reader.TakeNumber();
            const QPointF to = base + QPointF(x, y);
            AppendArc(path, current, rx, ry, angle, largeArc, sweep, to);
            current = to;
            break;
        }
        case 'Z':
            path.closeSubpath();
            // Relative commands after a close count from the start of the closed subpath.
            current = subpathStart;
            break;
        default:
            reader.Fail("unknown command");
        }
        // Tells S and T whether lastControl came from a curve of their own kind.
        previous = command;
        // A command letter must be followed by its numbers; stray letters after Z are caught above.
        if (command != u'Z' && command != u'z' && !reader.AtEnd() && !reader.NextIsCommand()
            && !reader.NextIsNumber())
            reader.Fail("unexpected character");
    }
    return path;
}

} // namespace qzo
