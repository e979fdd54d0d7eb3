#pragma once

#include <QLatin1String>

namespace dravik {

// Creates a window's component with its owner and its name, the name by which
// the window and its handlers refer to it.
template <typename Component, typename Owner>
Component *component(Owner *owner, const char *name)
{
    auto *created = new Component(owner);
    created->setObjectName(QLatin1String(name));
    return created;
}

} // namespace dravik
