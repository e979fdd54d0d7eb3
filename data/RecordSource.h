#pragma once

#include "cache_storage/RowValues.h"
#include "cache_storage/TableData.h"

#include <QList>
#include <QObject>

#include <optional>

namespace dravik {

// Where a record cache gets its rows and sends its changes: the provider
// component its window links it to.
class RecordSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Reads every row of the source, in the source's order.
    virtual TableData fetch() = 0;
    // Writes `changes` in order, all or nothing; throws DravikError with the
    // first failure's message after undoing what was written. Returns each
    // inserted and each modified row as the source stored it (its defaults
    // and whatever the source made of the values filled in), in the order
    // of the inserts and modifications among `changes`.
    virtual QList<RowValues> applyUpdates(const QList<RowChange> &changes, const QList<QByteArray> &columnNames) = 0;
    // After applyUpdates failed with SaveOutcomeUnknown: looks its changes
    // up now. When they landed, returns the rows it would have returned;
    // nullopt when they did not, or nothing is unknown. Either way they are
    // settled; a failure to look (still out of reach) leaves them unknown.
    virtual std::optional<QList<RowValues>> settleUnknownSave() { return std::nullopt; }
};

} // namespace dravik
