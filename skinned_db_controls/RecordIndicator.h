#pragma once

#include "data_aware/DataState.h"

#include <QColor>
#include <QRect>

class QPainter;

namespace dravik {

// The mark in a grid's indicator column beside a row.
enum class RecordIndicator {
    None,      // not the current row
    Current,   // an arrow: the current row
    Editing,   // an I-beam: the current row, being edited
    Inserting, // a star: the current row, being inserted
};

// The mark of the current row in data state `state`.
RecordIndicator currentRecordIndicator(DataState state);

// Draws `indicator` centred in `cell`.
void drawRecordIndicator(QPainter &painter, const QRect &cell, RecordIndicator indicator, const QColor &color);

} // namespace dravik
