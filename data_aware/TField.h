#pragma once

#include <QObject>
#include <QString>

namespace dravik {

// One column of a dataset: its name in the table, its size in characters and
// the label a grid shows as the column title. Its object name is the
// component's name (CDS_DravikYY).
class TField : public QObject {
    Q_OBJECT
public:
    TField(const QString &fieldName, int size, QObject *dataSet);

    const QString &fieldName() const noexcept { return m_fieldName; }
    int size() const noexcept { return m_size; }

    // The column's title; the field name while none is set.
    QString displayLabel() const;
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }

private:
    QString m_fieldName;
    int m_size;
    QString m_displayLabel;
};

// A fixed-size character field.
class TStringField : public TField {
    Q_OBJECT
public:
    using TField::TField;
};

} // namespace dravik
