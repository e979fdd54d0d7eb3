#pragma once

#include <QString>
#include <QValidator>

#include <functional>

class QLineEdit;

namespace dravik {

// Keeps a grid cell editor's text within what its column holds, as the
// dataset judges it (for the record cache: characters the connection's
// encoding has, no more bytes of it than the column's size). Every way text
// gets into the editor (keys, paste, the context menu, a drop) goes through
// it: a change to text the column could not hold is refused, with the
// platform's beep (so is a paste cut short). Text the field
// itself gives the editor is shown whole, and may always be shortened.
class CellTextLimit : public QValidator {
    Q_OBJECT
public:
    using Fits = std::function<bool(const QString &text)>;

    // Becomes `editor`'s validator, owned by it.
    CellTextLimit(QLineEdit *editor, Fits fits);
    // The limit of `editor`, or null when it has none.
    static CellTextLimit *of(const QLineEdit *editor);

    // Shows the field's `text` in the editor as it is, unmodified.
    void showFieldText(const QString &text);
    // Puts as much of `text` as fits (whole characters from its start, up to
    // the first one that does not) in place of the editor's selection, or at
    // its cursor, as typing would; when not even its first character fits,
    // the editor keeps its text and selection.
    void insertWhatFits(const QString &text);

    State validate(QString &input, int &pos) const override;

private:
    QLineEdit *m_editor;
    Fits m_fits;
    // The editor's text before the change being validated.
    QString m_shown;
    bool m_showingFieldText = false;
};

} // namespace dravik
