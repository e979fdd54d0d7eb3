#pragma once

namespace dravik {

class TbsSkinMessage;

// Asks "Delete record?" (a confirmation with OK and Cancel) through
// `message`, or through an unskinned box of the same kind when there is
// none; true unless the answer is Cancel.
bool confirmDeleteRecord(TbsSkinMessage *message);

} // namespace dravik
