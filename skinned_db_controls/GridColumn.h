#pragma once

#include <QString>

namespace dravik {

// One column of a data grid: the field it shows, its title and its width in
// pixels. An empty title shows the field's display label.
struct GridColumn {
    QString fieldName;
    QString title;
    int width = 64;
};

} // namespace dravik
