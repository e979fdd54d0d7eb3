#pragma once

#include <QLayout>
#include <QList>

namespace dravik {

// Where a docked control sits in its parent.
enum class Align { Top, Bottom, Left, Right, Client };

// Lays controls out by docking, as classic form designers do: top and bottom
// controls take the full width (the first added outermost), then left and
// right controls the remaining height, and the client control what is left.
// A docked control keeps its given height (top, bottom) or width (left,
// right).
class DockLayout : public QLayout {
    Q_OBJECT
public:
    explicit DockLayout(QWidget *parent);
    ~DockLayout() override;

    void addWidget(QWidget *widget, Align placement, int extent = 0);

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Dock {
        QLayoutItem *item;
        Align align;
        int extent;
    };
    QList<Dock> m_docks;
};

} // namespace dravik
