#include "template/FrmClass.h"

#include "data_aware/TDataSet.h"
#include "data_aware/TDataSource.h"
#include "error_boundary/ErrorBoundary.h"
#include "skin/SkinFont.h"
#include "skin/TbsCompressedStoredSkin.h"
#include "skin/TbsSkinData.h"
#include "skin/TbsStoredSkin.h"
#include "skinned_controls/ModalResult.h"
#include "skinned_controls/SkinMessageDialog.h"
#include "skinned_controls/TbsBusinessSkinForm.h"
#include "skinned_controls/TbsSkinHint.h"
#include "skinned_controls/TbsSkinMessage.h"
#include "skinned_controls/TbsSkinPanel.h"
#include "skinned_controls/TbsSkinStatusPanel.h"
#include "skinned_db_controls/TbsSkinDBGrid.h"
#include "skinned_db_controls/TbsSkinDBNavigator.h"
#include "template/BoxKeyGuard.h"
#include "template/DockLayout.h"
#include "template/NamedComponent.h"
#include "template/ServerWaitGate.h"
#include "template/TaskWindowsDisabler.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace dravik {

namespace {

QFont sansSerif11() { return skinFont(QStringLiteral("MS Sans Serif"), 11); }

QString statusText(DataState state)
{
    switch (state) {
    case DataState::Browse:
        return QStringLiteral("資料檢視模式");
    case DataState::Edit:
        return QStringLiteral("資料異動模式");
    case DataState::Insert:
        return QStringLiteral("資料新增模式");
    case DataState::Inactive:
    case DataState::Opening:
        break;
    }
    return {};
}

} // namespace

TFormClass::TFormClass(QWidget *owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::Dialog), DataSource1(component<TDataSource>(this, "DataSource1")),
      bsSkinData1(component<TbsSkinData>(this, "bsSkinData1")),
      bsStoredSkin1(new TbsStoredSkin(QStringLiteral(":/skins/jade"), this)),
      bsCompressedStoredSkin1(new TbsCompressedStoredSkin(QStringLiteral(":/skins/ember.skz"), this)),
      bsSkinHint1(component<TbsSkinHint>(this, "bsSkinHint1")),
      bsSkinMessage1(component<TbsSkinMessage>(this, "bsSkinMessage1")),
      bsBusinessSkinForm1(new TbsBusinessSkinForm(this)),
      bsSkinPanel1(component<TbsSkinPanel>(bsBusinessSkinForm1->clientArea(), "bsSkinPanel1")),
      bsSkinDBNavigator1(component<TbsSkinDBNavigator>(static_cast<QWidget *>(bsSkinPanel1), "bsSkinDBNavigator1")),
      bsSkinPanel3(component<TbsSkinPanel>(bsBusinessSkinForm1->clientArea(), "bsSkinPanel3")),
      bsSkinPanel4(component<TbsSkinPanel>(bsBusinessSkinForm1->clientArea(), "bsSkinPanel4")),
      bsSkinStatusPanel1(component<TbsSkinStatusPanel>(bsBusinessSkinForm1->clientArea(), "bsSkinStatusPanel1")),
      bsSkinPanel2(component<TbsSkinPanel>(bsBusinessSkinForm1->clientArea(), "bsSkinPanel2")),
      bsSkinDBGrid1(component<TbsSkinDBGrid>(bsBusinessSkinForm1->clientArea(), "bsSkinDBGrid1")),
      m_serverWaitGate(
          new ServerWaitGate(this, MessageLook{bsSkinData1, QStringLiteral("button"), QStringLiteral("stdlabel")}))
{
    // Keys typed before a box of the window could be seen never answer it.
    new BoxKeyGuard(this);
    setObjectName(QStringLiteral("FormClass"));
    setWindowTitle(QStringLiteral("FormClass"));
    bsStoredSkin1->setObjectName(QStringLiteral("bsStoredSkin1"));
    bsCompressedStoredSkin1->setObjectName(QStringLiteral("bsCompressedStoredSkin1"));
    bsBusinessSkinForm1->setObjectName(QStringLiteral("bsBusinessSkinForm1"));

    setFont(sansSerif11());
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);

    // Each assignment loads that skin; the window draws with the last one.
    bsSkinData1->loadSkin(*bsStoredSkin1);
    bsSkinData1->loadSkin(*bsCompressedStoredSkin1);

    bsSkinHint1->setSkinData(bsSkinData1);
    bsSkinHint1->setAlphaBlend(false);
    bsSkinHint1->setActive(true);
    bsSkinHint1->watch(this);

    bsSkinMessage1->setSkinData(bsSkinData1);
    bsSkinMessage1->setButtonSkinDataName(QStringLiteral("button"));
    bsSkinMessage1->setMessageSkinDataName(QStringLiteral("stdlabel"));
    bsSkinMessage1->setAlphaBlend(false);

    bsBusinessSkinForm1->setSkinData(bsSkinData1);
    bsBusinessSkinForm1->setHintComponent(bsSkinHint1);
    bsBusinessSkinForm1->setMenuItemHeight(20);

    for (TbsSkinPanel *panel : {bsSkinPanel1, bsSkinPanel2, bsSkinPanel3, bsSkinPanel4}) {
        panel->setSkinData(bsSkinData1);
        panel->setBevel(BevelStyle::Raised);
    }

    bsSkinDBNavigator1->setGeometry(12, 8, 300, 25);
    bsSkinDBNavigator1->setBevel(BevelStyle::Framed);
    bsSkinDBNavigator1->setShowHint(true);
    bsSkinDBNavigator1->setSkinData(bsSkinData1);
    bsSkinDBNavigator1->setSkinDataName(QStringLiteral("panel"));
    bsSkinDBNavigator1->setButtonSkinDataName(QStringLiteral("button"));
    bsSkinDBNavigator1->setLargeGlyphs(true);
    bsSkinDBNavigator1->setMessage(bsSkinMessage1);
    bsSkinDBNavigator1->setDataSource(DataSource1);

    bsSkinStatusPanel1->setBevel(BevelStyle::Framed);
    bsSkinStatusPanel1->setSkinData(bsSkinData1);
    bsSkinStatusPanel1->setSkinDataName(QStringLiteral("statuspanel"));

    // The grid's skin data is the derived window's choice.
    bsSkinDBGrid1->setSkinDataName(QStringLiteral("grid"));
    bsSkinDBGrid1->setGridLineColor(palette().color(QPalette::WindowText));
    bsSkinDBGrid1->setDefaultRowHeight(20);
    bsSkinDBGrid1->setUseMouseWheel(false);
    bsSkinDBGrid1->setTitleFont(sansSerif11());
    bsSkinDBGrid1->setMessage(bsSkinMessage1);
    bsSkinDBGrid1->setDataSource(DataSource1);

    connect(DataSource1, &TDataSource::stateChanged, this, [this] { guarded([this] { DataSource1StateChange(); }); });

    layOutComponents();
}

TFormClass::~TFormClass() = default;

void TFormClass::layOutComponents()
{
    auto *dock = new DockLayout(bsBusinessSkinForm1->clientArea());
    dock->addWidget(bsSkinPanel1, Align::Top, 40);
    dock->addWidget(bsSkinPanel3, Align::Left, 11);
    dock->addWidget(bsSkinPanel4, Align::Right, 11);
    // Among the bottom controls the first added lies outermost, so the status panel must come
    // before bsSkinPanel2 to sit at the window's lower edge. It spans the full width although the
    // side panels are added earlier, since DockLayout places top and bottom first.
    dock->addWidget(bsSkinStatusPanel1, Align::Bottom, 21);
    dock->addWidget(bsSkinPanel2, Align::Bottom, 11);
    dock->addWidget(bsSkinDBGrid1, Align::Client);
    // For a client area of 326 by 328 the grid gets 326 - 11 - 11 = 304 by 328 - 40 - 21 - 11 =
    // 256 pixels.
    bsBusinessSkinForm1->setClientSize(QSize(326, 328));
}

void TFormClass::prepareFirstPaint() { grab(); }

void TFormClass::prepareStatusLine()
{
    const QString caption = bsSkinStatusPanel1->caption();
    bsSkinStatusPanel1->setCaption(statusText(DataState::Browse));
    bsSkinStatusPanel1->grab();
    bsSkinStatusPanel1->setCaption(caption);
}

void TFormClass::DataSource1StateChange()
{
    const QString text = statusText(DataSource1->state());
    // Inactive and Opening give no text, so the panel keeps the caption of the last state that had
    // one.
    if (!text.isEmpty())
        bsSkinStatusPanel1->setCaption(text);
}

int TFormClass::showModal()
{
    // It has to be a named object: it lives until showModal returns, past the end of the event
    // loop, where a temporary would be destroyed at the end of this statement.
    const TaskWindowsDisabler disabledOthers(this);
    centreOnDesktop();
    // The window is not shown yet; Qt remembers the focus widget and gives it the focus once the
    // window becomes active.
    bsSkinDBGrid1->setFocus();
    // Set for exactly as long as exec runs, because closeEvent reads it to decide whether the
    // window may release itself.
    m_runningModally = true;
    const int result = exec();
    m_runningModally = false;
    // The loop also ends when the application is told to quit; that counts
    // as cancelling the window.
    return result == mrNone ? mrCancel : result;
}

void TFormClass::centreOnDesktop()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The virtual geometry spans all the screens joined into one desktop, and its origin can be
    // negative, so x() and y() must be added. A desktop starting at -1920 and 3840 wide puts a
    // window 400 wide at -1920 + 1720 = -200.
    const QRect desktop = screen->virtualGeometry();
    move(desktop.x() + (desktop.width() - width()) / 2, desktop.y() + (desktop.height() - height()) / 2);
}

void TFormClass::closeEvent(QCloseEvent *event)
{
    CloseAction action = CloseAction::Hide;
    // The handler receives the action by reference and may change it; without a handler the window
    // hides. If the handler fails, guarded returns false and the window stays open, whatever
    // action had been chosen by then.
    if (m_onClose && !guarded([&] { m_onClose(action); }))
        action = CloseAction::None;
    switch (action) {
    case CloseAction::None:
        event->ignore();
        return;
    case CloseAction::Hide:
        break;
    case CloseAction::Free:
        // A modal run ends with its caller destroying the window; a release
        // of its own would then destroy it a second time.
        if (!m_runningModally)
            deleteLater();
        break;
    }
    event->accept();
    // Hides the window and makes a running exec return mrCancel. After Free the object is still
    // alive here, since deleteLater takes effect only back in the event loop.
    done(mrCancel);
}

void TFormClass::keyPressEvent(QKeyEvent *event)
{
    // Esc belongs to the grid (cancel the edit); it never closes the window.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would answer Esc with reject(), so the key stops before the base class. Other
        // keys keep their usual dialog handling.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dravik
