#include "invoice_track/FrmDravik.h"

#include "data/TClientDataSet.h"
#include "data/TDataSetProvider.h"
#include "data/TSQLConnection.h"
#include "data/TSQLDataSet.h"
#include "data/TSQLQuery.h"
#include "data/TextCodec.h"
#include "data_aware/TDataSource.h"
#include "data_aware/TField.h"
#include "errors/Errors.h"
#include "invoice_track/NorvaneConnection.h"
#include "invoice_track/SameTrackKeys.h"
#include "skin/TbsSkinData.h"
#include "skinned_controls/TbsSkinMessage.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "template/NamedComponent.h"
#include "template/ServerWaitGate.h"

#include <QByteArrayList>

namespace dravik {

namespace {

TSQLConnection *ownedBy(QObject *owner, std::unique_ptr<TSQLConnection> connection)
{
    connection->setParent(owner);
    return connection.release();
}

TStringField *stringField(TClientDataSet *dataSet, const char *name, const char *column, int size,
                          const QString &displayLabel = {})
{
    auto *field = new TStringField(QLatin1String(column), size, dataSet);
    field->setObjectName(QLatin1String(name));
    if (!displayLabel.isEmpty())
        field->setDisplayLabel(displayLabel);
    return field;
}

// Only a to z become A to Z; every other character stays as it is.
QString upperCasedLetters(QString text)
{
    for (QChar &each : text) {
        if (each >= QLatin1Char('a') && each <= QLatin1Char('z'))
            each = QChar(each.unicode() - 'a' + 'A');
    }
    return text;
}

// "YY = ? and …": a stored row's column equals the record's field, each
// value a parameter appended to `parameters`. A field without a value (null,
// or empty text) matches a stored null as well as a stored blank value, which
// the database's equality already takes for empty text.
QByteArray sameTrackAs(const TClientDataSet &dataSet, const QList<const TField *> &fields, RowValues &parameters)
{
    QByteArrayList conditions;
    for (const TField *field : fields) {
        const QByteArray column = field->fieldName().toLatin1();
        const FieldValue value = dataSet.fieldValue(field);
        if (value && !value->isEmpty()) {
            conditions << column + " = ?";
            parameters << value;
        } else {
            conditions << "(" + column + " = '' or " + column + " is null)";
        }
    }
    return conditions.join(" and ");
}

// "YY is not distinct from ? and …": a stored row's columns hold the
// record's values as read, a null matched as null. Never unknown, so the
// negation of it keeps every row it does not match.
QByteArray trackAsRead(const TClientDataSet &dataSet, const QList<const TField *> &fields, RowValues &parameters)
{
    QByteArrayList conditions;
    for (const TField *field : fields) {
        conditions << field->fieldName().toLatin1() + " is not distinct from ?";
        parameters << dataSet.oldFieldValue(field);
    }
    return conditions.join(" and ");
}

} // namespace

TFormDravik::TFormDravik(QWidget *owner) : TFormDravik(owner, NorvaneConnection()) {}

TFormDravik::TFormDravik(QWidget *owner, NorvaneConnection connection)
    : TFormClass(owner), SQLConnection1(ownedBy(this, connection.take())),
      SQL_Dravik(component<TSQLDataSet>(this, "SQL_Dravik")),
      DSP_Dravik(component<TDataSetProvider>(this, "DSP_Dravik")),
      CDS_Dravik(component<TClientDataSet>(this, "CDS_Dravik")),
      CDS_DravikYY(stringField(CDS_Dravik, "CDS_DravikYY", "YY", 4, QStringLiteral("年度"))),
      CDS_DravikMM(stringField(CDS_Dravik, "CDS_DravikMM", "MM", 2, QStringLiteral("月份"))),
      CDS_DravikINV_WORD(stringField(CDS_Dravik, "CDS_DravikINV_WORD", "INV_WORD", 2, QStringLiteral("字軌"))),
      CDS_DravikUSE_KEY(stringField(CDS_Dravik, "CDS_DravikUSE_KEY", "USE_KEY", 2)),
      CDS_DravikINV_USE(stringField(CDS_Dravik, "CDS_DravikINV_USE", "INV_USE", 10)),
      CDS_DravikINV_NOE(stringField(CDS_Dravik, "CDS_DravikINV_NOE", "INV_NOE", 10)),
      SQLQuery1(component<TSQLQuery>(this, "SQLQuery1"))
{
    setObjectName(QStringLiteral("FormDravik"));
    setWindowTitle(QStringLiteral("發票字軌"));
    setOnClose([this](CloseAction &action) { FormClose(action); });

    bsSkinDBGrid1->setSkinData(bsSkinData1);
    // The column titles are the fields' display labels.
    bsSkinDBGrid1->setColumns({
        {QStringLiteral("YY"), {}, 39},
        {QStringLiteral("MM"), {}, 43},
        {QStringLiteral("INV_WORD"), {}, 51},
    });
    bsSkinDBGrid1->setOnKeyPress([this](TbsSkinDBGrid &grid, QChar &key) { bsSkinDBGrid1KeyPress(grid, key); });

    SQL_Dravik->setSQLConnection(SQLConnection1);
    SQL_Dravik->setCommandText(trackQuery());
    DSP_Dravik->setDataSet(SQL_Dravik);
    CDS_Dravik->setProvider(DSP_Dravik);
    CDS_Dravik->setBeforePost([this](TClientDataSet &dataSet) { CDS_DravikBeforePost(dataSet); });
    CDS_Dravik->setAfterPost([this](TClientDataSet &dataSet) { CDS_DravikAfterPost(dataSet); });
    CDS_Dravik->setAfterDelete([this](TClientDataSet &dataSet) { CDS_DravikAfterDelete(dataSet); });
    DataSource1->setDataSet(CDS_Dravik);
    SQLQuery1->setSQLConnection(SQLConnection1);
    serverWaitGate()->follow(SQLConnection1);
    connect(DSP_Dravik, &TDataSetProvider::savedThoughConnectionLost, this, [this] {
        bsSkinMessage1->messageDlg(tr("The connection to the server was lost; the row was saved."),
                                   MessageKind::Information, MessageButtons::Ok);
    });

    // Every component is built: now the connection opens and the cache
    // reads the table, which shows the browse state in the status line. The
    // window's first paint is made ready while the login goes on, its
    // status line while the table is read.
    prepareFirstPaint();
    SQLConnection1->open();
    prepareStatusLine();
    CDS_Dravik->setTextCodec(TextCodec(SQLConnection1->options().characterSet));
    CDS_Dravik->open();
}

void TFormDravik::CDS_DravikBeforePost(TClientDataSet &dataSet)
{
    // Tracks are stored in capitals; a track never given stays null.
    if (dataSet.fieldValue(CDS_DravikINV_WORD))
        dataSet.setFieldText(CDS_DravikINV_WORD,
                             upperCasedLetters(dataSet.displayText(dataSet.recNo(), CDS_DravikINV_WORD)));

    const QList<const TField *> track{CDS_DravikYY, CDS_DravikMM, CDS_DravikINV_WORD};
    RowValues parameters;
    QByteArray sql = "select YY from INV_WORD where " + sameTrackAs(dataSet, track, parameters);
    // A stored row saved with its own year, month and track is no duplicate
    // of itself: the rows still holding the track as read are left out, and
    // the database says which those are.
    if (dataSet.state() == DataState::Edit)
        sql += " and not (" + trackAsRead(dataSet, track, parameters) + ")";
    SQLQuery1->setSQL(sql);
    SQLQuery1->open(parameters);
    // A matching row need not have a year: any row at all is a duplicate.
    if (!SQLQuery1->eof())
        refuseDuplicate();
}

void TFormDravik::CDS_DravikAfterPost(TClientDataSet &dataSet)
{
    // Every save reaches the table at once. Another clerk may have stored
    // the same track since the check looked: the table's own unique index
    // or key on the track then refuses the row, which is back in editing
    // as typed, and the clerk hears what the check would have said.
    try {
        dataSet.applyUpdates();
    } catch (const DuplicateKey &refusal) {
        if (!sameTrackKeysRead().contains(refusal.keyName()))
            throw;
        refuseDuplicate();
    }
}

const QByteArrayList &TFormDravik::sameTrackKeysRead()
{
    // Nothing before the first refusal needs them, so the window opens
    // without reading them.
    if (!m_sameTrackKeys)
        m_sameTrackKeys = sameTrackKeys(*SQLConnection1);
    return *m_sameTrackKeys;
}

void TFormDravik::refuseDuplicate()
{
    bsSkinMessage1->messageDlg(QStringLiteral("資料重複輸入"), MessageKind::Warning, MessageButtons::Ok);
    throw SilentAbort();
}

void TFormDravik::CDS_DravikAfterDelete(TClientDataSet &dataSet) { dataSet.applyUpdates(); }

void TFormDravik::FormClose(CloseAction &action) { action = CloseAction::Free; }

void TFormDravik::bsSkinDBGrid1KeyPress(TbsSkinDBGrid &grid, QChar &key)
{
    // Enter moves on like Tab: the grid handles the Enter first (storing the
    // cell), then the Tab moves to the next column or row.
    if (key == QChar(u'\r'))
        grid.sendKeystrokeAfterCurrent(Qt::Key_Tab);
}

} // namespace dravik
