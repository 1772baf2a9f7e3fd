// The first page of the wizard: the install button, the licence agreement
// with the licence shown inside the page, and the install-directory area
// where the directory is typed or browsed and the disk space is shown.
#include "setup/windows/QuorMainWindow.h"

#include "base/InstallPath.h"
#include "base/LogFile.h"
#include "setup/windows/PathEditLimit.h"
#include "setup/windows/SetupWidgets.h"
#include "ui/core/ZuCursor.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/layout/ZuAnchoring.h"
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

// The hover colour that setLinkColours and onCustomizeHover swap with kSetupLinkBlue. Every hover
// handler sets it and every leave handler sets kSetupLinkBlue back.
const ZuColor kLinkHover{123, 188, 233, 255};
const ZuColor kSpaceColour{166, 178, 187, 255};
const ZuColor kEditColour{51, 51, 51, 255};
const ZuColor kHeadingColour{110, 116, 128, 255};
const ZuColor kBrowseColour{64, 64, 64, 255};
const ZuColor kCaptionColour{0, 0, 0, 255};
const ZuColor kLicenceButtonColour{254, 254, 254, 255};

// Each space label starts as its bare prefix. refreshRequiredSpace and refreshFreeSpace rebuild
// the label as the prefix plus a number plus a unit.
const wchar_t* const kRequirePrefix = L"\x6240\x9700\x7a7a\x95f4\xff1a";
const wchar_t* const kFreePrefix = L"\x53ef\x7528\x7a7a\x95f4\xff1a";

// Indexed in the same order as the states array in setCustomizePictures: normal, hover, then
// pressed. The expanded state uses one picture for all three states instead.
const wchar_t* const kCollapsePictures[] = {L"setup:customize_collapse.png",
                                            L"setup:customize_collapse_hover.png",
                                            L"setup:customize_collapse_click.png"};

const ZuStatePictures kInstallPictures{L"setup:install_normal.png", L"setup:install_hover.png",
                                       L"setup:install_down.png", L"setup:install_disable.png"};
// The browse button's three pictures, its margins and its 70 x 26 size.
const ZuTextButtonSkin kBrowseSkin{
    {L"setup:browser_normal.png", L"setup:browser_hover.png", L"setup:browser_click.png"},
    {2, 2, 2, 2},
    {70, 26}};

// A text item that takes clicks and hovers like a widget.
ZuGraphicsSimpleTextItem* makeLink(ZuGraphicsItem* parent, const wchar_t* accessibleName, const wchar_t* text,
                                   const ZuFont& font) {
    // zuMakeLabel gives a plain text item. The ZuWidgetEventHandler attached here gives it a
    // signal dispatch, and linkSignals reaches that dispatch through the handler.
    ZuGraphicsSimpleTextItem* link = zuMakeLabel(parent, accessibleName, text, font);
    link->setEventHandler(new ZuWidgetEventHandler(link, nullptr));
    // These flags and the left-button setting let the text item take focus, hover and clicks as a
    // button does.
    link->setItemFlag(ZuGraphicsItem::Focusable | ZuGraphicsItem::AcceptsHover |
                          ZuGraphicsItem::StopsClickFocus | ZuGraphicsItem::BlocksMouse |
                          ZuGraphicsItem::ChildrenInside,
                      true);
    link->setFocusPolicy(ZuGraphicsItem::ClickFocus);
    link->setAcceptedMouseButtons(ZuGraphicsItem::LeftButton, true);
    return link;
}

// The signals of a link made above.
ZuEventSignalDispatch* linkSignals(ZuGraphicsSimpleTextItem* link) {
    // The cast is correct only for items made by makeLink, whose handler is known to be a
    // ZuWidgetEventHandler.
    return static_cast<ZuWidgetEventHandler*>(link->eventHandler())->signals();
}

// Most of the page's controls answer a click and show that the pointer is over them.
template <typename R>
void connectClickAndHover(ZuEventSignalDispatch* signals, R* receiver,
                          void (R::*clicked)(ZuGraphicsItem*, ZuMouseClickedEvent*),
                          void (R::*entered)(ZuGraphicsItem*, ZuHoverEnterEvent*),
                          void (R::*left)(ZuGraphicsItem*, ZuHoverLeaveEvent*)) {
    signals->connect<ZuMouseClickedEvent>(receiver, clicked);
    signals->connect<ZuHoverEnterEvent>(receiver, entered);
    signals->connect<ZuHoverLeaveEvent>(receiver, left);
}

// Courier New at 12 pixels where it is installed. The edit lays out by
// measured text: a missing family would show nothing.
ZuFont pathEditFont() {
    // The fallback keeps the same colour and size in the default family, so the edit always has a
    // font it can measure.
    ZuFont font = zuFont(kEditColour, 12);
    ZuFont courier = font;
    courier.family = L"Courier New";
    return ZuDefaultFont::isFontFamilyAvailable(courier) ? courier : font;
}

std::wstring licenceText() {
    // The licence is stored as UTF-8. A missing or empty resource gives an empty licence text, not
    // an error.
    ZuByteArray bytes = ZuResourceLib::instance()->data(ZuUrl(L"setup:licence_zh-CN.txt"));
    if (bytes.isEmpty())
        return std::wstring();
    const char* data = reinterpret_cast<const char*>(bytes.data());
    // The first call, with a null buffer, only counts the UTF-16 units needed and returns 0 on
    // failure. The string is then sized to exactly that count, and the second call fills it. A
    // failed count leaves the licence empty.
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
    // margins is the total horizontal room the column keeps off the text. It is taken from the
    // area's width before the text is wrapped.
    LicenceArea(ZuGraphicsItem* parent, double margins) : ZuScrollArea(parent), m_margins(margins) {}
    void setText(ZuGraphicsSimpleTextItem* text) {
        m_text = text;
        rewrap();
    }
    // Runs the base handling first, then rewraps on every geometry change, so the licence reflows
    // when the frame is resized.
    void itemChanged(int change, const ZuVariant& newValue, const ZuVariant& oldValue) override {
        ZuScrollArea::itemChanged(change, newValue, oldValue);
        if (change == GeometryChange)
            rewrap();
    }

private:
    // Returns early in three cases: when no text is set, when the area has no width yet, and when
    // the width is unchanged, so a move alone costs no measuring. For example, an area 400 wide
    // with margins of 22 wraps at 378 and sets the text to 378 wide by whatever height that wrap
    // measures.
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
    // The last width wrapped at. 0 means no wrap has been done yet.
    double m_width = 0;
};

} // namespace

// buildCustomizeArea anchors its area below m_agreementBox, so buildAgreementRow must run before
// it. The background picture spans the top and sides of the page root.
void QuorMainWindow::buildFirstPage(ZuGraphicsItem* container) {
    ZuWidgetItem* root = makeSetupPageRoot(container);
    zuAnchorEdges(zuMakePicture(root, L"setup:background.png"), root,
                  ZuAnchors::Left | ZuAnchors::Top | ZuAnchors::Right);

    // A fixed 183 x 163 button at (179, 67) that shows only its pictures. onAgreementChanged
    // enables and disables it as the agreement box is toggled.
    m_nextButton = zuMakePictureButton(root, L"nextButton", kInstallPictures);
    m_nextButton->setIconOnly();
    m_nextButton->resize(183, 163);
    zuAnchorEdges(m_nextButton, root, ZuAnchors::Left | ZuAnchors::Top, {179, 67, 0, 0});
    m_nextButton->signals()->connect<ZuMouseClickedEvent>(this, &QuorMainWindow::onNextButtonClicked);

    buildAgreementRow(root);
    buildCustomizeArea(root);
    buildLicenceView(root);
}

// The agreement box with the licence link, and the switch of the install-directory area.
void QuorMainWindow::buildAgreementRow(ZuWidgetItem* root) {
    // The box starts checked. Each later toggle reaches the install button through
    // onAgreementChanged.
    m_agreementBox = new ZuCheckBox(root);
    m_agreementBox->setAccessibleName(L"agreementCheckbox");
    m_agreementBox->setText(L"\x5df2\x9605\x8bfb\x5e76\x540c\x610f"
                            L"Quor\x8bed\x97f3\x8f6f\x4ef6");
    // textItem may be null. The link font and the 1-pixel vertical offset are applied only when
    // the box has a text item.
    if (ZuGraphicsSimpleTextItem* text = m_agreementBox->textItem()) {
        text->setFont(zuFont(kSetupLinkBlue, 12));
        ZuAnchors::of(text)->setVerticalCenterOffset(1);
    }
    m_agreementBox->setChecked(true);
    // Sized after its text and font are final, because the agreement link anchors to the box's
    // right edge.
    m_agreementBox->adjustSize();
    zuAnchorEdges(m_agreementBox, root, ZuAnchors::Left | ZuAnchors::Top, {38, 280, 0, 0});
    m_agreementBox->signals()->connect<ZuCheckBoxEvent>(this, &QuorMainWindow::onAgreementChanged);
    // The toggle itself arrives as a ZuCheckBoxEvent. The click handler only resets the colours.
    // Hovering the box tints both the box text and the link, so the two read as one link.
    connectClickAndHover(m_agreementBox->signals(), this, &QuorMainWindow::onAgreementClicked,
                         &QuorMainWindow::onLinkHover, &QuorMainWindow::onLinkLeave);

    m_agreementLink = makeLink(root, L"agreementLabel", L"\x8bb8\x53ef\x534f\x8bae",
                               zuFont(kSetupLinkBlue, 12, ZuFontUnderline));
    // The -5 margin on the box's right edge keeps the link close to the box text, and the 1-pixel
    // offset matches the offset of the box text.
    zuAnchor(m_agreementLink, ZuAnchors::Left, m_agreementBox, ZuAnchors::Right, -5);
    zuAnchor(m_agreementLink, ZuAnchors::VerticalCenter, m_agreementBox, ZuAnchors::VerticalCenter, 1);
    connectClickAndHover(linkSignals(m_agreementLink), this, &QuorMainWindow::onShowLicence,
                         &QuorMainWindow::onLinkHover, &QuorMainWindow::onLinkLeave);

    // setCustomizePictures(false) loads the collapsed pictures. The button's size is read from the
    // expand picture and kept for both picture sets.
    m_customizeButton = new ZuPushButton(root);
    m_customizeButton->setAccessibleName(L"customizeInstallButton");
    m_customizeButton->setIconOnly();
    setCustomizePictures(false);
    ZuPixmap expand = loadPixmap(L"setup:customize_expand.png");
    m_customizeButton->resize(expand.width(), expand.height());
    // 38 pixels in from the page's right edge, and 2 pixels off the agreement box's vertical
    // centre, the same as the text beside it.
    zuAnchor(m_customizeButton, ZuAnchors::Right, root, ZuAnchors::Right, 38);
    zuAnchor(m_customizeButton, ZuAnchors::VerticalCenter, m_agreementBox, ZuAnchors::VerticalCenter, 2);
    connectClickAndHover(m_customizeButton->signals(), this, &QuorMainWindow::onCustomizeClicked,
                         &QuorMainWindow::onCustomizeHover, &QuorMainWindow::onCustomizeLeave);

    // The text and the button are wired to the same three handlers, so clicking either one opens
    // or closes the area.
    m_customizeLink =
        makeLink(root, L"customizeInstallLabel", L"\x81ea\x5b9a\x4e49\x5b89\x88c5", zuFont(kSetupLinkBlue));
    zuAnchor(m_customizeLink, ZuAnchors::Right, m_customizeButton, ZuAnchors::Left);
    zuAnchor(m_customizeLink, ZuAnchors::VerticalCenter, m_agreementBox, ZuAnchors::VerticalCenter, 2);
    connectClickAndHover(linkSignals(m_customizeLink), this, &QuorMainWindow::onCustomizeClicked,
                         &QuorMainWindow::onCustomizeHover, &QuorMainWindow::onCustomizeLeave);
}

// The install-directory area below the agreement: the path edit, the browse
// button and the space the installation needs and finds. Hidden until asked for.
void QuorMainWindow::buildCustomizeArea(ZuWidgetItem* root) {
    // Sits 19 pixels below the agreement box. Its height is the difference between the tall and
    // normal window heights, which is exactly what onCustomizeClicked adds to the window when it
    // shows the area.
    m_customizeArea = new ZuGraphicsItem(root);
    m_customizeArea->setAccessibleName(L"customizeArea");
    zuAnchor(m_customizeArea, ZuAnchors::Top, m_agreementBox, ZuAnchors::Bottom, 19);
    zuAnchorEdges(m_customizeArea, root, ZuAnchors::Left | ZuAnchors::Right);
    m_customizeArea->setHeight(QuorMainWindow::kTallHeight - QuorMainWindow::kHeight);

    ZuGraphicsMarginsPixmapItem* line = makeSetupLine(m_customizeArea);
    // Inset 38 pixels on each side, matching the agreement box's left inset and the customize
    // button's right inset.
    zuAnchorEdges(line, m_customizeArea, ZuAnchors::Left | ZuAnchors::Top | ZuAnchors::Right, {38, 0, 38, 0});

    ZuGraphicsSimpleTextItem* caption =
        zuMakeLabel(m_customizeArea, nullptr, L"\x5b89\x88c5\x76ee\x5f55\xff1a", zuFont(kCaptionColour, 12));
    zuAnchor(caption, ZuAnchors::Left, m_customizeArea, ZuAnchors::Left, 72);
    zuAnchor(caption, ZuAnchors::Top, line, ZuAnchors::Bottom, 15);

    ZuPushButton* browse = zuMakeTextButton(m_customizeArea, L"broswerButton", L"\x6d4f\x89c8", kBrowseSkin,
                                            zuFont(kBrowseColour));
    zuAnchor(browse, ZuAnchors::Right, m_customizeArea, ZuAnchors::Right, 72);
    zuAnchor(browse, ZuAnchors::Top, caption, ZuAnchors::Bottom, 7);
    connectClickAndHover(browse->signals(), this, &QuorMainWindow::onBrowseClicked,
                         &QuorMainWindow::onHandHover, &QuorMainWindow::onHandLeave);

    m_pathEdit = new ZuLineEdit(m_customizeArea);
    m_pathEdit->setAccessibleName(L"setupPathEdit");
    // The validater can cut a text that is too long for the edit. That is why initSetupPath reads
    // the text back and browse checks fitsPathEdit first.
    m_pathEdit->addValidater(new ZuNumWidthDocValidater(kPathEditWidthLimit));
    m_pathEdit->setHeight(26);
    m_pathEdit->editText()->setScrollOffsetY(4);
    // charFormat(0) may be null. The font is set only when that first format exists.
    if (ZuCharFormat* format = m_pathEdit->document()->charFormat(0))
        format->setFont(pathEditFont());
    zuAnchor(m_pathEdit, ZuAnchors::Left, m_customizeArea, ZuAnchors::Left, 72);
    // Stretches from the 72-pixel left inset to 10 pixels off the browse button, so the edit's
    // width follows the window's width.
    zuAnchor(m_pathEdit, ZuAnchors::Right, browse, ZuAnchors::Left, 10);
    zuAnchor(m_pathEdit, ZuAnchors::Top, caption, ZuAnchors::Bottom, 7);

    // The label shows only its prefix until refreshRequiredSpace runs.
    m_requireLabel = zuMakeLabel(m_customizeArea, L"requireLabel", kRequirePrefix, zuFont(kSpaceColour));
    zuAnchor(m_requireLabel, ZuAnchors::Left, m_customizeArea, ZuAnchors::Left, 72);
    zuAnchor(m_requireLabel, ZuAnchors::Top, m_pathEdit, ZuAnchors::Bottom, 4);

    m_freeLabel = zuMakeLabel(m_customizeArea, L"freeLabel", kFreePrefix, zuFont(kSpaceColour));
    // Right-aligned with the path edit and on the same line as the required-space label.
    zuAnchor(m_freeLabel, ZuAnchors::Right, m_pathEdit, ZuAnchors::Right);
    zuAnchor(m_freeLabel, ZuAnchors::VerticalCenter, m_requireLabel, ZuAnchors::VerticalCenter);
    // Hidden here. onCustomizeClicked shows it while the window is tall, and setLicenceShown sets
    // its visibility too.
    m_customizeArea->setVisible(false);
}

// The licence, shown over the page in a framed scroll area with its own OK.
void QuorMainWindow::buildLicenceView(ZuWidgetItem* root) {
    // The frame fills the page minus its margins. The 86-pixel bottom margin leaves room for the
    // licence's OK button, which sits 25 pixels above the bottom.
    m_licenceFrame = zuMakeStretchedPicture(root, L"setup:protocol_frame.png", {10, 10, 10, 10});
    ZuAnchors* frameAnchors = ZuAnchors::of(m_licenceFrame);
    frameAnchors->setLeftMargin(30);
    frameAnchors->setTopMargin(50);
    frameAnchors->setRightMargin(30);
    frameAnchors->setBottomMargin(86);
    frameAnchors->setFill(root);
    m_licenceFrame->setVisible(false);

    // 12 + 10 equals the column's left and right margins set below, so the text wraps at the
    // column's inner width.
    auto* area = new LicenceArea(m_licenceFrame, 12 + 10);
    area->setAccessibleName(L"licenceScollArea");
    ZuAnchors* scrollAnchors = ZuAnchors::of(area);
    scrollAnchors->setBottomMargin(8);
    scrollAnchors->setRightMargin(-3);
    scrollAnchors->setFill(m_licenceFrame);
    // The scroll area's own background is hidden, so the frame picture shows behind the text.
    if (ZuGraphicsFrameItem* areaBackground = area->backgroundItem())
        areaBackground->setVisible(false);

    // The column holds three items in order: the spacer, the heading and the licence text.
    auto* column = new ZuColumnPositioner;
    area->setWidget(column);
    zuAnchorEdges(column, area, ZuAnchors::Left | ZuAnchors::Right, {12, 0, 10, 0});
    auto* spacer = new ZuGraphicsItem(column);
    // Gives a 10-pixel gap above the heading.
    spacer->resize(1, 10);
    zuMakeLabel(column, nullptr,
                L"\x4f7f\x7528\x534f\x8bae\n--------------------------------------------------------",
                zuFont(kHeadingColour, 12, ZuFontBold));
    ZuGraphicsSimpleTextItem* licence =
        zuMakeLabel(column, L"licenceText", licenceText(), zuFont(kEditColour));
    // A handler, so that the scroll area hears the wheel over the text.
    licence->setEventHandler(new ZuWidgetEventHandler(licence, nullptr));
    // This call does the first wrap. Later size changes rewrap through itemChanged.
    area->setText(licence);

    // Anchored to the page root, not to the frame, and hidden together with the frame.
    m_licenceButton = zuMakeTextButton(root, L"licenceButton", L"\x786e\x5b9a", kSetupWideSkin,
                                       zuFont(kLicenceButtonColour, 14));
    zuAnchorEdges(m_licenceButton, root, ZuAnchors::Left | ZuAnchors::Bottom, {216, 0, 0, 25});
    m_licenceButton->setVisible(false);
    m_licenceButton->signals()->connect<ZuMouseClickedEvent>(this, &QuorMainWindow::onHideLicence);
}

// Can run before the edit exists. When m_pathEdit is null, only m_setupPath and the space labels
// change.
void QuorMainWindow::initSetupPath(const std::wstring& path) {
    m_setupPath = path;
    if (m_pathEdit) {
        m_pathEdit->setText(path);
        // The installation goes where the edit shows, even for a path it had to cut.
        m_setupPath = m_pathEdit->text().toStdString();
        // For example, a path longer than the validater allows is stored in its cut form, and the
        // mismatch is logged.
        if (m_setupPath != path)
            quor::logMessage(L"QuorMainWindow::initSetupPath, %s does not fit the path edit.", path.c_str());
    }
    // Free space depends on the path. Required space depends only on the packed payload, yet it is
    // recomputed on every call.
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
    // With no resource, m_requiredSpace and the label keep their earlier values.
    if (!payload)
        return;
    // SizeofResource gives bytes. Multiplying by four and shifting right by 20 gives whole
    // mebibytes, rounded down. For example, 52,428,800 bytes becomes 209,715,200 >> 20 = 200,
    // shown as the prefix followed by 200M.
    m_requiredSpace = (static_cast<uint32_t>(SizeofResource(nullptr, payload)) * 4u) >> 20;
    if (m_requireLabel)
        m_requireLabel->setText(std::wstring(kRequirePrefix) + std::to_wstring(m_requiredSpace) + L"M");
}

void QuorMainWindow::refreshFreeSpace() {
    // Without the label there is nothing to show, so free space is not queried.
    if (!m_freeLabel)
        return;
    // For example, 51,200 from freeSpaceMB gives 50.00 and the label shows the prefix followed by
    // 50.00G.
    double gigabytes = quor::freeSpaceMB(m_setupPath) / 1024.0;
    wchar_t number[64];
    std::swprintf(number, 64, L"%.2f", gigabytes);
    m_freeLabel->setText(std::wstring(kFreePrefix) + number + L"G");
}

void QuorMainWindow::onPathChanged(ZuGraphicsItem*, ZuTextEditEvent*) {
    // Each edit re-reads the whole text into m_setupPath and refreshes only the free space,
    // because the required space does not depend on the path.
    m_setupPath = m_pathEdit->text().toStdString();
    refreshFreeSpace();
}

void QuorMainWindow::onAgreementChanged(ZuGraphicsItem*, ZuCheckBoxEvent* event) {
    // Disabling the button is not enough for its look, so the background frame is disabled along
    // with it and the two stay in step.
    bool agreed = event->checked != 0;
    m_nextButton->setEnabled(agreed);
    if (ZuGraphicsFrameItem* background = m_nextButton->backgroundItem())
        background->setDisabled(!agreed);
}

void QuorMainWindow::onAgreementClicked(ZuGraphicsItem*, ZuMouseClickedEvent*) {
    // Puts back the normal colours that onLinkLeave would otherwise restore.
    setLinkColours(false);
}

void QuorMainWindow::setLinkColours(bool hovered) {
    ZuColor colour = hovered ? kLinkHover : kSetupLinkBlue;
    if (ZuGraphicsSimpleTextItem* text = m_agreementBox->textItem())
        text->setColor(colour);
    m_agreementLink->setColor(colour);
}

void QuorMainWindow::onLinkHover(ZuGraphicsItem*, ZuHoverEnterEvent*) {
    // Pushes the current cursor before switching to the hand. onLinkLeave pops it, so each enter
    // must be matched by one leave.
    ZuCursor::pushCursor();
    ZuCursor::setCursorShape(ZuCursor::PointingHand);
    setLinkColours(true);
}

void QuorMainWindow::onLinkLeave(ZuGraphicsItem*, ZuHoverLeaveEvent*) {
    ZuCursor::popCursor();
    setLinkColours(false);
}

// The same push and pop pairing as the link handlers, without any colour change.
void QuorMainWindow::onHandHover(ZuGraphicsItem*, ZuHoverEnterEvent*) {
    ZuCursor::pushCursor();
    ZuCursor::setCursorShape(ZuCursor::PointingHand);
}

void QuorMainWindow::onHandLeave(ZuGraphicsItem*, ZuHoverLeaveEvent*) {
    ZuCursor::popCursor();
}

void QuorMainWindow::setLicenceShown(bool shown) {
    // Hides every first-page control except the install button and the background, then shows the
    // frame and its OK button. Calling it with false makes all five controls visible again.
    for (ZuGraphicsItem* item :
         {static_cast<ZuGraphicsItem*>(m_customizeArea), static_cast<ZuGraphicsItem*>(m_agreementBox),
          static_cast<ZuGraphicsItem*>(m_agreementLink), static_cast<ZuGraphicsItem*>(m_customizeLink),
          static_cast<ZuGraphicsItem*>(m_customizeButton)})
        item->setVisible(!shown);
    m_licenceFrame->setVisible(shown);
    m_licenceButton->setVisible(shown);
}

// The link's click handler. onHideLicence undoes it through the same setLicenceShown call.
void QuorMainWindow::onShowLicence(ZuGraphicsItem*, ZuMouseClickedEvent* event) {
    event->accept();
    setLicenceShown(true);
}

void QuorMainWindow::onHideLicence(ZuGraphicsItem*, ZuMouseClickedEvent* event) {
    event->accept();
    setLicenceShown(false);
}

void QuorMainWindow::setCustomizePictures(bool expanded) {
    // Each of the three states takes either the collapsed picture of the same index or the single
    // expand picture.
    const int states[] = {ZuGraphicsFrameItem::StateNormal, ZuGraphicsFrameItem::StateHover,
                          ZuGraphicsFrameItem::StatePressed};
    for (int i = 0; i < 3; ++i)
        m_customizeButton->setStatePicture(
            states[i], std::wstring(expanded ? L"setup:customize_expand.png" : kCollapsePictures[i]));
}

void QuorMainWindow::onCustomizeClicked(ZuGraphicsItem*, ZuMouseClickedEvent* event) {
    event->accept();
    // The window height is the toggle's state: kHeight means closed, and any other height counts
    // as open. The area is shown only after the window grows and is hidden before it shrinks.
    if (windowHeight() == kHeight) {
        setWindowHeight(kTallHeight);
        setCustomizePictures(true);
        m_customizeArea->setVisible(true);
    } else {
        m_customizeArea->setVisible(false);
        setCustomizePictures(false);
        setWindowHeight(kHeight);
    }
    // Puts back the normal link colour after each click, whichever branch ran.
    m_customizeLink->setColor(kSetupLinkBlue);
}

void QuorMainWindow::onCustomizeHover(ZuGraphicsItem*, ZuHoverEnterEvent*) {
    m_customizeLink->setColor(kLinkHover);
}

void QuorMainWindow::onCustomizeLeave(ZuGraphicsItem*, ZuHoverLeaveEvent*) {
    m_customizeLink->setColor(kSetupLinkBlue);
}

void QuorMainWindow::onBrowseClicked(ZuGraphicsItem*, ZuMouseClickedEvent* event) {
    event->accept();
    browse();
}

void QuorMainWindow::browse() {
    // The dialog lists only file-system folders. Cancelling returns null, which changes nothing.
    BROWSEINFOW info = {};
    info.hwndOwner = nativeHandle();
    info.lpszTitle = L"";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
    if (!chosen)
        return;
    wchar_t buffer[MAX_PATH] = {};
    // The ID list is freed whether or not the conversion worked. A failed or empty conversion ends
    // the call.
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
        // The edit and m_setupPath keep their earlier values.
        _showPrompt(InvalidPath);
        return;
    }
    // Setting the text counts as an edit once initSetupPath has connected onPathChanged, which
    // also refreshes the free space. The read on the next lines sets m_setupPath either way.
    m_pathEdit->setText(L"");
    m_pathEdit->setText(folder);
    m_pathEdit->update();
    m_setupPath = m_pathEdit->text().toStdString();
}
