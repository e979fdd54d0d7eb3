#pragma once

#include "firebird_client/SqlDescriptorArea.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <vector>

namespace dravik {

// The values of a statement's parameters for one execution. Every parameter
// is handed to the server as text, bytes as given, and the server converts it
// to the parameter's type; a nullopt is a null.
class ParameterBuffer {
public:
    // Takes the described parameters.
    explicit ParameterBuffer(SqlDescriptorArea parameters);

    ParameterBuffer(const ParameterBuffer &) = delete;
    ParameterBuffer &operator=(const ParameterBuffer &) = delete;

    int count() const noexcept { return m_parameters.count(); }
    // Holds `values` (one for each parameter, in order) until the next bind.
    void bind(const QList<std::optional<QByteArray>> &values);
    // Handed to the execution.
    const XSQLDA *descriptor() const noexcept { return m_parameters.get(); }

private:
    SqlDescriptorArea m_parameters;
    // The types the server described, before bind() turned them into text.
    std::vector<ISC_SHORT> m_describedTypes;
    QList<QByteArray> m_values;
    std::vector<ISC_SHORT> m_nullIndicators;
};

} // namespace dravik
