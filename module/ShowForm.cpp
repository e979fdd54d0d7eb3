#include "module/ShowForm.h"

#include "error_boundary/ErrorBoundary.h"
#include "invoice_track/FrmDravik.h"
#include "invoice_track/NorvaneConnection.h"
#include "module/ApplicationScope.h"
#include "module/WindowTranslations.h"
#include "skinned_controls/ModalResult.h"

#include <memory>
#include <optional>

namespace dravik {

namespace {

std::int32_t runInvoiceTrackWindow(NorvaneConnection connection)
{
    // The window has no owner: it is destroyed here, exactly once, also when
    // building it or running it fails.
    const auto form = std::make_unique<TFormDravik>(nullptr, std::move(connection));
    return form->showModal() == mrOk ? -1 : 0;
}

} // namespace

std::int32_t showForm() noexcept
{
    std::int32_t result = 0;
    guarded([&] {
        // The window's login begins before the application object is
        // created, and runs on while it is and while the window is built.
        std::optional<NorvaneConnection> connection;
        ApplicationScope application([&connection] { connection.emplace(); });
        if (!application.usable())
            return;
        const WindowTranslations translations;
        guarded([&] { result = runInvoiceTrackWindow(std::move(*connection)); });
    });
    return result;
}

} // namespace dravik
