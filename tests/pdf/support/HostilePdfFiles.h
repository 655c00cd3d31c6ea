#pragma once

#include <QByteArray>
#include <QDir>
#include <QStringList>

namespace qzo::test {

// Small generated PDF files that ask a converter for far more work than their size suggests, or
// that are damaged in ways that once cost a page or the whole file. Tests, the conversion
// benchmark and the fuzz target's seeds are made from them; the sizes are parameters so that
// tests stay quick and the benchmark can double them.
class HostilePdfFiles
{
public:
    // One Tj of `words` two-letter words on one baseline, running far past the page's right edge.
    static QByteArray OneLongLine(int words);
    // `lines` lines of `letters` letters each in a 0.01-point font: all inside one 1 x 1 point
    // square; `squares` such squares side by side.
    static QByteArray PackedLetters(int lines, int letters, int squares = 1);
    // What the forms draw at the bottom of a fan-out.
    enum class Leaf { Nothing, Path, Word, Image };
    // A line of text, then form XObjects each drawing the next one twice, `depth` deep: 2^depth
    // leaves.
    static QByteArray FormFanOut(int depth, Leaf leaf);
    // `pages` pages that each draw, between a line before and a line after (PageLine), one form
    // XObject they share, which draws the next one twice, `depth` deep, the last one a small
    // square: each page asks for 2^depth draws.
    static QByteArray SharedFormFanOut(int pages, int depth);
    // The line before (`after` false) or after the shared fan-out on a page (1-based).
    static QString PageLine(int page, bool after);
    // One 1 x 1 image drawn `draws` times on one page, below a line of text.
    static QByteArray ImageDrawnManyTimes(int draws);
    // A line, an inline image of the given dictionary entries (such as "/W 100000 /H 1"), then
    // another line.
    static QByteArray BadInlineImage(const QByteArray& entries);
    // A line, then `depth` nested arrays in the content stream.
    static QByteArray DeepArrays(int depth);
    // One page below `depth` levels of page tree nodes, without any cycle.
    static QByteArray DeepPageTree(int depth);
    // A page whose content is two streams: a line and an inline image the interpreter refuses,
    // then `megabytes` of zeros compressed into a few kilobytes.
    static QByteArray ContentBomb(int megabytes);
    // `pages` pages below `depth` levels of page tree nodes, inheriting their box and resources
    // from the root, all sharing one content stream.
    static QByteArray DeepPageTreeOfPages(int depth, int pages);
    // Files whose page tree gives no page to read.
    enum class NoPage { CountZero, CountNegative, HugeObjectStream, PrevToItself };
    static QByteArray WithoutPages(NoPage kind);
    // `lines` lines of `words` words of `letters` letters each on one page: a dense word grid,
    // `pages` pages sharing the one content stream.
    static QByteArray DenseWordGrid(int lines, int words, int letters, int pages = 1);

    // The line texts the files with lines around their damage draw.
    static QString LineBefore();
    static QString LineAfter();

    // Writes the fuzz seeds of all the files above into the folder, at sizes that show each fault
    // yet replay under the sanitizers within the fuzz target's time-out (the benchmark converts
    // the larger ones); returns the paths written.
    static QStringList WriteSeeds(const QDir& folder);
};

} // namespace qzo::test
