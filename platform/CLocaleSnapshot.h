#pragma once

#include <locale.h>

namespace dravik {

// The process's C locale as it stands when this is made, for a thread to
// take as its own: what that thread then converts, compares or formats by
// the C locale no longer depends on, nor runs into, later changes of the
// process's locale, such as the one an application object makes while it
// is created beside a login already under way.
class CLocaleSnapshot {
public:
    CLocaleSnapshot();
    ~CLocaleSnapshot();
    CLocaleSnapshot(CLocaleSnapshot &&other) noexcept;
    CLocaleSnapshot(const CLocaleSnapshot &) = delete;
    CLocaleSnapshot &operator=(const CLocaleSnapshot &) = delete;
    CLocaleSnapshot &operator=(CLocaleSnapshot &&) = delete;

    // The calling thread runs in the snapshot for as long as this lives (in
    // the process's locale when none could be taken), then in the locale it
    // had before.
    class InUse {
    public:
        explicit InUse(const CLocaleSnapshot &snapshot);
        ~InUse();
        InUse(const InUse &) = delete;
        InUse &operator=(const InUse &) = delete;

    private:
        locale_t m_previous;
    };

private:
    locale_t m_locale;
};

} // namespace dravik
