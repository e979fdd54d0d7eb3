#pragma once

#include "data/TClientDataSet.h"
#include "data_aware/TField.h"
#include "invoice_track/FrmDravik.h"
#include "skinned_db_controls/DataControlFixture.h"
#include "skinned_db_controls/TbsSkinDBNavigator.h"

#include <QAbstractButton>
#include <QTest>

#include <memory>

namespace dravik::testing {

// The invoice track window as a user drives it: values typed into the
// record cache, navigator buttons pressed, every box that comes up noted and
// answered OK.
class TrackWindowDriver {
public:
    // Builds and shows the window; what building throws goes to the caller.
    TrackWindowDriver() : m_form(std::make_unique<TFormDravik>(nullptr))
    {
        m_form->show();
        m_form->activateWindow();
        // Keys sent to the window reach its focused control only once it is
        // active.
        if (!QTest::qWaitForWindowActive(m_form.get()))
            qWarning("the invoice track window did not become active");
    }

    TFormDravik &form() const { return *m_form; }
    TClientDataSet &cache() const { return *m_form->CDS_Dravik; }
    TField *field(const char *name) const { return cache().findField(QLatin1String(name)); }
    void type(const char *name, const QString &text) { cache().setFieldText(field(name), text); }
    QString shown(const char *name) const { return cache().displayText(cache().recNo(), field(name)); }

    // Presses the navigator's `button`; the texts of the boxes it brought up.
    QStringList press(NavigatorButton button)
    {
        const ModalWatch boxes;
        m_form->bsSkinDBNavigator1->button(button)->click();
        return boxes.texts;
    }

    // Closes the window as the user does and lets it go.
    void close()
    {
        m_form->close();
        m_form.reset();
    }

private:
    std::unique_ptr<TFormDravik> m_form;
};

} // namespace dravik::testing
