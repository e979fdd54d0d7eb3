#pragma once

#include "skinned_controls/TbsSkinPanel.h"

namespace dravik {

// A skinned status line (skin element "statuspanel") showing one caption.
class TbsSkinStatusPanel : public TbsSkinPanel {
    Q_OBJECT
public:
    explicit TbsSkinStatusPanel(QWidget *parent);

    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
};

} // namespace dravik
