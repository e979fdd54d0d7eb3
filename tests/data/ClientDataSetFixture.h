#pragma once

#include "data/RecordSource.h"
#include "data/TClientDataSet.h"
#include "data_aware/TField.h"
#include "errors/Errors.h"
#include "support/TableRows.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace dravik::testing {

// A provider without a database: it hands out `table`, records every send
// and fails the sends while `failure` holds a message. It stores an inserted
// row with `defaults` in the columns given no value.
class FakeProvider : public RecordSource {
    Q_OBJECT
public:
    using RecordSource::RecordSource;

    TableData fetch() override
    {
        ++fetches;
        if (fetchFailure)
            throw DravikError(*fetchFailure);
        return packed(table);
    }

    QList<RowValues> applyUpdates(const QList<RowChange> &changes, const QList<QByteArray> &columnNames) override
    {
        sends.append(changes);
        sentColumns = columnNames;
        if (failure)
            throw DravikError(*failure);
        if (outcomeUnknown) {
            m_unknown = changes;
            throw SaveOutcomeUnknown(QStringLiteral("not known"));
        }
        QList<RowValues> stored;
        for (const RowChange &change : changes) {
            if (change.kind == RowChange::Kind::Deleted)
                continue;
            RowValues row = change.current;
            for (qsizetype column = 0; column < row.size(); ++column) {
                if (!row[column] && change.kind == RowChange::Kind::Inserted)
                    row[column] = defaults.value(column);
            }
            stored << row;
        }
        return stored;
    }

    // The changes of a send that failed as not known: landed when
    // `unknownLanded` says so, each row stored as sent.
    std::optional<QList<RowValues>> settleUnknownSave() override
    {
        if (!m_unknown)
            return std::nullopt;
        const QList<RowChange> unknown = *std::exchange(m_unknown, std::nullopt);
        if (!unknownLanded)
            return std::nullopt;
        QList<RowValues> stored;
        for (const RowChange &change : unknown) {
            if (change.kind != RowChange::Kind::Deleted)
                stored << change.current;
        }
        return stored;
    }

    TableRows table;
    bool outcomeUnknown = false;
    bool unknownLanded = false;
    std::optional<QList<RowChange>> m_unknown;
    std::optional<QString> fetchFailure;
    std::optional<QString> failure;
    RowValues defaults;
    int fetches = 0;
    QList<QList<RowChange>> sends;
    QList<QByteArray> sentColumns;
};

inline FieldValue bytes(const char *value) { return QByteArray(value); }

// The invoice track table as three rows read from the server: Big5 text in
// INV_USE, CHAR padding in USE_KEY, nulls.
inline TableRows trackTable()
{
    return {{"YY", "MM", "INV_WORD", "USE_KEY", "INV_USE", "INV_NOE"},
            {{bytes("2024"), bytes("01"), bytes("AB"), bytes("1 "), bytes("\xB5\x6F\xB2\xBC"), std::nullopt},
             {bytes("2024"), bytes("03"), bytes("CD"), bytes("1 "), std::nullopt, std::nullopt},
             {bytes("2025"), bytes("01"), bytes("EF"), bytes("2 "), bytes("0000000001"), bytes("0000000050")}}};
}

// A row as "v1|v2|..." with "-" for null, to compare in one line.
inline QString rowText(const RowValues &values)
{
    QStringList texts;
    for (const FieldValue &value : values)
        texts.append(value ? QString::fromLatin1(*value) : QStringLiteral("-"));
    return texts.join(QLatin1Char('|'));
}

inline QString changeText(const RowChange &change)
{
    switch (change.kind) {
    case RowChange::Kind::Inserted:
        return QStringLiteral("Inserted ") + rowText(change.current);
    case RowChange::Kind::Modified:
        return QStringLiteral("Modified ") + rowText(change.original) + QStringLiteral(" > ") + rowText(change.current);
    case RowChange::Kind::Deleted:
        return QStringLiteral("Deleted ") + rowText(change.original);
    }
    return {};
}

inline QStringList changeTexts(const QList<RowChange> &changes)
{
    QStringList texts;
    for (const RowChange &change : changes)
        texts.append(changeText(change));
    return texts;
}

inline QString stateName(DataState state)
{
    switch (state) {
    case DataState::Inactive:
        return QStringLiteral("Inactive");
    case DataState::Opening:
        return QStringLiteral("Opening");
    case DataState::Browse:
        return QStringLiteral("Browse");
    case DataState::Edit:
        return QStringLiteral("Edit");
    case DataState::Insert:
        return QStringLiteral("Insert");
    }
    return {};
}

// The invoice track cache as the window builds it: provider DSP_Dravik and
// cache CDS_Dravik among one owner's components, the cache linked to the
// provider, the six string fields, every post and delete followed by a send.
// It opens on `table`.
struct CacheFixture {
    explicit CacheFixture(const TableRows &table = trackTable())
        : provider(new FakeProvider(&owner)), cache(new TClientDataSet(&owner))
    {
        provider->setObjectName(QStringLiteral("DSP_Dravik"));
        provider->table = table;
        cache->setObjectName(QStringLiteral("CDS_Dravik"));
        cache->setProvider(provider);
        const QList<std::pair<const char *, int>> columns{{"YY", 4},      {"MM", 2},       {"INV_WORD", 2},
                                                          {"USE_KEY", 2}, {"INV_USE", 10}, {"INV_NOE", 10}};
        for (const auto &[name, size] : columns) {
            auto *field = new TStringField(QString::fromLatin1(name), size, cache);
            field->setObjectName(QStringLiteral("CDS_Dravik") + QString::fromLatin1(name));
        }
        sendAfterEachChange();
        QObject::connect(cache, &TDataSet::stateChanged, &owner,
                         [this](DataState state) { states.append(stateName(state)); });
        cache->open();
        states.clear();
    }

    void sendAfterEachChange()
    {
        const auto send = [](TClientDataSet &dataSet) { dataSet.applyUpdates(); };
        cache->setAfterPost(send);
        cache->setAfterDelete(send);
    }

    void detachSendHandlers()
    {
        cache->setAfterPost({});
        cache->setAfterDelete({});
    }

    TField *field(const QString &name) const { return cache->findField(name); }
    QString text(int row, const QString &fieldName) const { return cache->displayText(row, field(fieldName)); }
    QString currentText(const QString &fieldName) const { return text(cache->recNo(), fieldName); }

    // Runs operations written as words: "insert", "append", "edit", "post",
    // "cancel", "delete", "refresh", "open", "close", "first", "prior",
    // "next", "last", "apply", and "type FIELD TEXT".
    void run(const QStringList &operations)
    {
        for (const QString &operation : operations)
            run(operation);
    }

    void run(const QString &operation)
    {
        const QString verb = operation.section(QLatin1Char(' '), 0, 0);
        if (verb == QLatin1String("type"))
            cache->setFieldText(field(operation.section(QLatin1Char(' '), 1, 1)),
                                operation.section(QLatin1Char(' '), 2));
        else if (verb == QLatin1String("insert"))
            cache->insert();
        else if (verb == QLatin1String("append"))
            cache->append();
        else if (verb == QLatin1String("edit"))
            cache->edit();
        else if (verb == QLatin1String("post"))
            cache->post();
        else if (verb == QLatin1String("cancel"))
            cache->cancel();
        else if (verb == QLatin1String("delete"))
            cache->deleteRecord();
        else if (verb == QLatin1String("refresh"))
            cache->refresh();
        else if (verb == QLatin1String("open"))
            cache->open();
        else if (verb == QLatin1String("close"))
            cache->close();
        else if (verb == QLatin1String("first"))
            cache->first();
        else if (verb == QLatin1String("prior"))
            cache->prior();
        else if (verb == QLatin1String("next"))
            cache->next();
        else if (verb == QLatin1String("last"))
            cache->last();
        else if (verb == QLatin1String("apply"))
            cache->applyUpdates();
        else
            throw std::invalid_argument("unknown operation " + operation.toStdString());
    }

    // Runs `operation` expecting it to throw; returns the message, or an
    // empty text when it did not throw.
    QString failureOf(const QString &operation)
    {
        try {
            run(operation);
        } catch (const DravikError &error) {
            return error.message();
        } catch (const SilentAbort &) {
            return QStringLiteral("(silent abort)");
        }
        return {};
    }

    // The rows as the grid shows them, "YY MM INV_WORD" each.
    QStringList shownRows() const
    {
        QStringList rows;
        for (int row = 0; row < cache->recordCount(); ++row)
            rows.append(text(row, QStringLiteral("YY")) + QLatin1Char(' ') + text(row, QStringLiteral("MM")) +
                        QLatin1Char(' ') + text(row, QStringLiteral("INV_WORD")));
        return rows;
    }

    QObject owner;
    FakeProvider *provider;
    TClientDataSet *cache;
    QStringList states;
};

} // namespace dravik::testing
