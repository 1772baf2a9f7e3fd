/*
 * Declares the installer wizard window, the page and prompt enums its arrays are indexed by, its
 * fixed sizes, and the handlers wired to its widgets, timers and controller messages.
 * m_currentPage drives most behaviour: onNextClicked, finishWizard, onSysCommand and
 * onPromptResult each branch on it, and only onNextClicked changes it. m_promptKind links a shown
 * prompt to the exit code chosen when it is answered. The three timers are started by window
 * messages and system commands and are stopped together by stopTimers and the destructor.
 */
#pragma once

#include "setup/windows/QuorSetupWindow.h"
#include "ui/core/ZuWeakRef.h"
#include "ui/window/ZuFrameWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class QuorSetupCommands;
class ZuCheckBox;
class ZuCheckBoxEvent;
class ZuGraphicsMarginsPixmapItem;
class ZuGraphicsSimpleTextItem;
class ZuHoverEnterEvent;
class ZuHoverLeaveEvent;
class ZuLineEdit;
class ZuTextEditEvent;
class ZuGraphicsPixmapItem;
class ZuMessageBox;
class ZuMessageBoxEvent;
class ZuMouseClickedEvent;
class ZuProgressBar;
class ZuPushButton;
class ZuTimer;
class ZuWindowEvent;
class ZuWinSysCommandEvent;

// The installer's wizard: one fixed-size window showing the first page, the
// progress page and the finish page in turn. It hands the user's decisions
// to the setup controller and reacts to the messages the controller's
// workers post: progress, the running product, the end of the extraction.
class QuorMainWindow : public ZuFrameWindow, public QuorSetupWindow {
    ZU_DECLARE_CLASS(QuorMainWindow)
public:
    // The values must be consecutive from 0: they index m_pages, and switchPage shows
    // m_currentPage + 1.
    enum Page : int { FirstPage = 0, ProgressPage = 1, FinishPage = 2 };
    // The values index kPromptTexts in order. _showPrompt rejects anything outside
    // InvalidPath..RetryDecompress.
    enum PromptKind : int { InvalidPath = 0, NoSpace = 1, QuorRunning = 2, RetryDecompress = 3 };
    static constexpr int kWidth = 538;
    // The height of the first and progress pages. Moving on from the first page resets to this
    // height.
    static constexpr int kHeight = 342;
    // The finish page's height, set when the finish page appears and again by restoreStep after a
    // minimised window is restored.
    static constexpr int kTallHeight = 453;

    QuorMainWindow();
    ~QuorMainWindow() override;

    void initSetupPath(const std::wstring& path);
    void setControl(QuorSetupCommands* control) { m_control = control; }

    // Also called by the window on MSG_DECOMPRESS_FINISH, and what it does depends on the current
    // page.
    void onNextClicked();
    // true asks whether to quit and shows at most one such box at a time. false shows the
    // extraction-failure notice.
    void showQuitPrompt(bool confirm);
    // Before the finish page this only asks whether to quit. On the finish page it runs the
    // checked actions.
    void finishWizard();

    int currentPage() const { return m_currentPage; }
    const std::wstring& setupPath() const { return m_setupPath; }

    HWND nativeHandle() const override { return ZuFrameWindow::nativeHandle(); }
    void showWindow() override { ZuFrameWindow::showWindow(SW_SHOWNORMAL); }
    using ZuFrameWindow::showWindow;

private:
    // The pages, each built on its container (one source file each).
    void buildFirstPage(ZuGraphicsItem* container);
    void buildAgreementRow(ZuWidgetItem* root);
    void buildCustomizeArea(ZuWidgetItem* root);
    void buildLicenceView(ZuWidgetItem* root);
    void buildProgressPage(ZuGraphicsItem* container);
    void buildFinishPage(ZuGraphicsItem* container);

    void switchPage();
    void _showPrompt(int kind);
    ZuMessageBox* createSkinnedBox();
    void refreshHover();
    void stopTimers();
    void quitAfterFailure();

    void onWindowMessage(ZuWidgetItem* window, ZuWindowEvent* event);
    void onSysCommand(ZuWidgetItem* window, ZuWinSysCommandEvent* event);
    void onCloseClicked(ZuWidgetItem* button, ZuMouseClickedEvent* event);
    void onNextButtonClicked(ZuWidgetItem* button, ZuMouseClickedEvent* event);
    void onPromptResult(ZuWidgetItem* box, ZuMessageBoxEvent* event);
    void onQuitPromptResult(ZuWidgetItem* box, ZuMessageBoxEvent* event);
    void onFailurePromptResult(ZuWidgetItem* box, ZuMessageBoxEvent* event);
    // First page handlers.
    void onAgreementChanged(ZuGraphicsItem* box, ZuCheckBoxEvent* event);
    void onAgreementClicked(ZuGraphicsItem* box, ZuMouseClickedEvent* event);
    void onLinkHover(ZuGraphicsItem* item, ZuHoverEnterEvent* event);
    void onLinkLeave(ZuGraphicsItem* item, ZuHoverLeaveEvent* event);
    void onShowLicence(ZuGraphicsItem* item, ZuMouseClickedEvent* event);
    void onHideLicence(ZuGraphicsItem* item, ZuMouseClickedEvent* event);
    void onCustomizeClicked(ZuGraphicsItem* item, ZuMouseClickedEvent* event);
    void onCustomizeHover(ZuGraphicsItem* item, ZuHoverEnterEvent* event);
    void onCustomizeLeave(ZuGraphicsItem* item, ZuHoverLeaveEvent* event);
    void onBrowseClicked(ZuGraphicsItem* item, ZuMouseClickedEvent* event);
    void onHandHover(ZuGraphicsItem* item, ZuHoverEnterEvent* event);
    void onHandLeave(ZuGraphicsItem* item, ZuHoverLeaveEvent* event);
    void onPathChanged(ZuGraphicsItem* edit, ZuTextEditEvent* event);
    void setLicenceShown(bool shown);
    void setLinkColours(bool hovered);
    void setCustomizePictures(bool expanded);
    void refreshFreeSpace();
    void refreshRequiredSpace();
    void browse();

    void creepStep();
    void pictureStep();
    void restoreStep();

    // Changed only by onNextClicked, each time after switchPage has swapped the visible page.
    int m_currentPage = FirstPage;
    int m_promptKind = InvalidPath; // of the last prompt shown
    ZuWeakRef m_quitQuestion;       // the open "quit?" box, if any
    std::wstring m_setupPath;
    // Megabytes. onNextClicked compares it with the directory's free space before it allows
    // extraction.
    uint32_t m_requiredSpace = 0;
    QuorSetupCommands* m_control = nullptr;

    ZuGraphicsPixmapItem* m_background = nullptr;
    ZuGraphicsItem* m_pageContainer = nullptr;
    // Indexed by Page. The finish page is a margins pixmap item, and the other two are plain
    // pixmap items.
    ZuGraphicsItem* m_pages[3] = {};
    ZuGraphicsPixmapItem* m_title = nullptr;
    // Disabled for the whole progress page, together with the system menu's Close.
    ZuPushButton* m_closeButton = nullptr;

    // First page.
    ZuPushButton* m_nextButton = nullptr;
    ZuGraphicsItem* m_customizeArea = nullptr;
    ZuCheckBox* m_agreementBox = nullptr;
    ZuGraphicsSimpleTextItem* m_agreementLink = nullptr;
    ZuPushButton* m_customizeButton = nullptr;
    ZuGraphicsSimpleTextItem* m_customizeLink = nullptr;
    ZuLineEdit* m_pathEdit = nullptr;
    ZuGraphicsSimpleTextItem* m_requireLabel = nullptr;
    ZuGraphicsSimpleTextItem* m_freeLabel = nullptr;
    ZuGraphicsMarginsPixmapItem* m_licenceFrame = nullptr;
    ZuPushButton* m_licenceButton = nullptr;
    bool m_pathConnected = false;
    // Progress page.
    ZuGraphicsPixmapItem* m_picture = nullptr;
    ZuProgressBar* m_progressBar = nullptr;
    // Finish page.
    ZuCheckBox* m_runBox = nullptr;
    ZuCheckBox* m_viewNewBox = nullptr;
    ZuCheckBox* m_tesselBox = nullptr;
    ZuCheckBox* m_autoRunBox = nullptr;
    ZuCheckBox* m_favorBox = nullptr;

    // Runs every 100 ms during extraction and nudges the progress bar up.
    ZuTimer* m_creepTimer = nullptr;
    // Runs every 3000 ms during extraction and calls pictureStep.
    ZuTimer* m_pictureTimer = nullptr;
    // Started on a restore of the finish page. It sets the tall height and then stops.
    ZuTimer* m_restoreTimer = nullptr;
    std::vector<std::wstring> m_pictureIds;
};
