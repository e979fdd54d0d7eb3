#pragma once

#include "template/FrmClass.h"

namespace dravik {

// The invoice track ("發票字軌") maintenance window: the template with its
// caption, the grid's columns and skin, its close behaviour and Enter moving
// on like Tab.
class TFormDravik : public TFormClass {
    Q_OBJECT
public:
    explicit TFormDravik(QWidget *owner);

private:
    void FormClose(CloseAction &action);
    void bsSkinDBGrid1KeyPress(TbsSkinDBGrid &grid, QChar &key);
};

} // namespace dravik
