#pragma once

namespace qzo {

// What kind of block a KvdBlock is; fixed by its concrete type.
enum class KvdBlockKind
{
    Heading = 0,
    Paragraph = 1,
    List = 2,
    Image = 3,
    Table = 4,
};

enum class KvdListKind
{
    Ordered = 0,   // numbers, letters, roman numerals
    Unordered = 1, // bullets, dashes, check boxes, lists without markers
};

// How the markers of an ordered list count, as the page writes them.
enum class KvdListNumberStyle
{
    Decimal = 0,    // 1, 2, 3
    LowerAlpha = 1, // a, b, c
    UpperAlpha = 2, // A, B, C
    LowerRoman = 3, // i, ii, iii
    UpperRoman = 4, // I, II, III
};

// Any value outside these behaves as None in the writers.
enum class KvdTableHeaderScope
{
    None = 0,
    Column = 1,
    ColumnGroup = 2,
    Row = 3,
    RowGroup = 4,
};

enum class KvdInlineRunKind
{
    Text = 0,
    Link = 1,
};

} // namespace qzo
