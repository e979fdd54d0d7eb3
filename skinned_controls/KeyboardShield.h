#pragma once

#include <QObject>

class QWidget;

namespace dravik {

// Keeps keystrokes and input-method text from every widget inside `area`
// (the area itself included) while raised, whichever of them has the focus;
// shortcuts and popups outside the area still get theirs. The focus itself
// is left where it is, so nothing inside the area notices the shield.
class KeyboardShield : public QObject {
    Q_OBJECT
public:
    explicit KeyboardShield(QWidget *area);

    void raise();
    void lower();
    bool isRaised() const { return m_raised; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_area;
    bool m_raised = false;
};

} // namespace dravik
