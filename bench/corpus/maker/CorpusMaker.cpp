// Writes the conversion corpus: small HTML documents of known structure, each printed to PDF by
// Qt WebEngine, with a truth file that lists what a conversion should give back (the words in
// reading order, the headings with their levels, the list items, the links, the number of images
// and the running heads and feet that must not be left in the text).
//
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 qzo_bench_make_corpus bench/corpus
//
// The output is deterministic apart from the PDF's creation date, so the corpus is committed and
// only rebuilt when a document here changes.

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPainter>
#include <QTimer>
#include <QWebEnginePage>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// One block of a corpus page; its kind is the HTML element that shows it.
struct Block
{
    enum class Kind { Heading, Paragraph, BulletList, NumberList, Image };
    Kind kind = Kind::Paragraph;
    // Read for headings alone, where it becomes the digit of the h tag and the level in the truth;
    // the other block makers set it to 0.
    int level = 0;
    // For an image this is the caption, which is escaped as it stands, so link markup in it would
    // show as plain text.
    QString text;        // heading or paragraph text (links written as [text](address))
    QStringList items;   // list items
    // BlocksHtml puts it on headings, paragraphs and lists; an image's figure does not get it.
    QString className;   // extra class on the element
};

// BuildDocuments fills the first two members by position, as in Page{head, foot}, so their order
// here matters.
struct Page
{
    QString head;              // running head, empty for none
    QString foot;              // running foot, empty for none
    QString headClass = u"head"_qs;
    std::vector<Block> top;    // blocks across the page above the columns
    std::vector<Block> flow;   // blocks of the main flow (set in columns when the document has them)
};

// The name serves as the base of the output file names and as the HTML title, where it is not
// escaped, so it has to be plain text.
struct Document
{
    QString name;
    QString style;             // extra CSS
    std::vector<Page> pages;
};

// Prose made of a fixed word list, the same on every run.
class Prose
{
public:
    // A document built with its own seed keeps its words when another document changes.
    explicit Prose(quint32 seed)
        : m_state(seed)
    {
    }

    // Takes at least one word, because the capital letter is set on the first entry of the list.
    // The same word may be drawn more than once.
    QString Sentence(int words)
    {
        // Words are picked by index modulo the size of this list, so adding, removing or moving
        // one changes the text of the whole corpus.
        static const QStringList vocabulary = {
            u"reading"_qs,   u"letters"_qs,   u"final"_qs,     u"office"_qs,   u"river"_qs,     u"garden"_qs,
            u"field"_qs,     u"figure"_qs,    u"measure"_qs,   u"window"_qs,   u"station"_qs,   u"profile"_qs,
            u"harbour"_qs,   u"council"_qs,   u"first"_qs,     u"define"_qs,   u"flower"_qs,    u"market"_qs,
            u"village"_qs,   u"evening"_qs,   u"summer"_qs,    u"building"_qs, u"travel"_qs,    u"library"_qs,
            u"careful"_qs,   u"quiet"_qs,     u"bright"_qs,    u"northern"_qs, u"simple"_qs,    u"useful"_qs,
            u"public"_qs,    u"energy"_qs,    u"policy"_qs,    u"report"_qs,   u"budget"_qs,    u"school"_qs,
            u"teacher"_qs,   u"children"_qs,  u"weather"_qs,   u"morning"_qs,  u"traffic"_qs,   u"bridge"_qs,
            u"the"_qs,       u"of"_qs,        u"and"_qs,       u"with"_qs,     u"for"_qs,       u"under"_qs,
            u"across"_qs,    u"between"_qs,   u"keeps"_qs,     u"shows"_qs,    u"holds"_qs,     u"brings"_qs,
            u"opens"_qs,     u"finds"_qs,     u"fills"_qs,     u"reflects"_qs, u"offers"_qs,    u"fixes"_qs,
        };
        QStringList parts;
        for (int i = 0; i < words; ++i)
            parts << vocabulary.at(static_cast<int>(Next() % vocabulary.size()));
        parts.front()[0] = parts.front()[0].toUpper();
        return parts.join(u' ') + u'.';
    }

    QString Paragraph(int sentences)
    {
        QStringList parts;
        // Gives 6 to 14 words, as the remainder runs from 0 to 8. The length is drawn from the
        // same state just before the words themselves, so one more draw anywhere shifts all text
        // after it.
        for (int i = 0; i < sentences; ++i)
            parts << Sentence(6 + static_cast<int>(Next() % 9));
        return parts.join(u' ');
    }

private:
    quint32 Next()
    {
        // A linear congruential step; the unsigned product wraps modulo 2^32, which is well
        // defined and the same on all platforms.
        m_state = m_state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very few steps, so the lowest eight are
        // dropped before callers take a remainder.
        return m_state >> 8;
    }
    quint32 m_state;
};

Block Heading(int level, const QString& text)
{
    return {Block::Kind::Heading, level, text, {}, {}};
}

Block Paragraph(const QString& text)
{
    return {Block::Kind::Paragraph, 0, text, {}, {}};
}

Block Bullets(const QStringList& items)
{
    return {Block::Kind::BulletList, 0, {}, items, {}};
}

Block Numbers(const QStringList& items)
{
    return {Block::Kind::NumberList, 0, {}, items, {}};
}

Block Picture(const QString& caption)
{
    return {Block::Kind::Image, 0, caption, {}, {}};
}

// Quotes are escaped as well as angle brackets and ampersands, so the result also fits inside a
// double-quoted attribute such as href.
QString Escape(const QString& text)
{
    return text.toHtmlEscaped();
}

// Inline text with [label](address) links.
QString InlineHtml(const QString& text, QStringList* links, QStringList* plain)
{
    QString html;
    QString words;
    int at = 0;
    while (true) {
        // The three searches build on one another, and a miss gives -1 all the way down to close.
        // In "at [a](b) for", open is 3, middle 5 and close 8, which gives the label "a", the
        // address "b" and 9 as the next start. An opening bracket with no complete link after it
        // ends the loop, and the rest is taken as plain text.
        const int open = text.indexOf(u'[', at);
        const int middle = open < 0 ? -1 : text.indexOf(u"]("_qs, open);
        const int close = middle < 0 ? -1 : text.indexOf(u')', middle);
        if (close < 0)
            break;
        html += Escape(text.mid(at, open - at));
        words += text.mid(at, open - at);
        const QString label = text.mid(open + 1, middle - open - 1);
        const QString address = text.mid(middle + 2, close - middle - 2);
        html += u"<a href=\""_qs + Escape(address) + u"\">"_qs + Escape(label) + u"</a>"_qs;
        // The plain text takes the label without the address, since the label is what a reader
        // sees on the page.
        words += label;
        if (links)
            links->append(address);
        at = close + 1;
    }
    // The tail after the last link, or the whole text when it holds none.
    html += Escape(text.mid(at));
    words += text.mid(at);
    // Adds exactly one entry per call, however many links the text has; the list code in
    // BlocksHtml relies on this.
    if (plain)
        plain->append(words);
    return html;
}

// Draws a small picture that depends on the number and returns it as a data URL, so the HTML needs
// no image file beside it.
QString ImageDataUrl(int number)
{
    QImage image(160, 100, QImage::Format_RGB32);
    // Hue and ellipse both move with the number, so the pictures of a document differ: number 1
    // has hue 67 and the ellipse at x = 37, number 2 has hue 134 and x = 44. The remainder of 40
    // keeps the ellipse inside the 160 pixels.
    image.fill(QColor::fromHsv((number * 67) % 360, 90, 230));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(30 + number * 7 % 40, 20, 60, 60);
    painter.drawLine(0, 99, 159, 0);
    // Painting has to be finished before the image is encoded below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return u"data:image/png;base64,"_qs + QString::fromLatin1(bytes.toBase64());
}

// Collected over all pages of one document. An entry of words is the text of a whole block or list
// item, not a single word; TruthJson joins them.
struct Truth
{
    QStringList words;
    QJsonArray headings;
    QJsonArray listItems;
    QStringList links;
    int images = 0;
    QStringList running;
};

// Writes the HTML and appends to the truth in one pass, so the words are listed in the order in
// which the blocks are set. A block has to fit its page: .page hides what overflows, while the
// truth would still list it.
QString BlocksHtml(const std::vector<Block>& blocks, Truth& truth)
{
    QString html;
    for (const Block& block : blocks) {
        // Starts with a space so that it can follow the tag name directly, and is empty when there
        // is no class.
        const QString cls = block.className.isEmpty() ? QString() : u" class=\""_qs + block.className + u'"';
        switch (block.kind) {
        case Block::Kind::Heading:
            html += u"<h%1%2>"_qs.arg(block.level).arg(cls) + InlineHtml(block.text, &truth.links, &truth.words)
                    + u"</h%1>\n"_qs.arg(block.level);
            // The heading goes into the truth as written, link markup included, so the headings in
            // BuildDocuments carry no links.
            truth.headings.append(QJsonObject{{u"text"_qs, block.text}, {u"level"_qs, block.level}});
            break;
        case Block::Kind::Paragraph:
            html += u"<p"_qs + cls + u'>' + InlineHtml(block.text, &truth.links, &truth.words) + u"</p>\n"_qs;
            break;
        case Block::Kind::BulletList:
        case Block::Kind::NumberList: {
            const QString tag = block.kind == Block::Kind::BulletList ? u"ul"_qs : u"ol"_qs;
            html += u'<' + tag + cls + u">\n"_qs;
            for (const QString& item : block.items) {
                // A list of its own catches the item's text without link addresses, because that
                // text is needed twice: in the words and as a list item.
                QStringList plain;
                html += u"<li>"_qs + InlineHtml(item, &truth.links, &plain) + u"</li>\n"_qs;
                truth.words.append(plain);
                truth.listItems.append(plain.join(QString()));
            }
            html += u"</"_qs + tag + u">\n"_qs;
            break;
        }
        case Block::Kind::Image:
            // Counted first, so the first picture has number 1. The count runs on across pages,
            // which gives later pictures of the document other numbers.
            ++truth.images;
            html += u"<figure><img alt=\"\" src=\""_qs + ImageDataUrl(truth.images) + u"\"><figcaption>"_qs
                    + Escape(block.text) + u"</figcaption></figure>\n"_qs;
            // A caption is part of the text to be read, so it belongs to the words.
            truth.words.append(block.text);
            break;
        }
    }
    return html;
}

// Letter pages with half-inch margins leave 540 x 720 points; each corpus page is one box of that
// size, so page breaks and running heads sit where the document puts them.
const char* const kBaseStyle = R"(
body { margin: 0; font-family: 'DejaVu Serif', serif; font-size: 11pt; line-height: 1.35; color: #111; }
.page { position: relative; width: 540pt; height: 716pt; overflow: hidden; break-after: page; }
.page:last-child { break-after: auto; }
.head { position: absolute; top: 0; right: 0; font: italic 8pt 'DejaVu Sans', sans-serif; color: #555; }
.foot { position: absolute; bottom: 0; left: 0; right: 0; text-align: center;
        font: 8pt 'DejaVu Sans', sans-serif; color: #555; }
.body { position: absolute; top: 30pt; left: 0; right: 0; }
h1, h2, h3 { font-family: 'DejaVu Sans', sans-serif; line-height: 1.2; }
h1 { margin: 0 0 10pt; }
p { margin: 0 0 6pt; text-align: left; }
ul { list-style-type: '\2022  '; margin: 0 0 6pt; padding-left: 18pt; }
ol { margin: 0 0 6pt; padding-left: 22pt; }
li { margin: 0 0 2pt; }
figure { margin: 6pt 0; }
figcaption { font-size: 9pt; font-style: italic; }
a { color: #0645ad; }
)";

struct Written
{
    QString html;
    Truth truth;
};

// Builds the page boxes in the order head, top blocks, flow, foot. Heads and feet go into the
// running list and never into the words, so a conversion that leaves them in can be told apart
// from one that drops them.
Written Render(const Document& document)
{
    Written out;
    QString body;
    for (const Page& page : document.pages) {
        body += u"<div class=\"page\">\n"_qs;
        if (!page.head.isEmpty()) {
            // The class comes from the page, because a document may set its head with rules other
            // than those of .head.
            body += u"<div class=\""_qs + page.headClass + u"\">"_qs + Escape(page.head) + u"</div>\n"_qs;
            out.truth.running.append(page.head);
        }
        body += u"<div class=\"body\">\n"_qs + BlocksHtml(page.top, out.truth);
        // The flow gets its own box, as the column rules of a document apply to .flow and must not
        // reach the blocks above it.
        if (!page.flow.empty())
            body += u"<div class=\"flow\">\n"_qs + BlocksHtml(page.flow, out.truth) + u"</div>\n"_qs;
        body += u"</div>\n"_qs;
        if (!page.foot.isEmpty()) {
            body += u"<div class=\"foot\">"_qs + Escape(page.foot) + u"</div>\n"_qs;
            out.truth.running.append(page.foot);
        }
        body += u"</div>\n"_qs;
    }
    // The document's style follows the base style, so at equal specificity its rules win:
    // "close-head" moves .body from 30pt to 28pt this way.
    out.html = u"<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>"_qs + document.name
               + u"</title>\n<style>"_qs + QString::fromUtf8(kBaseStyle) + document.style + u"</style></head>\n<body>\n"_qs
               + body + u"</body></html>\n"_qs;
    // A head repeated on all pages is listed once, while numbered feet stay apart: "two-columns"
    // ends up with one head and three feet.
    out.truth.running.removeDuplicates();
    return out;
}

// Within a document the order of the calls to prose decides the text, so a call put in the middle
// changes the words after it, in the PDF and in the truth alike.
std::vector<Document> BuildDocuments()
{
    std::vector<Document> documents;

    { // Two columns under a title whose line runs a little past the gutter.
        Prose prose(11);
        // Each column is (540 - 22) / 2 = 259pt wide and the second starts at 281pt, so the 300pt
        // title box reaches 19pt over it. With column-fill: auto the first column is filled to the
        // fixed height before the second begins.
        Document d{u"two-columns"_qs,
                   u".flow { column-count: 2; column-gap: 22pt; column-fill: auto; height: 600pt; }"
                   u" .title { width: 300pt; font-size: 17pt; }"_qs,
                   {}};
        for (int p = 1; p <= 3; ++p) {
            Page page{u"Harbour council quarterly report"_qs, u"Page %1 of 3"_qs.arg(p)};
            if (p == 1) {
                Block title = Heading(1, u"Quarterly notes of the harbour council and its offices"_qs);
                title.className = u"title"_qs;
                page.top.push_back(title);
            }
            // Drops the full stop that Sentence adds, as a heading should not end in one.
            page.flow.push_back(Heading(2, u"Section %1: %2"_qs.arg(p).arg(prose.Sentence(3).chopped(1))));
            for (int i = 0; i < 5; ++i)
                page.flow.push_back(Paragraph(prose.Paragraph(4)));
            // The label lacks the scheme that the address has, so the words and the links of the
            // truth differ here.
            if (p == 2)
                page.flow.push_back(Paragraph(u"The full budget is at [www.example.org/harbour/budget](https://www.example.org/harbour/budget) for every reader."_qs));
            page.flow.push_back(Heading(2, u"Notes %1"_qs.arg(p)));
            for (int i = 0; i < 4; ++i)
                page.flow.push_back(Paragraph(prose.Paragraph(3)));
            d.pages.push_back(page);
        }
        documents.push_back(d);
    }

    { // Three columns with narrow gutters at 12 pt.
        Prose prose(23);
        // Two gutters of 18pt leave (540 - 36) / 3 = 168pt for a column.
        Document d{u"three-columns"_qs,
                   u".flow { column-count: 3; column-gap: 18pt; column-fill: auto; height: 650pt; font-size: 12pt; }"
                   u""_qs,
                   {}};
        for (int p = 1; p <= 3; ++p) {
            Page page{u"Village weather notes"_qs, u"Page %1"_qs.arg(p)};
            if (p == 1)
                page.top.push_back(Heading(1, u"Weather across the northern villages"_qs));
            for (int s = 0; s < 4; ++s) {
                page.flow.push_back(Heading(2, u"Measure %1.%2"_qs.arg(p).arg(s + 1)));
                page.flow.push_back(Paragraph(prose.Paragraph(4)));
                if (s == 1) {
                    // The items of a braced list are evaluated from left to right, so the
                    // sentences are drawn in a fixed order.
                    page.flow.push_back(Bullets({prose.Sentence(5), prose.Sentence(6), prose.Sentence(4)}));
                }
                page.flow.push_back(Paragraph(prose.Paragraph(3)));
                if (s == 3)
                    page.flow.push_back(Paragraph(prose.Paragraph(4)));
            }
            d.pages.push_back(page);
        }
        documents.push_back(d);
    }

    { // A running head set so close to the first body line that their baselines nearly meet.
        Prose prose(37);
        // The head's box runs from 32pt to 40pt, and the first body line, 12pt at 1.3, from 28pt
        // to 43.6pt, so the head lies within the height of that line. The line-height has to come
        // after font, which resets it.
        Document d{u"close-head"_qs,
                   u" .closehead { position: absolute; top: 32pt; right: 0; font: italic 8pt 'DejaVu Sans', sans-serif;"
                   u" color: #666; line-height: 1; }"
                   u" .body { top: 28pt; } .body > p:first-child { margin-top: 0; }"
                   u" p { font-size: 12pt; line-height: 1.3; }"_qs,
                   {}};
        for (int p = 1; p <= 3; ++p) {
            // The foot starts with the full text of the head, yet the two remain separate entries
            // in the running list.
            Page page{u"Library evening bulletin"_qs, u"Library evening bulletin, weekly edition"_qs};
            // Replaces "head", so none of the .head rules apply to this page.
            page.headClass = u"closehead"_qs;
            for (int i = 0; i < 5; ++i)
                page.top.push_back(Paragraph(prose.Paragraph(5)));
            page.top.push_back(Heading(2, u"Evening %1"_qs.arg(p)));
            for (int i = 0; i < 2; ++i)
                page.top.push_back(Paragraph(prose.Paragraph(4)));
            d.pages.push_back(page);
        }
        documents.push_back(d);
    }

    { // Ligatures in a serif face and long addresses broken at their hyphens.
        Prose prose(53);
        // The narrow paragraph is 190pt wide, too little for the long addresses on one line.
        Document d{u"ligatures-addresses"_qs,
                   u" p { font-variant-ligatures: common-ligatures; }"
                   u" .narrow { width: 190pt; }"_qs,
                   {}};
        for (int p = 1; p <= 2; ++p) {
            Page page{u"Office profile files"_qs, u"Page %1"_qs.arg(p)};
            page.top.push_back(Heading(1, p == 1 ? u"Final office profiles"_qs : u"Further office profiles"_qs));
            // Full of fi, fl and ff pairs, which the serif face may draw as single glyphs; the
            // truth keeps the separate letters.
            page.top.push_back(Paragraph(u"The first office defines its final profile, fills the field figures and finds"
                                         u" fluent official flows for the fifty fine offices."_qs));
            for (int i = 0; i < 3; ++i)
                page.top.push_back(Paragraph(prose.Paragraph(4)));
            // The label is the address itself, so the truth holds it unbroken both as a word and
            // as a link, wherever the line breaks on the page.
            Block links = Paragraph(
                p == 1 ? u"Read the policy at [https://www.example.org/energy-policy-final-report](https://www.example.org/energy-policy-final-report) today."_qs
                       : u"The archive at [https://data.example.net/harbour-council-minutes-archive](https://data.example.net/harbour-council-minutes-archive) keeps the minutes."_qs);
            links.className = u"narrow"_qs;
            page.top.push_back(links);
            page.top.push_back(Heading(2, u"Field figures %1"_qs.arg(p)));
            for (int i = 0; i < 3; ++i)
                page.top.push_back(Paragraph(prose.Paragraph(4)));
            d.pages.push_back(page);
        }
        documents.push_back(d);
    }

    { // Headings of three levels, lists with text bullets and numbers, and images.
        Prose prose(71);
        Document d{u"headings-lists-images"_qs, u" img { width: 160pt; height: 100pt; display: block; }"_qs, {}};
        for (int p = 1; p <= 2; ++p) {
            Page page{u"Garden school handbook, spring term"_qs, u"%1 / 2"_qs.arg(p)};
            page.top.push_back(Heading(1, p == 1 ? u"Garden school handbook"_qs : u"Travel and weather"_qs));
            page.top.push_back(Paragraph(prose.Paragraph(3)));
            page.top.push_back(Heading(2, u"Morning tasks %1"_qs.arg(p)));
            page.top.push_back(Bullets({prose.Sentence(5), prose.Sentence(7), prose.Sentence(4), prose.Sentence(6)}));
            // Goes down to level 3 and back to level 2 further on, so the levels are tested in
            // both directions.
            page.top.push_back(Heading(3, u"Careful steps %1"_qs.arg(p)));
            page.top.push_back(Numbers({prose.Sentence(6), prose.Sentence(5), prose.Sentence(8)}));
            page.top.push_back(Picture(u"Figure %1. The school garden in summer."_qs.arg(p)));
            page.top.push_back(Heading(2, u"Evening tasks %1"_qs.arg(p)));
            page.top.push_back(Paragraph(prose.Paragraph(4)));
            page.top.push_back(Paragraph(prose.Paragraph(3)));
            d.pages.push_back(page);
        }
        documents.push_back(d);
    }
    return documents;
}

// The object stored beside the PDF as name.truth.json, where the benchmark looks for it. Words
// become one string joined by spaces; the other lists stay arrays.
QJsonObject TruthJson(const Truth& truth)
{
    return QJsonObject{
        {u"words"_qs, truth.words.join(u' ')},
        {u"headings"_qs, truth.headings},
        {u"listItems"_qs, truth.listItems},
        {u"links"_qs, QJsonArray::fromStringList(truth.links)},
        {u"images"_qs, truth.images},
        {u"running"_qs, QJsonArray::fromStringList(truth.running)},
    };
}

// Replaces an existing file, and returns false when it cannot be opened or takes fewer bytes than
// given.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// Works through the documents one after another on the event loop: printNext writes the HTML and
// truth and loads the page, loadFinished starts the printing, and pdfPrintingFinished moves on to
// the next document. The exit code is 2 for wrong arguments, 1 after any counted failure and 0
// otherwise.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: qzo_bench_make_corpus <folder>\n");
        return 2;
    }
    const QDir folder(arguments[1]);
    QDir().mkpath(folder.path());
    const std::vector<Document> documents = BuildDocuments();
    // One page object serves all documents, so a document must be printed before the next is
    // loaded.
    QWebEnginePage page;
    // These margins belong to the .page size in kBaseStyle: a box 716 points high leaves 4 of the
    // 720 points free, and wider margins would make it spill onto a second sheet.
    const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                             QPageLayout::Point);
    // Index of the document in work, shared by the three handlers. It may move only once that
    // document is printed or has failed to load, because loadFinished takes the file name from it.
    std::size_t next = 0;
    int failures = 0;
    // The handlers hold this function and the locals by reference, which works because main stays
    // in app.exec() until the last document is done.
    std::function<void()> printNext = [&]() {
        if (next == documents.size()) {
            app.exit(failures == 0 ? 0 : 1);
            return;
        }
        const Document& document = documents[next];
        const Written written = Render(document);
        const QString base = folder.filePath(document.name);
        // A failed write is counted once, and the document is still printed; the exit code tells
        // of it at the end.
        if (!WriteFile(base + u".html"_qs, written.html.toUtf8())
            || !WriteFile(base + u".truth.json"_qs,
                          QJsonDocument(TruthJson(written.truth)).toJson(QJsonDocument::Indented))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(base));
            ++failures;
        }
        // Returns before the page is loaded; the work goes on in the loadFinished handler.
        page.setHtml(written.html, QUrl(u"about:blank"_qs));
    };
    QObject::connect(&page, &QWebEnginePage::loadFinished, &app, [&](bool ok) {
        const QString path = folder.filePath(documents[next].name + u".pdf"_qs);
        if (!ok) {
            std::fprintf(stderr, "cannot load %s\n", qPrintable(documents[next].name));
            // No printing follows a failed load, so pdfPrintingFinished will not come and this
            // branch has to advance by itself.
            ++failures;
            ++next;
            printNext();
            return;
        }
        // Printing also runs in the background, and its outcome arrives in pdfPrintingFinished.
        page.printToPdf(path, layout);
    });
    QObject::connect(&page, &QWebEnginePage::pdfPrintingFinished, &app, [&](const QString& path, bool ok) {
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
        if (!ok)
            ++failures;
        ++next;
        // Goes through the event loop so that this signal handler has returned before the same
        // page is given new content.
        QTimer::singleShot(0, &app, printNext);
    });
    // Started from the loop as well, because app.exit() in printNext has no effect until
    // app.exec() is running.
    QTimer::singleShot(0, &app, printNext);
    return app.exec();
}
