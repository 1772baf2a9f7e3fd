// The first page of the wizard: the install button, the licence agreement
// with the licence shown inside the page, and the install-directory area
// where the directory is typed or browsed and the disk space is shown.
#include "setup/windows/QuorMainWindow.h"

#include "base/InstallPath.h"
#include "base/LogFile.h"
#include "setup/windows/PathEditLimit.h"
#include "ui/core/ZuCursor.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/layout/ZuAnchors.h"
#include "ui/layout/ZuPositioners.h"
#include "ui/paint/ZuFont.h"
#include "ui/paint/ZuPainter.h"
#include "ui/resource/ZuPixmap.h"
#include "ui/resource/ZuResourceLib.h"
#include "ui/scene/ZuHoverFocusEvents.h"
#include "ui/scene/ZuMouseEvents.h"
#include "ui/text/ZuCharFormat.h"
#include "ui/text/ZuEditValidaters.h"
#include "ui/text/ZuGraphicsEditText.h"
#include "ui/text/ZuSimpleEdit.h"
#include "ui/text/ZuTextDocument.h"
#include "ui/text/ZuTextEditEvent.h"
#include "ui/widgets/ZuCheckBox.h"
#include "ui/widgets/ZuCheckBoxEvent.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"
#include "ui/widgets/ZuGraphicsPixmapItem.h"
#include "ui/widgets/ZuGraphicsSimpleTextItem.h"
#include "ui/widgets/ZuPushButton.h"
#include "ui/widgets/ZuScrollArea.h"
#include "ui/widgets/ZuWidgetEventHandler.h"

#include <shlobj.h>
#include <windows.h>

#include <cstdio>

namespace {

const ZuColor kLinkNormal{32, 124, 187, 255};
const ZuColor kLinkHover{123, 188, 233, 255};
const ZuColor kSpaceColour{166, 178, 187, 255};
const ZuColor kEditColour{51, 51, 51, 255};
const ZuColor kHeadingColour{110, 116, 128, 255};
const ZuColor kBrowseColour{64, 64, 64, 255};
const ZuColor kLicenceButtonColour{254, 254, 254, 255};
constexpr int kFontBold = 1;
constexpr int kFontUnderline = 4;

const wchar_t* const kRequirePrefix = L"\x6240\x9700\x7a7a\x95f4\xff1a";
const wchar_t* const kFreePrefix = L"\x53ef\x7528\x7a7a\x95f4\xff1a";

const wchar_t* const kCollapsePictures[] = {L"setup:customize_collapse.png",
                                            L"setup:customize_collapse_hover.png",
                                            L"setup:customize_collapse_click.png"};

// A text item that takes clicks and hovers like a widget.
ZuGraphicsSimpleTextItem* makeLink(ZuGraphicsItem* parent, const wchar_t* text,
                                   ZuEventSignalDispatch** signals) {
    auto* link = new ZuGraphicsSimpleTextItem(parent);
    auto* handler = new ZuWidgetEventHandler(link, nullptr);
    link->setEventHandler(handler);
    link->setItemFlag(ZuGraphicsItem::Focusable | ZuGraphicsItem::AcceptsHover |
                          ZuGraphicsItem::StopsClickFocus | ZuGraphicsItem::BlocksMouse |
                          ZuGraphicsItem::ChildrenInside,
                      true);
    link->setFocusPolicy(ZuGraphicsItem::ClickFocus);
    link->setAcceptedMouseButtons(ZuGraphicsItem::LeftButton, true);
    ZuFont font = ZuDefaultFont::defaultFont();
    zuSetFontColor(font, kLinkNormal);
    link->setFont(font);
    link->setText(text);
    *signals = handler->signals();
    return link;
}

std::wstring licenceText() {
    ZuByteArray bytes = ZuResourceLib::instance()->data(ZuUrl(L"setup:licence_zh-CN.txt"));
    if (bytes.isEmpty())
        return std::wstring();
    const char* data = reinterpret_cast<const char*>(bytes.data());
    int n = MultiByteToWideChar(CP_UTF8, 0, data, int(bytes.size()), nullptr, 0);
    std::wstring text(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, data, int(bytes.size()), text.data(), n);
    return text;
}

// The licence's scroll area: gives the licence text the size it needs at the
// column's width. The column sizes itself to its items, so the width comes
// from the area.
class LicenceArea : public ZuScrollArea {
public:
    LicenceArea(ZuGraphicsItem* parent, double margins) : ZuScrollArea(parent), m_margins(margins) {}
    void setText(ZuGraphicsSimpleTextItem* text) {
        m_text = text;
        rewrap();
    }
    void itemChanged(int change, const ZuVariant& newValue, const ZuVariant& oldValue) override {
        ZuScrollArea::itemChanged(change, newValue, oldValue);
        if (change == GeometryChange)
            rewrap();
    }

private:
    void rewrap() {
        double width = this->width() - m_margins;
        if (!m_text || width <= 0 || width == m_width)
            return;
        m_width = width;
        ZuRectF needed = ZuPainter::measureTextWrapped(m_text->text(), m_text->font(), width);
        m_text->resize(width, needed.height);
    }

    ZuGraphicsSimpleTextItem* m_text = nullptr;
    double m_margins;
    double m_width = 0;
};

} // namespace

void QuorMainWindow::buildFirstPage(ZuGraphicsItem* container) {
    auto* root = new ZuWidgetItem(container);
    ZuAnchors::of(root)->setFill(container);
    root->setWindowDragMode(DragsWindow);

    auto* background = new ZuGraphicsPixmapItem(root);
    background->setPicture(std::wstring(L"setup:background.png"));
    ZuAnchors* backgroundAnchors = ZuAnchors::of(background);
    backgroundAnchors->setTop(root);
    backgroundAnchors->setLeft(root);
    backgroundAnchors->setRight(root);

    m_nextButton = new ZuPushButton(root);
    m_nextButton->setAccessibleName(L"nextButton");
    m_nextButton->setIconOnly();
    m_nextButton->setBackgroundPicture(std::wstring(L"setup:install_normal.png"));
    m_nextButton->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(L"setup:install_hover.png"));
    m_nextButton->setStatePicture(ZuGraphicsFrameItem::StatePressed, std::wstring(L"setup:install_down.png"));
    m_nextButton->setStatePicture(ZuGraphicsFrameItem::StateDisabled,
                                  std::wstring(L"setup:install_disable.png"));
    m_nextButton->resize(183, 163);
    ZuAnchors* nextAnchors = ZuAnchors::of(m_nextButton);
    nextAnchors->setLeftMargin(179);
    nextAnchors->setTopMargin(67);
    nextAnchors->setLeft(root);
    nextAnchors->setTop(root);
    m_nextButton->signals()->connect<ZuMouseClickedEvent>(this, &QuorMainWindow::onNextButtonClicked);

    m_agreementBox = new ZuCheckBox(root);
    m_agreementBox->setAccessibleName(L"agreementCheckbox");
    m_agreementBox->setText(L"\x5df2\x9605\x8bfb\x5e76\x540c\x610f"
                            L"Quor\x8bed\x97f3\x8f6f\x4ef6");
    if (ZuGraphicsSimpleTextItem* text = m_agreementBox->textItem()) {
        text->setFontSize(12);
        text->setColor(kLinkNormal);
        ZuAnchors::of(text)->setVerticalCenterOffset(1);
    }
    m_agreementBox->setChecked(true);
    m_agreementBox->adjustSize();
    ZuAnchors* boxAnchors = ZuAnchors::of(m_agreementBox);
    boxAnchors->setLeftMargin(38);
    boxAnchors->setTopMargin(280);
    boxAnchors->setLeft(root);
    boxAnchors->setTop(root);
    ZuEventSignalDispatch* boxSignals = m_agreementBox->signals();
    boxSignals->connect<ZuCheckBoxEvent>(this, &QuorMainWindow::onAgreementChanged);
    boxSignals->connect<ZuMouseClickedEvent>(this, &QuorMainWindow::onAgreementClicked);
    boxSignals->connect<ZuHoverEnterEvent>(this, &QuorMainWindow::onLinkHover);
    boxSignals->connect<ZuHoverLeaveEvent>(this, &QuorMainWindow::onLinkLeave);

    ZuEventSignalDispatch* linkSignals = nullptr;
    m_agreementLink = makeLink(root, L"\x8bb8\x53ef\x534f\x8bae", &linkSignals);
    m_agreementLink->setAccessibleName(L"agreementLabel");
    ZuFont linkFont = m_agreementLink->font();
    linkFont.style |= kFontUnderline;
    linkFont.size = 12;
    m_agreementLink->setFont(linkFont);
    ZuAnchors* linkAnchors = ZuAnchors::of(m_agreementLink);
    linkAnchors->setLeftMargin(-5);
    linkAnchors->setVerticalCenterOffset(1);
    linkAnchors->setLeft(m_agreementBox, ZuAnchors::Right);
    linkAnchors->setVerticalCenter(m_agreementBox);
    linkSignals->connect<ZuMouseClickedEvent>(this, &QuorMainWindow::onShowLicence);
    linkSignals->connect<ZuHoverEnterEvent>(this, &QuorMainWindow::onLinkHover);
    linkSignals->connect<ZuHoverLeaveEvent>(this, &QuorMainWindow::onLinkLeave);

    m_customizeButton = new ZuPushButton(root);
    m_customizeButton->setAccessibleName(L"customizeInstallButton");
    m_customizeButton->setIconOnly();
    setCustomizePictures(false);
    ZuPixmap expand = loadPixmap(L"setup:customize_expand.png");
    m_customizeButton->resize(expand.width(), expand.height());
    ZuAnchors* customizeAnchors = ZuAnchors::of(m_customizeButton);
    customizeAnchors->setRightMargin(38);
    customizeAnchors->setVerticalCenterOffset(2);
    customizeAnchors->setRight(root);
    customizeAnchors->setVerticalCenter(m_agreementBox);
    ZuEventSignalDispatch* customizeSignals = m_customizeButton->signals();
    customizeSignals->connect<ZuMouseClickedEvent>(this, &QuorMainWindow::onCustomizeClicked);
    customizeSignals->connect<ZuHoverEnterEvent>(this, &QuorMainWindow::onCustomizeHover);
    customizeSignals->connect<ZuHoverLeaveEvent>(this, &QuorMainWindow::onCustomizeLeave);

    ZuEventSignalDispatch* customizeLinkSignals = nullptr;
    m_customizeLink = makeLink(root, L"\x81ea\x5b9a\x4e49\x5b89\x88c5", &customizeLinkSignals);
    m_customizeLink->setAccessibleName(L"customizeInstallLabel");
    ZuAnchors* customizeLinkAnchors = ZuAnchors::of(m_customizeLink);
    customizeLinkAnchors->setVerticalCenterOffset(2);
    customizeLinkAnchors->setRight(m_customizeButton, ZuAnchors::Left);
    customizeLinkAnchors->setVerticalCenter(m_agreementBox);
    customizeLinkSignals->connect<ZuMouseClickedEvent>(this, &QuorMainWindow::onCustomizeClicked);
    customizeLinkSignals->connect<ZuHoverEnterEvent>(this, &QuorMainWindow::onCustomizeHover);
    customizeLinkSignals->connect<ZuHoverLeaveEvent>(this, &QuorMainWindow::onCustomizeLeave);

    // The install-directory area.
    m_customizeArea = new ZuGraphicsItem(root);
    m_customizeArea->setAccessibleName(L"customizeArea");
    ZuAnchors* areaAnchors = ZuAnchors::of(m_customizeArea);
    areaAnchors->setTopMargin(19);
    areaAnchors->setTop(m_agreementBox, ZuAnchors::Bottom);
    areaAnchors->setLeft(root);
    areaAnchors->setRight(root);
    m_customizeArea->setHeight(QuorMainWindow::kTallHeight - QuorMainWindow::kHeight);

    auto* line = new ZuGraphicsMarginsPixmapItem(m_customizeArea);
    line->setPicture(std::wstring(L"setup:line.png"));
    line->setMargins(2, 0, 2, 0);
    ZuAnchors* lineAnchors = ZuAnchors::of(line);
    lineAnchors->setLeftMargin(38);
    lineAnchors->setRightMargin(38);
    lineAnchors->setLeft(m_customizeArea);
    lineAnchors->setRight(m_customizeArea);
    lineAnchors->setTop(m_customizeArea);

    auto* caption = new ZuGraphicsSimpleTextItem(m_customizeArea);
    caption->setFontSize(12);
    caption->setText(L"\x5b89\x88c5\x76ee\x5f55\xff1a");
    ZuAnchors* captionAnchors = ZuAnchors::of(caption);
    captionAnchors->setLeftMargin(72);
    captionAnchors->setTopMargin(15);
    captionAnchors->setLeft(m_customizeArea);
    captionAnchors->setTop(line, ZuAnchors::Bottom);

    auto* browse = new ZuPushButton(m_customizeArea);
    browse->setAccessibleName(L"broswerButton");
    browse->setText(L"\x6d4f\x89c8");
    browse->setTextOnly();
    if (ZuGraphicsSimpleTextItem* text = browse->textItem())
        text->setColor(kBrowseColour);
    browse->setBackgroundPicture(std::wstring(L"setup:browser_normal.png"));
    browse->setStatePicture(ZuGraphicsFrameItem::StateHover, std::wstring(L"setup:browser_hover.png"));
    browse->setStatePicture(ZuGraphicsFrameItem::StatePressed, std::wstring(L"setup:browser_click.png"));
    browse->backgroundItem()->setMargins(2, 2, 2, 2);
    browse->resize(70, 26);
    ZuAnchors* browseAnchors = ZuAnchors::of(browse);
    browseAnchors->setRightMargin(72);
    browseAnchors->setTopMargin(7);
    browseAnchors->setRight(m_customizeArea);
    browseAnchors->setTop(caption, ZuAnchors::Bottom);
    ZuEventSignalDispatch* browseSignals = browse->signals();
    browseSignals->connect<ZuMouseClickedEvent>(this, &QuorMainWindow::onBrowseClicked);
    browseSignals->connect<ZuHoverEnterEvent>(this, &QuorMainWindow::onHandHover);
    browseSignals->connect<ZuHoverLeaveEvent>(this, &QuorMainWindow::onHandLeave);

    m_pathEdit = new ZuLineEdit(m_customizeArea);
    m_pathEdit->setAccessibleName(L"setupPathEdit");
    m_pathEdit->addValidater(new ZuNumWidthDocValidater(kPathEditWidthLimit));
    m_pathEdit->setHeight(26);
    m_pathEdit->editText()->setScrollOffsetY(4);
    if (ZuCharFormat* format = m_pathEdit->document()->charFormat(0)) {
        ZuFont font = ZuDefaultFont::defaultFont();
        font.size = 12;
        // The edit lays out by measured text: a missing family would show nothing.
        ZuFont courier = font;
        courier.family = L"Courier New";
        if (ZuDefaultFont::isFontFamilyAvailable(courier))
            font = courier;
        zuSetFontColor(font, kEditColour);
        format->setFont(font);
    }
    ZuAnchors* editAnchors = ZuAnchors::of(m_pathEdit);
    editAnchors->setLeftMargin(72);
    editAnchors->setRightMargin(10);
    editAnchors->setTopMargin(7);
    editAnchors->setLeft(m_customizeArea);
    editAnchors->setRight(browse, ZuAnchors::Left);
    editAnchors->setTop(caption, ZuAnchors::Bottom);

    m_requireLabel = new ZuGraphicsSimpleTextItem(m_customizeArea);
    m_requireLabel->setAccessibleName(L"requireLabel");
    m_requireLabel->setColor(kSpaceColour);
    m_requireLabel->setText(kRequirePrefix);
    ZuAnchors* requireAnchors = ZuAnchors::of(m_requireLabel);
    requireAnchors->setLeftMargin(72);
    requireAnchors->setTopMargin(4);
    requireAnchors->setLeft(m_customizeArea);
    requireAnchors->setTop(m_pathEdit, ZuAnchors::Bottom);

    m_freeLabel = new ZuGraphicsSimpleTextItem(m_customizeArea);
    m_freeLabel->setAccessibleName(L"freeLabel");
    m_freeLabel->setColor(kSpaceColour);
    m_freeLabel->setText(kFreePrefix);
    ZuAnchors* freeAnchors = ZuAnchors::of(m_freeLabel);
    freeAnchors->setRight(m_pathEdit);
    freeAnchors->setVerticalCenter(m_requireLabel);
    m_customizeArea->setVisible(false);

    // The licence, shown over the page.
    m_licenceFrame = new ZuGraphicsMarginsPixmapItem(root);
    m_licenceFrame->setPicture(std::wstring(L"setup:protocol_frame.png"));
    m_licenceFrame->setMargins(10, 10, 10, 10);
    ZuAnchors* frameAnchors = ZuAnchors::of(m_licenceFrame);
    frameAnchors->setLeftMargin(30);
    frameAnchors->setTopMargin(50);
    frameAnchors->setRightMargin(30);
    frameAnchors->setBottomMargin(86);
    frameAnchors->setFill(root);
    m_licenceFrame->setVisible(false);

    auto* area = new LicenceArea(m_licenceFrame, 12 + 10);
    area->setAccessibleName(L"licenceScollArea");
    ZuAnchors* scrollAnchors = ZuAnchors::of(area);
    scrollAnchors->setBottomMargin(8);
    scrollAnchors->setRightMargin(-3);
    scrollAnchors->setFill(m_licenceFrame);
    if (ZuGraphicsFrameItem* areaBackground = area->backgroundItem())
        areaBackground->setVisible(false);

    auto* column = new ZuColumnPositioner;
    area->setWidget(column);
    ZuAnchors* columnAnchors = ZuAnchors::of(column);
    columnAnchors->setLeftMargin(12);
    columnAnchors->setRightMargin(10);
    columnAnchors->setLeft(area);
    columnAnchors->setRight(area);
    auto* spacer = new ZuGraphicsItem(column);
    spacer->resize(1, 10);
    auto* heading = new ZuGraphicsSimpleTextItem(column);
    ZuFont headingFont = ZuDefaultFont::defaultFont();
    headingFont.size = 12;
    headingFont.style |= kFontBold;
    zuSetFontColor(headingFont, kHeadingColour);
    heading->setFont(headingFont);
    heading->setText(L"\x4f7f\x7528\x534f\x8bae\n--------------------------------------------------------");
    auto* licence = new ZuGraphicsSimpleTextItem(column);
    licence->setAccessibleName(L"licenceText");
    licence->setColor(kEditColour);
    licence->setText(licenceText());
    // A handler, so that the scroll area hears the wheel over the text.
    licence->setEventHandler(new ZuWidgetEventHandler(licence, nullptr));
    area->setText(licence);

    m_licenceButton = new ZuPushButton(root);
    m_licenceButton->setAccessibleName(L"licenceButton");
    m_licenceButton->setText(L"\x786e\x5b9a");
    m_licenceButton->setTextOnly();
    if (ZuGraphicsSimpleTextItem* text = m_licenceButton->textItem()) {
        text->setColor(kLicenceButtonColour);
        text->setFontSize(14);
    }
    m_licenceButton->setBackgroundPicture(std::wstring(L"setup:button_normal_custom.png"));
    m_licenceButton->setStatePicture(ZuGraphicsFrameItem::StateHover,
                                     std::wstring(L"setup:button_hover_custom.png"));
    m_licenceButton->setStatePicture(ZuGraphicsFrameItem::StatePressed,
                                     std::wstring(L"setup:button_click_custom.png"));
    m_licenceButton->backgroundItem()->setMargins(20, 0, 20, 0);
    m_licenceButton->resize(106, 36);
    ZuAnchors* licenceButtonAnchors = ZuAnchors::of(m_licenceButton);
    licenceButtonAnchors->setLeftMargin(216);
    licenceButtonAnchors->setBottomMargin(25);
    licenceButtonAnchors->setLeft(root);
    licenceButtonAnchors->setBottom(root);
    m_licenceButton->setVisible(false);
    m_licenceButton->signals()->connect<ZuMouseClickedEvent>(this, &QuorMainWindow::onHideLicence);
}

void QuorMainWindow::initSetupPath(const std::wstring& path) {
    m_setupPath = path;
    if (m_pathEdit) {
        m_pathEdit->setText(path);
        // The installation goes where the edit shows, even for a path it had to cut.
        m_setupPath = m_pathEdit->text().toStdString();
        if (m_setupPath != path)
            quor::logMessage(L"QuorMainWindow::initSetupPath, %s does not fit the path edit.", path.c_str());
    }
    refreshFreeSpace();
    refreshRequiredSpace();
    // Connected after the text is set, so that setting it does not count as an edit.
    if (m_pathEdit && !m_pathConnected) {
        m_pathConnected = true;
        m_pathEdit->signals()->connect<ZuTextEditEvent>(this, &QuorMainWindow::onPathChanged);
    }
}

void QuorMainWindow::refreshRequiredSpace() {
    // The payload's unpacked size is taken as four times its packed size.
    HRSRC payload = FindResourceW(nullptr, MAKEINTRESOURCEW(101), L"ZIP");
    if (!payload)
        return;
    m_requiredSpace = (static_cast<uint32_t>(SizeofResource(nullptr, payload)) * 4u) >> 20;
    if (m_requireLabel)
        m_requireLabel->setText(std::wstring(kRequirePrefix) + std::to_wstring(m_requiredSpace) + L"M");
}

void QuorMainWindow::refreshFreeSpace() {
    if (!m_freeLabel)
        return;
    double gigabytes = quor::freeSpaceMB(m_setupPath) / 1024.0;
    wchar_t number[64];
    std::swprintf(number, 64, L"%.2f", gigabytes);
    m_freeLabel->setText(std::wstring(kFreePrefix) + number + L"G");
}

void QuorMainWindow::onPathChanged(ZuGraphicsItem*, ZuTextEditEvent*) {
    m_setupPath = m_pathEdit->text().toStdString();
    refreshFreeSpace();
}

void QuorMainWindow::onAgreementChanged(ZuGraphicsItem*, ZuCheckBoxEvent* event) {
    bool agreed = event->checked != 0;
    m_nextButton->setEnabled(agreed);
    if (ZuGraphicsFrameItem* background = m_nextButton->backgroundItem())
        background->setDisabled(!agreed);
}

void QuorMainWindow::onAgreementClicked(ZuGraphicsItem*, ZuMouseClickedEvent*) {
    setLinkColours(false);
}

void QuorMainWindow::setLinkColours(bool hovered) {
    ZuColor colour = hovered ? kLinkHover : kLinkNormal;
    if (ZuGraphicsSimpleTextItem* text = m_agreementBox->textItem())
        text->setColor(colour);
    m_agreementLink->setColor(colour);
}

void QuorMainWindow::onLinkHover(ZuGraphicsItem*, ZuHoverEnterEvent*) {
    ZuCursor::pushCursor();
    ZuCursor::setCursorShape(ZuCursor::PointingHand);
    setLinkColours(true);
}

void QuorMainWindow::onLinkLeave(ZuGraphicsItem*, ZuHoverLeaveEvent*) {
    ZuCursor::popCursor();
    setLinkColours(false);
}

void QuorMainWindow::onHandHover(ZuGraphicsItem*, ZuHoverEnterEvent*) {
    ZuCursor::pushCursor();
    ZuCursor::setCursorShape(ZuCursor::PointingHand);
}

void QuorMainWindow::onHandLeave(ZuGraphicsItem*, ZuHoverLeaveEvent*) {
    ZuCursor::popCursor();
}

void QuorMainWindow::setLicenceShown(bool shown) {
    for (ZuGraphicsItem* item :
         {static_cast<ZuGraphicsItem*>(m_customizeArea), static_cast<ZuGraphicsItem*>(m_agreementBox),
          static_cast<ZuGraphicsItem*>(m_agreementLink), static_cast<ZuGraphicsItem*>(m_customizeLink),
          static_cast<ZuGraphicsItem*>(m_customizeButton)})
        item->setVisible(!shown);
    m_licenceFrame->setVisible(shown);
    m_licenceButton->setVisible(shown);
}

void QuorMainWindow::onShowLicence(ZuGraphicsItem*, ZuMouseClickedEvent* event) {
    event->accept();
    setLicenceShown(true);
}

void QuorMainWindow::onHideLicence(ZuGraphicsItem*, ZuMouseClickedEvent* event) {
    event->accept();
    setLicenceShown(false);
}

void QuorMainWindow::setCustomizePictures(bool expanded) {
    const int states[] = {ZuGraphicsFrameItem::StateNormal, ZuGraphicsFrameItem::StateHover,
                          ZuGraphicsFrameItem::StatePressed};
    for (int i = 0; i < 3; ++i)
        m_customizeButton->setStatePicture(
            states[i], std::wstring(expanded ? L"setup:customize_expand.png" : kCollapsePictures[i]));
}

void QuorMainWindow::onCustomizeClicked(ZuGraphicsItem*, ZuMouseClickedEvent* event) {
    event->accept();
    if (windowHeight() == kHeight) {
        setWindowHeight(kTallHeight);
        setCustomizePictures(true);
        m_customizeArea->setVisible(true);
    } else {
        m_customizeArea->setVisible(false);
        setCustomizePictures(false);
        setWindowHeight(kHeight);
    }
    m_customizeLink->setColor(kLinkNormal);
}

void QuorMainWindow::onCustomizeHover(ZuGraphicsItem*, ZuHoverEnterEvent*) {
    m_customizeLink->setColor(kLinkHover);
}

void QuorMainWindow::onCustomizeLeave(ZuGraphicsItem*, ZuHoverLeaveEvent*) {
    m_customizeLink->setColor(kLinkNormal);
}

void QuorMainWindow::onBrowseClicked(ZuGraphicsItem*, ZuMouseClickedEvent* event) {
    event->accept();
    browse();
}

void QuorMainWindow::browse() {
    BROWSEINFOW info = {};
    info.hwndOwner = nativeHandle();
    info.lpszTitle = L"";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
    if (!chosen)
        return;
    wchar_t buffer[MAX_PATH] = {};
    BOOL ok = SHGetPathFromIDListW(chosen, buffer);
    CoTaskMemFree(chosen);
    std::wstring folder = ok ? buffer : L"";
    if (folder.empty())
        return;
    folder += folder.back() == L'\\' ? L"quor" : L"\\quor";
    quor::logMessage(L"QuorMainWindow::browse, chosen %s", folder.c_str());
    if (!fitsPathEdit(folder)) {
        // The edit would cut it, and the installation would go to the cut path.
        quor::logMessage(L"QuorMainWindow::browse, the path does not fit the path edit, refused.");
        _showPrompt(InvalidPath);
        return;
    }
    m_pathEdit->setText(L"");
    m_pathEdit->setText(folder);
    m_pathEdit->update();
    m_setupPath = m_pathEdit->text().toStdString();
}
