#include "firebird_client/SqlDescriptorArea.h"

#include <algorithm>

namespace dravik {

SqlDescriptorArea::SqlDescriptorArea(int capacity)
{
    // XSQLDA declares one XSQLVAR and is allocated with room for more.
    capacity = std::max(capacity, 1);
    const size_t length = XSQLDA_LENGTH(static_cast<size_t>(capacity));
    m_storage = std::make_unique<char[]>(length); // zeroed
    get()->version = SQLDA_VERSION1;
    get()->sqln = static_cast<ISC_SHORT>(capacity);
}

} // namespace dravik
