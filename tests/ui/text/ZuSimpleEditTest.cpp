/*
 * Exercises a single-line edit, a ZuLineEdit that is also a ZuSimpleEdit, by driving real input
 * through EditDriver on a 400 by 300 view and checking its text, cursor, anchor, events and
 * drawing. The fixture puts the edit at (10,10) in a scene that owns it, gives its document a
 * measurable font, logs its ZuTextEditEvents through EditListener and clicks inside it, so every
 * test starts with the edit focused. start() resets text, cursor and anchor and clears the log, so
 * each table row starts from its own state. The clipboard helpers call the Windows clipboard
 * directly, so the edit's clipboard can be checked against the system one.
 */
#include "ui/text/ZuSimpleEdit.h"
#include "EditDriver.h"
#include "tests/support/PresentFont.h"
#include "ui/core/ZuApplication.h"
#include "ui/core/ZuEventSignalDispatch.h"
#include "ui/core/ZuSignalReceiver.h"
#include "ui/paint/ZuPainter.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/text/ZuCharFormat.h"
#include "ui/text/ZuClipboard.h"
#include "ui/text/ZuEditValidaters.h"
#include "ui/text/ZuGraphicsEditText.h"
#include "ui/text/ZuInputFocusPainter.h"
#include "ui/text/ZuSingleLineText.h"
#include "ui/text/ZuTextCursor.h"
#include "ui/text/ZuTextDocument.h"
#include "ui/text/ZuTextEditEvent.h"
#include "ui/text/ZuTextLayoutEngine.h"
#include "ui/widgets/ZuGraphicsFrameItem.h"
#include "ui/widgets/ZuGraphicsMarginsPixmapItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Modifier bits for KeyRow.modifiers and driver.key; they combine with OR, as kCtrl | kShift does
// in the table.
constexpr uint8_t kShift = ZuKeyEvent::Shift, kCtrl = ZuKeyEvent::Control;

// Reads and writes the clipboard with the plain system calls.
std::wstring systemClipboardText() {
    std::wstring text = L"<none>";
    if (!OpenClipboard(nullptr))
        return L"<closed>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // The text is copied into the std::wstring while the block is locked, because the pointer
        // is only usable until GlobalUnlock.
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Replaces everything on the clipboard with `text` as Unicode text, and returns false if the
// clipboard cannot be opened or the data is not set.
bool setSystemClipboardText(const std::wstring& text) {
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    // The +1 covers the terminating null; "中文" takes 3 wchar_t, which is 6 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(block), text.c_str(), bytes);
    GlobalUnlock(block);
    const bool ok = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    return ok;
}

// Every ZuTextEditEvent the edit emits, as "+c" or "-c".
struct EditListener : ZuSignalReceiver {
    // The sender is ignored, and any event kind other than Inserted is logged as '-'; each event
    // adds exactly two characters.
    void onEdit(ZuWidgetItem*, ZuTextEditEvent* event) {
        log += event->kind == ZuTextEditEvent::Inserted ? L'+' : L'-';
        log += event->character;
    }
    std::wstring log;
};

class SimpleEditTest : public ::testing::Test {
protected:
    // The font ASSERT ends SetUp early, so no test runs with an edit that cannot measure text.
    void SetUp() override {
        ASSERT_FALSE(presentFamily().empty()) << "no font family to measure with";
        // With this flag the scene owns the edit, so the fixture never deletes it except in the
        // blink test.
        scene.setFlag(ZuGraphicsScene::OwnsTopLevelItems, true);
        view.setSceneRect({0, 0, 400, 300});
        view.setViewport({0, 0, 400, 300});
        edit = new ZuLineEdit(nullptr, &scene);
        edit->setPos(10, 10);
        edit->document()->charFormat()->setFont(presentFont(14));
        edit->signals()->connect<ZuTextEditEvent>(&listener, &EditListener::onEdit);
        // (12,20) is inside the edit, whose 102 by 23 box at (10,10) spans x 10..112 and y 10..33
        // in the scene.
        driver.click(12, 20); // focus
        ASSERT_TRUE(edit->hasFocus());
    }
    // The focus painter is a single instance that outlives each fixture, so it must stop tracking
    // this edit. In the blink test `edit` is null by this point.
    void TearDown() override { ZuInputFocusPainter::instance()->untrack(edit); }

    // The text is set first, and only then the cursor and anchor. The log is cleared last, so the
    // events that setText emits are not counted.
    void start(const wchar_t* text, int cursor, int anchor) {
        edit->setText(ZuString(text));
        doc()->cursor()->setPosition(cursor);
        doc()->anchor()->setPosition(anchor);
        listener.log.clear();
    }
    ZuTextDocument* doc() const { return edit->document(); }
    std::wstring text() const { return edit->text().toStdString(); }
    int cursor() const { return doc()->cursor()->position(); }
    int anchor() const { return doc()->anchor()->position(); }
    // The caret's x in the edit's coordinates, scrolled.
    double caretX() const {
        // The layout gives the caret in the text item's own coordinates. Adding the item's
        // position and its scroll offset gives the visible x inside the edit.
        ZuGraphicsEditText* t = edit->editText();
        ZuPointF top, bottom;
        t->layout()->caretLine(doc(), t->boundingRect(), doc()->cursor(), &top, &bottom);
        return top.x + t->pos().x + t->scrollOffset().x;
    }

    // Members are built in declaration order: the view needs the scene and the driver needs the
    // view, so reordering them would hand over pointers to objects not yet built.
    ZuApplication app;
    ZuGraphicsScene scene;
    ZuGraphicsView view{&scene};
    EditDriver driver{&view};
    EditListener listener;
    ZuLineEdit* edit = nullptr;
};

// One character in two UTF-16 units, so it moves positions by 2.
const wchar_t* const kSmile = L"\xD83D\xDE00"; // U+1F600

} // namespace

TEST_F(SimpleEditTest, ConstructionGivesTheEditItsParts) {
    EXPECT_EQ(edit->objectName(), ZuString(L"SimpleEdit"));
    // The text item's rect is two pixels in from each side: 102 - 4 = 98 and 23 - 4 = 19. After
    // resizing to 150 by 30 it becomes 146 by 26.
    EXPECT_EQ(edit->boundingRect(), (ZuRectF{0, 0, 102, 23}));
    EXPECT_EQ(edit->focusPolicy(), 11);
    ZuGraphicsEditText* t = edit->editText();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->objectName(), ZuString(L"text"));
    EXPECT_EQ(t->geometry(), (ZuRectF{2, 2, 98, 19})) << "two pixels inside the edit";
    edit->resize(150, 30);
    EXPECT_EQ(t->geometry(), (ZuRectF{2, 2, 146, 26})) << "anchored to fill";
    EXPECT_TRUE(edit->isA(ZuSimpleEdit::staticRecord()));
}

// One key test: the starting text and positions, a key with modifiers or the characters to type,
// then the expected text, cursor and anchor.
struct KeyRow {
    const wchar_t* start;
    int cursor, anchor;
    WPARAM key; // 0: type `chars` instead
    uint8_t modifiers;
    const wchar_t* chars;
    const wchar_t* text;
    int cursorAfter, anchorAfter;
};

TEST_F(SimpleEditTest, EditingKeys) {
    const std::wstring smileText = std::wstring(L"a") + kSmile + L"b";
    const std::wstring smileOnly = std::wstring(L"a") + kSmile;
    // Positions count UTF-16 units. In smileText "a", the pair and "b" sit at 0, 1–2 and 3, so
    // Right from 1 jumps to 3. Deleting "abcd" with cursor 3 and anchor 1 removes "bc" and leaves
    // the caret at 1.
    const KeyRow rows[] = {
        {L"abc", 1, 1, VK_HOME, 0, nullptr, L"abc", 0, 0},
        {L"abc", 1, 1, VK_END, 0, nullptr, L"abc", 3, 3},
        {L"abc", 2, 2, VK_HOME, kShift, nullptr, L"abc", 0, 2},
        {L"abc", 1, 1, VK_END, kShift, nullptr, L"abc", 3, 1},
        {L"abc", 3, 3, VK_LEFT, kShift, nullptr, L"abc", 2, 3},
        {L"abc", 1, 1, VK_RIGHT, kShift, nullptr, L"abc", 2, 1},
        {L"abc", 1, 3, VK_LEFT, 0, nullptr, L"abc", 1, 1}, // collapses to the left end only
        {L"abcd", 3, 1, VK_LEFT, 0, nullptr, L"abcd", 1, 1},
        {L"abc", 1, 3, VK_RIGHT, 0, nullptr, L"abc", 3, 3},
        {L"abc", 2, 2, VK_LEFT, 0, nullptr, L"abc", 1, 1},
        {L"ab  cd", 5, 5, VK_LEFT, kCtrl, nullptr, L"ab  cd", 4, 4},
        {L"ab  cd", 0, 0, VK_RIGHT, kCtrl, nullptr, L"ab  cd", 4, 4},
        {L"ab  cd", 0, 0, VK_RIGHT, kCtrl | kShift, nullptr, L"ab  cd", 4, 0},
        {L"abc", 1, 1, 'A', kCtrl, nullptr, L"abc", 3, 0},
        {L"abc", 0, 0, VK_DELETE, 0, nullptr, L"bc", 0, 0},
        {L"abc", 3, 3, VK_DELETE, 0, nullptr, L"abc", 3, 3}, // at the end: nothing
        {L"abcd", 3, 1, VK_DELETE, 0, nullptr, L"ad", 1, 1},
        {smileText.c_str(), 1, 1, VK_DELETE, 0, nullptr, L"ab", 1, 1},
        {smileText.c_str(), 1, 1, VK_RIGHT, 0, nullptr, smileText.c_str(), 3, 3},
        {smileText.c_str(), 3, 3, VK_LEFT, 0, nullptr, smileText.c_str(), 1, 1},
        {L"abc", 0, 0, 0, 0, L"\b", L"abc", 0, 0}, // Backspace at 0: nothing
        {L"abc", 2, 2, 0, 0, L"\b", L"ac", 1, 1},
        {L"abcd", 3, 1, 0, 0, L"\b", L"ad", 1, 1},
        {smileOnly.c_str(), 3, 3, 0, 0, L"\b", L"a", 1, 1},
        {L"abcd", 1, 3, 0, 0, L"x", L"axd", 2, 2}, // typing replaces the selection
        {L"abcd", 3, 1, 0, 0, L"x", L"axd", 2, 2},
        {L"ab", 1, 1, 0, 0, L"中文", L"a中文b", 3, 3},
        {L"ab", 1, 1, 0, 0, kSmile, smileText.c_str(), 3, 3}, // two WM_CHARs, one character
        {L"ab", 1, 1, 0, 0, L"\xDE00", L"ab", 1, 1},          // a low half alone
        {L"ab", 1, 1, 0, 0, L"\xD83Dx", L"axb", 2, 2},        // a high half alone
        {L"ab", 1, 1, 0, 0, L"\t\r\x1b\x7f", L"ab", 1, 1},    // control characters
    };
    for (const KeyRow& row : rows) {
        start(row.start, row.cursor, row.anchor);
        if (row.key)
            driver.key(row.key, row.modifiers);
        else
            driver.type(row.chars);
        const std::wstring what = std::wstring(row.start) + L" " + std::to_wstring(row.cursor) + L"/" +
                                  std::to_wstring(row.anchor) + L" key " + std::to_wstring(row.key) +
                                  L" mod " + std::to_wstring(row.modifiers);
        // The wide message is narrowed one unit at a time into a std::string, only for gtest's
        // failure output.
        EXPECT_EQ(text(), row.text) << std::string(what.begin(), what.end());
        EXPECT_EQ(cursor(), row.cursorAfter) << std::string(what.begin(), what.end());
        EXPECT_EQ(anchor(), row.anchorAfter) << std::string(what.begin(), what.end());
    }
}

namespace {

// Holds keys in this thread's keyboard state (what GetKeyState reads) for one scope.
class HeldKeys {
public:
    // Copies the whole 256-key state, sets the 0x80 down bit of each listed key and installs the
    // result. The destructor puts the copy back.
    explicit HeldKeys(const std::vector<int>& keys) {
        GetKeyboardState(m_saved);
        BYTE state[256];
        std::memcpy(state, m_saved, sizeof state);
        for (int key : keys)
            state[key] |= 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256] = {};
};

} // namespace

// Each row holds some keys down while characters arrive as typed input, and checks which of them
// reach the text.
TEST_F(SimpleEditTest, AltGrCharactersAreTypedButControlOrAltAloneTypeNothing) {
    // AltGr is Control and Alt together (left Control, right Alt, as Windows reports it).
    const std::vector<int> altGr = {VK_CONTROL, VK_LCONTROL, VK_MENU, VK_RMENU};
    struct Row {
        const char* what;
        std::vector<int> held;
        const wchar_t* typed;
        const wchar_t* text;
    } rows[] = {
        {"no modifier", {}, L"q@", L"q@"},
        {"AltGr", altGr, L"@\\\x20ac{", L"@\\\x20ac{"},
        {"Control and Alt", {VK_CONTROL, VK_MENU}, L"@", L"@"},
        {"Control alone", {VK_CONTROL, VK_LCONTROL}, L"\x11q", L""},
        {"Alt alone", {VK_MENU, VK_LMENU}, L"q", L""},
        {"AltGr and a control character", altGr, L"\x1b", L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        start(L"", 0, 0);
        // The HeldKeys object lives inside the loop body, so each row's keys are released before
        // the next row calls start.
        HeldKeys held(row.held);
        driver.type(row.typed);
        EXPECT_EQ(text(), row.text);
    }
}

TEST_F(SimpleEditTest, EveryInsertedAndRemovedCharacterIsAnEvent) {
    start(L"abcd", 1, 3);
    driver.type(L"x");
    // Typing over "bc" in "abcd" (cursor 1, anchor 3) logs the insert, then removes c before b.
    EXPECT_EQ(listener.log, L"+x-c-b") << "inserted first, then the selection removed from its end";
    driver.type(L"\b");
    EXPECT_EQ(listener.log, L"+x-c-b-x");
    start(L"ab", 2, 2);
    driver.type(kSmile);
    // Typing the pair arrives as two WM_CHARs, and each UTF-16 unit gives its own insert event.
    EXPECT_EQ(listener.log, std::wstring(L"+") + L'\xD83D' + L"+" + L'\xDE00');
}

// The limit is counted in width units: a narrow character counts 1, a Chinese character 2 and the
// supplementary character 2, as the sum below shows.
TEST_F(SimpleEditTest, WidthValidatorStopsAtExactly120Units) {
    auto* width = new ZuNumWidthDocValidater(120);
    edit->addValidater(width);
    std::wstring narrow(120, L'a');
    driver.type(narrow.c_str());
    EXPECT_EQ(text(), narrow);
    driver.type(L"b");
    EXPECT_EQ(text(), narrow) << "the 121st narrow character is refused";
    EXPECT_EQ(cursor(), 120) << "and the caret does not move";

    start(L"", 0, 0);
    EXPECT_EQ(width->currentWidth(), 0);
    // 50 narrow + 34 Chinese + one supplementary character = 50 + 68 + 2.
    std::wstring mixed = std::wstring(50, L'x') + std::wstring(34, L'中') + kSmile;
    driver.type(mixed.c_str());
    EXPECT_EQ(text(), mixed);
    EXPECT_EQ(width->currentWidth(), 120);
    driver.type(L"y文");
    EXPECT_EQ(text(), mixed) << "nothing more fits";

    // The caret starts at 86 (50 + 34 + 2). The first Left jumps the pair to 84, the second goes
    // to 83, and Backspace removes the Chinese character at 82.
    driver.key(VK_LEFT);
    driver.key(VK_LEFT);
    driver.type(L"\b"); // one Chinese character out: 118 units
    driver.type(L"语");
    EXPECT_EQ(width->currentWidth(), 120);
    driver.type(L"\b"); // 118
    driver.type(L"q");  // 119
    driver.type(L"语z");
    // Trace: "语" goes in at 82 and is removed again, "q" goes in at 82 (119), "语" is refused, and
    // "z" goes in at 83 (120). That puts the old Chinese character that was at 83 at 84.
    EXPECT_EQ(width->currentWidth(), 120) << "at 119 a wide character is refused, a narrow one fits";
    EXPECT_EQ(text().substr(81, 4), L"中qz中");

    start(L"", 0, 0);
    // Sixty wide characters fill the 120 units through setText. The selection 0..3 is then set
    // with the cursor before the anchor.
    edit->setText(ZuString(std::wstring(60, L'文')));
    EXPECT_EQ(width->currentWidth(), 120);
    doc()->cursor()->setPosition(0);
    doc()->anchor()->setPosition(3);
    driver.type(L"a");
    EXPECT_EQ(text(), std::wstring(60, L'文')) << "typing over a selection at the limit is refused";
    EXPECT_EQ(anchor() - cursor(), 3) << "and the selection stays";
}

TEST_F(SimpleEditTest, ClipboardRoundTripThroughTheSystemClipboard) {
    ZuClipboard* clipboard = ZuClipboard::instance();
    clipboard->setText(ZuString(L"安装到 C:\\Quor"));
    EXPECT_EQ(systemClipboardText(), L"安装到 C:\\Quor");
    ASSERT_TRUE(setSystemClipboardText(L"路径 D:\\语音"));
    EXPECT_EQ(clipboard->getText().toStdString(), L"路径 D:\\语音");

    // Nothing, then only a private format: no text either way.
    clipboard->setText(ZuString(L""));
    EXPECT_EQ(systemClipboardText(), L"<none>");
    EXPECT_TRUE(clipboard->getText().isEmpty());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // A 4-byte block under a registered private format: the clipboard holds data, but none in
    // CF_UNICODETEXT.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    SetClipboardData(RegisterClipboardFormatW(L"QuorTestPrivate"), block);
    CloseClipboard();
    EXPECT_TRUE(clipboard->getText().isEmpty());
}

TEST_F(SimpleEditTest, CopyCutAndPasteKeys) {
    start(L"hello world", 3, 3);
    driver.key('C', kCtrl);
    // The cursor is at 3 with the anchor also at 3, so nothing is selected.
    EXPECT_EQ(systemClipboardText(), L"hello world") << "nothing selected: the whole text";
    start(L"hello world", 6, 11);
    // The lowercase letter is also accepted as the copy key.
    driver.key('c', kCtrl);
    EXPECT_EQ(systemClipboardText(), L"world");
    EXPECT_EQ(anchor(), 11) << "copying keeps the selection";

    driver.key('X', kCtrl);
    EXPECT_EQ(systemClipboardText(), L"world");
    EXPECT_EQ(text(), L"hello ");
    EXPECT_EQ(cursor(), 6);
    start(L"all of it", 4, 4);
    driver.key('X', kCtrl);
    EXPECT_EQ(systemClipboardText(), L"all of it") << "nothing selected: the whole text is cut";
    EXPECT_EQ(text(), L"");
    EXPECT_EQ(cursor(), 0);

    ASSERT_TRUE(setSystemClipboardText(L"中文"));
    start(L"abcd", 1, 3);
    // "中文" replaces the selected "bc" in "abcd". The caret ends after it, at 1 + 2 = 3, with
    // nothing selected.
    driver.key('V', kCtrl);
    EXPECT_EQ(text(), L"a中文d");
    EXPECT_EQ(cursor(), 3);
    EXPECT_EQ(anchor(), 3);

    // Leaves the clipboard open-able but with no data in any format.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    start(L"abcd", 1, 3);
    driver.key('V', kCtrl);
    EXPECT_EQ(text(), L"abcd") << "an empty clipboard inserts nothing";
    EXPECT_EQ(anchor(), 1) << "and only collapses the selection to the cursor";
}

// Each row pastes into an empty edit, and the caret must end at the length of the kept text.
TEST_F(SimpleEditTest, PasteKeepsTheLongestPrefixAndOneLine) {
    struct Row {
        const wchar_t* clipboard;
        const wchar_t* text;
    } rows[] = {
        {L"C:\\Quor\r\nsecond line", L"C:\\Quor"}, // a line break ends the paste
        {L"\r\n\nD:\\x\ny", L"D:\\x"},             // leading line breaks are skipped
        {L"a\tb", L"a b"},                         // a tab becomes a space
        {L"a\x01"
         L"b\x7f"
         L"c\x85",
         L"abc"},                   // other control characters vanish
        {L"x\xDE00y\xD83D", L"xy"}, // unpaired halves vanish
        {L"\n\r\n", L""},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(setSystemClipboardText(row.clipboard));
        start(L"", 0, 0);
        driver.key('V', kCtrl);
        std::wstring clip = row.clipboard;
        EXPECT_EQ(text(), row.text) << std::string(clip.begin(), clip.end());
        EXPECT_EQ(cursor(), static_cast<int>(std::wcslen(row.text)));
    }

    // 60 narrow plus 40 wide is 140 units. Only the first 60 + 30 characters (120 units) are kept,
    // so the caret ends at 90.
    edit->addValidater(new ZuNumWidthDocValidater(120));
    ASSERT_TRUE(setSystemClipboardText(std::wstring(60, L'x') + std::wstring(40, L'文')));
    start(L"", 0, 0);
    driver.key('V', kCtrl);
    EXPECT_EQ(text(), std::wstring(60, L'x') + std::wstring(30, L'文')) << "the part that fits stays";
    EXPECT_EQ(cursor(), 90);

    // 119 units leave one free. "文b" needs 2 for its first character, so nothing is kept; "b文"
    // keeps "b" and stops at the wide one.
    start(std::wstring(119, L'a').c_str(), 119, 119);
    ASSERT_TRUE(setSystemClipboardText(L"文b"));
    driver.key('V', kCtrl);
    EXPECT_EQ(text(), std::wstring(119, L'a')) << "a prefix or nothing: never characters from its middle";
    ASSERT_TRUE(setSystemClipboardText(L"b文"));
    driver.key('V', kCtrl);
    EXPECT_EQ(text(), std::wstring(119, L'a') + L"b");
    EXPECT_EQ(cursor(), 120);
}

TEST_F(SimpleEditTest, MouseSetsTheCursorAndSelects) {
    start(L"abcdefgh", 0, 0);
    const double w4 = doc()->charFormat()->measure(ZuString(L"abcd")).width;
    // 10 is the edit's x, 2 the text inset and w4 the width of "abcd". One more pixel lands just
    // right of the caret's slot at position 4.
    const int x4 = 10 + 2 + static_cast<int>(w4) + 1; // on 'e', just right of caret 4
    driver.click(x4, 20);
    EXPECT_EQ(cursor(), 4);
    EXPECT_EQ(anchor(), 4);
    // x 108 is still inside the edit, which ends at 112, but right of all eight characters.
    driver.click(108, 20);
    EXPECT_EQ(cursor(), 8) << "right of the text: the end";

    // The press at 13 lands on position 0 and sets the anchor there. Dragging through x4 to 100
    // then extends the cursor to the end.
    driver.move(13, 20);
    driver.press(13, 20);
    driver.drag(x4, 20);
    driver.drag(100, 20);
    driver.release(100, 20);
    EXPECT_EQ(anchor(), 0);
    EXPECT_EQ(cursor(), 8);
    driver.move(x4, 20);
    driver.drag(x4, 20);
    EXPECT_EQ(cursor(), 8) << "moving without a press selects nothing";

    driver.click(x4, 20);
    driver.doubleClick(x4, 20);
    EXPECT_EQ(anchor(), 0);
    EXPECT_EQ(cursor(), 8) << "a double click selects all";
    driver.drag(x4, 20);
    EXPECT_EQ(cursor(), 8) << "a move after the double-click's release selects nothing";
    driver.type(L"QZ");
    EXPECT_EQ(text(), L"QZ") << "typing replaces what the double-click selected";
    // Two double clicks in a row on "QZ" must each still select 0..2.
    driver.doubleClick(13, 20);
    driver.doubleClick(13, 20);
    EXPECT_EQ(anchor(), 0) << "a second double-click still selects all";
    EXPECT_EQ(cursor(), 2);
    driver.click(13, 20);
    EXPECT_EQ(anchor(), 0);
    EXPECT_EQ(cursor(), 0) << "a click after it places the caret again";
}

TEST_F(SimpleEditTest, ScrollOffsetKeepsTheCaretInside) {
    ZuGraphicsEditText* t = edit->editText();
    const double left = t->pos().x, right = t->pos().x + t->width();
    driver.type(std::wstring(40, L'W').c_str());
    // Forty W's are wider than the text item, so the content scrolls left (a negative x offset)
    // until the caret sits one pixel inside the right edge.
    EXPECT_EQ(caretX(), right - 1) << "typing past the edge shows the caret one pixel inside it";
    EXPECT_LT(t->scrollOffset().x, 0);
    driver.key(VK_HOME);
    EXPECT_EQ(t->scrollOffset().x, 0) << "position 0 scrolls fully back";
    driver.key(VK_END);
    EXPECT_EQ(caretX(), right - 1);
    // Each step left may scroll back, but the caret must stay between the item's left and right
    // edges the whole way.
    for (int i = 0; i < 40; ++i) {
        driver.key(VK_LEFT);
        EXPECT_GE(caretX(), left) << "after " << i + 1 << " steps left";
        EXPECT_LE(caretX(), right) << "after " << i + 1 << " steps left";
    }
    EXPECT_EQ(t->scrollOffset().x, 0);
    // Only the horizontal offset follows the caret. A vertical offset set by hand survives End.
    t->setScrollOffsetY(3);
    driver.key(VK_END);
    EXPECT_EQ(t->scrollOffset().y, 3) << "the vertical offset is the window's";
}

TEST_F(SimpleEditTest, BlinkTimerRunsOnlyWhileTheEditHasFocus) {
    ZuInputFocusPainter* caret = ZuInputFocusPainter::instance();
    EXPECT_TRUE(caret->isTimerActive());
    EXPECT_EQ(caret->trackedItem(), edit);
    start(L"MMMM", 2, 2);
    // Paints the text item into a 102 by 23 layer and counts pixels in the caret column for
    // position 2 whose top byte is 255 and lower 24 bits are zero.
    auto caretPixels = [&] {
        ZuLayer layer(102, 23);
        ZuPainter painter(&layer);
        edit->editText()->paint(&painter, nullptr);
        ZuPointF top, bottom;
        edit->editText()->layout()->caretLine(doc(), edit->editText()->boundingRect(), 2, &top, &bottom);
        int dark = 0;
        for (int y = 0; y < 23; ++y) {
            uint32_t p = layer.pixel(static_cast<int>(top.x), y);
            if ((p >> 24) == 255 && (p & 0xFFFFFF) == 0)
                ++dark;
        }
        return dark;
    };
    // End and two Lefts move the caret back to 2 by key, so the caret is shown at once rather than
    // in a blink-off phase.
    driver.key(VK_END);
    driver.key(VK_LEFT);
    driver.key(VK_LEFT);
    EXPECT_TRUE(caret->isCaretShown()) << "an edit shows the caret at once";
    EXPECT_GT(caretPixels(), 5);

    // (350,250) hits no item, so the click takes focus from the edit.
    driver.click(350, 250); // empty scene: the focus goes
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_FALSE(caret->isTimerActive()) << "no blinking while nothing is focused";
    EXPECT_EQ(caret->trackedItem(), nullptr);
    EXPECT_EQ(caretPixels(), 0) << "an edit without focus draws no caret";

    driver.click(12, 20);
    EXPECT_TRUE(caret->isTimerActive());
    // The scene owns the edit, yet deleting it directly must stop the timer. `edit` is then nulled
    // so TearDown passes null.
    delete edit;
    EXPECT_FALSE(caret->isTimerActive()) << "a deleted edit stops the blinking";
    edit = nullptr;
}

TEST_F(SimpleEditTest, AccessibleValueIsTheText) {
    EXPECT_EQ(edit->accessibleRole(), 42);
    start(L"C:\\Quor", 0, 0);
    EXPECT_EQ(edit->accessibleClassValue().toStdString(), L"C:\\Quor");

    edit->addValidater(new ZuNumWidthDocValidater(10));
    // "D:\语音" is 3 narrow + 2 wide = 7 units, within the limit of 10. The text after the line
    // break is dropped, as in a paste.
    EXPECT_TRUE(edit->setAccessibleClassValue(ZuString(L"D:\\语音\r\nrest")));
    EXPECT_EQ(text(), L"D:\\语音") << "one line, as a paste";
    // The old "C:\Quor" is removed from its last character back to its first, then each new
    // character is inserted.
    EXPECT_EQ(listener.log, L"-r-o-u-Q-\\-:-C+D+:+\\+语+音") << "the window hears of every change";
    EXPECT_EQ(cursor(), 5);
    EXPECT_TRUE(edit->setAccessibleClassValue(ZuString(L"abcdefghijkl")));
    // Twelve narrow characters are cut to the first ten by the width limit.
    EXPECT_EQ(edit->accessibleClassValue().toStdString(), L"abcdefghij") << "the validaters still apply";
}

TEST_F(SimpleEditTest, BackgroundShowsTheEditPictures) {
    ZuGraphicsFrameItem* frame = edit->backgroundItem();
    ASSERT_NE(frame, nullptr);
    // Each of the five states must have a layer with a non-null picture.
    EXPECT_EQ(frame->margins(), (ZuMargins{6, 6, 6, 6}));
    for (int state : {ZuGraphicsFrameItem::StateNormal, ZuGraphicsFrameItem::StateHover,
                      ZuGraphicsFrameItem::StatePressed, ZuGraphicsFrameItem::StateFocus,
                      ZuGraphicsFrameItem::StateDisabled})
        EXPECT_TRUE(frame->layer(state) && !frame->layer(state)->picture().isNull()) << "state " << state;
    EXPECT_TRUE(frame->isFocused()) << "the focused edit shows its focus picture";
}

TEST_F(SimpleEditTest, ATextChangeWithoutCaretMoveStillRepaints) {
    // True while the text item is marked for repaint. scene.updateTick() clears the mark, as the
    // ASSERT below checks.
    auto queued = [&] { return (edit->editText()->state() & ZuGraphicsItem::QueuedForRepaint) != 0; };
    start(L"abc", 3, 3);
    scene.updateTick();
    ASSERT_FALSE(queued());
    driver.key(VK_DELETE);
    EXPECT_FALSE(queued()) << "Delete at the end changes nothing";
    // Home moves the caret and queues a repaint. The tick that follows clears it, so only the
    // Delete can queue the next one.
    driver.key(VK_HOME);
    scene.updateTick();
    driver.key(VK_DELETE);
    EXPECT_EQ(text(), L"bc");
    EXPECT_TRUE(queued()) << "the caret stayed, the text changed";
}
