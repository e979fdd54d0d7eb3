#include "platform/CLocaleSnapshot.h"

#include <utility>

namespace dravik {

CLocaleSnapshot::CLocaleSnapshot() : m_locale(duplocale(LC_GLOBAL_LOCALE)) {}

CLocaleSnapshot::~CLocaleSnapshot()
{
    if (m_locale != locale_t(nullptr))
        freelocale(m_locale);
}

CLocaleSnapshot::CLocaleSnapshot(CLocaleSnapshot &&other) noexcept
    : m_locale(std::exchange(other.m_locale, locale_t(nullptr)))
{
}

CLocaleSnapshot::InUse::InUse(const CLocaleSnapshot &snapshot)
    : m_previous(uselocale(snapshot.m_locale != locale_t(nullptr) ? snapshot.m_locale : LC_GLOBAL_LOCALE))
{
}

CLocaleSnapshot::InUse::~InUse() { uselocale(m_previous); }

} // namespace dravik
