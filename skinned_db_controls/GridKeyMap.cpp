#include "skinned_db_controls/GridKeyMap.h"

namespace dravik {

namespace {

// Where a key binding applies.
enum class KeyScope {
    Always,       // the grid handles it, cell editor open or not
    EditorClosed, // only while no cell editor is open
};

struct KeyBinding {
    int key;
    Qt::KeyboardModifiers modifiers;
    KeyScope scope;
    GridCommand command;
};

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

// The grid's keyboard, one row per key. Tab's reverse arrives as Backtab,
// with Shift from the keyboard and without it when Qt's focus chain hands
// the key on.
constexpr KeyBinding keyTable[] = {
    {Qt::Key_Tab, none, KeyScope::Always, GridCommand::NextCell},
    {Qt::Key_Tab, shift, KeyScope::Always, GridCommand::PriorCell},
    {Qt::Key_Backtab, none, KeyScope::Always, GridCommand::PriorCell},
    {Qt::Key_Backtab, shift, KeyScope::Always, GridCommand::PriorCell},
    {Qt::Key_Return, none, KeyScope::Always, GridCommand::ToggleEditor},
    {Qt::Key_Enter, none, KeyScope::Always, GridCommand::ToggleEditor},
    {Qt::Key_Escape, none, KeyScope::Always, GridCommand::CancelEdit},
    {Qt::Key_F2, none, KeyScope::Always, GridCommand::ShowEditor},
    {Qt::Key_Up, none, KeyScope::Always, GridCommand::PriorRow},
    {Qt::Key_Down, none, KeyScope::Always, GridCommand::NextRow},
    {Qt::Key_PageUp, none, KeyScope::Always, GridCommand::PriorPage},
    {Qt::Key_PageDown, none, KeyScope::Always, GridCommand::NextPage},
    {Qt::Key_Up, ctrl, KeyScope::Always, GridCommand::FirstVisibleRow},
    {Qt::Key_PageUp, ctrl, KeyScope::Always, GridCommand::FirstVisibleRow},
    {Qt::Key_Down, ctrl, KeyScope::Always, GridCommand::LastVisibleRow},
    {Qt::Key_PageDown, ctrl, KeyScope::Always, GridCommand::LastVisibleRow},
    {Qt::Key_Insert, none, KeyScope::Always, GridCommand::InsertRecord},
    {Qt::Key_Delete, ctrl, KeyScope::Always, GridCommand::DeleteRecord},
    {Qt::Key_Home, ctrl, KeyScope::Always, GridCommand::FirstRecord},
    {Qt::Key_End, ctrl, KeyScope::Always, GridCommand::LastRecord},
    {Qt::Key_Left, none, KeyScope::EditorClosed, GridCommand::PriorColumn},
    {Qt::Key_Right, none, KeyScope::EditorClosed, GridCommand::NextColumn},
    {Qt::Key_Home, none, KeyScope::EditorClosed, GridCommand::FirstColumn},
    {Qt::Key_End, none, KeyScope::EditorClosed, GridCommand::LastColumn},
    {Qt::Key_Left, ctrl, KeyScope::EditorClosed, GridCommand::FirstColumn},
    {Qt::Key_Right, ctrl, KeyScope::EditorClosed, GridCommand::LastColumn},
    {Qt::Key_C, ctrl, KeyScope::EditorClosed, GridCommand::CopyCell},
    {Qt::Key_Insert, ctrl, KeyScope::EditorClosed, GridCommand::CopyCell},
    {Qt::Key_V, ctrl, KeyScope::EditorClosed, GridCommand::PasteIntoCell},
    {Qt::Key_Insert, shift, KeyScope::EditorClosed, GridCommand::PasteIntoCell},
};

} // namespace

GridCommand gridCommandFor(int key, Qt::KeyboardModifiers modifiers, bool editorOpen)
{
    // The numeric keypad's Enter and arrows are the same keys.
    modifiers &= ~Qt::KeypadModifier;
    for (const KeyBinding &binding : keyTable) {
        if (binding.key != key || binding.modifiers != modifiers)
            continue;
        if (binding.scope == KeyScope::EditorClosed && editorOpen)
            return GridCommand::None;
        return binding.command;
    }
    return GridCommand::None;
}

} // namespace dravik
