/*
 * Recognises list items in two passes and splits off the marker. The first pass matches the line's
 * text against patterns for check boxes, bullets and ordinals. If that finds nothing and the line
 * has a position, the second pass sorts its words from left to right and tests the first one as a
 * marker. The second pass accepts looser markers, such as a number without punctuation, and so
 * also checks the spacing for those. Both passes build their result through one helper that
 * refuses an item without text.
 */
#include "pdf/blocks/PdfLexoraListParser.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace qzo {

namespace {

// Dashes and signs that need white space after them; the bullets that may touch their text.
constexpr char16_t DashBullets[] = u"-*+\u00B7\u00A7\u2013\u2014";
constexpr char16_t SymbolBullets[] =
    u"\u2022\u2023\u2043\u2212\u2219\u25A0\u25A1\u25AA\u25AB\u25B8\u25BA\u25C6\u25C7\u25CF\u25CB\u25E6"
    u"\u2713\u2714\u276F\u2794\u27A2\u27A4\uF0A7\uF0B7\uF0D8";

// Each character is written as a hexadecimal escape, "-" as \x{002d}, so that none of them can act
// as a range or a bracket inside the character class.
QString CharacterClassOf(QStringView characters)
{
    QString pattern;
    for (const QChar character : characters)
        pattern += QStringLiteral("\\x{%1}").arg(static_cast<uint>(character.unicode()), 4, 16, QLatin1Char('0'));
    return pattern;
}

// With Unicode properties on, \s and \d also match white space and digits outside ASCII. The
// callers keep the result in a function-local static, so each pattern is built once, on first use.
QRegularExpression Compile(const QString& pattern)
{
    QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption);
    expression.optimize();
    return expression;
}

const QRegularExpression& DottedOrdinal()
{
    // The white space after the punctuation is required, which keeps "3.14" from being read as
    // item 3. For "iv." the single-letter branch matches "i", fails on "v", and the roman branch
    // then takes both letters.
    static const QRegularExpression expression =
        Compile(QStringLiteral(R"(^\s*(\d{1,4}|[a-zA-Z]|[ivxlcdmIVXLCDM]{1,8})[\.)]\s+(.+)$)"));
    return expression;
}

const QRegularExpression& ParenthesisedOrdinal()
{
    static const QRegularExpression expression =
        Compile(QStringLiteral(R"(^\s*\((\d{1,4}|[a-zA-Z]|[ivxlcdmIVXLCDM]{1,8})\)\s+(.+)$)"));
    return expression;
}

const QRegularExpression& CheckBox()
{
    // The box itself is not captured, so the item text is group 1 here but group 2 in the bullet
    // and ordinal patterns.
    static const QRegularExpression expression =
        Compile(QStringLiteral(R"(^\s*(?:\[[ xX]\]|\x{2610}|\x{2611}|\x{2612})\s+(.+)$)"));
    return expression;
}

const QRegularExpression& DashBullet()
{
    // The required white space keeps "-5" and "-word" as ordinary text.
    static const QRegularExpression expression =
        Compile(QStringLiteral(R"(^\s*([%1])\s+(.+)$)").arg(CharacterClassOf(DashBullets)));
    return expression;
}

const QRegularExpression& SymbolBullet()
{
    static const QRegularExpression expression =
        Compile(QStringLiteral(R"(^\s*([%1])\s*(\S.*)$)").arg(CharacterClassOf(SymbolBullets)));
    return expression;
}

const QRegularExpression& BareMarkerWord()
{
    // A number may stand without punctuation up to three digits; "2024" needs a full stop, bracket
    // or colon to count. A single letter needs punctuation too, or the word "a" would begin a
    // list.
    static const QRegularExpression expression = Compile(QStringLiteral(
        R"(^(?:\d{1,3}|\d{1,4}[\.):]|[a-zA-Z][\.)]|[ivxlcdmIVXLCDM]{1,8}[\.)]|\(\d{1,4}\)|\([a-zA-Z]\)|\([ivxlcdmIVXLCDM]{1,8}\))$)"));
    return expression;
}

PdfLexoraListParser::Result Accept(KvdListKind kind, const QString& itemText)
{
    PdfLexoraListParser::Result result;
    // A marker with nothing after it is not an item; the default result has Accepted false.
    if (itemText.isEmpty())
        return result;
    result.Accepted = true;
    result.Kind = kind;
    result.ItemText = itemText;
    return result;
}

QString Trimmed(const QString& text)
{
    return PdfLexoraTextStructureAnalyzer::TrimWhiteSpace(text);
}

} // namespace

bool PdfLexoraListParser::IsMarkerCharacter(QChar character)
{
    return QStringView(DashBullets).contains(character) || QStringView(SymbolBullets).contains(character);
}

PdfLexoraListParser::Result PdfLexoraListParser::TryParse(const QString& text)
{
    const QString trimmed = Trimmed(text);
    if (trimmed.size() < 2)
        return {};

    QRegularExpressionMatch match = CheckBox().match(trimmed);
    if (match.hasMatch())
        return Accept(KvdListKind::Unordered, Trimmed(match.captured(1)));

    // In "- [ ] milk" the dash is the marker and the box stays in the item text, since the check
    // box pattern looks at the start of the line.
    match = DashBullet().match(trimmed);
    if (!match.hasMatch())
        match = SymbolBullet().match(trimmed);
    if (match.hasMatch())
        return Accept(KvdListKind::Unordered, Trimmed(match.captured(2)));

    match = ParenthesisedOrdinal().match(trimmed);
    if (!match.hasMatch())
        match = DottedOrdinal().match(trimmed);
    if (match.hasMatch()) {
        Result result = Accept(KvdListKind::Ordered, Trimmed(match.captured(2)));
        // The brackets and full stop lie outside the group, so "(b) milk" gives "b".
        result.Marker = match.captured(1);
        return result;
    }

    return {};
}

PdfLexoraListParser::Result PdfLexoraListParser::TryParse(const PdfLexoraTextLine& line)
{
    // The text pass goes first because it asks for explicit punctuation or a known bullet; the
    // word pass is the fallback for markers such as "4:" or a lone "4".
    Result result = TryParse(line.Text());
    if (result.Accepted)
        return result;
    return TryParseWords(line);
}

PdfLexoraListParser::Result PdfLexoraListParser::TryParseWords(const PdfLexoraTextLine& line)
{
    if (!line.HasPosition() || line.Words().size() < 2)
        return {};

    std::vector<PdfLexoraWord> words;
    // Blank words are dropped so that words[1] is the first real word and the spacing is measured
    // to it.
    for (const PdfLexoraWord& word : line.Words()) {
        if (!PdfLexoraTextStructureAnalyzer::IsBlank(word.Text))
            words.push_back(word);
    }
    if (words.size() < 2)
        return {};
    std::stable_sort(words.begin(), words.end(), [](const PdfLexoraWord& a, const PdfLexoraWord& b) {
        return PdfLexoraNumerics::IsLess(a.Left, b.Left);
    });

    KvdListKind kind = KvdListKind::Unordered;
    if (!TryGetMarkerKind(words.front(), kind))
        return {};
    // "3 apples" with a normal word space is a phrase; the same words with a wide gap are item 3.
    if (IsBareNumberMarker(words.front().Text) && !HasDetachedMarkerSpacing(words[0], words[1]))
        return {};

    QStringList rest;
    for (std::size_t index = 1; index < words.size(); ++index)
        rest << Trimmed(words[index].Text);
    Result result = Accept(kind, Trimmed(rest.join(u' ')));
    if (result.Accepted && kind == KvdListKind::Ordered) {
        QString marker = Trimmed(words.front().Text);
        // Brings the marker to the form the text pass captures: "(b)" becomes "b" and "4:" becomes
        // "4".
        marker.removeIf([](QChar c) { return c == u'(' || c == u')' || c == u'.' || c == u':'; });
        result.Marker = marker;
    }
    return result;
}

bool PdfLexoraListParser::TryGetMarkerKind(const PdfLexoraWord& word, KvdListKind& kind)
{
    kind = KvdListKind::Unordered;
    const QString text = Trimmed(word.Text);
    if (text.isEmpty())
        return false;

    // A lone private-use character has no standard meaning as text, so it counts as a bullet
    // whatever its code.
    if (text.size() == 1 && (IsMarkerCharacter(text.front()) || text.front().category() == QChar::Other_PrivateUse))
        return true;
    // A glyph without a text mapping comes out as "(cid:123)".
    if (text.size() >= 5 && text.at(0) == u'(' && text.mid(1, 3).compare(QLatin1String("cid"), Qt::CaseInsensitive) == 0
        && text.at(4) == u':')
        return true;
    // In an ordinary font a lone "o" stays a word.
    if (IsSymbolFont(word.FontName) && (text == u"o" || text == u"O"))
        return true;
    if (text == u"[ ]" || text == u"[x]" || text == u"[X]" || text == u"\u2610" || text == u"\u2611"
        || text == u"\u2612")
        return true;
    if (BareMarkerWord().match(text).hasMatch()) {
        kind = KvdListKind::Ordered;
        return true;
    }
    return false;
}

bool PdfLexoraListParser::IsBareNumberMarker(const QString& text)
{
    const QString trimmed = Trimmed(text);
    // The empty test is needed because all_of is true for an empty range.
    return !trimmed.isEmpty() && trimmed.size() <= 3
        && std::all_of(trimmed.cbegin(), trimmed.cend(), PdfLexoraTextStructureAnalyzer::IsDecimalDigit);
}

bool PdfLexoraListParser::HasDetachedMarkerSpacing(const PdfLexoraWord& marker, const PdfLexoraWord& next)
{
    // Without a point size the taller of the two words stands in for it. At size 12 the gap must
    // be at least 5.4; at size 6 the share would be 2.7, so the minimum of 3 applies.
    const double size = marker.PointSize > 0.0 ? marker.PointSize : std::max(marker.Height(), next.Height());
    return next.Left - marker.Right >= std::max(3.0, 0.45 * size);
}

bool PdfLexoraListParser::IsSymbolFont(const QString& fontName)
{
    // The fragments may sit anywhere in the name, so prefixes and style suffixes do not matter.
    return fontName.contains(QLatin1String("symbol"), Qt::CaseInsensitive)
        || fontName.contains(QLatin1String("ding"), Qt::CaseInsensitive)
        || fontName.contains(QLatin1String("wing"), Qt::CaseInsensitive)
        || fontName.contains(QLatin1String("awesome"), Qt::CaseInsensitive);
}

} // namespace qzo
