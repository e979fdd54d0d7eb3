#include "skinned_db_controls/CellTextLimit.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>

namespace dravik {

namespace {

// Whether `changed` is `original` with characters taken out and none added:
// such a change never makes a value longer, whatever it counts.
bool onlyRemoves(const QString &original, const QString &changed)
{
    if (changed.size() >= original.size())
        return false;
    const auto differs = std::mismatch(changed.cbegin(), changed.cend(), original.cbegin());
    const qsizetype kept = differs.first - changed.cbegin();
    return original.endsWith(QStringView(changed).mid(kept));
}

// The ends of the whole characters of `text`, shortest first: a cut never
// splits a surrogate pair.
QList<qsizetype> characterEnds(const QString &text)
{
    QList<qsizetype> ends;
    for (qsizetype at = 1; at <= text.size(); ++at) {
        if (at == text.size() || !text.at(at).isLowSurrogate())
            ends.append(at);
    }
    return ends;
}

} // namespace

CellTextLimit::CellTextLimit(QLineEdit *editor, Fits fits)
    : QValidator(editor), m_editor(editor), m_fits(std::move(fits)), m_shown(editor->text())
{
    connect(editor, &QLineEdit::textChanged, this, [this](const QString &text) { m_shown = text; });
    editor->setValidator(this);
}

CellTextLimit *CellTextLimit::of(const QLineEdit *editor)
{
    return editor ? editor->findChild<CellTextLimit *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void CellTextLimit::showFieldText(const QString &text)
{
    const QScopedValueRollback showing(m_showingFieldText, true);
    m_editor->setText(text);
}

void CellTextLimit::insertWhatFits(const QString &text)
{
    const QString current = m_editor->text();
    const qsizetype start = m_editor->hasSelectedText() ? m_editor->selectionStart() : m_editor->cursorPosition();
    const qsizetype end = m_editor->hasSelectedText() ? m_editor->selectionEnd() : start;
    const QString before = current.left(start);
    const QString after = current.mid(end);
    // Once a start of `text` does not fit (too long, or holding a character
    // the column cannot), no longer one does, so the longest start that
    // fits is found by halving.
    const QList<qsizetype> ends = characterEnds(text);
    const auto firstUnfit = std::partition_point(
        ends.cbegin(), ends.cend(), [&](qsizetype length) { return m_fits(before + text.left(length) + after); });
    const qsizetype fitting = firstUnfit == ends.cbegin() ? 0 : *(firstUnfit - 1);
    // None of it fitting, the paste changes nothing, as a refused key does.
    if (fitting > 0)
        m_editor->insert(text.left(fitting));
    if (fitting < text.size())
        QApplication::beep();
}

QValidator::State CellTextLimit::validate(QString &input, int &) const
{
    if (m_showingFieldText || !m_fits || m_fits(input) || onlyRemoves(m_shown, input))
        return Acceptable;
    // Heard, as an edit control at its limit is on the desktop: the clerk
    // typing without looking learns that the key went nowhere.
    QApplication::beep();
    return Invalid;
}

} // namespace dravik
