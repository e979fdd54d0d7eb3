/*
 * Turns a row of buttons into actions on the dataset behind a data source and keeps their enabled
 * state in step with it. The constructor builds the buttons in index order, so a button's place in
 * m_buttons, its hint and its NavigatorButton value are one and the same number. A click passes
 * through guarded into click, which acts on the dataset, while updateButtons works out afresh
 * which buttons apply. Glyphs take a path of their own and are fetched again when the skin or the
 * glyph size changes.
 */
#include "skinned_db_controls/TbsSkinDBNavigator.h"

#include "data_aware/DataLink.h"
#include "skinned_controls/SkinElement.h"
#include "skinned_controls/TbsSkinButton.h"
#include "skinned_db_controls/DeleteConfirmation.h"
#include "skinned_db_controls/NavigatorGlyphs.h"

#include "data_aware/TDataSet.h"
#include "error_boundary/ErrorBoundary.h"

#include <array>

namespace dravik {

namespace {

// Indexed by the value of NavigatorButton, so the strings must stand in the order of its
// enumerators. A string too many fails to compile, but one too few leaves a null pointer at the
// end.
constexpr std::array<const char *, navigatorButtonCount> hints = {
    "FirstRecord",  "PriorRecord", "NextRecord", "LastRecord", "InsertRecord",
    "DeleteRecord", "EditRecord",  "PostEdit",   "CancelEdit", "RefreshRecord",
};

// Whether `which` can act on `dataSet` in its state and position.
bool buttonEnabled(NavigatorButton which, const TDataSet &dataSet)
{
    switch (which) {
    case NavigatorButton::First:
    case NavigatorButton::Prior:
        return !dataSet.onFirstRecord();
    case NavigatorButton::Next:
    case NavigatorButton::Last:
        return !dataSet.onLastRecord();
    case NavigatorButton::Insert:
    case NavigatorButton::Refresh:
        return dataSet.canModify();
    case NavigatorButton::Delete:
        // Insert and Refresh need only a dataset that can be modified; deleting also needs a
        // record to delete, so an empty dataset disables it.
        return dataSet.canModify() && !dataSet.isEmpty();
    case NavigatorButton::Edit:
        return dataSet.canModify() && !dataSet.editing();
    case NavigatorButton::Post:
    case NavigatorButton::Cancel:
        return dataSet.editing();
    }
    // Reached only by a value outside the enumerators. Having no default label lets the compiler
    // warn when a new enumerator is not handled above.
    return false;
}

} // namespace

TbsSkinDBNavigator::TbsSkinDBNavigator(QWidget *parent) : TbsSkinPanel(parent)
{
    // An object name given after construction still reaches the accessible name, because it is
    // taken from the signal.
    connect(this, &QObject::objectNameChanged, this, &QWidget::setAccessibleName);
    for (int index = 0; index < navigatorButtonCount; ++index) {
        const auto which = NavigatorButton(index);
        auto *button = new TbsSkinButton(this);
        button->setObjectName(hint(which));
        // The hint names the button for a screen reader even while hints
        // are not shown.
        button->setAccessibleName(hint(which));
        button->setFocusPolicy(Qt::NoFocus);
        // click lets exceptions out to its caller, and here the caller is Qt's signal delivery, so
        // guarded stands between them. `which` is captured by value because it ends with each turn
        // of the loop.
        connect(button, &QAbstractButton::clicked, this, [this, which] { guarded([&] { click(which); }); });
        m_buttons.append(button);
    }
    // Both calls index m_buttons up to navigatorButtonCount, so they have to follow the loop that
    // fills it.
    updateGlyphs();
    updateButtons();
}

void TbsSkinDBNavigator::setDataSource(TDataSource *dataSource)
{
    linkDataSource(m_dataSource, dataSource, this, &TbsSkinDBNavigator::updateButtons);
}

void TbsSkinDBNavigator::setMessage(TbsSkinMessage *message) { m_message = message; }

void TbsSkinDBNavigator::setSkinData(TbsSkinData *skinData)
{
    // The panel takes the skin first because updateGlyphs reads it back through skinData().
    TbsSkinPanel::setSkinData(skinData);
    for (TbsSkinButton *button : m_buttons)
        button->setSkinData(skinData);
    followSkinData(m_glyphSkinData, skinData, this, [this] { updateGlyphs(); });
    // The callback above serves later changes within the skin; this call fetches the glyphs of the
    // skin just set.
    updateGlyphs();
}

void TbsSkinDBNavigator::setButtonSkinDataName(const QString &kind)
{
    for (TbsSkinButton *button : m_buttons)
        button->setSkinDataName(kind);
}

void TbsSkinDBNavigator::setLargeGlyphs(bool large)
{
    m_largeGlyphs = large;
    updateGlyphs();
}

void TbsSkinDBNavigator::setShowHint(bool show)
{
    // Qt shows no tip for an empty string, so this also takes the hints away again. The accessible
    // names are set separately and stay.
    for (int index = 0; index < navigatorButtonCount; ++index)
        m_buttons[index]->setToolTip(show ? hint(NavigatorButton(index)) : QString());
}

QAbstractButton *TbsSkinDBNavigator::button(NavigatorButton which) const
{
    // An index out of range gives null here, whereas hint() throws std::out_of_range for one.
    return m_buttons.value(static_cast<int>(which));
}

QString TbsSkinDBNavigator::hint(NavigatorButton which)
{
    return QString::fromLatin1(hints.at(static_cast<std::size_t>(which)));
}

// Works in two stages: Cancel and Delete are finished in the first switch, and every other button
// first has updateRecord bring in the text still held outside the dataset. If updateRecord throws,
// the second switch is not reached and the record is neither left nor posted. The enabled state of
// the button is not consulted, so a direct caller has to check it if it matters.
void TbsSkinDBNavigator::click(NavigatorButton which)
{
    TDataSet *dataSet = activeDataSet(m_dataSource);
    if (!dataSet)
        return;
    // Whatever leaves or saves the record first takes what the grid still
    // holds for it; cancelling drops it, deleting asks first.
    switch (which) {
    case NavigatorButton::Cancel:
        dataSet->cancel();
        return;
    case NavigatorButton::Delete:
        if (confirmDeleteRecord(m_message))
            dataSet->deleteRecord();
        return;
    default:
        break;
    }
    m_dataSource->updateRecord();
    switch (which) {
    case NavigatorButton::First:
        dataSet->first();
        break;
    case NavigatorButton::Prior:
        dataSet->prior();
        break;
    case NavigatorButton::Next:
        dataSet->next();
        break;
    case NavigatorButton::Last:
        dataSet->last();
        break;
    case NavigatorButton::Insert:
        dataSet->insert();
        break;
    case NavigatorButton::Edit:
        dataSet->edit();
        break;
    case NavigatorButton::Post:
        dataSet->post();
        break;
    case NavigatorButton::Refresh:
        dataSet->refresh();
        break;
    // Both returned from the first switch; they are listed so that this switch still names every
    // enumerator.
    case NavigatorButton::Delete:
    case NavigatorButton::Cancel:
        break;
    }
}

void TbsSkinDBNavigator::resizeEvent(QResizeEvent *event)
{
    // The widget already has its new size when the event arrives, so layOutButtons can read
    // width() and height(). It is called from nowhere else.
    TbsSkinPanel::resizeEvent(event);
    layOutButtons();
}

void TbsSkinDBNavigator::updateButtons()
{
    const TDataSet *dataSet = activeDataSet(m_dataSource);
    // Without a dataset the && stops before the dereference and every button is disabled.
    for (int index = 0; index < navigatorButtonCount; ++index)
        m_buttons[index]->setEnabled(dataSet && buttonEnabled(NavigatorButton(index), *dataSet));
}

void TbsSkinDBNavigator::updateGlyphs()
{
    const SkinControl navigator = skinElement(skinData(), QStringLiteral("navigator"));
    for (int index = 0; index < navigatorButtonCount; ++index) {
        const NavigatorGlyph glyph = navigatorGlyph(navigator, NavigatorButton(index), m_largeGlyphs);
        m_buttons[index]->setGlyph(glyph.enabled, glyph.disabled);
    }
}

void TbsSkinDBNavigator::layOutButtons()
{
    // The buttons share the width evenly; the pixels left over go one each
    // to the first buttons.
    const int base = width() / navigatorButtonCount;
    // With a width of 304 and ten buttons, base is 30 and extra is 4: four buttons of 31 and six
    // of 30 fill the 304 pixels exactly.
    const int extra = width() % navigatorButtonCount;
    int x = 0;
    for (int index = 0; index < navigatorButtonCount; ++index) {
        const int buttonWidth = base + (index < extra ? 1 : 0);
        m_buttons[index]->setGeometry(x, 0, buttonWidth, height());
        x += buttonWidth;
    }
}

} // namespace dravik
