/*
 * Builds PDF files by hand that strain a parser with deep nesting, drawings that double at each
 * level, false counts and broken images or page trees. Objects are plain strings numbered by their
 * place in a list, so a builder must add them in the order its references assume. Pdf joins them
 * and writes the cross-reference table, and OnePage lays out the common single-page file on top of
 * it. Several builders put a known line of text before the strain, and some another after it, so
 * that a reader's output can show what survived. WriteSeeds saves a chosen set to a folder and
 * returns the paths.
 */
#include "support/HostilePdfFiles.h"

#include <QFile>

#include <vector>

namespace qzo::test {
namespace {

QByteArray Number(qint64 value)
{
    return QByteArray::number(value);
}

QByteArray Deflated(const QByteArray& data)
{
    return qCompress(data, 9).mid(4); // a zlib stream without Qt's length prefix
}

QByteArray Stream(const QByteArray& dictionary, const QByteArray& data)
{
    // The length counts the data alone; the line break before endstream lies outside it.
    return "<< " + dictionary + " /Length " + Number(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

QByteArray FlateStream(const QByteArray& dictionary, const QByteArray& data)
{
    return Stream(dictionary + " /Filter /FlateDecode", Deflated(data));
}

// The objects, numbered from 1, with their offsets; object 1 is the catalog.
struct Body
{
    // Offsets count from the start of the file, so the header has to be in place before the first
    // object is added. The bytes above 127 in its second line mark the file as binary.
    QByteArray Bytes = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<qsizetype> Offsets;

    void Add(const QByteArray& object)
    {
        // The offset is taken before the object is appended, and the new count of offsets then
        // serves as its number: the first object gets "1 0 obj".
        Offsets.push_back(Bytes.size());
        Bytes += Number(qint64(Offsets.size())) + " 0 obj\n" + object + "\nendobj\n";
    }
};

// A whole file with a classic cross-reference table.
QByteArray Pdf(const std::vector<QByteArray>& objects)
{
    Body body;
    for (const QByteArray& object : objects)
        body.Add(object);
    // The table follows the last object directly, so the size of the body is the offset that
    // startxref must give.
    const qsizetype xref = body.Bytes.size();
    QByteArray out = body.Bytes;
    // Each entry must be exactly 20 bytes, which is why offsets are padded to ten digits and a
    // space stands before the line break. Entry 0 is the head of the free list, so five objects
    // make a table of "0 6".
    out += "xref\n0 " + Number(qint64(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : body.Offsets)
        out += Number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + Number(qint64(objects.size() + 1)) + " /Root 1 0 R >>\nstartxref\n" + Number(xref)
           + "\n%%EOF\n";
    return out;
}

constexpr const char* kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
// The only kid is object 3, so a file that uses this node has to put its page there.
constexpr const char* kPages = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";

// One page (object 3) with the given content (object 4), the font as object 5 and extra objects
// from 6 on.
QByteArray OnePage(const QByteArray& content, const QByteArray& extraResources = {},
                   const std::vector<QByteArray>& extra = {})
{
    std::vector<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        kPages,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> " + extraResources
            + " >> /Contents 4 0 R >>",
        FlateStream({}, content),
        kFont,
    };
    objects.insert(objects.end(), extra.begin(), extra.end());
    return Pdf(objects);
}

// The text goes into a PDF string unescaped, so it must hold no backslash or unpaired parenthesis
// and stay within Latin-1. The fraction of y is dropped.
QByteArray TextLine(double y, const QString& text)
{
    return "BT /F1 12 Tf 72 " + Number(qint64(y)) + " Td (" + text.toLatin1() + ") Tj ET\n";
}

// Replaces a file of the same name. When the file can't be opened or takes fewer bytes than given,
// the result is a null string, which WriteSeeds filters out.
QString Save(const QDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

QString HostilePdfFiles::LineBefore()
{
    return QStringLiteral("Harbour pilots meet every morning.");
}

QString HostilePdfFiles::LineAfter()
{
    return QStringLiteral("Tugboats wait beside the quay.");
}

// The whole text is shown by a single Tj and is never wrapped, so it runs far past the page's
// right edge. Three words give "ab ab ab".
QByteArray HostilePdfFiles::OneLongLine(int words)
{
    QByteArray text;
    text.reserve(qsizetype(words) * 3);
    for (int i = 0; i < words; ++i)
        text += i == 0 ? "ab" : " ab";
    return OnePage("BT /F1 10 Tf 72 700 Td (" + text + ") Tj ET\n");
}

QByteArray HostilePdfFiles::PackedLetters(int lines, int letters, int squares)
{
    QByteArray line(letters, 'a');
    for (int i = 0; i < letters; ++i)
        line[i] = char('a' + i % 26);
    QByteArray content;
    for (int square = 0; square < squares; ++square) {
        // The ' operator first moves down by the leading of 0.002 and then shows its string, so
        // 500 lines cover 500 * 0.002 = 1 point of height. BT resets the text position, so each
        // square starts from its own x: 100, 110 and so on.
        content += "BT /F1 0.01 Tf 0.002 TL " + Number(100 + 10 * square) + " 700 Td\n";
        for (int i = 0; i < lines; ++i)
            content += "(" + line + ") '\n";
        content += "ET\n";
    }
    return OnePage(content);
}

// The first form runs once and each later one twice as often as the one before, so the leaf is
// drawn 2^(depth - 1) times: 16,384 times for a depth of 15. With Leaf::Nothing the last form is
// empty and the nesting alone is the work.
QByteArray HostilePdfFiles::FormFanOut(int depth, Leaf leaf)
{
    // Objects 6 .. 6 + depth - 1 are the forms, form i drawing form i + 1 twice; the last one
    // draws the leaf; object 6 + depth is the leaf image.
    const int image = 6 + depth;
    std::vector<QByteArray> forms;
    for (int i = 0; i < depth; ++i) {
        const bool last = i + 1 == depth;
        QByteArray content;
        QByteArray resources = "/Font << /F1 5 0 R >>";
        if (!last) {
            // Every form has its own resources, in which /X names the next form, so the same
            // content serves at each level.
            content = "/X Do /X Do";
            resources += " /XObject << /X " + Number(6 + i + 1) + " 0 R >>";
        } else if (leaf == Leaf::Path) {
            content = "10 10 5 5 re f";
        } else if (leaf == Leaf::Word) {
            content = "BT /F1 10 Tf 100 100 Td (ab) Tj ET";
        } else if (leaf == Leaf::Image) {
            content = "q 10 0 0 10 100 100 cm /I Do Q";
            resources += " /XObject << /I " + Number(image) + " 0 R >>";
        }
        forms.push_back(Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << " + resources + " >>",
                               content));
    }
    // The image is added for every kind of leaf, even when no form refers to it, so the numbering
    // doesn't depend on the leaf.
    forms.push_back(Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                           "/BitsPerComponent 8",
                           QByteArray(1, char(0x80))));
    return OnePage(TextLine(700, LineBefore()) + "/X Do\n" + TextLine(600, LineAfter()), "/XObject << /X 6 0 R >>",
                   forms);
}

// The page number is part of the text, so the lines of one page can't be mistaken for those of
// another.
QString HostilePdfFiles::PageLine(int page, bool after)
{
    return after ? QStringLiteral("Berth %1 closes at dusk.").arg(page)
                 : QStringLiteral("Pier %1 opens at dawn.").arg(page);
}

QByteArray HostilePdfFiles::SharedFormFanOut(int pages, int depth)
{
    // Objects 3 .. 3 + 2 * pages - 1 are the pages and their contents, then the font, then the
    // forms, form i drawing form i + 1 twice and the last one a square.
    const int font = 3 + 2 * pages;
    // Two pages take objects 3 to 6, the font is 7 and the first form 8. All pages draw that same
    // form, so the chain is stored once but run again for each page.
    const int firstForm = font + 1;
    QByteArray kids;
    // The empty second entry holds the place of the page tree node, whose kids are known only
    // after the loop.
    std::vector<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", {}};
    for (int page = 1; page <= pages; ++page) {
        const int self = 1 + 2 * page;
        kids += Number(self) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 "
                          + Number(font) + " 0 R >> /XObject << /X " + Number(firstForm) + " 0 R >> >> /Contents "
                          + Number(self + 1) + " 0 R >>");
        objects.push_back(FlateStream({}, TextLine(700, PageLine(page, false)) + "/X Do\n"
                                              + TextLine(600, PageLine(page, true))));
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + Number(pages) + " >>";
    objects.push_back(kFont);
    for (int i = 0; i < depth; ++i) {
        const bool last = i + 1 == depth;
        const QByteArray content = last ? "10 10 5 5 re f" : "/X Do /X Do";
        const QByteArray resources = last ? QByteArray() : "/XObject << /X " + Number(firstForm + i + 1) + " 0 R >>";
        objects.push_back(Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << " + resources + " >>",
                                 content));
    }
    return Pdf(objects);
}

QByteArray HostilePdfFiles::ImageDrawnManyTimes(int draws)
{
    QByteArray content = TextLine(700, LineBefore());
    // The draws fill rows of 280 squares, 2 points apart, and start over after 300 rows, so
    // squares first coincide after 84,000 draws. Draw 281 lands at x = 22, y = 22. The highest row
    // starts at 618, which keeps the grid below the text line at 700.
    for (int i = 0; i < draws; ++i)
        content += "q 2 0 0 2 " + Number(20 + (i % 280) * 2) + " " + Number(20 + (i / 280) % 300 * 2) + " cm /I Do Q\n";
    return OnePage(content, "/XObject << /I 6 0 R >>",
                   {Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                           "/BitsPerComponent 8",
                           QByteArray(1, char(0x80)))});
}

// The data is 16 bytes whatever the entries claim. A width of 100000 and height of 1 would need
// 100,000 bytes, while 4 by 4 fits exactly, which leaves the unknown filter as the only fault of
// that image.
QByteArray HostilePdfFiles::BadInlineImage(const QByteArray& entries)
{
    return OnePage(TextLine(700, LineBefore()) + "q 100 0 0 10 72 650 cm\nBI " + entries + " /BPC 8 /CS /G ID\n"
                   + QByteArray(16, char(0x55)) + "\nEI\nQ\n" + TextLine(600, LineAfter()));
}

// The brackets balance, so a depth of 3 gives "[[[]]] pop" and only the nesting is out of the
// ordinary.
QByteArray HostilePdfFiles::DeepArrays(int depth)
{
    return OnePage(TextLine(700, LineBefore()) + QByteArray(depth, '[') + QByteArray(depth, ']') + " pop\n"
                   + TextLine(600, LineAfter()));
}

QByteArray HostilePdfFiles::DeepPageTreeOfPages(int depth, int pages)
{
    // Object 2 is the root, objects 6 .. 6 + depth - 2 the nodes below it, then the pages.
    const auto node = [&](int level) { return level == 0 ? 2 : 5 + level; };
    const int firstPage = 5 + depth;
    // The null object fills number 3, which keeps the content at 4 and the font at 5. For a depth
    // of 3 and two pages, the nodes are 2, 6 and 7 and the pages 8 and 9.
    std::vector<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>", {}, "null", FlateStream({}, TextLine(700, LineBefore())), kFont,
    };
    for (int level = 0; level < depth; ++level) {
        QByteArray kids;
        if (level + 1 == depth) {
            for (int page = 0; page < pages; ++page)
                kids += Number(firstPage + page) + " 0 R ";
        } else {
            kids = Number(node(level + 1)) + " 0 R";
        }
        // Only the root gives the page size and the font, so a page gets them by inheritance
        // through every level above it. All nodes state the full page count because each one has
        // all the pages below it.
        const QByteArray inherited = level == 0
            ? QByteArray(" /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >>")
            : " /Parent " + Number(node(level - 1)) + " 0 R";
        const QByteArray object =
            "<< /Type /Pages /Kids [" + kids + "] /Count " + Number(pages) + inherited + " >>";
        if (level == 0)
            objects[1] = object;
        else
            objects.push_back(object);
    }
    for (int page = 0; page < pages; ++page)
        objects.push_back("<< /Type /Page /Parent " + Number(node(depth - 1)) + " 0 R /Contents 4 0 R >>");
    return Pdf(objects);
}

QByteArray HostilePdfFiles::ContentBomb(int megabytes)
{
    const QByteArray first = TextLine(700, LineBefore()) + "q 100 0 0 10 72 650 cm\nBI /W 100000 /H 1 /BPC 8 /CS /G ID\n"
                             + QByteArray(16, char(0x55)) + "\nEI\nQ\n";
    // Spaces draw nothing and deflate to very little, but a reader still has to inflate and skip
    // them. The widening comes before the shift, since 2048 << 20 would overflow an int.
    const QByteArray zeros(qsizetype(megabytes) << 20, ' ');
    return Pdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        kPages,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
        "/Contents [4 0 R 6 0 R] >>",
        FlateStream({}, first),
        kFont,
        FlateStream({}, zeros),
    });
}

QByteArray HostilePdfFiles::DeepPageTree(int depth)
{
    // Object 2 is the root node, objects 6 .. 6 + depth - 2 the nodes below it, the last one
    // holding the page (object 3).
    std::vector<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        {},
        {},
        FlateStream({}, TextLine(700, LineBefore())),
        kFont,
    };
    // Level 0 is object 2 and level 1 is object 6, as 3 to 5 are taken by the page, its content
    // and the font. A depth of 4 uses nodes 2, 6, 7 and 8.
    const auto node = [&](int level) { return level == 0 ? 2 : 5 + level; };
    for (int level = 0; level < depth; ++level) {
        const int self = node(level);
        const QByteArray kid = level + 1 == depth ? "3 0 R" : Number(node(level + 1)) + " 0 R";
        const QByteArray parent = level == 0 ? QByteArray() : " /Parent " + Number(node(level - 1)) + " 0 R";
        const QByteArray object = "<< /Type /Pages /Kids [" + kid + "] /Count 1" + parent + " >>";
        if (self == 2)
            objects[1] = object;
        else
            objects.push_back(object);
    }
    // The page is filled in last, as its parent is the deepest node. Unlike the pages of
    // DeepPageTreeOfPages, it carries its own size and resources and inherits nothing.
    objects[2] = "<< /Type /Page /Parent " + Number(node(depth - 1))
                 + " 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>";
    return Pdf(objects);
}

QByteArray HostilePdfFiles::WithoutPages(NoPage kind)
{
    // Every kind keeps this whole page, with its content and font, in the file and spoils only the
    // way to it, so a reader that scans the objects instead of following the tree can still come
    // upon it.
    const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R "
                            ">> >> /Contents 4 0 R >>";
    const QByteArray content = FlateStream({}, TextLine(700, LineBefore()));
    switch (kind) {
    case NoPage::CountZero:
        return Pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>", page, content, kFont});
    case NoPage::CountNegative:
        return Pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count -3 >>", page, content, kFont});
    case NoPage::HugeObjectStream: {
        // The page tree node lies in an object stream that claims 2^31 - 1 objects; a
        // cross-reference stream lists it there.
        Body body;
        body.Add("<< /Type /Catalog /Pages 2 0 R >>");
        body.Add("null"); // object 2 as it would be in a classic table: in use, but the stream says where
        body.Add(page);
        body.Add(content);
        body.Add(kFont);
        // The leading "2 0 " is the stream's index: object 2 at offset 0. It is four bytes long,
        // which is what /First 4 states.
        const QByteArray inStream = "2 0 " + QByteArray(kPages);
        body.Add(Stream("/Type /ObjStm /N 2147483647 /First 4", inStream)); // object 6
        const qsizetype xref = body.Bytes.size();
        QByteArray entries;
        // An entry is 1 + 4 + 2 bytes, high byte first, to match /W [1 4 2]. Type 0 is a free
        // entry, type 1 gives a file offset, and type 2 gives the number of an object stream and
        // the index within it.
        const auto entry = [&entries](int type, qint64 field, int index) {
            entries += char(type);
            for (int shift = 24; shift >= 0; shift -= 8)
                entries += char((field >> shift) & 0xFF);
            entries += char((index >> 8) & 0xFF);
            entries += char(index & 0xFF);
        };
        entry(0, 0, 0xFFFF);
        entry(1, body.Offsets[0], 0);
        entry(2, 6, 0); // object 2: the first object of object stream 6
        // The loop starts at the third offset because object 2 was listed above as lying in stream
        // 6. It covers objects 3 to 6, and with 0, 1, 2 and 7 that makes the eight entries of
        // /Size 8.
        for (std::size_t i = 2; i < body.Offsets.size(); ++i)
            entry(1, body.Offsets[i], 0);
        entry(1, xref, 0); // object 7: the cross-reference stream itself
        QByteArray out = body.Bytes;
        out += "7 0 obj\n"
               + Stream("/Type /XRef /Size 8 /W [1 4 2] /Root 1 0 R", entries) + "\nendobj\nstartxref\n"
               + Number(xref) + "\n%%EOF\n";
        return out;
    }
    case NoPage::PrevToItself: {
        // The first section has the whole file; the update after it gives the page tree node a
        // new body without kids, and its /Prev points at itself instead of the first section.
        QByteArray file = Pdf({"<< /Type /Catalog /Pages 2 0 R >>", kPages, page, content, kFont});
        const qsizetype updateAt = file.size();
        file += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
        // Taken before the section is appended, so one number serves as both startxref and /Prev.
        // A reader that follows /Prev comes back here instead of to the section that lists objects
        // 1, 3, 4 and 5.
        const qsizetype xref = file.size();
        file += "xref\n0 1\n0000000000 65535 f \n2 1\n" + Number(updateAt).rightJustified(10, '0')
                + " 00000 n \ntrailer\n<< /Size 6 /Root 1 0 R /Prev " + Number(xref) + " >>\nstartxref\n"
                + Number(xref) + "\n%%EOF\n";
        return file;
    }
    }
    return {};
}

QByteArray HostilePdfFiles::DenseWordGrid(int lines, int words, int letters, int pages)
{
    QByteArray word(letters, 'x');
    // The page grows with the lines, 5 points each, plus 20. As the ' operator moves down before
    // it shows text, the first baseline is at height - 15 and the last at 10: for 950 lines, the
    // height is 4770.
    const qint64 height = 20 + qint64(lines) * 5;
    QByteArray content = "BT /F1 4 Tf 5 TL 10 " + Number(height - 10) + " Td\n";
    for (int line = 0; line < lines; ++line) {
        QByteArray text;
        for (int w = 0; w < words; ++w) {
            // The letters shift with line, word and position, so neighbouring words differ: the
            // first line starts with "abcde", then "defgh".
            for (int c = 0; c < letters; ++c)
                word[c] = char('a' + (line * 7 + w * 3 + c) % 26);
            text += (w == 0 ? "" : "   ") + word;
        }
        content += "(" + text + ") '\n";
    }
    content += "ET\n";
    std::vector<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", {}, FlateStream({}, content), kFont};
    QByteArray kids;
    for (int p = 0; p < pages; ++p) {
        // The number is worked out before the page is added, so it is the one the page is about to
        // get: 5 for the first. All pages share content 3 and font 4.
        kids += Number(qint64(objects.size() + 1)) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(60 + qint64(words) * letters * 3)
                          + " " + Number(height) + "] /Resources << /Font << /F1 4 0 R >> >> /Contents 3 0 R >>");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + Number(pages) + " >>";
    return Pdf(objects);
}

QStringList HostilePdfFiles::WriteSeeds(const QDir& folder)
{
    // The sizes multiply: packed-letters holds 500 * 180 = 90,000 letters, and the grid of long
    // words 200 * 10 * 100 = 200,000. ContentBomb, SharedFormFanOut and DeepPageTreeOfPages are
    // not among these seeds.
    QStringList paths{
        // MuPDF grows a run of text glyph by glyph; under the sanitizers every growth copies it,
        // so one Tj of 100,000 words takes minutes there (in MuPDF, not in our stages).
        Save(folder, QStringLiteral("one-long-line.pdf"), OneLongLine(25'000)),
        Save(folder, QStringLiteral("packed-letters.pdf"), PackedLetters(500, 180)),
        Save(folder, QStringLiteral("packed-letters-two-squares.pdf"), PackedLetters(450, 180, 2)),
        Save(folder, QStringLiteral("form-fan-out-empty.pdf"), FormFanOut(30, Leaf::Nothing)),
        Save(folder, QStringLiteral("form-fan-out-paths.pdf"), FormFanOut(23, Leaf::Path)),
        Save(folder, QStringLiteral("form-fan-out-words.pdf"), FormFanOut(30, Leaf::Word)),
        Save(folder, QStringLiteral("form-fan-out-images.pdf"), FormFanOut(15, Leaf::Image)),
        Save(folder, QStringLiteral("image-drawn-many-times.pdf"), ImageDrawnManyTimes(20'000)),
        Save(folder, QStringLiteral("inline-image-too-wide.pdf"), BadInlineImage("/W 100000 /H 1")),
        Save(folder, QStringLiteral("inline-image-negative.pdf"), BadInlineImage("/W -10 /H 0")),
        Save(folder, QStringLiteral("inline-image-unknown-filter.pdf"), BadInlineImage("/W 4 /H 4 /F /NoSuchDecode")),
        Save(folder, QStringLiteral("deep-arrays.pdf"), DeepArrays(300)),
        Save(folder, QStringLiteral("deep-page-tree.pdf"), DeepPageTree(500)),
        Save(folder, QStringLiteral("no-page-count-zero.pdf"), WithoutPages(NoPage::CountZero)),
        Save(folder, QStringLiteral("no-page-count-negative.pdf"), WithoutPages(NoPage::CountNegative)),
        Save(folder, QStringLiteral("no-page-huge-object-stream.pdf"), WithoutPages(NoPage::HugeObjectStream)),
        Save(folder, QStringLiteral("no-page-prev-to-itself.pdf"), WithoutPages(NoPage::PrevToItself)),
        Save(folder, QStringLiteral("dense-word-grid.pdf"), DenseWordGrid(950, 10, 5)),
        Save(folder, QStringLiteral("dense-word-grid-long-words.pdf"), DenseWordGrid(200, 10, 100)),
        Save(folder, QStringLiteral("dense-word-grid-pages.pdf"), DenseWordGrid(150, 10, 5, 8)),
    };
    // A null string equals an empty one in Qt, so this drops every failed save; a caller notices a
    // failure by the shorter list.
    paths.removeAll(QString());
    return paths;
}

} // namespace qzo::test
