#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <variant>
#include <vector>

namespace qzo::test {

// Writes small, exact PDF files for tests: uncompressed objects with a correct xref table,
// base-14 fonts, text (Tj and TJ, visible and invisible), stroked and filled paths, Flate
// images in RGB or CMYK, page rotation, and broken variants of the file.
class TestPdfWriter
{
public:
    // TimesLigatures is Times-Roman in which the characters U+0001 and U+0002 draw the fi and fl
    // ligature glyphs, mapped back to two letters each, as browsers and office programs write them.
    enum class Font { Helvetica, HelveticaBold, TimesRoman, Courier, TimesLigatures, TimesBold, CourierBold };
    enum class ColorSpace { Rgb, Cmyk };

    class Page
    {
    public:
        // Text drawn from (x, y), the baseline start in user space.
        Page& Text(double x, double y, double size, const QString& text, Font font = Font::Helvetica);
        // One TJ array: strings and kerning numbers (thousandths of the size, positive moves left).
        Page& TextArray(double x, double y, double size, const std::vector<std::variant<QString, double>>& parts,
                        Font font = Font::Helvetica);
        // Text in render mode 3 (neither filled nor stroked), as OCR layers are.
        Page& InvisibleText(double x, double y, double size, const QString& text);
        Page& Line(double x1, double y1, double x2, double y2); // m l S
        Page& Rect(double x, double y, double width, double height, bool fill, bool stroke); // re f|S|B
        // A width x height image of `samples` (3 or 4 bytes a pixel), Flate-compressed.
        Page& Image(double x, double y, double width, double height, int pixelsWide, int pixelsHigh,
                    const QByteArray& samples, ColorSpace colorSpace = ColorSpace::Rgb);
        // Raw content operators, appended as they are.
        Page& Raw(const QByteArray& operators);

    private:
        friend class TestPdfWriter;
        struct ImageData
        {
            int Width;
            int Height;
            QByteArray Samples;
            ColorSpace Space;
        };
        double m_width = 612;
        double m_height = 792;
        int m_rotate = 0;
        QByteArray m_content;
        std::vector<ImageData> m_images;
    };

    // A page of the given size in points; rotate is the /Rotate value (0, 90, 180, 270).
    Page& AddPage(double width = 612, double height = 792, int rotate = 0);

    // Adds an information dictionary with this /Title, written as a UTF-16 text string.
    void SetTitle(const QString& title) { m_title = title; }

    // Adds an /Encrypt dictionary whose user password is not empty.
    void SetPasswordProtected(bool value) { m_encrypted = value; }

    QByteArray Bytes() const;
    // Writes the file and returns its path; raises nothing, fails the test on error.
    bool Save(const QString& path) const;

    static QByteArray CorruptFile();
    // The first `fraction` of a valid file.
    static QByteArray Truncated(const QByteArray& file, double fraction);

private:
    std::deque<Page> m_pages; // deque: AddPage hands out references that must stay valid
    bool m_encrypted = false;
    QString m_title;
};

} // namespace qzo::test
