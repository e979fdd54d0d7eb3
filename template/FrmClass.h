#pragma once

#include <QDialog>

#include <functional>

namespace dravik {

class TDataSource;
class TbsBusinessSkinForm;
class TbsCompressedStoredSkin;
class TbsSkinData;
class TbsSkinDBGrid;
class TbsSkinDBNavigator;
class TbsSkinHint;
class TbsSkinMessage;
class TbsSkinPanel;
class TbsSkinStatusPanel;
class TbsStoredSkin;
class ServerWaitGate;

// What closing a window does.
enum class CloseAction { None, Hide, Free };

// The template of single-table maintenance windows: a skinned frame, a record
// navigator on top, a data grid in the middle and a status line naming the
// data state at the bottom. It carries no data: a derived window binds
// DataSource1 to its dataset and adds its caption, columns and components.
class TFormClass : public QDialog {
    Q_OBJECT
public:
    using CloseHandler = std::function<void(CloseAction &action)>;

    explicit TFormClass(QWidget *owner);
    ~TFormClass() override;

    // Shows the window modally at the centre of the desktop, with the
    // caller's other windows disabled, until it closes; returns the modal
    // result (mrCancel when it was closed or the application quit). A window
    // whose close action is Free is then released by the caller, not by
    // itself.
    int showModal();

    // Holds the user's input while the window waits on the server; a derived
    // window has it follow its connection.
    ServerWaitGate *serverWaitGate() const { return m_serverWaitGate; }

    // OnClose: may change what closing does (Hide by default).
    void setOnClose(CloseHandler handler) { m_onClose = std::move(handler); }

    // The window's components, by their names.
    TDataSource *const DataSource1;
    TbsSkinData *const bsSkinData1;
    TbsStoredSkin *const bsStoredSkin1;
    TbsCompressedStoredSkin *const bsCompressedStoredSkin1;
    TbsSkinHint *const bsSkinHint1;
    TbsSkinMessage *const bsSkinMessage1;
    TbsBusinessSkinForm *const bsBusinessSkinForm1;
    TbsSkinPanel *const bsSkinPanel1;
    TbsSkinDBNavigator *const bsSkinDBNavigator1;
    TbsSkinPanel *const bsSkinPanel3;
    TbsSkinPanel *const bsSkinPanel4;
    TbsSkinStatusPanel *const bsSkinStatusPanel1;
    TbsSkinPanel *const bsSkinPanel2;
    TbsSkinDBGrid *const bsSkinDBGrid1;

protected:
    // Draws the window once off screen, so that what its first paint needs
    // (the fonts and their fallbacks, the glyphs of its texts, the skin's
    // pictures) is ready before it shows: a derived window calls it while
    // its connection logs in on the connection's thread. The status line's
    // text is left to prepareStatusLine().
    void prepareFirstPaint();
    // Draws the status line once off screen as browsing shows it: a derived
    // window calls it while its table is read, after the login, so that
    // less of the drawing runs beside the login, which it slows.
    void prepareStatusLine();

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void DataSource1StateChange();
    void layOutComponents();
    void centreOnDesktop();

    ServerWaitGate *m_serverWaitGate;
    CloseHandler m_onClose;
    bool m_runningModally = false;
};

} // namespace dravik
