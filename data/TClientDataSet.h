#pragma once

#include "cache_storage/ChangeLog.h"
#include "cache_storage/PackedRows.h"
#include "cache_storage/RowValues.h"
#include "cache_storage/TableData.h"
#include "data/RecordSource.h"
#include "data/TextCodec.h"
#include "data_aware/TDataSet.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace dravik {

// The record cache: every row its provider reads, held in memory for the
// grid and navigator to browse and edit, with a log of the changes not yet
// sent back. Values are kept as the exact bytes read; they become text only
// for display and typing, through the text codec.
//
// A failed send leaves nothing pending: the changes sent are taken back
// out of the log and the row just saved is put back into editing with the
// values as posted, so the user can correct it, save again or cancel, just
// as after a refused save.
class TClientDataSet : public TDataSet {
    Q_OBJECT
public:
    using Handler = std::function<void(TClientDataSet &)>;

    explicit TClientDataSet(QObject *owner);

    // Where the rows come from and the changes go; the cache never uses a
    // provider that was destroyed.
    void setProvider(RecordSource *provider) { m_provider = provider; }
    RecordSource *provider() const { return m_provider; }
    // How bytes become text and text bytes; Big5 until set.
    void setTextCodec(TextCodec codec) { m_codec = std::move(codec); }

    // Runs before a record is stored; whatever it throws refuses the post
    // and leaves the record in editing with its values.
    void setBeforePost(Handler handler) { m_beforePost = std::move(handler); }
    // Run after a record has been stored / removed.
    void setAfterPost(Handler handler) { m_afterPost = std::move(handler); }
    void setAfterDelete(Handler handler) { m_afterDelete = std::move(handler); }

    // Reads every row through the provider and enters browse. Throws
    // DravikError (and stays closed) when the provider is missing, its read
    // fails or a field has no column.
    void open();
    // Discards the rows, any edit and every pending change.
    void close();

    // Sends every pending change through the provider, all or nothing. When
    // the send fails the changes are taken back (see the class comment) and
    // the error is rethrown.
    void applyUpdates();
    int changeCount() const { return m_changes.count(); }

    // The current record's value of `field`: the edit buffer while editing.
    FieldValue fieldValue(const TField *field) const;
    // Its value before the edit in progress: what the record holds in the
    // cache (null for a record being inserted).
    FieldValue oldFieldValue(const TField *field) const;

    int recordCount() const override;
    int recNo() const override { return m_current; }
    bool canModify() const override { return true; }
    bool modified() const override { return editing() && m_modified; }
    QString displayText(int row, const TField *field) const override;
    // Text equal to what the field shows keeps the field's bytes as they
    // are; so does text equal to what it showed when editing began. Empty
    // text is null.
    void setFieldText(TField *field, const QString &text) override;
    // Text fits when the connection's character set holds every character
    // of it and, for a field with a size, its bytes as the codec writes them
    // are no more than that size (a Chinese character in Big5 takes two).
    bool fitsField(const TField *field, const QString &text) const override;

    void first() override;
    void prior() override;
    void next() override;
    void last() override;
    void moveBy(int distance) override;
    void setRecNo(int row) override;

    void insert() override;
    void append() override;
    // Edits the current record; on an empty dataset, inserts one.
    void edit() override;
    void post() override;
    void cancel() override;
    void deleteRecord() override;
    // Reads the rows again, in the provider's order. The current record
    // stays current where a row still holds all its values (the first such
    // row); else the row at its position is, the last row if there are
    // fewer now. Refused while a change is pending.
    void refresh() override;

private:
    // The provider; throws DravikError when there is none.
    RecordSource &source() const;
    // Takes `table`'s rows, matching the fields to its columns by name.
    void load(TableData table);
    int columnOf(const TField *field) const;
    QString textOf(const FieldValue &value) const;
    // The position in the stored rows of the row the controls count as `row`.
    int storedRow(int row) const;
    RowValues emptyRow() const;

    void checkActive() const;
    // Saves a changed record being edited, drops an untouched one.
    void checkBrowseMode();
    // Moves to `row` as the controls count rows now (an untouched inserted
    // record included), after checkBrowseMode.
    void moveTo(int row);
    void startInsert(int position);
    void startEditing(DataState state, const RowValues &initial, const RowValues &buffer, bool modified);
    void stopEditing();
    void setCurrent(int row);

    // Undoes every change of `sent` in reverse order; the last change made
    // is reopened for editing with its posted values (or, deleted, gets the
    // cursor back), every other row returns to its values as read.
    void takeBack(const QList<ChangeLog::Entry> &sent);
    void undo(const ChangeLog::Entry &entry);
    void reopen(const ChangeLog::Entry &entry);

    // A save not known to have landed is looked up before anything else
    // reaches the server. Landed, its rows hold what the table stored: a
    // deleted row goes, and the record being typed again after it is an
    // edit of the stored row, so posting it again sends only what differs
    // and finds no duplicate in itself. True when that record, typed again
    // as it was sent, now is the stored row: nothing is left to post.
    bool settleUnknownSave();
    void takeInLanded(const ChangeLog::Entry &entry, const RowValues &stored);

    QPointer<RecordSource> m_provider;
    TextCodec m_codec;
    Handler m_beforePost;
    Handler m_afterPost;
    Handler m_afterDelete;

    QList<QByteArray> m_columnNames;
    QHash<const TField *, int> m_fieldColumns;
    // Packed, as a cache of a large table holds far more rows than it
    // shows: the values cost little more than their bytes.
    PackedRows m_rows;
    ChangeLog m_changes;
    // The row whose post or delete was logged last: a failed send reopens it.
    std::optional<RowId> m_lastChangedRow;
    // The changes of a send not known to have landed, and the row of them
    // that is being edited again (until that editing is cancelled).
    QList<ChangeLog::Entry> m_unknownSave;
    std::optional<RowId> m_unknownRowEdited;

    int m_current = -1;
    // The record being edited or inserted: its values when editing began,
    // and as they are now.
    RowValues m_initial;
    RowValues m_buffer;
    bool m_modified = false;
};

} // namespace dravik
