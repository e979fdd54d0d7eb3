/*
 * Passing the dataset as QObject parent is what lists a field in its fields().
 */
#include "data_aware/TField.h"

namespace dravik {

TField::TField(const QString &fieldName, int size, QObject *dataSet)
    : QObject(dataSet), m_fieldName(fieldName), m_size(size)
{
}

QString TField::displayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }

} // namespace dravik
