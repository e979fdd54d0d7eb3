/*
 * Turns a described parameter area into one that passes texts. The constructor saves the described
 * types, because each bind overwrites them in the same descriptors. A bind then points every
 * descriptor at a value and a null indicator held by this object, so both must outlive the
 * execution that reads them.
 */
#include "firebird_client/ParameterBuffer.h"

#include "errors/Errors.h"

#include <limits>

namespace dravik {

ParameterBuffer::ParameterBuffer(SqlDescriptorArea parameters)
    : m_parameters(std::move(parameters)), m_nullIndicators(static_cast<size_t>(m_parameters.count()))
{
    // The lowest bit of a type only says that nulls are allowed; clearing it lets bind() compare
    // with the plain type codes.
    for (int i = 0; i < count(); ++i)
        m_describedTypes.push_back(static_cast<ISC_SHORT>(m_parameters[i].sqltype & ~1));
}

void ParameterBuffer::bind(const QList<std::optional<QByteArray>> &values)
{
    if (values.size() != count())
        throw DravikError(
            QStringLiteral("Wrong number of parameters: %1 given, %2 expected").arg(values.size()).arg(count()));

    m_values.clear();
    for (int i = 0; i < count(); ++i) {
        const std::optional<QByteArray> &value = values[i];
        // The descriptor holds the length in a signed 16-bit field, so 32767 bytes is the limit.
        if (value && value->size() > std::numeric_limits<ISC_SHORT>::max())
            throw DravikError(QStringLiteral("Parameter %1 is longer than %2 bytes")
                                  .arg(i + 1)
                                  .arg(std::numeric_limits<ISC_SHORT>::max()));
        // A null is kept as an empty array, which holds the indexes of m_values and the parameters
        // in step.
        m_values.append(value.value_or(QByteArray()));

        XSQLVAR &parameter = m_parameters[i];
        const ISC_SHORT described = m_describedTypes[static_cast<size_t>(i)];
        // A text parameter keeps the character set the server described, so
        // the bytes reach the column unconverted; for other types the text,
        // in character set 0 (NONE), is converted to the parameter's type.
        if (described != SQL_TEXT && described != SQL_VARYING)
            parameter.sqlsubtype = 0;
        parameter.sqltype = SQL_TEXT | 1;
        parameter.sqlscale = 0;
        parameter.sqllen = static_cast<ISC_SHORT>(m_values[i].size());
        parameter.sqldata = const_cast<char *>(m_values[i].constData());
        // Only the indicator tells a null from an empty text, as both have length 0.
        m_nullIndicators[static_cast<size_t>(i)] = value ? 0 : -1;
        parameter.sqlind = &m_nullIndicators[static_cast<size_t>(i)];
    }
}

} // namespace dravik
