#pragma once

namespace dravik {

// The state of a dataset as its data-aware controls see it. Inactive, Browse,
// Edit and Insert are the states a user works in; Opening is the dataset's
// own while it reads its rows.
enum class DataState {
    Inactive,
    Opening,
    Browse,
    Edit,
    Insert,
};

} // namespace dravik
