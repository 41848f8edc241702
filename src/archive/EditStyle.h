#pragma once

// How a field is edited: the edit style of its definition. The record rules read it to know
// which fields keep a choice list; the field definitions give each style its name.
namespace TVxEditStyle {
enum : int {
    Edit = 0,
    EditWithList = 1,
    ListOnly = 2,
    EditWithTree = 3,
    TreeOnly = 4,
    Option = 5,
    Memo = 6,
    FormattedMemo = 7,
    Date = 8,
    Time = 9,
    DateTime = 10,
    Picture = 11,
    OleContainer = 12,
};
inline constexpr int kCount = 13;

// The styles whose field keeps a choice list: plain lists and trees of "\"-separated paths.
inline constexpr bool HasChoiceList(int style)
{
    return style >= EditWithList && style <= TreeOnly;
}
inline constexpr bool HasTreeList(int style)
{
    return style == EditWithTree || style == TreeOnly;
}
} // namespace TVxEditStyle
