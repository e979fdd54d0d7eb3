#pragma once

#include "template/FrmClass.h"

namespace dravik {

class TSQLConnection;

// The invoice track ("發票字軌") maintenance window: the template with its
// caption, the grid's columns and skin, its database connection, its close
// behaviour and Enter moving on like Tab.
class TFormDravik : public TFormClass {
    Q_OBJECT
public:
    // Builds the window and opens its connection; throws DravikError when
    // the connection cannot be opened.
    explicit TFormDravik(QWidget *owner);

    TSQLConnection *const SQLConnection1;

private:
    void FormClose(CloseAction &action);
    void bsSkinDBGrid1KeyPress(TbsSkinDBGrid &grid, QChar &key);
};

} // namespace dravik
