/*
 * Builds PDF files byte by byte whose cost to read is far above their size on disk. Small helpers
 * wrap data as stream objects and assemble numbered objects with a cross-reference table; the page
 * builders on top of them differ in what they multiply: declared pixels, words, lines or pages.
 * Objects refer to each other by their position in the list, so the order in which they are put
 * there matters.
 */
#include "support/HostileCorpus.h"

#include <QFile>

#include <vector>

namespace qzo::bench {
namespace {

QByteArray Deflated(const QByteArray& data)
{
    return qCompress(data).mid(4); // a zlib stream without Qt's length prefix
}

// The data must already be encoded as the dictionary's filter says. /Length counts the data alone,
// without the line break before endstream.
QByteArray Stream(const QByteArray& dictionary, const QByteArray& data)
{
    return "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data
           + "\nendstream";
}

// A PDF of the given objects, numbered from 1; object 1 is the catalog.
QByteArray Pdf(const std::vector<QByteArray>& objects)
{
    QByteArray out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<qsizetype> offsets;
    offsets.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, because the table must point at the
        // first byte of "N 0 obj".
        offsets.push_back(out.size());
        out += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // One more than the objects, for the free entry 0 that heads the table.
    out += "xref\n0 " + QByteArray::number(qulonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
    // An entry has to be exactly 20 bytes: ten digits of offset and the ten characters that
    // follow. Readers find entries by multiplying, so the space before the line break must stay.
    for (const qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(qulonglong(objects.size() + 1)) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

constexpr const char* kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

// One page (object 3) with the given content (object 4), the font as object 5 and extra objects
// from 6 on.
QByteArray OnePage(const QByteArray& content, const QByteArray& extraResources = {},
                   const std::vector<QByteArray>& extra = {})
{
    // The order fixes the object numbers used in the references: 2 is the page tree, 3 the page, 4
    // its content and 5 the font.
    std::vector<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> "
            + extraResources + " >> /Contents 4 0 R >>",
        Stream("/Filter /FlateDecode", Deflated(content)),
        kFont,
    };
    objects.insert(objects.end(), extra.begin(), extra.end());
    return Pdf(objects);
}

// Three bytes per pixel make a side of 30,000 ask for 2.7 GB when decoded. At 65,536 the pixel
// count alone is 2^32, one more than an unsigned 32-bit integer holds.
QByteArray HugeImage(int side)
{
    const QByteArray content = "BT /F1 12 Tf 72 700 Td (Harbour pilots meet every morning.) Tj ET\n"
                               "q 200 0 0 200 72 300 cm /Im0 Do Q\n";
    // The stream holds a few bytes: the decoder pads the rest of the declared pixels.
    const QByteArray image = Stream("/Type /XObject /Subtype /Image /Width " + QByteArray::number(side) + " /Height "
                                        + QByteArray::number(side)
                                        + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                                    Deflated(QByteArray(3, char(0x40))));
    return OnePage(content, "/XObject << /Im0 6 0 R >>", {image});
}

// 1,000 lines of 400 one-letter words in a tiny font.
QByteArray ManyWords()
{
    // Letters go to the even positions and the spaces between them stay, which makes every letter
    // a word of its own.
    QByteArray line(800, ' ');
    for (int i = 0; i < 400; ++i)
        line[2 * i] = 'a' + char(i % 26);
    QByteArray content = "BT /F1 0.5 Tf 0.7 TL 20 780 Td\n";
    // The ' operator moves down by the leading before it shows the text. 1,000 lines at 0.7 pt
    // take 700 pt, so from 780 they still end on the page.
    for (int i = 0; i < 1000; ++i)
        content += "(" + line + ") '\n";
    return OnePage(content + "ET\n");
}

// Lines of 100 letters.
QByteArray HugeTextPage(int lines)
{
    const QByteArray line = "(" + QByteArray("Harbour pilots meet every morning at the quay. ").repeated(2).left(100)
                            + ") '\n";
    QByteArray content = "BT /F1 1 Tf 1.2 TL 20 780 Td\n";
    content.reserve(line.size() * lines + 16);
    // At 1.2 pt a line, only about the first 650 lines lie above the page's bottom edge; the
    // others are still in the content and have to be parsed.
    for (int i = 0; i < lines; ++i)
        content += line;
    return OnePage(content + "ET\n");
}

QByteArray PagesSharingOneStream(int pages)
{
    std::vector<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        {},
        Stream({}, "BT /F1 12 Tf 72 700 Td (Harbour pilots meet every morning.) Tj ET"),
        kFont,
    };
    QByteArray kids;
    kids.reserve(pages * 10);
    for (int p = 0; p < pages; ++p) {
        // The number the next object will get; the first page is object 5, after the four above.
        kids += QByteArray::number(qulonglong(objects.size() + 1)) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> "
                          "/Contents 3 0 R >>");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    return Pdf(objects);
}

// Returns a null string if the file can't be opened or is written short; the caller filters these
// out.
QString Save(const QDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

QStringList GenerateHostile(const QDir& folder, HostileScale scale)
{
    const bool full = scale == HostileScale::Full;
    const int sharedStreamPages = full ? 40'000 : 10'000;
    const int textLines = full ? 500'000 : 50'000;
    QStringList paths{
        Save(folder, QStringLiteral("hostile-image-30000.pdf"), HugeImage(30000)),
        Save(folder, QStringLiteral("hostile-image-65536.pdf"), HugeImage(65536)),
        Save(folder, QStringLiteral("hostile-words-400k.pdf"), ManyWords()),
        Save(folder, QStringLiteral("hostile-text-%1m.pdf").arg(textLines / 10'000), HugeTextPage(textLines)),
        Save(folder, QStringLiteral("hostile-pages-%1k.pdf").arg(sharedStreamPages / 1000),
             PagesSharingOneStream(sharedStreamPages)),
    };
    // Files that failed to save are left out, so the list may be shorter than the number of
    // builders.
    paths.removeAll(QString());
    return paths;
}

} // namespace qzo::bench
