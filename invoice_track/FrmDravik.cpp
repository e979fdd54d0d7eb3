#include "invoice_track/FrmDravik.h"

#include "skin/TbsSkinData.h"
#include "skinned_controls/TbsSkinDBGrid.h"

namespace dravik {

TFormDravik::TFormDravik(QWidget *owner) : TFormClass(owner)
{
    setObjectName(QStringLiteral("FormDravik"));
    setWindowTitle(QStringLiteral("發票字軌"));
    setOnClose([this](CloseAction &action) { FormClose(action); });

    bsSkinDBGrid1->setSkinData(bsSkinData1);
    bsSkinDBGrid1->setColumns({
        {QStringLiteral("YY"), QStringLiteral("年度"), 39},
        {QStringLiteral("MM"), QStringLiteral("月份"), 43},
        {QStringLiteral("INV_WORD"), QStringLiteral("字軌"), 51},
    });
    bsSkinDBGrid1->setOnKeyPress([this](TbsSkinDBGrid &grid, QChar &key) { bsSkinDBGrid1KeyPress(grid, key); });
}

void TFormDravik::FormClose(CloseAction &action)
{
    action = CloseAction::Free;
}

void TFormDravik::bsSkinDBGrid1KeyPress(TbsSkinDBGrid &grid, QChar &key)
{
    // Enter moves on like Tab: the grid handles the Enter first (storing the
    // cell), then the Tab moves to the next column or row.
    if (key == QChar(u'\r'))
        grid.sendKeystrokeAfterCurrent(Qt::Key_Tab);
}

} // namespace dravik
