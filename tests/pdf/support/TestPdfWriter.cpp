/*
 * Builds PDF files in memory from drawing calls. The Page methods append operators to a content
 * string and collect images, and nothing is numbered or laid out until Bytes runs. Bytes turns the
 * fonts, pages and images into a list of objects whose position decides their number, then writes
 * them out while noting offsets for the xref table. It changes no member, so it can be called
 * again after more pages are added. Save writes that result to disk, while CorruptFile and
 * Truncated supply damaged input.
 */
#include "support/TestPdfWriter.h"

#include <QFile>


namespace qzo::test {
namespace {

// Fixed notation with three decimals, since PDF numbers allow no exponent: 12 becomes "12.000".
QByteArray Num(double value)
{
    return QByteArray::number(value, 'f', 3);
}

// These names must agree with the /Font dictionary that Bytes writes into each page. They don't
// follow the enum order: Courier is /F4 and TimesLigatures /F5.
QByteArray FontResource(TestPdfWriter::Font font)
{
    switch (font) {
    case TestPdfWriter::Font::Helvetica: return "/F1";
    case TestPdfWriter::Font::HelveticaBold: return "/F2";
    case TestPdfWriter::Font::TimesRoman: return "/F3";
    case TestPdfWriter::Font::Courier: return "/F4";
    case TestPdfWriter::Font::TimesLigatures: return "/F5";
    case TestPdfWriter::Font::TimesBold: return "/F6";
    case TestPdfWriter::Font::CourierBold: return "/F7";
    }
    return "/F1";
}

// A PDF string literal; characters outside Latin-1 become '?'.
QByteArray Literal(const QString& text)
{
    QByteArray out = "(";
    for (char c : text.toLatin1()) {
        // Parentheses delimit the literal and a backslash starts an escape, so a(b is written as
        // (a\(b). Codes 1 and 2 pass through unchanged, which the ligature font relies on.
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + ")";
}

} // namespace

// BT resets the text matrix, so the Td operands are absolute positions and don't depend on text
// drawn before.
TestPdfWriter::Page& TestPdfWriter::Page::Text(double x, double y, double size, const QString& text, Font font)
{
    m_content += "BT " + FontResource(font) + " " + Num(size) + " Tf " + Num(x) + " " + Num(y) + " Td "
                 + Literal(text) + " Tj ET\n";
    return *this;
}

TestPdfWriter::Page& TestPdfWriter::Page::TextArray(double x, double y, double size,
                                                    const std::vector<std::variant<QString, double>>& parts,
                                                    Font font)
{
    QByteArray array = "[";
    for (const auto& part : parts) {
        if (const QString* text = std::get_if<QString>(&part)) {
            array += Literal(*text);
        } else {
            // The viewer subtracts this number from the position: 120 at size 10 moves the next
            // string 1.2 points left, -500 moves it 5 points right.
            array += " " + Num(std::get<double>(part)) + " ";
        }
    }
    array += "]";
    m_content += "BT " + FontResource(font) + " " + Num(size) + " Tf " + Num(x) + " " + Num(y) + " Td " + array
                 + " TJ ET\n";
    return *this;
}

TestPdfWriter::Page& TestPdfWriter::Page::InvisibleText(double x, double y, double size, const QString& text)
{
    m_content += "BT 3 Tr /F1 " + Num(size) + " Tf " + Num(x) + " " + Num(y) + " Td " + Literal(text) + " Tj ET\n";
    return *this;
}

TestPdfWriter::Page& TestPdfWriter::Page::Line(double x1, double y1, double x2, double y2)
{
    m_content += Num(x1) + " " + Num(y1) + " m " + Num(x2) + " " + Num(y2) + " l S\n";
    return *this;
}

TestPdfWriter::Page& TestPdfWriter::Page::Rect(double x, double y, double width, double height, bool fill, bool stroke)
{
    // B fills and strokes, f only fills; S is taken whenever fill is false.
    const QByteArray op = fill && stroke ? "B" : (fill ? "f" : "S");
    m_content += Num(x) + " " + Num(y) + " " + Num(width) + " " + Num(height) + " re " + op + "\n";
    return *this;
}

TestPdfWriter::Page& TestPdfWriter::Page::Image(double x, double y, double width, double height, int pixelsWide,
                                                int pixelsHigh, const QByteArray& samples, ColorSpace colorSpace)
{
    // Taken before the push, so the first image is /Im0. Bytes derives the same names from the
    // positions in m_images.
    const int index = int(m_images.size());
    m_images.push_back({pixelsWide, pixelsHigh, samples, colorSpace});
    // An image fills the unit square, which cm scales to width by height and moves to (x, y). The
    // q and Q pair keeps that matrix from affecting later drawing.
    m_content += "q " + Num(width) + " 0 0 " + Num(height) + " " + Num(x) + " " + Num(y) + " cm /Im"
                 + QByteArray::number(index) + " Do Q\n";
    return *this;
}

TestPdfWriter::Page& TestPdfWriter::Page::Raw(const QByteArray& operators)
{
    m_content += operators + "\n";
    return *this;
}

TestPdfWriter::Page& TestPdfWriter::AddPage(double width, double height, int rotate)
{
    Page page;
    page.m_width = width;
    page.m_height = height;
    page.m_rotate = rotate;
    m_pages.push_back(page);
    // Refers to the stored copy, not the local page, so chained drawing calls end up in the
    // document.
    return m_pages.back();
}

QByteArray TestPdfWriter::Bytes() const
{
    // Object numbers: 1 catalog, 2 page tree, 3-6 fonts, 7 encryption (optional), 8 the ligature
    // font and 9 its character map, then per page: page, content, images.
    std::vector<QByteArray> objects(9);
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    objects[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>";
    objects[4] = "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>";
    objects[5] = "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>";
    // Always written, to keep the later numbers fixed, but it takes effect only when the trailer
    // refers to it. /O and /U are 64 hex digits each, which makes 32 bytes.
    objects[6] = "<< /Filter /Standard /V 1 /R 2 /Length 40 /P -4 /O <" + QByteArray(64, 'a') + "> /U <"
                 + QByteArray(64, 'b') + "> >>";
    objects[7] = "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding << /Type /Encoding /BaseEncoding "
                 "/WinAnsiEncoding /Differences [1 /fi /fl] >> /ToUnicode 9 0 R >>";
    // Code 1 maps to two UTF-16 units, 0066 and 0069, so extracted text reads "fi" as two letters.
    // The range maps printable ASCII to itself.
    const QByteArray cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                            "/CMapName /Ligatures def /CMapType 2 def\n"
                            "1 begincodespacerange <00> <FF> endcodespacerange\n"
                            "2 beginbfchar <01> <00660069> <02> <0066006C> endbfchar\n"
                            "1 beginbfrange <20> <7E> <0020> endbfrange\n"
                            "endcmap CMapName currentdict /CMap defineresource pop end end";
    objects[8] = "<< /Length " + QByteArray::number(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream";

    // The bold Times and Courier fonts follow the pages' objects, so that the numbers of the
    // objects before them stay as they were when there were five fonts.
    int pageObjects = 0;
    // One page object and one content stream per page, plus its images.
    for (const Page& page : m_pages)
        pageObjects += 2 + int(page.m_images.size());
    // Must be computed before the loop below grows the list, because each page names these fonts
    // ahead of their creation. With one page and no images, the page is 10, its content 11, and
    // the bold fonts are 12 and 13.
    const QByteArray timesBold = QByteArray::number(int(objects.size()) + pageObjects + 1);
    const QByteArray courierBold = QByteArray::number(int(objects.size()) + pageObjects + 2);

    QByteArray kids;
    for (const Page& page : m_pages) {
        // The number the next push_back will get. The pushes below must stay in the order page,
        // content, images, or the references written into the page point at the wrong objects.
        const int pageObject = int(objects.size()) + 1;
        const int contentObject = pageObject + 1;
        QByteArray xobjects;
        for (size_t i = 0; i < page.m_images.size(); ++i) {
            xobjects += "/Im" + QByteArray::number(int(i)) + " " + QByteArray::number(contentObject + 1 + int(i))
                        + " 0 R ";
        }
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(page.m_width) + " "
                          + Num(page.m_height) + "] /Rotate " + QByteArray::number(page.m_rotate)
                          + " /Resources << /Font << /F1 3 0 R /F2 4 0 R /F3 5 0 R /F4 6 0 R /F5 8 0 R /F6 " + timesBold
                          + " 0 R /F7 " + courierBold + " 0 R >> /XObject << "
                          + xobjects + ">> >> /Contents " + QByteArray::number(contentObject) + " 0 R >>");
        objects.push_back("<< /Length " + QByteArray::number(page.m_content.size()) + " >>\nstream\n"
                          + page.m_content + "\nendstream");
        for (const Page::ImageData& image : page.m_images) {
            const QByteArray zlib = qCompress(image.Samples).mid(4); // drop Qt's length prefix
            objects.push_back("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(image.Width)
                              + " /Height " + QByteArray::number(image.Height) + " /ColorSpace "
                              + (image.Space == ColorSpace::Rgb ? "/DeviceRGB" : "/DeviceCMYK")
                              + " /BitsPerComponent 8 /Filter /FlateDecode /Length "
                              + QByteArray::number(zlib.size()) + " >>\nstream\n" + zlib + "\nendstream");
        }
        kids += QByteArray::number(pageObject) + " 0 R ";
    }
    // These two must directly follow the pages, in this order, to get the numbers reserved above.
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold /Encoding /WinAnsiEncoding >>");
    int infoObject = 0;
    // Only a null title is left out; an empty but non-null one still produces an information
    // dictionary.
    if (!m_title.isNull()) {
        // FEFF is the byte order mark that identifies the string as UTF-16, big-endian. Each unit
        // follows as four hex digits, so "A" adds 0041.
        QByteArray utf16 = "FEFF";
        for (QChar c : m_title)
            utf16 += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
        objects.push_back("<< /Title <" + utf16 + "> >>");
        infoObject = int(objects.size());
    }
    // Filled in last, since the page numbers are known only after the loop.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(int(m_pages.size())) + " >>";

    // The four bytes above 127 in the comment line let transfer tools recognise the file as
    // binary.
    QByteArray out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<qsizetype> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Recorded before the object is appended, so it is the byte position where "N 0 obj"
        // begins. Anything added to the output earlier must be in place by now.
        offsets.push_back(out.size());
        out += QByteArray::number(int(i) + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // The count includes entry 0, the head of the free list. Every entry is exactly 20 bytes,
    // counting the space before the newline, because readers locate entries by multiplication.
    out += "xref\n0 " + QByteArray::number(int(objects.size()) + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets) {
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    out += "trailer\n<< /Size " + QByteArray::number(int(objects.size()) + 1) + " /Root 1 0 R";
    if (infoObject > 0)
        out += " /Info " + QByteArray::number(infoObject) + " 0 R";
    if (m_encrypted) {
        // The standard security handler mixes the first /ID string into its key, so an encrypted
        // file needs one.
        out += " /Encrypt 7 0 R /ID [<0123456789abcdef0123456789abcdef> <0123456789abcdef0123456789abcdef>]";
    }
    out += " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

bool TestPdfWriter::Save(const QString& path) const
{
    QFile file(path);
    // Truncate keeps the tail of a longer earlier file from surviving behind the new %%EOF.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    const QByteArray bytes = Bytes();
    // A short or failed write also returns false.
    return file.write(bytes) == bytes.size();
}

QByteArray TestPdfWriter::CorruptFile()
{
    // Header and end marker are present, but there are no objects, xref table or startxref between
    // them.
    return "%PDF-1.4\nthis is not a PDF body at all\n\x01\x02\x03 trailer garbage\n%%EOF\n";
}

QByteArray TestPdfWriter::Truncated(const QByteArray& file, double fraction)
{
    // Rounded down: half of 1001 bytes is 500. Any cut loses the end of the file first, where
    // startxref and the xref table are.
    return file.left(qsizetype(file.size() * fraction));
}

} // namespace qzo::test
