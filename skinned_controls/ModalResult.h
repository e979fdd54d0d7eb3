#pragma once

namespace dravik {

// The result a modal window or message box ends with.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
};

} // namespace dravik
