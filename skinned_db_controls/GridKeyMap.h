#pragma once

#include <Qt>

namespace dravik {

// What a key does in the data grid.
enum class GridCommand {
    None,
    NextCell,        // Tab
    PriorCell,       // Shift+Tab
    ToggleEditor,    // Enter
    CancelEdit,      // Esc
    ShowEditor,      // F2
    PriorColumn,     // Left
    NextColumn,      // Right
    FirstColumn,     // Home, Ctrl+Left
    LastColumn,      // End, Ctrl+Right
    PriorRow,        // Up
    NextRow,         // Down
    PriorPage,       // Page Up
    NextPage,        // Page Down
    FirstRecord,     // Ctrl+Home
    LastRecord,      // Ctrl+End
    FirstVisibleRow, // Ctrl+Up, Ctrl+Page Up
    LastVisibleRow,  // Ctrl+Down, Ctrl+Page Down
    InsertRecord,    // Insert
    DeleteRecord,    // Ctrl+Delete
    CopyCell,        // Ctrl+C, Ctrl+Insert
    PasteIntoCell,   // Ctrl+V, Shift+Insert
};

// The grid's command for a key press. While a cell editor is open, the keys
// that move the caret (Left, Right, Home, End, Ctrl+Left, Ctrl+Right) belong
// to the editor and give None; Ctrl+Home and Ctrl+End still go to the first
// and last record, as a one-line editor has no use for them. Copying and
// pasting are the open editor's own, as on any line of text.
GridCommand gridCommandFor(int key, Qt::KeyboardModifiers modifiers, bool editorOpen);

} // namespace dravik
