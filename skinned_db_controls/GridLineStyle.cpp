/*
 * Overrides a single style hint, returning the stored colour as a packed ARGB number; while no
 * valid colour is set, the base style answers.
 */
#include "skinned_db_controls/GridLineStyle.h"

namespace dravik {

// The QProxyStyle constructors take a base style rather than a parent, so ownership is set
// separately.
GridLineStyle::GridLineStyle(QObject *owner) { setParent(owner); }

int GridLineStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                             QStyleHintReturn *returnData) const
{
    if (hint == SH_Table_GridLineColor && m_lineColor.isValid())
        return static_cast<int>(m_lineColor.rgba());
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace dravik
