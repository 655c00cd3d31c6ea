#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace qzo {

// The caption of a tile of the cursor-icon picker: an icon value's display name laid out on at
// most two lines of a given width so that the part that tells icons apart, the name after the
// style, shows in full. Tried in this order, the first that fits wins:
//   1. the style and the name on a line each ("fa-regular" / "fa-address-book");
//   2. the style and the name without its "fa-" ("fa-regular" / "address-book");
//   3. the name without "fa-" alone, broken after a hyphen ("arrow-up-right-" / "from-square");
//   4. the style and the name without "fa-" elided in its middle.
// A name of one word (no style) takes steps 3 and 4 alone.
class IconTileCaption
{
public:
    static constexpr int MaximumLines = 2;

    static QStringList Lines(const QString& displayName, const QFontMetrics& metrics, int width);
    static QString Compose(const QString& displayName, const QFontMetrics& metrics, int width);

private:
    static bool Fits(const QStringList& lines, const QFontMetrics& metrics, int width);
    static QStringList BreakAtHyphen(const QString& name, const QFontMetrics& metrics, int width);
};

} // namespace qzo
