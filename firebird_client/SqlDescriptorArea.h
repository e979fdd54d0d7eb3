#pragma once

#include <ibase.h>

#include <memory>

namespace dravik {

// An XSQLDA: the client library's description of a statement's columns or
// parameters, one XSQLVAR each, sized for a given number of them.
class SqlDescriptorArea {
public:
    explicit SqlDescriptorArea(int capacity);

    XSQLDA *get() noexcept { return reinterpret_cast<XSQLDA *>(m_storage.get()); }
    const XSQLDA *get() const noexcept { return reinterpret_cast<const XSQLDA *>(m_storage.get()); }

    // How many the statement has; after a describe this may exceed capacity().
    int count() const noexcept { return get()->sqld; }
    int capacity() const noexcept { return get()->sqln; }
    // True when every one the statement has fits.
    bool complete() const noexcept { return count() <= capacity(); }

    XSQLVAR &operator[](int index) noexcept { return get()->sqlvar[index]; }
    const XSQLVAR &operator[](int index) const noexcept { return get()->sqlvar[index]; }

private:
    std::unique_ptr<char[]> m_storage;
};

} // namespace dravik
