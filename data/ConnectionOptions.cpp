/*
 * Turns the text parameters of a connection into typed driver options. fromParams starts from a
 * default-constructed ConnectionOptions and passes most members' current value as the fallback, so
 * those defaults are kept in the struct alone. Text that cannot be read raises no error. The
 * character set and the error resource file are taken as they stand, apart from trimming.
 */
#include "data/ConnectionOptions.h"

#include "data/ParamList.h"

namespace dravik {

namespace {

// Only the words True and False count, in any letter case; "1" or "yes" gives the fallback.
bool flag(const ParamList &params, const QString &key, bool fallback)
{
    const QString text = params.value(key).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

// The fallback's type decides the result's type. The whole text must be a number in the given
// base, so an empty text or "12x" gives the fallback.
template <typename Number>
Number number(const ParamList &params, const QString &key, int base, Number fallback)
{
    bool ok = false;
    const qlonglong value = params.value(key).trimmed().toLongLong(&ok, base);
    return ok ? Number(value) : fallback;
}

TransactionOptions::Isolation isolation(const ParamList &params)
{
    // "ReadCommited" is the driver's own spelling.
    const QString text = params.value(QStringLiteral("Interbase TransIsolation")).trimmed();
    // Any other text, or none, means read committed.
    if (text.compare(QLatin1String("RepeatableRead"), Qt::CaseInsensitive) == 0)
        return TransactionOptions::Isolation::Snapshot;
    return TransactionOptions::Isolation::ReadCommitted;
}

} // namespace

ConnectionOptions ConnectionOptions::fromParams(const ParamList &params)
{
    ConnectionOptions options;
    options.dialect = number(params, QStringLiteral("SQLDialect"), 10, options.dialect);
    options.characterSet = params.value(QStringLiteral("ServerCharSet")).trimmed().toUtf8();
    options.transactions.isolation = isolation(params);
    options.transactions.waitOnLocks = flag(params, QStringLiteral("WaitOnLocks"), options.transactions.waitOnLocks);
    options.commitRetain = flag(params, QStringLiteral("CommitRetain"), options.commitRetain);
    options.blobSize = number(params, QStringLiteral("BlobSize"), 10, options.blobSize);
    options.trimChar = flag(params, QStringLiteral("Trim Char"), options.trimChar);
    // Read in base 16, so "0409" gives 1033.
    options.localeCode = number(params, QStringLiteral("LocaleCode"), 16, options.localeCode);
    options.errorResourceFile = params.value(QStringLiteral("ErrorResourceFile")).trimmed();
    return options;
}

} // namespace dravik
