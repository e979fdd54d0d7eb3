#pragma once

#include "skinned_controls/TbsSkinMessage.h"
#include "skinned_controls/TbsSkinPanel.h"
#include "skinned_db_controls/NavigatorButton.h"

#include "data_aware/TDataSource.h"

#include <QList>
#include <QPointer>

class QAbstractButton;

namespace dravik {

class TbsSkinButton;

// A skinned record navigator: ten buttons (skin element "button", glyphs from
// the skin's "navigator" Glyphs picture) acting on the data source's dataset,
// each with its hint ("FirstRecord" ... "RefreshRecord"), enabled by the
// dataset's state and position. The buttons never take the focus, so the
// grid beside them keeps it. The navigator's accessible name is its object
// name, each button's is its hint.
class TbsSkinDBNavigator : public TbsSkinPanel {
    Q_OBJECT
public:
    explicit TbsSkinDBNavigator(QWidget *parent);

    void setDataSource(TDataSource *dataSource);
    // The box that asks "Delete record?".
    void setMessage(TbsSkinMessage *message);
    // The skin of the panel and of its buttons and glyphs; they follow its
    // changes. (It stands in for TbsSkinPanel::setSkinData, which alone would
    // leave the buttons as they were.)
    void setSkinData(TbsSkinData *skinData);
    void setButtonSkinDataName(const QString &kind);
    void setLargeGlyphs(bool large);
    // Whether the buttons carry their hints as tool tips.
    void setShowHint(bool show);

    QAbstractButton *button(NavigatorButton which) const;
    // The hint of each button.
    static QString hint(NavigatorButton which);

    // What pressing a button does (exceptions go to the caller).
    void click(NavigatorButton which);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateButtons();
    void updateGlyphs();
    void layOutButtons();

    QPointer<TDataSource> m_dataSource;
    QPointer<TbsSkinMessage> m_message;
    QPointer<TbsSkinData> m_glyphSkinData;
    QList<TbsSkinButton *> m_buttons;
    bool m_largeGlyphs = false;
};

} // namespace dravik
