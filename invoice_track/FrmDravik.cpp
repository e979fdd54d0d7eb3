#include "invoice_track/FrmDravik.h"

#include "data/TSQLConnection.h"
#include "skin/TbsSkinData.h"
#include "skinned_controls/TbsSkinDBGrid.h"

namespace dravik {

namespace {

// The connection as the window ships it. Opening replaces the parameters
// with the settings file's section "Norvane" and the driver names with the
// driver settings file's.
TSQLConnection *norvaneConnection(QObject *owner)
{
    auto *connection = new TSQLConnection(owner);
    connection->setObjectName(QStringLiteral("SQLConnection1"));
    connection->setConnectionName(QStringLiteral("Norvane"));
    connection->setDriverName(QStringLiteral("Interbase"));
    connection->setLibraryName(QStringLiteral("dbexpint.dll"));
    connection->setGetDriverFunc(QStringLiteral("getSQLDriverINTERBASE"));
    connection->setVendorLib(QStringLiteral("gds32.dll"));
    connection->setLoadParamsOnConnect(true);
    connection->params() = {
        {QStringLiteral("DriverName"), QStringLiteral("Interbase")},
        {QStringLiteral("Database"), QStringLiteral("localhost:/var/lib/firebird/3.0/data/dravik.fdb")},
        {QStringLiteral("RoleName"), QStringLiteral("RoleName")},
        {QStringLiteral("User_Name"), QStringLiteral("SYSDBA")},
        {QStringLiteral("ServerCharSet"), QString()},
        {QStringLiteral("SQLDialect"), QStringLiteral("3")},
        {QStringLiteral("BlobSize"), QStringLiteral("200")},
        {QStringLiteral("CommitRetain"), QStringLiteral("False")},
        {QStringLiteral("WaitOnLocks"), QStringLiteral("True")},
        {QStringLiteral("ErrorResourceFile"), QString()},
        {QStringLiteral("LocaleCode"), QStringLiteral("0000")},
        {QStringLiteral("Interbase TransIsolation"), QStringLiteral("ReadCommited")},
        {QStringLiteral("Trim Char"), QStringLiteral("False")},
    };
    return connection;
}

} // namespace

TFormDravik::TFormDravik(QWidget *owner) : TFormClass(owner), SQLConnection1(norvaneConnection(this))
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

    // Every component is built: now the connection opens.
    SQLConnection1->open();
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
