#include "support/CorpusScorer.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace qzo::bench {
namespace {

QString DecodeEntities(const QString& text)
{
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"));
    QString out;
    qsizetype at = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += text.mid(at, match.capturedStart() - at);
        const QString name = match.captured(1);
        QString replacement = match.captured(0);
        if (name.startsWith(u'#')) {
            const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
            const char32_t code = hex ? name.mid(2).toUInt(nullptr, 16) : name.mid(1).toUInt();
            replacement = QString::fromUcs4(&code, 1);
        } else {
            static const QHash<QString, QString> named = {
                {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
                {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
                {QStringLiteral("apos"), QStringLiteral("'")},  {QStringLiteral("nbsp"), QStringLiteral(" ")},
            };
            replacement = named.value(name, replacement);
        }
        out += replacement;
        at = match.capturedEnd();
    }
    return out + text.mid(at);
}

// The text of an HTML fragment: block elements separate words, inline elements do not.
QString TextOf(const QString& html)
{
    static const QRegularExpression hidden(QStringLiteral("<(head|style|script)\\b.*?</\\1>"),
                                           QRegularExpression::DotMatchesEverythingOption
                                               | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression block(
        QStringLiteral("</?(?:p|div|br|li|ul|ol|h[1-6]|td|th|tr|table|figure|figcaption|img|section|article|body|"
                       "html|header|footer|nav|main|dl|dt|dd|blockquote|pre)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.remove(hidden);
    text.replace(block, QStringLiteral(" "));
    text.remove(tag);
    return DecodeEntities(text);
}

QStringList Matches(const QString& html, const QRegularExpression& expression, int group)
{
    QStringList found;
    for (auto it = expression.globalMatch(html); it.hasNext();)
        found << it.next().captured(group);
    return found;
}

QString Joined(const QString& text)
{
    return CorpusScorer::Words(text).join(u' ');
}

QString NormalAddress(QString address)
{
    address = DecodeEntities(address).trimmed().toLower();
    while (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

int CountSequence(const QStringList& words, const QStringList& sequence)
{
    if (sequence.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype i = 0; i + sequence.size() <= words.size(); ++i) {
        if (std::equal(sequence.begin(), sequence.end(), words.begin() + i))
            ++count;
    }
    return count;
}

double Share(int found, int total)
{
    return total == 0 ? 1.0 : double(found) / double(total);
}

} // namespace

QString CorpusScorer::PlainText(const QString& html)
{
    return TextOf(html);
}

QStringList CorpusScorer::Words(const QString& text)
{
    QStringList words;
    static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    for (const QString& piece : text.split(space, Qt::SkipEmptyParts)) {
        qsizetype first = 0;
        qsizetype last = piece.size();
        while (first < last && !piece.at(first).isLetterOrNumber())
            ++first;
        while (last > first && !piece.at(last - 1).isLetterOrNumber())
            --last;
        if (first < last)
            words << piece.mid(first, last - first).toLower();
    }
    return words;
}

int CorpusScorer::CommonSubsequenceLength(const QStringList& a, const QStringList& b)
{
    std::vector<int> previous(b.size() + 1, 0);
    std::vector<int> current(b.size() + 1, 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j)
            current[j] = a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

CorpusScore CorpusScorer::Score(const QJsonObject& truth, const QString& html)
{
    CorpusScore score;
    const QStringList outputWords = Words(TextOf(html));
    const QStringList truthWords = Words(truth.value(QStringLiteral("words")).toString());
    score.Words = Share(CommonSubsequenceLength(truthWords, outputWords), int(truthWords.size()));

    static const QRegularExpression headingPattern(QStringLiteral("<h([1-6])\\b[^>]*>(.*?)</h\\1>"),
                                                   QRegularExpression::DotMatchesEverythingOption
                                                       | QRegularExpression::CaseInsensitiveOption);
    struct Found
    {
        QString text;
        int level;
    };
    std::vector<Found> outputHeadings;
    for (auto it = headingPattern.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        outputHeadings.push_back({Joined(TextOf(match.captured(2))), match.captured(1).toInt()});
    }
    // Each truth heading against the first unused output heading of the same text.
    std::vector<bool> used(outputHeadings.size(), false);
    std::vector<std::pair<int, int>> levels; // truth level, output level of the headings found
    const QJsonArray headings = truth.value(QStringLiteral("headings")).toArray();
    for (const QJsonValue& value : headings) {
        const QString text = Joined(value.toObject().value(QStringLiteral("text")).toString());
        for (std::size_t i = 0; i < outputHeadings.size(); ++i) {
            if (!used[i] && outputHeadings[i].text == text) {
                used[i] = true;
                levels.emplace_back(value.toObject().value(QStringLiteral("level")).toInt(), outputHeadings[i].level);
                break;
            }
        }
    }
    score.Headings = Share(int(levels.size()), int(headings.size()));
    int kept = 0;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const auto relation = [](int a, int b) { return (a > b) - (a < b); };
        if (relation(levels[i - 1].first, levels[i].first) == relation(levels[i - 1].second, levels[i].second))
            ++kept;
    }
    score.HeadingLevels = levels.size() < 2 ? score.Headings : Share(kept, int(levels.size()) - 1) * score.Headings;

    static const QRegularExpression itemPattern(QStringLiteral("<li\\b[^>]*>(.*?)</li>"),
                                                QRegularExpression::DotMatchesEverythingOption
                                                    | QRegularExpression::CaseInsensitiveOption);
    QStringList outputItems;
    for (const QString& item : Matches(html, itemPattern, 1))
        outputItems << Joined(TextOf(item));
    const QJsonArray items = truth.value(QStringLiteral("listItems")).toArray();
    int itemsFound = 0;
    for (const QJsonValue& value : items) {
        const QString text = Joined(value.toString());
        if (std::any_of(outputItems.begin(), outputItems.end(),
                        [&](const QString& item) { return !text.isEmpty() && item.contains(text); }))
            ++itemsFound;
    }
    score.ListItems = Share(itemsFound, int(items.size()));
    for (const QString& item : outputItems) {
        if (std::none_of(items.begin(), items.end(), [&](const QJsonValue& value) {
                const QString text = Joined(value.toString());
                return !text.isEmpty() && item.contains(text);
            }))
            ++score.FalseListItems;
    }

    static const QRegularExpression linkPattern(QStringLiteral("<a\\b[^>]*\\bhref=\"([^\"]*)\""),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList outputLinks;
    for (const QString& link : Matches(html, linkPattern, 1))
        outputLinks << NormalAddress(link);
    const QJsonArray links = truth.value(QStringLiteral("links")).toArray();
    int linksFound = 0;
    for (const QJsonValue& value : links) {
        if (outputLinks.contains(NormalAddress(value.toString())))
            ++linksFound;
    }
    score.Links = Share(linksFound, int(links.size()));

    static const QRegularExpression imagePattern(QStringLiteral("<img\\b"), QRegularExpression::CaseInsensitiveOption);
    const int images = truth.value(QStringLiteral("images")).toInt();
    score.Images = images == 0 ? 1.0 : std::min(1.0, double(Matches(html, imagePattern, 0).size()) / images);

    for (const QJsonValue& value : truth.value(QStringLiteral("running")).toArray())
        score.RunningLeft += CountSequence(outputWords, Words(value.toString()));
    return score;
}

} // namespace qzo::bench
