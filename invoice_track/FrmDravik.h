#pragma once

#include "invoice_track/NorvaneConnection.h"
#include "template/FrmClass.h"

#include <QByteArrayList>

#include <optional>

namespace dravik {

class TClientDataSet;
class TDataSetProvider;
class TSQLConnection;
class TSQLDataSet;
class TSQLQuery;
class TStringField;

// The invoice track ("發票字軌") maintenance window: the template with its
// caption, the grid's columns and skin, its database connection and the
// table INV_WORD in a record cache that writes every save and every delete
// back at once, each save first checked against the tracks already stored,
// its close behaviour and Enter moving on like Tab.
class TFormDravik : public TFormClass {
    Q_OBJECT
public:
    // Builds the window, opens its connection and reads the table; throws
    // DravikError when either fails.
    explicit TFormDravik(QWidget *owner);
    // The same on its connection made earlier, its login under way.
    TFormDravik(QWidget *owner, NorvaneConnection connection);

    TSQLConnection *const SQLConnection1;
    TSQLDataSet *const SQL_Dravik;
    TDataSetProvider *const DSP_Dravik;
    TClientDataSet *const CDS_Dravik;
    TStringField *const CDS_DravikYY;
    TStringField *const CDS_DravikMM;
    TStringField *const CDS_DravikINV_WORD;
    TStringField *const CDS_DravikUSE_KEY;
    TStringField *const CDS_DravikINV_USE;
    TStringField *const CDS_DravikINV_NOE;
    TSQLQuery *const SQLQuery1;

private:
    void FormClose(CloseAction &action);
    void CDS_DravikBeforePost(TClientDataSet &dataSet);
    void CDS_DravikAfterPost(TClientDataSet &dataSet);
    void CDS_DravikAfterDelete(TClientDataSet &dataSet);
    // Tells the clerk the track stands in its period already, then ends
    // the save with a silent abort.
    [[noreturn]] void refuseDuplicate();
    // The table's unique indexes and keys on exactly its year, month and
    // track (see sameTrackKeys), read when a save is first refused by one
    // of the table's own unique rules.
    const QByteArrayList &sameTrackKeysRead();
    std::optional<QByteArrayList> m_sameTrackKeys;
    void bsSkinDBGrid1KeyPress(TbsSkinDBGrid &grid, QChar &key);
};

} // namespace dravik
