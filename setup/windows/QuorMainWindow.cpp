/*
 * Runs the installer wizard. The constructor stacks three pages, and only the first one starts
 * visible. onNextClicked moves forward: switchPage swaps which page is visible, and then the
 * caller updates m_currentPage. The first page checks the directory and the free space before it
 * gives the path to the controller and starts extraction. Controller messages reach
 * onWindowMessage, which moves the progress bar until MSG_DECOMPRESS_FINISH calls onNextClicked
 * again. Prompts are message boxes from createSkinnedBox, and their answers force the running
 * product to quit, stop the installation with an exit code, or close the window. On the finish
 * page, finishWizard hides the window, runs the checked follow-up actions and then calls
 * finishSetup.
 */
#include "setup/windows/QuorMainWindow.h"

#include "base/InstallPath.h"
#include "base/LogFile.h"
#include "setup/windows/QuorSetupCommands.h"
#include "setup/windows/SetupMessages.h"
#include "setup/windows/SetupSkin.h"
#include "setup/windows/SetupWidgets.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuTimer.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/scene/ZuWinEvents.h"
#include "ui/widgets/ZuCheckBox.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuMessageBox.h"
#include "ui/widgets/ZuMessageBoxEvent.h"
#include "ui/widgets/ZuProgressBar.h"
#include "ui/widgets/ZuPushButton.h"

#include <algorithm>

ZU_DEFINE_CLASS(QuorMainWindow, ZuFrameWindow, ZU_TAG('Q', 'C', 'W', 'W'))

namespace {

// _showPrompt indexes this array by PromptKind, so the entries must keep the order InvalidPath,
// NoSpace, QuorRunning, RetryDecompress.
const wchar_t* const kPromptTexts[] = {
    L"\x5b89\x88c5\x8def\x5f84\x4e0d\x5b58\x5728\xff0c\x8bf7\x60a8\x91cd\x65b0\x9009\x62e9\x3002",
    L"\x78c1\x76d8\x7a7a\x95f4\x4e0d\x8db3",
    L"\x68c0\x6d4b\x5230Quor\x6b63\x5728\x8fd0\x884c\xff0c[\x7ee7\x7eed]\x5c06\x5173\x95edQuor\xff0c\n"
    L"[\x53d6\x6d88]\x9000\x51fa\x5b89\x88c5\x3002",
    L"\x89e3\x538b\x6587\x4ef6\x5931\x8d25",
};
const wchar_t* const kCancelText = L"\x53d6\x6d88";
const wchar_t* const kConfirmText = L"\x786e\x5b9a";
const wchar_t* const kContinueText = L"\x7ee7\x7eed";
const wchar_t* const kQuitQuestion = L"\x60a8\x786e\x5b9a\x8981\x9000\x51fa\x5b89\x88c5\x5417\xff1f";
const wchar_t* const kDecompressFailed = L"\x89e3\x538b\x6587\x4ef6\x5931\x8d25";

// The prompts' Cancel: the OK button's look in grey.
const ZuTextButtonSkin kCancelSkin{{L"setup:cancel_normal.png", L"setup:cancel_hover.png",
                                    L"setup:cancel_down.png", L"setup:cancel_disable.png",
                                    L"setup:cancel_hover.png"},
                                   {15, 0, 15, 0},
                                   {90, 30}};

} // namespace

QuorMainWindow::QuorMainWindow() {
    registerSetupSkin();
    setWindowIcon(102);
    // The timers are created with the window and wired to their step methods here. Only
    // onWindowMessage and onSysCommand start them.
    m_creepTimer = new ZuTimer(this);
    m_pictureTimer = new ZuTimer(this);
    m_restoreTimer = new ZuTimer(this);
    m_creepTimer->connectTimeout(this, &QuorMainWindow::creepStep);
    m_pictureTimer->connectTimeout(this, &QuorMainWindow::pictureStep);
    m_restoreTimer->connectTimeout(this, &QuorMainWindow::restoreStep);
    setWindowTitle(L"Quor8 \x5b89\x88c5");
    setBackgroundColor(kSetupWhite);

    m_background = new ZuGraphicsPixmapItem(this);
    ZuAnchors::of(m_background)->setFill(this);

    setWindowGeometry(0, 0, kWidth, kHeight);
    setWindowDragMode(DragsWindow);
    setAttribute(Resizable, false);
    setAccessibleName(L"SetupMainWindow");

    m_title = makeSetupTitle(this);
    m_closeButton = makeSetupCloseButton(this);
    m_closeButton->signals()->connect<ZuMouseClickedEvent>(this, &QuorMainWindow::onCloseClicked);

    // The container fills the background and each page fills the container, so the pages overlap
    // and visibility alone picks the one shown.
    m_pageContainer = new ZuGraphicsItem(m_background);
    ZuAnchors::of(m_pageContainer)->setFill(m_background);
    m_pages[FirstPage] = new ZuGraphicsPixmapItem(m_pageContainer);
    m_pages[ProgressPage] = new ZuGraphicsPixmapItem(m_pageContainer);
    m_pages[FinishPage] = new ZuGraphicsMarginsPixmapItem(m_pageContainer);
    // This loop relies on FirstPage..FinishPage being consecutive integers, the same rule
    // switchPage uses with m_currentPage + 1.
    for (int page = FirstPage; page <= FinishPage; ++page) {
        ZuAnchors::of(m_pages[page])->setFill(m_pageContainer);
        m_pages[page]->setVisible(page == FirstPage);
    }
    buildFirstPage(m_pages[FirstPage]);
    buildProgressPage(m_pages[ProgressPage]);
    buildFinishPage(m_pages[FinishPage]);

    signals()->connect<ZuWindowEvent>(this, &QuorMainWindow::onWindowMessage);
    signals()->connect<ZuWinSysCommandEvent>(this, &QuorMainWindow::onSysCommand);

    m_pictureIds = {L"setup:switch_in_decompress_background_zh-CN.png",
                    L"setup:switch_in_decompress_background_2_zh-CN.png",
                    L"setup:switch_in_decompress_background_3_zh-CN.png"};
}

// Stops all three timers before the window goes away.
QuorMainWindow::~QuorMainWindow() {
    stopTimers();
}

// Hides the current page and shows the next one, but leaves m_currentPage unchanged. Callers must
// call this before they advance the index. On FinishPage, or with an out-of-range index, it does
// nothing.
void QuorMainWindow::switchPage() {
    if (m_currentPage < FirstPage || m_currentPage >= FinishPage)
        return;
    m_pages[m_currentPage]->setVisible(false);
    m_pages[m_currentPage + 1]->setVisible(true);
}

// Does something different on each page: it validates and starts extraction on the first page,
// moves to the finish page from the progress page, and closes the window on any other page.
void QuorMainWindow::onNextClicked() {
    quor::logMessage(L"QuorMainWindow::onNextClicked, current page is %d", m_currentPage);
    switch (m_currentPage) {
    case FirstPage: {
        // Checked in the very form the controller and the extraction then use.
        std::wstring directory = quor::installDirectoryForm(m_setupPath);
        // An empty or unacceptable directory shows the InvalidPath prompt and keeps the user on
        // the first page.
        if (directory.empty() || !quor::isValidInstallPath(directory)) {
            _showPrompt(InvalidPath);
            return;
        }
        // Free space in megabytes is compared with m_requiredSpace: for example, 300 free against
        // 512 required shows NoSpace.
        if (quor::freeSpaceMB(directory) < double(m_requiredSpace)) {
            _showPrompt(NoSpace);
            return;
        }
        if (m_customizeArea)
            m_customizeArea->setVisible(false);
        // The customize area is hidden and the window goes back to its normal height before the
        // progress page appears.
        setWindowHeight(kHeight);
        // The normalized form replaces what the user typed, so the controller gets the same string
        // that was checked.
        m_setupPath = directory;
        if (m_control)
            m_control->setSetupPath(m_setupPath);
        switchPage();
        if (m_control)
            m_control->startDecompress(true);
        // From here on, closing is blocked twice: the close button is disabled and the system
        // menu's Close is greyed. onSysCommand also swallows SC_CLOSE.
        m_closeButton->setEnabled(false);
        m_currentPage = ProgressPage;
        if (HWND hwnd = nativeHandle())
            EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        break;
    }
    // Reached through MSG_DECOMPRESS_FINISH. The finish page needs the tall window and a working
    // close button, which now leads to finishWizard.
    case ProgressPage: {
        switchPage();
        m_title->setVisible(false);
        m_currentPage = FinishPage;
        HWND hwnd = nativeHandle();
        // A minimised window keeps its height until the restore step.
        if (!hwnd || !IsIconic(hwnd))
            setWindowHeight(kTallHeight);
        m_closeButton->setEnabled(true);
        break;
    }
    // FinishPage: a further Next closes the window.
    default:
        close();
        break;
    }
}

ZuMessageBox* QuorMainWindow::createSkinnedBox() {
    auto* box = new ZuMessageBox(this);
    box->panelBackground()->setPicture(std::wstring(L"setup:prompt_bk.png"));
    box->titleItem()->setColor(kSetupBlue);
    zuSetStatePictures(box->button(ZuMessageBox::CloseButton),
                       {L"setup:normal_close.png", L"setup:hover_close.png", L"setup:press_close.png"});
    // Each button is skinned only if the box has it. The OK and Cancel buttons get different right
    // margins, so they sit at different places.
    if (ZuPushButton* ok = box->button(ZuMessageBox::OkButton)) {
        ZuAnchors::of(ok)->setRightMargin(20);
        zuSkinTextButton(ok, kSetupOkSkin, zuFont(kSetupWhite));
    }
    if (ZuPushButton* cancel = box->button(ZuMessageBox::CancelButton)) {
        ZuAnchors::of(cancel)->setRightMargin(70);
        zuSkinTextButton(cancel, kCancelSkin, zuFont(kSetupWhite));
    }
    // The message text is centred horizontally on whatever item holds it.
    if (ZuGraphicsSimpleTextItem* text = box->textItem()) {
        text->setFont(zuFont(kSetupBlue, 14));
        if (ZuGraphicsItem* parent = text->parentItem())
            ZuAnchors::of(text)->setHorizontalCenter(parent);
    }
    return box;
}

// The box now covers what was under the pointer: hover moves to it.
void QuorMainWindow::refreshHover() {
    // The cached answer to which item is at a point is dropped first. Otherwise the empty mouse
    // event sent next could still find the item that was there before the box.
    if (ZuGraphicsScene* scene = frameScene())
        scene->invalidateItemsAtCache();
    if (ZuGraphicsView* v = view()) {
        ZuMouseEvent empty;
        v->sendEvent(&empty);
    }
}

// Shows one of the four prompts in kPromptTexts. m_promptKind remembers which one, so
// onPromptResult can pick the exit code.
void QuorMainWindow::_showPrompt(int kind) {
    quor::logMessage(L"QuorMainWindow::_showPrompt, current page is %d, type is %d", m_currentPage, kind);
    // Any kind outside InvalidPath..RetryDecompress is rejected here, so the kPromptTexts index
    // below stays in range.
    if (kind < InvalidPath || kind > RetryDecompress)
        return;
    m_promptKind = kind;
    ZuMessageBox* box = createSkinnedBox();
    // The default is a prompt with only Cancel. Below, the path and space prompts relabel that
    // button with kConfirmText, and only QuorRunning brings back OK, as kContinueText.
    box->button(ZuMessageBox::CloseButton)->setEnabled(true);
    box->button(ZuMessageBox::OkButton)->setVisible(false);
    box->setButtonText(ZuMessageBox::CancelButton, kCancelText);
    refreshHover();
    if (kind == InvalidPath || kind == NoSpace)
        box->setButtonText(ZuMessageBox::CancelButton, kConfirmText);
    if (kind == QuorRunning) {
        box->button(ZuMessageBox::OkButton)->setVisible(true);
        box->setButtonText(ZuMessageBox::OkButton, kContinueText);
    }
    box->setText(kPromptTexts[kind]);
    box->signals()->connect<ZuMessageBoxEvent>(this, &QuorMainWindow::onPromptResult);
    box->show();
}

// Answers are acted on only on the progress page. For the first page's path and space prompts this
// handler does nothing.
void QuorMainWindow::onPromptResult(ZuWidgetItem* item, ZuMessageBoxEvent* event) {
    auto* box = zu_cast<ZuMessageBox>(item);
    if (m_currentPage != ProgressPage || !box)
        return;
    // Only the QuorRunning prompt shows OK: the controller forces the running product to quit, and
    // extraction goes on.
    if (event->button == box->button(ZuMessageBox::OkButton)) {
        quor::logMessage(L"QuorMainWindow::onPromptResult, the user agreed to close Quor.");
        if (m_control)
            m_control->forceQuit();
        refreshHover();
        return;
    }
    quor::logMessage(L"QuorMainWindow::onPromptResult, the user ended the installation.");
    // Any other answer stops extraction and ends the process. The exit code depends on the kind of
    // prompt that was answered.
    if (m_control)
        m_control->stopDecompress();
    // Leaving after a failed extraction is not a finished installation.
    if (m_promptKind == RetryDecompress)
        quitAfterFailure();
    else
        PostQuitMessage(kExitFinished);
}

// With confirm true it asks whether to quit and closes on OK. With confirm false it shows the
// extraction-failure notice, which always ends the process.
void QuorMainWindow::showQuitPrompt(bool confirm) {
    // Alt+F4 pressed again while the question is open asks nothing more: a
    // second box would sit on the first, and one answer would leave the other.
    if (confirm && m_quitQuestion.get())
        return;
    ZuMessageBox* box = createSkinnedBox();
    // Only the quit question is tracked. The weak reference lets the guard above see whether that
    // box still exists.
    if (confirm)
        m_quitQuestion = box;
    box->setButtonText(ZuMessageBox::OkButton, kConfirmText);
    if (confirm) {
        box->setText(kQuitQuestion);
        box->setButtonText(ZuMessageBox::CancelButton, kCancelText);
        box->signals()->connect<ZuMessageBoxEvent>(this, &QuorMainWindow::onQuitPromptResult);
    } else {
        box->setText(kDecompressFailed);
        box->button(ZuMessageBox::CloseButton)->setEnabled(false);
        ZuPushButton* cancel = box->button(ZuMessageBox::CancelButton);
        cancel->setVisible(false);
        // Cancel is hidden, so OK's right edge is anchored to Cancel's right edge, and OK takes
        // Cancel's place.
        ZuAnchors* ok = ZuAnchors::of(box->button(ZuMessageBox::OkButton));
        ok->setRightMargin(0);
        ok->setRight(cancel, ZuAnchors::Right);
        box->signals()->connect<ZuMessageBoxEvent>(this, &QuorMainWindow::onFailurePromptResult);
    }
    box->show();
}

// Only OK closes the window. Cancel or the box's own close button leave the wizard where it was.
void QuorMainWindow::onQuitPromptResult(ZuWidgetItem* item, ZuMessageBoxEvent* event) {
    auto* box = zu_cast<ZuMessageBox>(item);
    if (box && event->button == box->button(ZuMessageBox::OkButton))
        close();
}

void QuorMainWindow::onFailurePromptResult(ZuWidgetItem*, ZuMessageBoxEvent*) {
    // The notice has no other way out than its one button.
    quitAfterFailure();
}

// A failed extraction must not end like a finished one: the process reports
// the failure, as a silent run does.
void QuorMainWindow::quitAfterFailure() {
    quor::logMessage(L"QuorMainWindow::quitAfterFailure, extraction failed, exit code is %d",
                     kExitDecompressFailed);
    // The window is hidden first, so it is not left on screen while the posted quit message waits
    // to be handled.
    hide();
    PostQuitMessage(kExitDecompressFailed);
}

// On any page but the finish page this only asks whether to quit. A missing checkbox counts as
// unchecked.
void QuorMainWindow::finishWizard() {
    if (m_currentPage != FinishPage) {
        showQuitPrompt(true);
        return;
    }
    hide();
    if (!m_control)
        return;
    // The release note and the other page are alternatives: exactly one of the two opens.
    if (m_viewNewBox && m_viewNewBox->isChecked())
        m_control->viewReleaseNote();
    else
        m_control->openBelvanePage();
    if (m_runBox && m_runBox->isChecked())
        m_control->runQuor();
    if (m_autoRunBox && m_autoRunBox->isChecked())
        m_control->setAutoRun();
    if (m_favorBox && m_favorBox->isChecked())
        m_control->collectBelvane();
    if (m_tesselBox && m_tesselBox->isChecked())
        m_control->createGameBoxShortcut();
    // finishSetup comes after every chosen action has been handed to the controller.
    m_control->finishSetup();
}

// The close button is disabled on the progress page, so in practice this asks to quit on the first
// page and finishes the wizard on the last.
void QuorMainWindow::onCloseClicked(ZuWidgetItem*, ZuMouseClickedEvent* event) {
    event->accept();
    finishWizard();
}

void QuorMainWindow::onNextButtonClicked(ZuWidgetItem*, ZuMouseClickedEvent* event) {
    event->accept();
    onNextClicked();
}

void QuorMainWindow::stopTimers() {
    m_creepTimer->stop();
    m_pictureTimer->stop();
    m_restoreTimer->stop();
}

void QuorMainWindow::onWindowMessage(ZuWidgetItem*, ZuWindowEvent* event) {
    switch (event->message) {
    case MSG_QUOR_RUNNING:
        _showPrompt(QuorRunning);
        break;
    case MSG_RETRY_DECOMPRESS:
        stopTimers();
        _showPrompt(RetryDecompress);
        break;
    case MSG_DECOMPRESS_PROGRESS: {
        // wParam counts done and lParam counts the total. For example, 50 of 100 gives 0.45, and a
        // full count gives 0.9. When lParam is 0 the result is computed but not used.
        double reported = double(int(event->wParam)) * 0.9 / double(int(event->lParam));
        // Taking the maximum keeps the bar from going back below where the creep timer has pushed
        // it.
        if (m_progressBar && int(event->lParam) != 0)
            m_progressBar->setValue(std::max(m_progressBar->value(), reported));
        break;
    }
    // The bar is filled to its maximum, and onNextClicked moves from the progress page to the
    // finish page.
    case MSG_DECOMPRESS_FINISH:
        stopTimers();
        if (m_progressBar)
            m_progressBar->setValue(m_progressBar->maximum());
        onNextClicked();
        break;
    case MSG_QUIT_SETUP:
        stopTimers();
        showQuitPrompt(false);
        break;
    // Each timer starts only if it is not already running, so a repeated begin message does not
    // restart it.
    case MSG_DECOMPRESS_BEGIN:
        if (!m_creepTimer->isActive())
            m_creepTimer->start(100);
        if (!m_pictureTimer->isActive())
            m_pictureTimer->start(3000);
        break;
    // Messages not listed here are left unaccepted.
    default:
        return;
    }
    event->accept();
}

void QuorMainWindow::onSysCommand(ZuWidgetItem*, ZuWinSysCommandEvent* event) {
    // Win32 keeps the low four bits of a system command's wParam for its own use, so they are
    // masked off before the comparison.
    UINT command = UINT(event->wParam & 0xFFF0);
    if (command == SC_CLOSE) {
        event->accept();
        // SC_CLOSE is consumed on every page, and only the first page answers it with the quit
        // question.
        event->result = 0;
        if (m_currentPage == FirstPage)
            showQuitPrompt(true);
        return;
    }
    // A restore of a minimised finish page gets its tall height back through restoreStep, which
    // runs every 10 ms.
    if (command == SC_RESTORE && m_currentPage == FinishPage && !m_restoreTimer->isActive())
        m_restoreTimer->start(10);
}

// Each 100 ms tick adds 0.002, which is 0.02 per second, while real progress reports are still
// missing.
void QuorMainWindow::creepStep() {
    if (m_progressBar)
        m_progressBar->setValue(m_progressBar->value() + 0.002);
}

// Stops the timer only after it has had to set the tall height. A tick that finds the height
// already tall returns without stopping it.
void QuorMainWindow::restoreStep() {
    if (windowHeight() == kTallHeight)
        return;
    setWindowHeight(kTallHeight);
    m_restoreTimer->stop();
}
