/*
 * Maps Qt key numbers to 16-bit virtual-key codes in three steps: letters and digits pass through
 * unchanged, function keys are shifted by an offset, and the remaining known keys go through a
 * switch.
 */
#include "QtKeys.h"

#include "VirtualKeys.h"

#include <Qt>

std::uint16_t VirtualKeyOf(int QtKey) {
    // Letters and digits carry their ASCII capitals, as virtual keys do.
    if ((QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) || (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9))
        return static_cast<std::uint16_t>(QtKey);
    // Qt numbers the function keys in one run, so the distance from F1 carries over: F5 is 4 past
    // F1 and gives VirtualKey::F1 + 4.
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
        return static_cast<std::uint16_t>(VirtualKey::F1 + (QtKey - Qt::Key_F1));
    switch (QtKey) {
    case Qt::Key_Backspace:
        return VirtualKey::Backspace;
    case Qt::Key_Tab:
        return VirtualKey::Tab;
    // Qt tells the main Enter key from the keypad's; both give one code, so a caller cannot tell
    // which was pressed.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VirtualKey::Enter;
    case Qt::Key_Shift:
        return VirtualKey::Shift;
    case Qt::Key_Control:
        return VirtualKey::Control;
    case Qt::Key_Alt:
        return VirtualKey::Alt;
    case Qt::Key_Pause:
        return VirtualKey::Pause;
    case Qt::Key_CapsLock:
        return VirtualKey::CapsLock;
    case Qt::Key_Escape:
        return VirtualKey::Escape;
    case Qt::Key_Space:
        return VirtualKey::Space;
    case Qt::Key_PageUp:
        return VirtualKey::PageUp;
    case Qt::Key_PageDown:
        return VirtualKey::PageDown;
    case Qt::Key_End:
        return VirtualKey::End;
    case Qt::Key_Home:
        return VirtualKey::Home;
    case Qt::Key_Left:
        return VirtualKey::Left;
    case Qt::Key_Up:
        return VirtualKey::Up;
    case Qt::Key_Right:
        return VirtualKey::Right;
    case Qt::Key_Down:
        return VirtualKey::Down;
    case Qt::Key_Insert:
        return VirtualKey::Insert;
    case Qt::Key_Delete:
        return VirtualKey::Delete;
    // Punctuation and function keys past F24 end here too.
    default:
        return 0;
    }
}
