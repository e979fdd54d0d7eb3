#include "module/ShowForm.h"

#include "error_boundary/ErrorBoundary.h"
#include "invoice_track/FrmDravik.h"
#include "module/ApplicationScope.h"
#include "module/WindowTranslations.h"
#include "skinned_controls/ModalResult.h"

#include <memory>

namespace dravik {

namespace {

std::int32_t runInvoiceTrackWindow()
{
    // The window has no owner: it is destroyed here, exactly once, also when
    // building it or running it fails.
    const auto form = std::make_unique<TFormDravik>(nullptr);
    return form->showModal() == mrOk ? -1 : 0;
}

} // namespace

std::int32_t showForm() noexcept
{
    std::int32_t result = 0;
    guarded([&] {
        ApplicationScope application;
        if (!application.usable())
            return;
        const WindowTranslations translations;
        guarded([&] { result = runInvoiceTrackWindow(); });
    });
    return result;
}

} // namespace dravik
