#pragma once

#include "skinned_controls/TbsSkinMessage.h"

#include "data_aware/TDataSource.h"

#include "skinned_controls/TbsSkinPanel.h"

#include <QList>
#include <QPointer>

class QAbstractButton;

namespace dravik {


// The navigator's buttons, left to right.
enum class NavigatorButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

// A skinned record navigator: ten buttons (skin element "button", glyphs from
// the skin's "navigator" Glyphs picture) acting on the data source's dataset,
// each with its hint ("FirstRecord" ... "RefreshRecord"), enabled by the
// dataset's state and position.
class TbsSkinDBNavigator : public TbsSkinPanel {
    Q_OBJECT
public:
    explicit TbsSkinDBNavigator(QWidget *parent);

    void setDataSource(TDataSource *dataSource);
    void setMessage(TbsSkinMessage *message);
    void setButtonSkinDataName(const QString &kind);
    void setLargeGlyphs(bool large);
    void setShowHint(bool show);

    QAbstractButton *button(NavigatorButton which) const;
    // The hint of each button.
    static QString hint(NavigatorButton which);

    // What pressing a button does (exceptions go to the caller).
    void click(NavigatorButton which);

private:
    void updateButtons();

    QPointer<TDataSource> m_dataSource;
    QPointer<TbsSkinMessage> m_message;
    QList<QAbstractButton *> m_buttons;
};

} // namespace dravik
