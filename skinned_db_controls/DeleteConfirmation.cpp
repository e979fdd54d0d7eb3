/*
 * Asks one fixed question through either of two message boxes and compares the result with
 * mrCancel, so every other result counts as consent to delete.
 */
#include "skinned_db_controls/DeleteConfirmation.h"

#include "skinned_controls/TbsSkinMessage.h"

namespace dravik {

bool confirmDeleteRecord(TbsSkinMessage *message)
{
    const QString question = QStringLiteral("Delete record?");
    if (message)
        return message->messageDlg(question, MessageKind::Confirmation, MessageButtons::OkCancel) != mrCancel;
    TbsSkinMessage unskinned(nullptr);
    return unskinned.messageDlg(question, MessageKind::Confirmation, MessageButtons::OkCancel) != mrCancel;
}

} // namespace dravik
